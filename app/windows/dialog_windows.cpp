/*
 * Creates the dialog windows from two lists that run in parallel: DialogPlaces gives title, place
 * and size, and the makers give the global to fill, the window flags and the content.
 * MakeDialogWindows pairs them by index alone, so a dialog added, removed or moved in one list
 * needs the same change in the other. MainWindow must exist first, since it is both the parent and
 * the source of the placement.
 */
#include "app/windows/dialog_windows.h"

#include <functional>

#include "foundation/paths.h"
#include "panels/dialogs/about_dialog.h"
#include "panels/dialogs/board_setup.h"
#include "panels/dialogs/board_texture_dialog.h"
#include "panels/dialogs/brightness_dialog.h"
#include "panels/dialogs/export_dialog.h"
#include "panels/dialogs/grid_setup.h"
#include "panels/dialogs/hsl_dialog.h"
#include "panels/dialogs/pose_constructor.h"
#include "panels/dialogs/resize_board.h"
#include "panels/dialogs/settings_dialog.h"
#include "panels/dialogs/shortcuts_dialog.h"
#include "panels/dialogs/text_dialog.h"
#include "platform/gui_windows.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/brushes/brush_editor.h"
#include "widgets/brushes/brush_images_manager.h"
#include "widgets/brushes/presets_manager.h"
#include "widgets/color/main_color_picker.h"

TGadgetRef SplashWindow;
TGadgetRef BrushEditorWindow, GridWindow, BoardSetupWindow, BoardTextureWindow,
    PoseConstructorWindow, TextWindow, ResizeBoardWindow, HueSaturationWindow,
    BrightnessContrastWindow, PresetsManagerWindow, BrushImagesManagerWindow, NewNameWindow,
    EnterNameWindow, ExportImageWindow, SettingsWindow, AboutWindow, KeyboardShortcutsWindow;

namespace {

// WINDOW_CLIENTCOORDS makes the given size the client area, which is why contents made with the
// same w and h fill the window exactly.
constexpr int32_t DialogKind = WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN;
constexpr int32_t ResizableDialogKind = DialogKind | WINDOW_RESIZABLE;
// Without WINDOW_TOOL, unlike the other two kinds; the Pose Constructor uses it.
constexpr int32_t PlainDialogKind =
    WINDOW_TITLEBAR | WINDOW_RESIZABLE | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN;

// What each dialog is made of, in the order of DialogPlaces.
struct TDialogMaker {
  TGadgetRef* window;
  int32_t kind;
  std::function<void(TGadget* window, int32_t w, int32_t h)> content;
};

// Builds the content step for a group whose Make takes a rectangle and a parent. The group's
// shared pointer is captured by reference and assigned only when the step runs, so it must outlive
// the returned function.
template <class Group>
std::function<void(TGadget*, int32_t, int32_t)> Content(std::shared_ptr<Group>& global) {
  return [&global](TGadget* window, int32_t w, int32_t h) {
    global = Group::Make(0, 0, w, h, window);
  };
}

}  // namespace

