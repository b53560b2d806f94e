/*
 * Manages sets of brush images on disk and in a dialog: importing, saving, reordering, moving and
 * deleting them. Free functions do the file work on BrushDataSets and the brush folder and report
 * trouble through a message or a bool; the dialog's methods call them and tell the user.
 * ManageEvent routes gadget events to those methods, which share ActiveBrushDataSet,
 * SelectedSwatch and StoredSwatch, the swatch held for a pending swap or cut. ActiveBrushDataSet
 * has to be assigned before ShowActiveSet and FillSetsCombo, since both read it. Edits take effect
 * at once, and Ok only leaves the window.
 */
#include "widgets/brushes/brush_images_manager.h"

#include <algorithm>

#include "brushes/pixel_helpers.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/bitmap_layer.h"
#include "document/saved_bitmap.h"
#include "document/selection.h"
#include "foundation/entry_name.h"
#include "foundation/preset_folders.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/runtime_error.h"
#include "tools/tool_engine.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"

std::shared_ptr<TGGbrushManager> GGbrushManager;

namespace {

// FillSetsCombo cuts a fixed four characters from a set's name, so a suffix of another length
// needs a change there too.
const std::string SetSuffix = "_QRK";

// The size test comes first because the subtraction is unsigned and would wrap for a shorter name.
// The bare suffix "_QRK" passes, which is why callers also compare the sizes.
bool EndsWithSetSuffix(const std::string& name) {
  return name.size() >= SetSuffix.size() &&
         name.compare(name.size() - SetSuffix.size(), SetSuffix.size(), SetSuffix) == 0;
}

// Repeated separators go too, so "/a/b//" becomes "/a/b". The size test keeps the root "/" whole
// and leaves an empty path empty.
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The brush images folder without its trailing separator.
std::string BrushFolder() {
  return WithoutTrailingSeparators(BrushImagesFolder());
}

// A combo item's link to its set; the set list owns the sets.
class TSetItem : public TObject {
 public:
  explicit TSetItem(const TBrushDataSetRef& s) : set(s) {}
  // Weak, so an item still in the combo does not keep a deleted set alive. ManageEvent locks it
  // and ignores the choice when the set is gone.
  std::weak_ptr<TBrushDataSet> set;
};

// Null for a missing tool or a tool without a shape; UpdateGadgets then falls back to the first
// set in the list.
TBrushDataSetRef SetOfShape(const TSuperBrushToolRef& tool) {
  if (!tool || !tool->BrushData) return nullptr;
  return GetBrushDataSetForBrushData(tool->BrushData.get());
}

// Where an image lives: its PNG file, else its folder of sizes.
bool ImageIsFile(const TBrushData& data, const std::string& setFolder) {
  // The name is appended directly, so setFolder must end with a separator.
  return FileType(setFolder + data.name + ".png") == FILETYPE_FILE;
}

// The layer's pixels under the selection: the selection's tiles copied into
// a pixmap of the dialog's own (the shared arenas are reused before the name
// comes back), every pixel outside the selection cleared and the partly
// selected ones faded by the mask, so the crop sees only what was selected.
TPixmapRef SelectedLayerPixels(TBaseBitmapLayer& layer) {
  int32_t x = 0, y = 0;
  TPixmapRef picture = layer.MakePixmapFromTiles(TBitmapTarget{}, x, y, 1);
  if (!picture || !picture->pixels) return nullptr;
  const TPixmapRef& mask = Selection->MPixmap;
  // The mask is coarser than the layer by this factor, and the floor of 1 keeps the divisions
  // below from dividing by zero. With factor 2, y 10, j 5 and Selection->y 3, the mask row is 15 /
  // 2 - 3 = 4.
  const int32_t factor = std::max(layer.tileSizeFactor, 1);
  const int32_t bytes = BytesPerPixel(picture->format);
  for (int32_t j = 0; j < picture->height; j++) {
    uint8_t* row = picture->PixelPtr(0, j);
    const int32_t my = (y + j) / factor - Selection->y;
    for (int32_t i = 0; i < picture->width; i++) {
      const int32_t mx = (x + i) / factor - Selection->x;
      uint32_t m = 0;
      // A pixel beyond the mask's bounds keeps m at 0 and is cleared like an unselected one.
      // Without the bounds test PixelPtr would be asked for a place outside the mask.
      if (mask && mx >= 0 && my >= 0 && mx < mask->width && my < mask->height)
        m = *mask->PixelPtr(mx, my);
      uint8_t* px = row + static_cast<ptrdiff_t>(i) * bytes;
      // Four-channel pixels carry alpha in the last byte; for other formats the first byte is the
      // one faded.
      uint8_t& alpha = picture->format == PF_RGBA8888 ? px[3] : px[0];
      // An unselected pixel loses its color bytes as well, a partly selected one only has its
      // alpha scaled, and a mask of 255 changes nothing. Adding 127 rounds to the nearest value:
      // alpha 200 under mask 128 gives (25600 + 127) / 255 = 100.
      if (m == 0)
        std::fill(px, px + bytes, uint8_t{0});
      else if (m < 255)
        alpha = static_cast<uint8_t>((alpha * m + 127) / 255);
    }
  }
  return picture;
}

}  // namespace

