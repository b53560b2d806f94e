#include "app/windows/side_window_places.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/settings/user_configuration.h"
#include "app/windows/main_window_layout.h"
#include "platform/gui_windows.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/window_shape.h"

namespace {

struct TSideWindow {
  TGadget* window;
  TWindowShape* shape;
};

std::array<TSideWindow, 4> SideWindows() {
  return {{{ColorsWindow.get(), ColorsWindowShape.get()},
           {PresetsWindow.get(), PresetsWindowShape.get()},
           {TreeViewWindow.get(), TreeViewWindowShape.get()},
           {ToolsWindow.get(), ToolsWindowShape.get()}}};
}

// The shape the window keeps: the one the program set last, or the user's
// since; the window system may not have put it there yet.
TScreenRect KeptShape(TGadget* window) {
  TScreenRect shape{window->X(), window->Y(), window->Width(), window->Height()};
  WindowPlacementPending(window, shape);
  return shape;
}

// Whether the window stands at the place it was given by default, as far
// as the user is concerned: only the user's move or resize takes it away. A
// late frame may make the program fit it onto the screen anew, and a move
// taken for the user's may have landed on the very shape it was given.
bool AtItsShape(const TSideWindow& side) {
  const TWindowShape& s = *side.shape;
  return !WindowShapedByUser(side.window) ||
         KeptShape(side.window) == TScreenRect{s.x, s.y, s.w, s.h};
}

// Whether the main window's maximise has landed: its frame fills a
// screen's work area, or, where the window manager's state says it is
// maximised, covers one (a window manager may put a maximised window's
// borders off the screen). The state alone does not tell: the program sets
// it itself before the window shows, and a window manager keeps it while
// the window is yet to grow.
bool MainWindowMaximized() {
  TGadget* main = MainWindow.get();
  const std::vector<TScreenRect> areas = ScreenAreas();
  const TScreenRect outer{main->X(), main->Y(), WindowOuterWidth(main), WindowOuterHeight(main)};
  const bool stateSays = WindowMaximized(main);
  // A frame of an odd number of device pixels at 200 % may come out a pixel
  // larger.
  return std::any_of(areas.begin(), areas.end(), [&](const TScreenRect& area) {
    const bool fills = std::abs(outer.x - area.x) <= 1 && std::abs(outer.y - area.y) <= 1 &&
                       std::abs(outer.w - area.w) <= 1 && std::abs(outer.h - area.h) <= 1;
    const bool covers = outer.x <= area.x && outer.y <= area.y &&
                        outer.x + outer.w >= area.x + area.w &&
                        outer.y + outer.h >= area.y + area.h;
    return fills || (stateSays && covers);
  });
}

// The Presets, Elements and Tools windows may grow as high as the main
// window's client area, whatever size it has come to; see SideWindowMaxHeight.
void FitMaxHeights(int32_t height) {
  for (TGadget* window : {PresetsWindow.get(), TreeViewWindow.get(), ToolsWindow.get()})
    if (window) SetMaxWindowSize(window, window->Width(), SideWindowMaxHeight(window, height));
}

// Set while the windows stand at the default places and the main window's
// maximise has not landed yet.
bool Following = false;
// The main window's client area the places were reckoned from.
TScreenRect FollowedArea;

}  // namespace

int32_t SideWindowMaxHeight(TGadget* window, int32_t clientHeight) {
  // The height it keeps, not the one it stands at while being placed: a
  // window manager may have sized it for a frame the window has not been
  // fitted to yet.
  return std::max(clientHeight, KeptShape(window).h);
}

void PlaceSideWindowsByDefault() {
  Following = false;
  const std::array<TSideWindow, 4> sides = SideWindows();
  for (const TSideWindow& side : sides)
    if (!side.window || !side.shape || side.shape->saved) return;
  FollowedArea = WindowClientArea(MainWindow.get());
  FitMaxHeights(FollowedArea.h);
  const TSideWindowDefaults places =
      SideWindowDefaultsOnScreen(FollowedArea, CanvasArea->ClientHeight(), ScreenAreas());
  const std::array<TWindowPlace, 4> defaults = {places.colors, places.presets, places.elements,
                                                places.tools};
  for (size_t i = 0; i < sides.size(); ++i) {
    const TWindowPlace& place = defaults[i];
    TGadget* window = sides[i].window;
    if (window == ColorsWindow.get()) {
      // Its height is its content's: the swatches shown or folded away.
      window->SetShape(place.x, place.y, window->Width(), window->Height());
    } else {
      window->SetShape(place.x, place.y, place.w, place.h);
    }
    const TScreenRect placed = KeptShape(window);
    sides[i].shape->Set(placed.x, placed.y, placed.w, placed.h);
  }
  Following = !MainWindowMaximized();
}

void FollowMainWindowArea() {
  const TScreenRect area = WindowClientArea(MainWindow.get());
  FitMaxHeights(area.h);
  if (!Following || area == FollowedArea) return;
  const std::array<TSideWindow, 4> sides = SideWindows();
  if (!std::all_of(sides.begin(), sides.end(), AtItsShape)) {
    Following = false;
    return;
  }
  PlaceSideWindowsByDefault();
}