// For a main window at (0, 0) of 1920 x 1080 the Brush Editor lands at x = (1920 - 590) / 2 = 665
// and y = (1080 - 750) / 4 = 82. A main window smaller than the dialog gives a negative offset: a
// height of 700 puts it at y = -12, above the main window's top.
std::vector<TDialogPlace> DialogPlaces(int32_t x, int32_t y, int32_t w, int32_t h) {
  return {
      {"Brush Editor", x + (w - 590) / 2, y + (h - 750) / 4, 585, 750},
      {"Grid", x + w / 5, y + h / 6, 300, 150},
      {"Board Setup", x + 100, y + 100, 480, 590},
      {"Board Texture", x + w / 4, y + h / 4, 360, 180},
      {"Color Picker", x + w / 4, y + h / 4, 415, 200},
      {"Pose Constructor", x + (w - 940) / 2, y + (h - 825) / 2, 940, 825},
      {"Text", x + (w - 380) / 4, y + 100, 380, 370},
      {"Resize Board", x + (w - 300) / 2, y + (h - 150) / 3, 300, 150},
      {"Hue and Saturation", x + (w - 400) / 2, y + (h - 180) / 3, 400, 180},
      {"Brightness and Contrast", x + (w - 400) / 2, y + (h - 150) / 3, 400, 150},
      {"Presets Manager", x + (w - 400) / 2, y + (h - 495) / 3, 400, 495},
      {"Brush Images Manager", x + (w - 510) / 2, y + (h - 300) / 2, 510, 300},
      {"New Name", x + (w - 350) / 2, y + (h - 90) / 3, 350, 90},
      {"Enter Name", x + (w - 380) / 2, y + (h - 130) / 3, 380, 130},
      {"Export Image", x + (w - 350) / 2, y + (h - 510) / 3, 350, 510},
      {"Settings", x + (w - 350) / 2, y + (h - 350) / 3, 400, 370},
      {"About", x + (w - 250) / 2, y + (h - 250) / 3, 250, 250},
      {"Keyboard Shortcuts", x + (w - 800) / 2, y + (h - 800) / 3, 800, 800},
  };
}

void MakeDialogWindows() {
  const TDialogMaker makers[] = {
      {&BrushEditorWindow, DialogKind, Content(GGbrushEditor)},
      {&GridWindow, DialogKind, Content(GGgridSetup)},
      {&BoardSetupWindow, DialogKind, Content(GGBoardSetup)},
      {&BoardTextureWindow, DialogKind, Content(GGboardTexture)},
      {&ColorPickerWindow, DialogKind,
       [](TGadget* window, int32_t, int32_t) {
         // The picker's Make takes no rectangle, so it cannot go through Content and ignores the
         // size passed in.
         MainColorPicker =
             TMainColorPicker::Make(window, nullptr, LoadInterfacePixmap("i_color_marker.png"),
                                    LoadInterfacePixmap("i_color_markerB.png"));
       }},
      {&PoseConstructorWindow, PlainDialogKind, Content(GGPoseConstructor)},
      {&TextWindow, ResizableDialogKind, Content(GGenterText)},
      {&ResizeBoardWindow, DialogKind, Content(GGresizeBoard)},
      {&HueSaturationWindow, DialogKind, Content(GGchangeHSL)},
      {&BrightnessContrastWindow, DialogKind, Content(GGchangeBrightness)},
      {&PresetsManagerWindow, DialogKind, Content(GGpresetsManager)},
      {&BrushImagesManagerWindow, DialogKind, Content(GGbrushManager)},
      {&NewNameWindow, DialogKind, Content(GGrename)},
      {&EnterNameWindow, DialogKind, Content(GGsetName)},
      {&ExportImageWindow, DialogKind, Content(GGexportBoard)},
      {&SettingsWindow, DialogKind, Content(GGsettings)},
      {&AboutWindow, DialogKind, Content(GGabout)},
      {&KeyboardShortcutsWindow, DialogKind, Content(GGshortcuts)},
  };
  // A bare pointer is enough here, as MainWindow keeps the window alive throughout the loop.
  TGadget* main = MainWindow.get();
  const std::vector<TDialogPlace> places =
      DialogPlaces(main->X(), main->Y(), WindowOuterWidth(main), WindowOuterHeight(main));
  for (size_t i = 0; i < places.size(); ++i) {
    const TDialogPlace& place = places[i];
    TGadgetRef window =
        CreateWindow(place.title, place.x, place.y, place.w, place.h, main, makers[i].kind);
    *makers[i].window = window;
    // The global is set before the content is made, so code run by a group's Make can already
    // reach its window through it.
    makers[i].content(window.get(), place.w, place.h);
  }
  // The text dialog can be resized; its size as made becomes the smallest, so it can grow but not
  // shrink below its first layout.
  SetMinWindowSize(TextWindow.get(), TextWindow->Width(), TextWindow->Height());
}