// ---- the file work ----

bool BrushImageInUse(const TBrushData& data) {
  return BrushShapeInUse(&data);
}

// One image in use is enough to hold the whole set. Null entries are skipped, and an empty set
// counts as not in use.
bool BrushSetInUse(const TBrushDataSet& set) {
  return std::any_of(set.List.begin(), set.List.end(),
                     [](const TBrushDataRef& d) { return d && BrushImageInUse(*d); });
}

// Returns null on failure, but message is filled only for a bad file or a bad name. With no set it
// stays empty, so callers have to test the result and the message separately.
TBrushDataRef ImportBrushImageFile(const TBrushDataSetRef& set, const std::string& path,
                                   std::string& message) {
  message.clear();
  if (!set) return nullptr;
  TPixmapRef picture;
  if (IsRegularFile(path)) {
    if (TStreamRef stream = OpenReadStream(path)) {
      picture = LoadPNG(*stream);
      stream->Close();
    }
  }
  // One test covers a path that is no regular file, a stream that did not open and a failed
  // decode, because picture stays null in the first two.
  if (!picture || !picture->pixels) {
    message = "Wrong file!";
    return nullptr;
  }
  // The file's name becomes the image's file name in the set.
  const std::string name = StripExtension(StripFolder(path));
  if (!ValidEntryName(name)) {
    message = "The name is not valid!";
    return nullptr;
  }
  return set->AddBrushDataFromPixmap(picture, name);
}

// Checks everything before touching the disk, then copies, loads and lists the set, in that order.
// BrushDataSets grows only after the load succeeded, so a failure leaves the list as it was and
// returns null with a message.
TBrushDataSetRef ImportBrushSetFolder(const std::string& folder, std::string& message) {
  message.clear();
  const std::string source = WithoutTrailingSeparators(folder);
  const std::string name = StripFolder(source);
  // "Oil_QRK" passes, while "Oil" and the bare "_QRK" are refused: a set needs some name in front
  // of the suffix.
  if (!EndsWithSetSuffix(name) || name.size() == SetSuffix.size() || !ValidEntryName(name)) {
    message = "Wrong directory!";
    return nullptr;
  }
  const std::string brushFolder = BrushFolder();
  const std::string target = brushFolder + "/" + name;
  // A folder of that name left on disk is never merged into.
  if (GetBrushDataSetForName(name, 0) || FileType(target) != FILETYPE_NONE) {
    message = "Brush set with that name already exist!";
    return nullptr;
  }
  // Neither a set inside the brush folder nor a folder holding it: the copy
  // would take the brush images with it, or copy itself.
  if (brushFolder.empty() || FileType(source) != FILETYPE_FOLDER ||
      PathInsideFolder(source, brushFolder) || PathInsideFolder(brushFolder, source)) {
    message = "The specified directory can not be copied!";
    return nullptr;
  }
  if (!CopyFolder(source, target)) {
    // Removes what a broken copy left behind. A leftover folder would make the next import of the
    // same set fail the check for an existing name.
    DeleteFolder(target, true);
    message = "The specified directory can not be copied!";
    return nullptr;
  }
  auto set = std::make_shared<TBrushDataSet>();
  set->Make(name);
  // The set is not in BrushDataSets yet, so undoing a failed load only takes deleting the copied
  // folder.
  try {
    LoadBrushDataSet(set);
  } catch (const TRuntimeError&) {
    // A sub-folder that cannot be read: the set is not taken.
    DeleteFolder(target, true);
    message = "The specified directory can not be copied!";
    return nullptr;
  }
  BrushDataSets.push_back(set);
  return set;
}

