/*
 * Fills the settings window and carries the user's changes to the program's globals. UpdateGadgets
 * loads the gadgets from those globals, and ManageEvent acts on each gadget's event. The outline
 * colours, angle step, line brush size and spacing switch change their globals as soon as they are
 * edited, while the driver and temporary folder wait in newGfxDriver and newTmpDir until Ok hands
 * them over. The return from the colour picker also passes through UpdateGadgets, where
 * pickingColor_ keeps those waiting values from being loaded afresh.
 */
#include "panels/dialogs/settings_dialog.h"

#include <algorithm>

#include "document/view_state.h"
#include "foundation/paths.h"
#include "foundation/program_identity.h"
#include "foundation/user_folders.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "raster/pixmap_utilities.h"
#include "raster/start_up_limits.h"
#include "tools/direction_constraints.h"
#include "widgets/base/decimal_text.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/color/main_color_picker.h"

std::shared_ptr<TGGsettings> GGsettings;

namespace {

constexpr int32_t kSwatchSize = 20;

// A long path keeps its end, where the folder's own name is.
std::string ShortenedPath(const std::string& path, size_t longest) {
  // The limit must be at least 24, since the cut below steps back 25 characters from the end. With
  // a limit of 30, a path of 31 characters becomes 28: three dots and the last 25.
  if (path.size() <= longest) return path;
  return "..." + path.substr(path.size() - 25);
}

bool WriteProbe(const std::string& folder) {
  const std::string probe = folder + "write-test.tmp";
  const bool written =
      SaveFileAtomically(probe, [](TStream& stream) { return stream.WriteLine("quillora"); });
  // Removed whether or not the write succeeded, so that a failed attempt does not leave a partial
  // file.
  DeleteFile(probe);
  return written;
}

// A "." or ".." part would let the folder lie elsewhere than it reads.
bool HasDotParts(const std::string& folder) {
  size_t start = 0;
  // Whole parts between slashes are compared: "/a/../b/" is read as "", "a", ".." and matches
  // there, while a name such as "a..b" does not match.
  while (start <= folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(start, end - start);
    if (part == "." || part == "..") return true;
    start = end + 1;
  }
  return false;
}

// Trailing slashes go first, so "/data/quillora-tmp/" gives "quillora-tmp" instead of an empty
// name; "/" alone gives "".
std::string LastName(std::string folder) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.rfind('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

}  // namespace

std::string BackslashesToSlashes(const std::string& path) {
  std::string result = path;
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

std::string DedicatedTemporaryFolder(const std::string& chosen) {
  std::string folder = EnsureTrailingSlash(BackslashesToSlashes(chosen));
  // Only a leading "/" counts as absolute, so "C:\tmp", by now "C:/tmp/", is refused.
  if (chosen.empty() || folder.front() != '/' || HasDotParts(folder)) return {};
  const bool userTmp =
      GameCustom && !GameCustom->subPath.empty() && folder == GameCustom->subPath + "tmp/";
  // "/data/scratch/" becomes "/data/scratch/quillora-tmp/", but a folder already named that way is
  // kept, so choosing the result again does not nest a second one inside it.
  if (!userTmp && LastName(folder) != DedicatedTemporaryFolderName)
    folder += std::string(DedicatedTemporaryFolderName) + "/";
  if (FileType(folder) == FILETYPE_NONE) CreateFolder(folder);
  // The type is read again after the creation, so a failed creation and a plain file of that name
  // both end in "". The write probe comes last because it needs the folder to exist.
  if (FileType(folder) != FILETYPE_FOLDER || !FolderIsWritable(folder) || !WriteProbe(folder))
    return {};
  return folder;
}

std::shared_ptr<TGGsettings> TGGsettings::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent) {
  auto dialog = MakeFillingGroup<TGGsettings>(x, y, width, height, parent);
  TGadget* panel = dialog->Group.get();
  const int32_t w = panel->ClientWidth();
  // Ties a gadget to the dialog through `extra`; the text fields and image buttons get the dialog
  // as an argument instead. A new gadget that ManageEvent should handle needs one or the other.
  auto own = [&](TGadgetRef gadget) {
    gadget->extra = dialog;
    return gadget;
  };

  TGadgetRef system = CreatePanel(10, 10, w - 20, 125, panel, PANEL_GROUP, "System");
  TGadget* s = system.get();
  CreateLabel("Display driver:", 15, 15, 110, 20, s, LABEL_RIGHT);
  dialog->CBgfxDrivers = own(CreateComboBox(130, 15, 100, 22, s));
  CreateLabel("Temporary files directory:", 15, 52, 180, 20, s);
  dialog->BsetTmpDir = own(CreateButton("Set", 15, 73, 75, 22, s));
  dialog->LabelTmpDirGadget = CreateLabel("", 100, 77, 240, 20, s);

  // Top margin, height of the "System" panel and a gap: 145. A change to that panel's height must
  // be repeated here.
  const int32_t variousY = 10 + 125 + 10;
  TGadgetRef various = CreatePanel(10, variousY, w - 20, 160, panel, PANEL_GROUP, "Various");
  TGadget* v = various.get();
  dialog->BuseBrushSpacingMinFactor =
      own(CreateButton("Use minimum brush spacing", 15, 15, 210, 22, v, BUTTON_CHECKBOX));
  CreateLabel("Selection line colors:", 15, 47, 200, 20, v, LABEL_RIGHT);
  // A black placeholder that both buttons share until ShowColors gives each its own pixmap.
  TPixmapRef blank = MakeColorPixmap(kSwatchSize, kSwatchSize, 0, 0, 0, 1.0, nullptr);
  dialog->Bcolor1 =
      TSimpleImageButton::Make(blank, 220, 47, kSwatchSize, kSwatchSize, v, 0, dialog, "");
  dialog->Bcolor2 =
      TSimpleImageButton::Make(blank, 245, 47, kSwatchSize, kSwatchSize, v, 0, dialog, "");
  CreateLabel("Step of the angle straight line constraint:", 15, 77, 260, 20, v, LABEL_RIGHT);
  dialog->TFangleStep = CreateTextFieldB(280, 77, 50, 22, v, 0, dialog);
  CreateLabel("Brush size of the simple straight line:", 15, 104, 260, 20, v, LABEL_RIGHT);
  dialog->TFquickStraightLineBrushSize = CreateTextFieldB(280, 104, 50, 22, v, 0, dialog);

  const int32_t buttonsY = variousY + 160 + 15;
  // 37 is half the button's width of 75, so the two buttons are centred on one and two thirds of
  // the panel.
  dialog->Bok = own(CreateButton("Ok", w / 3 - 37, buttonsY, 75, 22, panel, BUTTON_OK));
  dialog->Bcancel =
      own(CreateButton("Cancel", 2 * w / 3 - 37, buttonsY, 75, 22, panel, BUTTON_CANCEL));
  return dialog;
}

void TGGsettings::ShowColors() {
  const std::pair<std::shared_ptr<TSimpleImageButton>, TColorRef> swatches[] = {
      {Bcolor1, SelectionLineColor1}, {Bcolor2, SelectionLineColor2}};
  for (const auto& [button, color] : swatches) {
    if (!button) continue;
    int32_t r = 0, g = 0, b = 0;
    // Without a colour object the swatch stays black.
    if (color) color->Get(r, g, b);
    TPixmapRef pixmap = MakeColorPixmap(kSwatchSize, kSwatchSize, r, g, b, 1.0, nullptr);
    DrawPixmapFrame(pixmap, 2);
    button->SetButtonPixmap(pixmap);
  }
}

int32_t TGGsettings::UpdateGadgets() {
  // Must come before the full reload below, which would put newTmpDir and newGfxDriver back to the
  // values in force and lose what the user chose before opening the picker.
  if (pickingColor_) {
    ShowColors();
    // The second refresh is the window opening again after the picker.
    if (WindowsManagerState.state == TWindowsManagerState::SETTINGS) pickingColor_ = false;
    return 0;
  }
  CBgfxDrivers->ClearItems();
  const std::vector<TRenderer> renderers = AvailableRenderers();
  // When no renderer matches the stored setting, the first one is shown, but newGfxDriver still
  // takes the stored setting below, so Ok alone does not change the driver.
  int32_t selected = 0;
  for (size_t i = 0; i < renderers.size(); ++i) {
    CBgfxDrivers->AddItem(renderers[i].name);
    if (renderers[i].setting == GfxDriverSetting) selected = static_cast<int32_t>(i);
  }
  if (!renderers.empty()) CBgfxDrivers->SelectItem(selected);
  // One painter answers to every driver name: nothing to choose.
  if (renderers.size() > 1)
    CBgfxDrivers->Enable();
  else
    CBgfxDrivers->Disable();

  const std::string inUse = GameCustom ? GameCustom->pathTemporaryFiles : std::string();
  LabelTmpDirGadget->SetText(ShortenedPath(inUse, 50));
  BuseBrushSpacingMinFactor->SetState(UseBrushSpacingMinFactor ? 1 : 0);
  // Remembered so that Ok can tell a switch turned off during this visit from one that was off
  // already.
  useBrushSpacingMinFactorOLD = UseBrushSpacingMinFactor;
  ShowColors();
  TFangleStep->SetText(std::to_string(AngleConstraintStep));
  TFquickStraightLineBrushSize->SetText(std::to_string(QuickStraightLineBrushSize));
  newGfxDriver = GfxDriverSetting;
  newTmpDir = inUse;
  return 0;
}

void TGGsettings::ChooseTemporaryFolder() {
  const std::string chosen = RequestFolder("Select a folder", lastAccessedDirectory);
  if (chosen.empty()) return;
  const std::string folder = DedicatedTemporaryFolder(chosen);
  if (folder.empty()) {
    // A refusal comes back as "" without a path, so one is put together again for the message.
    std::string shown = EnsureTrailingSlash(BackslashesToSlashes(chosen));
    if (LastName(shown) != DedicatedTemporaryFolderName)
      shown += std::string(DedicatedTemporaryFolderName) + "/";
    Notify("This folder can not hold temporary files: " + shown);
    return;
  }
  // Remembers the folder the user picked, not the "quillora-tmp" folder inside it, and only once
  // it has been accepted.
  lastAccessedDirectory = EnsureTrailingSlash(BackslashesToSlashes(chosen));
  newTmpDir = folder;
  LabelTmpDirGadget->SetText(ShortenedPath(newTmpDir, 30));
}

int32_t TGGsettings::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  if (source == CBgfxDrivers) {
    const std::vector<TRenderer> renderers = AvailableRenderers();
    const int32_t index = CBgfxDrivers->SelectedItem();
    // The combo is filled in the order of this list, so its index picks the renderer; the range
    // test covers an index of -1 or one beyond a list that has changed.
    if (renderers.size() > 1 && index >= 0 && index < static_cast<int32_t>(renderers.size()))
      newGfxDriver = renderers[index].setting;
  } else if (source == BsetTmpDir) {
    ChooseTemporaryFolder();
  } else if (source == BuseBrushSpacingMinFactor) {
    UseBrushSpacingMinFactor = BuseBrushSpacingMinFactor->State() == 1 ? 1 : 0;
  } else if (source == Bcolor1 || source == Bcolor2) {
    const TColorRef& color = source == Bcolor1 ? SelectionLineColor1 : SelectionLineColor2;
    if (MainColorPicker && color) {
      MainColorPicker->InitByColorObject(color);
      WindowsManagerState.ColorPickerOwner = shared_from_this();
      // Set before the window state changes, so that a refresh caused by the switch already finds
      // it.
      pickingColor_ = true;
      SetWindowStateHook(TWindowsManagerState::COLOR_PICKER);
    }
  } else if (source == TFangleStep) {
    const int32_t typed = DecimalTextToInt(TFangleStep->GetText());
    // The clamped value is written back to the field, so the user sees what is in force: 2 becomes
    // 5 and 120 becomes 90.
    AngleConstraintStep = std::clamp(typed, 5, 90);
    TFangleStep->SetText(std::to_string(AngleConstraintStep));
  } else if (source == TFquickStraightLineBrushSize) {
    const int32_t typed = DecimalTextToInt(TFquickStraightLineBrushSize->GetText());
    QuickStraightLineBrushSize = std::max(1, typed);
    TFquickStraightLineBrushSize->SetText(std::to_string(QuickStraightLineBrushSize));
  } else if (source == Bok) {
    Ok();
  } else if (source == Bcancel) {
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  }
  return 0;
}

int32_t TGGsettings::Ok() {
  const std::string inUse = GameCustom ? GameCustom->pathTemporaryFiles : std::string();
  // newTmpDir started as the path in use, so an untouched dialog passes this test without a
  // notice. One notice serves both settings, and the running program keeps its current folder:
  // only pathTemporaryFilesNew is written.
  if (newGfxDriver != GfxDriverSetting || newTmpDir != inUse) {
    Notify("New system settings will take place at the next start of the application.");
    GfxDriverSetting = newGfxDriver;
    if (GameCustom) GameCustom->pathTemporaryFilesNew = newTmpDir;
  }
  if (UseBrushSpacingMinFactor == 0 && useBrushSpacingMinFactorOLD == 1)
    Notify(
        "Minimum brush spacing has been disabled! The application can slow down considerably "
        "when using big brushes with low spacing!");
  WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  return 0;
}
