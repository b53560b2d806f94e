// The parameters panels under the Elements tree: one per element kind, of
// which the window shows the selected element's. Each shows the element's
// name and the few values set directly on it (locks, opacity, blend,
// texture, clipping, colours, frame width) and writes a change back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/element_base.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/controls/spinner.h"
#include "widgets/controls/text_field_b.h"

class TParametersBase : public TGadgetsGroup {
 public:
  TTextFieldBRef TFpanelName;
  // The element the name field showed at the last UpdateGadgets; a commit
  // renames it, not one selected since.
  std::weak_ptr<TLayerElement> NamedElement;
  std::string shownName;

  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
  // The element this panel edits now, or null.
  virtual TLayerElementRef Edited() const = 0;

  // The bordered panel with its title and the name field.
  void MakeBase(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                const TLayerElementRef& titleTemplate);
  TGadgetRef Control(TGadgetRef made);
  TSpinnerRef MakeOpacitySpinner(int32_t y);
  // A label right aligned in front of its control.
  void Label(const char* text, int32_t x, int32_t y, int32_t w);
  int32_t width = 0;
};

class TParametersPanel : public TParametersBase {
 public:
  TGadgetRef IBlock, Bcolor;
  static std::shared_ptr<TParametersPanel> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                TGadget* parent);
  TLayerElementRef Edited() const override;
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

class TParametersPanelBorder : public TParametersBase {
 public:
  TSpinnerRef LineWidthSpinner;
  TGadgetRef Bcolor;
  static std::shared_ptr<TParametersPanelBorder> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                      TGadget* parent);
  TLayerElementRef Edited() const override;
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

class TParametersLayersGroup : public TParametersBase {
 public:
  TSpinnerRef SpinnerOpacity;
  static std::shared_ptr<TParametersLayersGroup> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                      TGadget* parent);
  TLayerElementRef Edited() const override;
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

// The bitmap and splines layers' panel (the splines one has no lock or
// source-layer button).
class TParametersLayer : public TParametersBase {
 public:
  TGadgetRef IBlock, IBclipping, IBsourceLayer;
  TSpinnerRef SpinnerOpacity;
  TGadgetRef CBblend, CBtextureIntensity;
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;

 protected:
  void MakeLayerRows(bool splines);
  bool splines = false;
};

class TParametersBitmapLayer : public TParametersLayer {
 public:
  static std::shared_ptr<TParametersBitmapLayer> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                      TGadget* parent);
  TLayerElementRef Edited() const override;
};

class TParametersSplinesLayer : public TParametersLayer {
 public:
  static std::shared_ptr<TParametersSplinesLayer> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                       TGadget* parent);
  TLayerElementRef Edited() const override;
};

class TParametersMaskLayer : public TParametersBase {
 public:
  TGadgetRef BcolorizeMask, Bcolor;
  static std::shared_ptr<TParametersMaskLayer> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                    TGadget* parent);
  TLayerElementRef Edited() const override;
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

class TParametersTextsGroup : public TParametersBase {
 public:
  static std::shared_ptr<TParametersTextsGroup> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                     TGadget* parent);
  TLayerElementRef Edited() const override;
};

// The text's, the pose's and the perspective's: a lock and their colours.
class TParametersLockedItem : public TParametersBase {
 public:
  TGadgetRef IBlock;
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

class TParametersText : public TParametersLockedItem {
 public:
  static std::shared_ptr<TParametersText> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                               TGadget* parent);
  TLayerElementRef Edited() const override;
};

class TParametersPose : public TParametersLockedItem {
 public:
  TGadgetRef Bcolor;
  static std::shared_ptr<TParametersPose> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                               TGadget* parent);
  TLayerElementRef Edited() const override;
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

class TParametersPerspective : public TParametersLockedItem {
 public:
  TGadgetRef BcVP1, BcVP2, BcVP3;
  static std::shared_ptr<TParametersPerspective> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                      TGadget* parent);
  TLayerElementRef Edited() const override;
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

// The poses' and the perspectives' groups: their drawing opacity.
class TParametersOpacityGroup : public TParametersBase {
 public:
  TSpinnerRef SpinnerOpacity;
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;

 protected:
  virtual double* Opacity() const = 0;
};

class TParametersPosesGroup : public TParametersOpacityGroup {
 public:
  static std::shared_ptr<TParametersPosesGroup> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                     TGadget* parent);
  TLayerElementRef Edited() const override;

 protected:
  double* Opacity() const override;
};

class TParametersPerspectivesGroup : public TParametersOpacityGroup {
 public:
  static std::shared_ptr<TParametersPerspectivesGroup> Make(int32_t x, int32_t y, int32_t w,
                                                            int32_t h, TGadget* parent);
  TLayerElementRef Edited() const override;

 protected:
  double* Opacity() const override;
};

// What an opacity spinner shows for an opacity: the nearest whole percent.
int32_t OpacityPercent(double opacity);