// Deletes the set's folder only; the caller checks beforehand that no image is in use and removes
// the set from BrushDataSets after a true result. The name is checked again here because it
// becomes part of a path that is deleted recursively.
bool DeleteBrushSetFolder(const TBrushDataSet& set) {
  const std::string& name = set.name;
  if (!PlainEntryName(name) || !EndsWithSetSuffix(name) || name.size() == SetSuffix.size())
    return false;
  const std::string brushFolder = BrushFolder();
  if (brushFolder.empty()) return false;
  const std::string path = brushFolder + "/" + name;
  // A link standing for a set is never followed out of the brush folder.
  if (FileType(path) != FILETYPE_FOLDER || !PathInsideFolder(path, brushFolder)) return false;
  // Renamed first, so a deletion that stops half way leaves no half set the
  // next start would load.
  std::string aside;
  // Tries "Oil_QRK.deleted", then "Oil_QRK.deleted1" up to "Oil_QRK.deleted99", and stops at the
  // first rename that works. If all hundred fail, nothing has been deleted.
  for (int32_t n = 0; n < 100 && aside.empty(); n++) {
    const std::string candidate = path + ".deleted" + (n ? std::to_string(n) : "");
    if (RenameFile(path, candidate)) aside = candidate;
  }
  if (aside.empty()) return false;
  if (DeleteFolder(aside, true)) return true;
  // The caller keeps the set listed after a false result, so the folder gets its old name back.
  RenameFile(aside, path);
  return false;
}

// ---- the dialog ----

std::shared_ptr<TGGbrushManager> TGGbrushManager::Make(int32_t x, int32_t y, int32_t width,
                                                       int32_t height, TGadget* parent) {
  auto g = MakeFillingGroup<TGGbrushManager>(x, y, width, height, parent);
  g->Build();
  return g;
}

// Runs from Make rather than a constructor: it needs Group to exist, and shared_from_this works
// only once a shared_ptr owns the object.
void TGGbrushManager::Build() {
  TGadget* panel = Group.get();
  const int32_t W = panel->ClientWidth();
  const TObjectRef self = shared_from_this();
  // Puts the dialog in the extra field of the combo and the buttons, the gadgets ManageEvent
  // compares with an event's source. The labels and panels are created without it.
  auto own = [&](const TGadgetRef& gadget) {
    gadget->extra = self;
    return gadget;
  };
  auto button = [&](const std::string& text, int32_t x, int32_t y, int32_t w,
                    const std::string& tip, int32_t style = BUTTON_PUSH) {
    TGadgetRef b = own(CreateButton(text, x, y, w, 22, panel, style));
    if (!tip.empty()) b->SetTooltip(tip);
    return b;
  };
  CreateLabel("Set:", 10, 10, 50, 20, panel, LABEL_RIGHT);
  CBbrushesSets = own(CreateComboBox(65, 10, 150, 22, panel));
  BrushImageNameLabel = CreateLabel("", 230, 13, 250, 22, panel, LABEL_LEFT);
  SwatchesFrame = CreatePanel(10, 47, W - 130, 200, panel, PANEL_BORDER);
  SwatchesScroll =
      CreateScrollPanel(0, 0, SwatchesFrame->ClientWidth(), SwatchesFrame->ClientHeight(),
                        SwatchesFrame.get(), SCROLLPANEL_VERTICAL);
  SwatchesScroll->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  SwatchesGroup = TSwatchesGroup::MakeBrushSwatches(0, 0, BrushSwatchSize, BrushSwatchSize, 7, 9,
                                                    SwatchesScroll->ScrollClient().get(), self);
  SwatchesScroll->SetScrollClientSize(SwatchesGroup->Panel->Width(), SwatchesGroup->FilledHeight());
  BdefineBrush = button("Define image", W - 100, 47, 90, "Make a new brush image from selection.");
  BloadBrush = button("Load image", W - 100, 74, 90, "Load a brush image.");
  BloadSet = button("Load set", W - 100, 96, 90, "Load a set of brush images.");
  BsaveBrush = button("Save image", W - 100, 123, 90, "Save the selected brush image.");
  BsaveSet = button("Save set", W - 100, 145, 90, "Save the active set of brush images.");
  BdeleteBrush = button("Delete image", W - 100, 172, 90, "Delete the selected brush image.");
  BdeleteSet = button("Delete set", W - 100, 194, 90,
                      "Delete the active set and all brush images within it.");
  // Swap and Cut stay down after a press, and their State() serves as the mode flag that ClickGrid
  // and ManageEvent read. Paste is a plain push button because it acts at once.
  const int32_t toggle = BUTTON_CHECKBOX | BUTTON_PUSHLIKE;
  BswapBrush = button("Swap", 10, 262, 75, "Swap positions of brush images within a set.", toggle);
  const std::string cutTip = "Cut and paste the selected brush image between sets.";
  BcutBrush = button("Cut", 100, 262, 75, cutTip, toggle);
  BpasteBrush = button("Paste", 180, 262, 75, cutTip);
  Bok = button("Ok", W - 85, 262, 75, "");
  for (TGadget* gadget : {BdefineBrush.get(), BloadBrush.get(), BloadSet.get(), BsaveBrush.get(),
                          BsaveSet.get(), BdeleteBrush.get(), BdeleteSet.get(), Bok.get()})
    gadget->SetLayout(EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);
}

