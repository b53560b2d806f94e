// TGGToolbar: the 30-pixel strip along the top of the main window, made by
// the application object. It holds six sections, each a group of its own,
// and shows those that fit the selected element: the view (pan, zoom,
// rotation, flips, guides), the panel's "Snap", the painting colours, the
// brush's stroke helpers, the spline section and, always, the switches of
// the Elements and Tools windows. It also decides whether the Colors and
// Presets windows are shown. The seven view toggles it shares with the View
// menu stay in step through the Sync...Toggle functions below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/color.h"
#include "foundation/hook.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/color/selected_color_marker.h"

// The view section: pan, zoom in and out, the zoom list, the rotation
// slider (the view rotation / 10) and its reset, the two flips and the
// five guide toggles. Its events do nothing while no board is open.
class TGGUview : public TGadgetsGroup {
 public:
  TGadgetRef IBpan, IBzoomIn, IBzoomOut, CBzoom, SRotate, IBresetRotate, IBflipHorizontally,
      IBflipVertically, IBshowBoardAreasFrames, IBshowBoardGuidesForPanels, IBshowPanelsGuides,
      IBshowPanelsOuterFrame, IBshowGrid;

  static std::shared_ptr<TGGUview> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                        TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
  // The slider from ViewRotation folded into -180..180 (quarter turns of
  // the View menu reach -270).
  void ShowRotation();
};

// The switches section at the right edge: whether the Elements and Tools
// windows are shown.
class TGGUswitches : public TGadgetsGroup {
 public:
  TGadgetRef IBshowLayersWindow, IBshowToolsWindow;
  int32_t showLayersWindow = 1;
  int32_t showToolsWindow = 1;

  static std::shared_ptr<TGGUswitches> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                            TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

// The panel section: the "Snap" toggle.
class TGGUpanel : public TGadgetsGroup {
 public:
  TGadgetRef IBsnap;

  static std::shared_ptr<TGGUpanel> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                         TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

// The colour section: the Colors window switch and the marker of the two
// painting colours. While an alpha-only layer (a mask or a monochrome
// layer) is edited, the user's colours are put aside and the layer is
// painted with black and transparent; they come back on a colour or
// splines layer.
class TGGUcolor : public TGadgetsGroup {
 public:
  TGadgetRef IBshowColorPalleteWindow;
  TSelectedColorMarkerRef SelectedColorMarker;
  int32_t showColorsWindow = 1;
  // The user's painting colours while they are put aside; null otherwise.
  TColorRef StoredPrimaryColor, StoredSecondaryColor;

  static std::shared_ptr<TGGUcolor> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                         TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  // Puts the colours aside or gives them back as AlphaOnlyLayerSelected
  // says, then redraws the marker.
  int32_t UpdateGadgets() override;
  // The put-aside colours back as the painting colours (quit saves the
  // user's colours, not the black and transparent of a mask); nothing when
  // none are put aside.
  void RestoreStoredColors();
};

// The spline section. Its stroke-helper toggles are never made: no ruler
// or direction constraint has a control, so the fields stay null.
class TGGUspline : public TGadgetsGroup {
 public:
  TGadgetRef IBstraightLines, IBangleConstraint, IBperspectiveConstraint;

  static std::shared_ptr<TGGUspline> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                          TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

// The brush section, shown while a brush or eraser paints a bitmap layer or
// mask: "Line blocking", the smoothing slider and the Presets window switch.
// The rulers' toggles are never made either.
class TGGUbrush : public TGGUspline {
 public:
  TGadgetRef IBlinearRuler, IBbezierRuler, IBellipseRuler;
  TGadgetRef IBstrokeBlocker, Ssmoothing, IBshowBrushPresetsWindow;
  int32_t showBrushPresetsWindow = 1;

  static std::shared_ptr<TGGUbrush> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                         TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

class TGGToolbar : public TGadgetsGroup {
 public:
  std::shared_ptr<TGGUview> GGview = std::make_shared<TGGUview>();
  std::shared_ptr<TGGUswitches> GGswitches = std::make_shared<TGGUswitches>();
  std::shared_ptr<TGGUpanel> GGpanel = std::make_shared<TGGUpanel>();
  std::shared_ptr<TGGUcolor> GGcolor = std::make_shared<TGGUcolor>();
  std::shared_ptr<TGGUbrush> GGbrush = std::make_shared<TGGUbrush>();
  std::shared_ptr<TGGUspline> GGspline = std::make_shared<TGGUspline>();

  // A hidden strip at (x, y) of width x height in the parent, stretching
  // with its width; the application shows it once every window is built.
  static std::shared_ptr<TGGToolbar> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                          TGadget* parent);
  // Shows the sections (and the Colors and Presets windows) that fit the
  // selected element, each refreshed; hides the others.
  int32_t UpdateGadgets() override;
};

extern std::shared_ptr<TGGToolbar> GGToolbar;

// 1 while the selected element is a bitmap layer or mask of 8-bit alpha
// pixels, else 0; only the toolbar writes it.
extern int32_t AlphaOnlyLayerSelected;

// Ticks (1) or unticks (0) the View menu item of that tag and redraws the
// menu bar; the shell installs it. Default: nothing.
extern std::function<void(int32_t menuTag, int32_t checked)> TickViewMenuHook;
// This folder's hook table (registered by InitToolbarModule) and its reset.
std::vector<THookState> ToolbarHooks();
void ResetToolbarHooks();

// After a view flag changed (by the toolbar or the View menu): the menu
// item's tick and the toolbar button follow the flag, then the snap lines
// are rebuilt (not after the flips). Each returns 0.
int32_t SyncFlipHorizontallyToggle();      // ViewFlippedHorizontally, menu 707
int32_t SyncFlipVerticallyToggle();        // ViewFlippedVertically, menu 708
int32_t SyncBoardAreasFramesToggle();      // ShowBoardAreasFrames, menu 709
int32_t SyncBoardGuidesForPanelsToggle();  // ShowBoardGuidesForPanels, menu 710
int32_t SyncPanelsGuidesToggle();          // ShowPanelsGuides, menu 711
int32_t SyncPanelsOuterFrameToggle();      // ShowPanelsOuterFrame, menu 712
int32_t SyncGridToggle();                  // ShowGrid, menu 713
int32_t SyncSnapToggle();                  // SnapEnabled, the panel section's button only
