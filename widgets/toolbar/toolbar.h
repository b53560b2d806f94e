// TGGToolbar: the strip along the top of the main window's client area, made
// by the application object. Its sections keep the switches the shell reads
// (which tool windows are shown); their buttons come with the toolbar's own
// controls.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

// The view section: zoom, rotation and flips. `SRotate` shows the view
// rotation / 10.
class TGGUview : public TGadgetsGroup {
 public:
  TGadgetRef SRotate;
};

// The switches section: whether the Elements and Tools windows are shown.
class TGGUswitches : public TGadgetsGroup {
 public:
  int32_t showLayersWindow = 1;
  int32_t showToolsWindow = 1;
};

// The colour section: the two painting colours and the Colors window switch.
class TGGUcolor : public TGadgetsGroup {
 public:
  int32_t showColorsWindow = 0;
};

// The bitmap brush section: the Presets window switch and the stroke
// helpers' toggles.
class TGGUbrush : public TGadgetsGroup {
 public:
  int32_t showBrushPresetsWindow = 0;
  TGadgetRef IBstraightLines, IBangleConstraint, IBperspectiveConstraint, IBlinearRuler,
      IBbezierRuler, IBellipseRuler;
};

// The spline section's toggles.
class TGGUspline : public TGadgetsGroup {
 public:
  TGadgetRef IBstraightLines, IBangleConstraint, IBperspectiveConstraint;
};

class TGGToolbar : public TGadgetsGroup {
 public:
  std::shared_ptr<TGGUview> GGview = std::make_shared<TGGUview>();
  std::shared_ptr<TGGUswitches> GGswitches = std::make_shared<TGGUswitches>();
  std::shared_ptr<TGGUcolor> GGcolor = std::make_shared<TGGUcolor>();
  std::shared_ptr<TGGUbrush> GGbrush = std::make_shared<TGGUbrush>();
  std::shared_ptr<TGGUspline> GGspline = std::make_shared<TGGUspline>();

  // A hidden strip at (x, y) of width x height in the parent, stretching
  // with its width; the application shows it once every window is built.
  static std::shared_ptr<TGGToolbar> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                          TGadget* parent);
};

extern std::shared_ptr<TGGToolbar> GGToolbar;