// A single blank means no image and is stored as an empty name; an empty message leaves the stored
// name alone and gets an empty answer. The label changes later, when ManageEvent receives the
// grid's event with data 1.
std::string TGGbrushManager::SendMessage(const std::string& message, TObject*) {
  if (message.empty()) return {};
  brushImageName = message == " " ? std::string() : message;
  return "ok";
}

// Releases both toggles together with StoredSwatch, so no button stays down without a swatch
// behind it. The selection is left alone.
int32_t TGGbrushManager::ResetStored() {
  BswapBrush->SetState(0);
  BcutBrush->SetState(0);
  StoredSwatch = nullptr;
  return 0;
}

// Refills the grid from ActiveBrushDataSet. The grid's ClickedSwatch becomes the selection only
// when an image was asked for; with null the selection is cleared whatever ClickedSwatch holds.
// The scroll size is set last because it depends on the rows just filled.
void TGGbrushManager::ShowActiveSet(const TBrushDataRef& selected) {
  SwatchesGroup->SetBrushDataSet(ActiveBrushDataSet, selected);
  SelectedSwatch =
      selected ? std::dynamic_pointer_cast<TBrushSwatch>(SwatchesGroup->ClickedSwatch) : nullptr;
  SwatchesScroll->SetScrollClientSize(SwatchesGroup->Panel->Width(), SwatchesGroup->FilledHeight());
}

// Marks the item whose set is ActiveBrushDataSet, compared by pointer, so the active set must be
// assigned before this call.
void TGGbrushManager::FillSetsCombo() {
  CBbrushesSets->ClearItems();
  for (const TBrushDataSetRef& set : BrushDataSets) {
    // Drops the four-character suffix: "Oil_QRK" is shown as "Oil". The min keeps the unsigned
    // subtraction from wrapping on names shorter than four characters, which are shown empty.
    const std::string shown =
        set->name.substr(0, set->name.size() - std::min<size_t>(set->name.size(), 4));
    CBbrushesSets->AddItem(shown, set == ActiveBrushDataSet ? GADGETITEM_SELECTED : 0, -1, {},
                           std::make_shared<TSetItem>(set));
  }
}

int32_t TGGbrushManager::UpdateGadgets() {
  // Starts from the eraser's shape while the eraser is the active tool, else from the brush's.
  // Testing ActiveTool first matters: with no active tool and no eraser, two nulls would compare
  // equal and the brush would be passed over.
  ActiveBrushDataSet = SetOfShape(ActiveTool && ActiveTool == CurrentEraserTool ? CurrentEraserTool
                                                                                : CurrentBrushTool);
  // A shape of no set (a built-in one) still shows a set to work on.
  if (!ActiveBrushDataSet && !BrushDataSets.empty()) ActiveBrushDataSet = BrushDataSets.front();
  FillSetsCombo();
  SelectedSwatch = nullptr;
  ResetStored();
  brushImageName.clear();
  BrushImageNameLabel->SetText("");
  ShowActiveSet(nullptr);
  return 0;
}

