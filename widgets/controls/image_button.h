// Image buttons: TImageButton, a picture button with idle, hover, pressed,
// on and disabled looks from a shared icon set, and TSimpleImageButton, a
// one-picture button. Both report on the press (not the release) with their
// buttonKind as data and the owner as extra.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "widgets/base/icon_pixmaps.h"
#include "widgets/base/own_widget.h"

class TImageButton : public TOwnWidget {
 public:
  enum : int32_t { NORMAL = 0, ACTIVE = 1, DISABLED = 2 };

  TGadgetRef Panel;  // inner active panel, showing the current look centred
  int32_t mousePressed = 0;
  int32_t mouseOver = 0;
  int32_t buttonKind = 0;
  TIconPixmapsRef IconPixmaps;
  int32_t state = NORMAL;

  static std::shared_ptr<TImageButton> Make(const TIconPixmapsRef& iconPixmaps, int32_t x,
                                            int32_t y, int32_t w, int32_t h, TGadget* group,
                                            int32_t buttonKind, const TObjectRef& owner,
                                            const std::string& tooltip);
  // Shows Active for ACTIVE, Disabled for DISABLED, Normal otherwise; the
  // press state starts over. Emits nothing.
  void SetState(int32_t s);
  // NORMAL <-> ACTIVE; DISABLED stays. Emits nothing.
  void ToggleState();

 protected:
  TEventRef OnEvent(const TEventRef& event) override;

 private:
  void Show(const TPixmapRef& look);
  // The look of the NORMAL state with the pointer over it or not.
  void ShowIdle();
};

// SetState of a gadget that is an image button; any other gadget (or none)
// is left alone.
void SetLook(const TGadgetRef& gadget, int32_t state);
// Makes button the pressed one of a row of tool buttons whose pressed one is
// active: the old one looks NORMAL again, the new one ACTIVE.
void PressInRow(TGadgetRef& active, const TGadgetRef& button);

class TSimpleImageButton : public TOwnWidget {
 public:
  TGadgetRef Panel;
  int32_t buttonKind = 0;

  static std::shared_ptr<TSimpleImageButton> Make(const TPixmapRef& pixmap, int32_t x, int32_t y,
                                                  int32_t w, int32_t h, TGadget* group,
                                                  int32_t buttonKind, const TObjectRef& owner,
                                                  const std::string& tooltip);
  void SetButtonPixmap(const TPixmapRef& pixmap);

 protected:
  TEventRef OnEvent(const TEventRef& event) override;
};
