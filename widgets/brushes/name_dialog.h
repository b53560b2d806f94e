// The "Enter Name" dialog (TGGsetName): asks the name of a brush image the
// Brush Images Manager defined from a selection. Closing it cancels and
// returns to the manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pixmap.h"
#include "widgets/base/gadgets_group.h"

class TGGsetName : public TGadgetsGroup {
 public:
  static constexpr int32_t BRUSH_IMAGE_NAME = 0;

  TGadgetRef LmessageLine1;
  TGadgetRef TFname;
  TGadgetRef Bok;
  // The picture waiting for its name; null when nothing waits.
  TPixmapRef obj;
  int32_t kind = BRUSH_IMAGE_NAME;

  static std::shared_ptr<TGGsetName> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                          TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  virtual int32_t Init(int32_t requestKind, const std::string& message, const TPixmapRef& picture);
  virtual int32_t Cancel();
};

extern std::shared_ptr<TGGsetName> GGsetName;