// Expects the button's state to have changed already. A release forgets the stored swatch, and a
// press with nothing selected pops the button up again. The swatch is stored rather than its
// image, so its BrushData must stay in place until ClickGrid or Paste reads it.
void TGGbrushManager::PressStoreButton(const TGadgetRef& button) {
  if (!button->State()) {
    StoredSwatch = nullptr;
    return;
  }
  if (SelectedSwatch) {
    StoredSwatch = SelectedSwatch;
  } else {
    button->SetState(0);
  }
}

// With Swap down, a click picks the second image of the pair; otherwise it moves the selection.
void TGGbrushManager::ClickGrid() {
  auto clicked = std::dynamic_pointer_cast<TBrushSwatch>(SwatchesGroup->ClickedSwatch);
  // A press between cells or past the last image leaves everything as it was.
  if (!SwatchesGroup->HitSwatch || !clicked) return;
  if (BswapBrush->State()) {
    if (StoredSwatch && clicked != StoredSwatch && StoredSwatch->BrushData && clicked->BrushData &&
        StoredSwatch->BrushData->ParentSet == ActiveBrushDataSet.get()) {
      // Both images are held in locals first, since the first SetBrushData overwrites what
      // StoredSwatch refers to. With A stored in cell 1 and B clicked in cell 5, cell 1 ends with
      // B, cell 5 with A, and cell 5 is selected, so the selection follows the stored image.
      const TBrushDataRef stored = StoredSwatch->BrushData;
      const TBrushDataRef other = clicked->BrushData;
      StoredSwatch->SetBrushData(other);
      clicked->SetBrushData(stored);
      if (SelectedSwatch) SelectedSwatch->UnMarkAsSelected();
      SelectedSwatch = clicked;
      clicked->MarkAsSelected();
      // The two cells were exchanged by hand; the set's own order has to change as well, or it
      // would disagree with the grid.
      ActiveBrushDataSet->SwapBrushData(stored.get(), other.get());
    }
    // Reached even when nothing was swapped, for example after a click on the stored swatch
    // itself, so one click on an image ends swap mode.
    ResetStored();
    return;
  }
  if (clicked == SelectedSwatch) return;
  if (SelectedSwatch) SelectedSwatch->UnMarkAsSelected();
  SelectedSwatch = clicked;
  clicked->MarkAsSelected();
}

// Moves the stored image into the active set and selects it there. An image already in that set is
// not added again, only selected. If the set refuses it, nothing is selected; in each case the
// stored swatch is then released, so a cut serves one paste.
void TGGbrushManager::Paste() {
  if (!StoredSwatch) return;
  // Held by its own reference because ShowActiveSet refills the grid before the search below needs
  // the image.
  const TBrushDataRef data = StoredSwatch->BrushData;
  bool moved = data && ActiveBrushDataSet;
  if (moved && data->ParentSet != ActiveBrushDataSet.get()) {
    if (SelectedSwatch) SelectedSwatch->UnMarkAsSelected();
    SelectedSwatch = nullptr;
    moved = ActiveBrushDataSet->AddBrushDataFromOtherSet(data);
    ShowActiveSet(nullptr);
  }
  if (SelectedSwatch) SelectedSwatch->UnMarkAsSelected();
  SelectedSwatch = nullptr;
  if (moved)
    for (const auto& column : SwatchesGroup->Swatch)
      for (const TSwatchRef& cell : column) {
        // The image is found by pointer, not by name, so an equally named image can not be picked
        // by mistake. Cells without a brush swatch are skipped.
        auto swatch = std::dynamic_pointer_cast<TBrushSwatch>(cell);
        if (!swatch || swatch->BrushData != data) continue;
        SelectedSwatch = swatch;
        SwatchesGroup->ClickedSwatch = swatch;
        swatch->MarkAsSelected();
      }
  ResetStored();
}

// Adds nothing to a set itself: it hands the selected pixels to GGsetName and switches to the name
// window.
void TGGbrushManager::DefineImage() {
  if (!Selection || !Selection->MPixmap || Selection->Tiles.empty()) {
    Notify("No selection! Select area within a layer which should be defined as a brush.");
    return;
  }
  // The bitmap layer must be the selected element and share the selection's panel, because the
  // pixels are taken from that layer while the mask comes from the selection.
  if (!ActiveBitmapLayer || SelectedElement != ActiveBitmapLayer ||
      Selection->GetPanel() != ActiveBitmapLayer->GetPanel()) {
    Notify("Select area within a layer which should be defined as a brush.");
    return;
  }
  TPixmapRef picture = SelectedLayerPixels(*ActiveBitmapLayer);
  if (!picture || !GGsetName) return;
  GGsetName->Init(TGGsetName::BRUSH_IMAGE_NAME, "Enter the name for the defined brush image.",
                  picture);
  WindowsManagerState.SetState(TWindowsManagerState::ENTER_NAME);
}

void TGGbrushManager::LoadImage() {
  const std::string path =
      RequestFile("Load brush image", "png image:png", false, lastAccessedDirectory);
  if (path.empty()) return;
  std::string message;
  // A null result with an empty message shows nothing to the user and leaves the grid and any
  // pending cut untouched.
  TBrushDataRef data = ImportBrushImageFile(ActiveBrushDataSet, path, message);
  if (!message.empty()) Notify(message);
  if (data) {
    if (SelectedSwatch) SelectedSwatch->UnMarkAsSelected();
    ShowActiveSet(data);
    ResetStored();
  }
  // Remembered even when the import failed, so the next request opens where the user last chose a
  // file.
  lastAccessedDirectory = ExtractFolder(path) + "/";
}

void TGGbrushManager::LoadSet() {
  const std::string folder = RequestFolder("Select a folder", lastAccessedDirectory);
  if (folder.empty()) return;
  // A pending swap or cut ends once a folder is chosen, even if the import then fails; cancelling
  // the request keeps it.
  ResetStored();
  std::string message;
  TBrushDataSetRef set = ImportBrushSetFolder(folder, message);
  if (!set) {
    Notify(message);
    return;
  }
  ActiveBrushDataSet = set;
  SelectedSwatch = nullptr;
  ShowActiveSet(nullptr);
  FillSetsCombo();
}

void TGGbrushManager::SaveImage() {
  if (!SelectedSwatch || !SelectedSwatch->BrushData || !ActiveBrushDataSet) return;
  const std::string answer = RequestFolder("Select a folder", lastAccessedDirectory);
  if (answer.empty()) return;
  const TBrushData& data = *SelectedSwatch->BrushData;
  // The name is joined to the folder the user chose, so it must be a plain entry name that can not
  // lead elsewhere.
  if (!PlainEntryName(data.name)) return;
  const std::string folder = WithoutTrailingSeparators(answer) + "/";
  // Used as a prefix in front of the image's name, so it has to end with a separator.
  const std::string setFolder = ActiveBrushDataSet->FolderPath();
  const bool copied = ImageIsFile(data, setFolder)
                          ? CopyFile(setFolder + data.name + ".png", folder + data.name + ".png")
                          : CopyFolder(setFolder + data.name, folder + data.name);
  if (!copied) Notify("Some files could not be copied!");
}

void TGGbrushManager::SaveSet() {
  if (!ActiveBrushDataSet || !PlainEntryName(ActiveBrushDataSet->name)) return;
  const std::string answer = RequestFolder("Select a folder", lastAccessedDirectory);
  if (answer.empty()) return;
  // The folder keeps the set's full name with its suffix, which ImportBrushSetFolder requires when
  // the set is loaded again.
  const std::string target = WithoutTrailingSeparators(answer) + "/" + ActiveBrushDataSet->name;
  if (!CopyFolder(WithoutTrailingSeparators(ActiveBrushDataSet->FolderPath()), target))
    Notify("Some files could not be copied!");
}

void TGGbrushManager::DeleteImage() {
  if (!SelectedSwatch || !SelectedSwatch->BrushData || !ActiveBrushDataSet) return;
  // Keeps the image alive while the set deletes it and the grid lets go of it.
  const TBrushDataRef data = SelectedSwatch->BrushData;
  if (BrushImageInUse(*data)) {
    Notify(
        "The selected brush image is used in at least one preset brush tool and can not be "
        "deleted!");
  } else if (Proceed("Are you sure you want to delete the selected brush image?") == ANSWER_YES) {
    ActiveBrushDataSet->DeleteBrushDataFromSystem(data);
    SelectedSwatch = nullptr;
    ShowActiveSet(nullptr);
  }
  // Runs after a refusal or a "no" as well, so a pending swap or cut never outlasts a delete
  // request made with an image selected.
  ResetStored();
}

// Refuses a set in use and the last remaining set before asking the user. The folder goes first
// and the list changes only if that succeeded, so a set still on disk stays listed.
void TGGbrushManager::DeleteSet() {
  if (!ActiveBrushDataSet) return;
  if (BrushSetInUse(*ActiveBrushDataSet)) {
    Notify(
        "The selected brush set contains brush image(s) used in at least one preset brush tool "
        "and can not be deleted!");
    return;
  }
  if (BrushDataSets.size() <= 1) {
    Notify("The selected brush set can not be deleted because one set must remain on the list!");
    return;
  }
  if (Proceed("Are you sure you want to delete the selected brush set and all brushes inside "
              "it?") == ANSWER_YES &&
      DeleteBrushSetFolder(*ActiveBrushDataSet)) {
    // A second reference, because ActiveBrushDataSet is reassigned below while the old set is
    // still being compared and removed.
    const TBrushDataSetRef gone = ActiveBrushDataSet;
    if (StoredSwatch && StoredSwatch->BrushData && StoredSwatch->BrushData->ParentSet == gone.get())
      StoredSwatch = nullptr;
    BrushDataSets.remove(gone);
    // The list can not be empty here: the check above required at least two sets. The first one
    // becomes active, matching the SelectItem(0) below.
    ActiveBrushDataSet = BrushDataSets.front();
    SelectedSwatch = nullptr;
    FillSetsCombo();
    CBbrushesSets->SelectItem(0);
    ShowActiveSet(nullptr);
  }
  ResetStored();
}

int32_t TGGbrushManager::ManageEvent(const TEventRef& event) {
  if (!event) return 0;
  const TObjectRef& source = event->source;
  if (source == CBbrushesSets) {
    const int32_t index = CBbrushesSets->SelectedItem();
    // The cast yields null for an item without a set link, and together with the lock that leaves
    // the active set unchanged.
    auto item = std::dynamic_pointer_cast<TSetItem>(CBbrushesSets->ItemExtra(index));
    TBrushDataSetRef set = item ? item->set.lock() : nullptr;
    if (!set) return 0;
    ActiveBrushDataSet = set;
    SelectedSwatch = nullptr;
    ShowActiveSet(nullptr);
    // A cut image waits to be pasted into the set chosen now; a swap stays
    // within one set.
    if (BswapBrush->State()) {
      BswapBrush->SetState(0);
      StoredSwatch = nullptr;
    }
  } else if (source == BcutBrush || source == BswapBrush) {
    PressStoreButton(source == BcutBrush ? BcutBrush : BswapBrush);
  } else if (source == BpasteBrush) {
    Paste();
  } else if (source == SwatchesGroup) {
    // The grid sends 0 for a press and 1 when the hovered image changed; in the second case the
    // name has already arrived through SendMessage.
    if (event->data == 0) {
      ClickGrid();
    } else if (event->data == 1) {
      BrushImageNameLabel->SetText(brushImageName.empty() ? std::string()
                                                          : "Brush image: " + brushImageName);
    }
  } else if (source == BdefineBrush) {
    DefineImage();
  } else if (source == BloadBrush) {
    LoadImage();
  } else if (source == BloadSet) {
    LoadSet();
  } else if (source == BsaveBrush) {
    SaveImage();
  } else if (source == BsaveSet) {
    SaveSet();
  } else if (source == BdeleteBrush) {
    DeleteImage();
  } else if (source == BdeleteSet) {
    DeleteSet();
  } else if (source == Bok) {
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  }
  return 0;
}
