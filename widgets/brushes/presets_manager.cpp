/*
 * Runs the dialog that lists, reorders, renames, imports, exports, deletes and saves presets of
 * five kinds, each kept in a global list with its own element type. presetKind picks the list and
 * PresetItem is the chosen entry; WithList turns the kind into the typed list, so one body of code
 * can serve all five. ManageEvent routes the buttons to their actions, and an action that changes
 * a list ends in UpdatePresetList, which refills the list box and refreshes the other windows.
 * Adding and deleting deal with the file first and the list second, so a failed disk step leaves
 * the list as it was.
 */
#include "widgets/brushes/presets_manager.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <list>
#include <utility>

#include "brushes/other_tool_settings.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/swatches_set.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/element_base.h"
#include "document/layer_mask.h"
#include "foundation/entry_name.h"
#include "foundation/paths.h"
#include "foundation/preset_text.h"
#include "foundation/user_folders.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "tools/tool_engine.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_presets.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/toolbar/colors_window.h"
#include "widgets/toolbar/presets_window.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"

std::shared_ptr<TGGpresetsManager> GGpresetsManager;

namespace {

using M = TGGpresetsManager;

constexpr const char* kNameNotValid = "The name is not valid!";
constexpr const char* kNameTaken = "A preset with that name already exists!";
constexpr const char* kNotTheActiveTool = "Not the active tool!";

// What the combo box, the import and the export know of each kind.
struct TKindInfo {
  const char* item;  // the combo box's text
  const char* word;  // the first line an imported text file must have
  const char* filter;
};
// Indexed directly by kind, so the rows must stay in the order of the kind constants. The combo
// box is filled in the same order, which lets its selected index serve as the kind.
constexpr TKindInfo Kinds[M::KIND_COUNT] = {
    {"Brushes", "brush", "Tool preset text file:txt"},
    {"Erasers", "eraser", "Tool preset text file:txt"},
    {"Swatches", "swatches", "Swatches text file:txt"},
    {"Poses", "", "Pose file:pos"},
    {"Board templates", "board parameters", "Board template text file:txt"},
};

// A list box item's extra: the preset it stands for.
class TListedPreset : public TObject {
 public:
  // The item shares ownership, so a preset reached through a clicked item is still a live object
  // even if its list has dropped it.
  explicit TListedPreset(std::shared_ptr<TListItem> p) : preset(std::move(p)) {}
  std::shared_ptr<TListItem> preset;
};

// While BoardTemplates is null the callers get a static list that starts empty, so they need no
// null check of their own.
std::list<std::shared_ptr<TBoardParameters>>& BoardTemplateList() {
  static std::list<std::shared_ptr<TBoardParameters>> none;
  return BoardTemplates ? *BoardTemplates : none;
}

// Runs f on the kind's list; each kind keeps its own element type.
template <class F>
void WithList(int32_t kind, F&& f) {
  // The callback is compiled for all five list types, whichever kind is chosen at run time, so a
  // generic lambda passed here may use only what every element type offers. A kind outside the
  // five, such as a negative one, runs nothing.
  switch (kind) {
    case M::BRUSHES:
      f(BrushPresets);
      break;
    case M::ERASERS:
      f(EraserPresets);
      break;
    case M::SWATCHES:
      f(SwatchesSets);
      break;
    case M::POSES:
      f(PosePresets);
      break;
    case M::BOARD_TEMPLATES:
      f(BoardTemplateList());
      break;
    default:
      break;
  }
}

bool ToolKind(int32_t kind) {
  return kind == M::BRUSHES || kind == M::ERASERS;
}

// Anything of that name in its folder: a file, a folder, or a link, even
// one leading nowhere (a save would replace the link itself).
bool EntryPresent(const std::string& path) {
  if (FileType(path) != FILETYPE_NONE) return true;
  // The listing still names a link whose target is gone. For a path "a/ink.txt" the folder "a" is
  // listed and "ink.txt" looked up in it. The binary search needs the names in ascending order.
  const std::vector<std::string> names = ListFolder(ExtractFolder(path));
  return std::binary_search(names.begin(), names.end(), StripFolder(path));
}

// A preset in memory already named so: its file may be missing, but saving
// it would take the file.
bool NameHeld(int32_t kind, const std::string& name) {
  // The scan sets the flag and never clears it, so running it over several lists gives one
  // combined answer.
  bool held = false;
  const auto scan = [&](const auto& list) {
    for (const auto& preset : list)
      if (preset && preset->name == name) held = true;
  };
  if (ToolKind(kind)) {
    // Brushes and erasers share one folder with the other tools' settings.
    WithList(M::BRUSHES, scan);
    WithList(M::ERASERS, scan);
    const std::initializer_list<const TTool*> others = {
        BucketToolSettings.get(), GradientToolSettings.get(),  EyeDropperToolSettings.get(),
        LassoToolSettings.get(),  MagicWandToolSettings.get(), BitmapTransformToolSettings.get()};
    for (const TTool* other : others)
      if (other && other->name == name) held = true;
  } else {
    WithList(kind, scan);
  }
  // The recently used colours have their own file beside the sets.
  if (kind == M::SWATCHES && DynamicSwatchesSet && DynamicSwatchesSet->name == name) held = true;
  return held;
}

// The listed preset is that object (a current preset, the active tool).
template <class T>
bool IsObject(const std::shared_ptr<TListItem>& item, const T* object) {
  // Compares identity, not names. The cast brings both pointers to the same base type, and a null
  // on either side gives false, so a missing current preset never matches a missing item.
  return item && object && item.get() == static_cast<const TListItem*>(object);
}

// The list's entry that is the item, or end.
template <class List>
auto FindEntry(List& list, const TListItem* item) {
  // A null item gives end, even if the list holds a null entry.
  return std::find_if(list.begin(), list.end(), [item](const auto& entry) {
    return item && static_cast<const TListItem*>(entry.get()) == item;
  });
}

// The preset is written under a new name while keeping its own: its settings
// as they are now go to the new file, and it goes back to what its own file
// holds. A new preset of the same class reads the new file and joins the
// list, last. Null (after the message) when the new file cannot be written.
template <class Made, class Current, class List>
std::shared_ptr<Made> SaveAsNewPreset(Current& current, List& list, const std::string& name) {
  // The name is put back before the result is looked at, so a failed write leaves the preset under
  // its own name with its unsaved settings. Example: "Ink", saved on disk with size 10 and now at
  // 20, is saved as "Wide". "Wide" gets 20, and "Ink" reads its own file again and returns to 10.
  const std::string ownName = current.name;
  current.name = name;
  const int32_t saved = current.SaveParameters(nullptr);
  current.name = ownName;
  if (saved < 0) {
    Notify("Save failed! The file " + name + " can not be created!");
    return nullptr;
  }
  current.LoadParameters(nullptr);
  auto made = std::make_shared<Made>();
  made->name = name;
  made->LoadParameters(nullptr);
  // Set after the load, so that nothing read from the file can replace it. The second save below
  // then puts the new order on disk.
  made->listOrder = NextListOrder(list);
  list.push_back(made);
  made->SaveParameters(nullptr);
  return made;
}

// A preset leaving (deleted, or an import refused) frees its shape's dabs
// unless another tool still draws with them.
void ReleaseDabsOf(const std::shared_ptr<TListItem>& preset) {
  // For swatches, poses and board templates the cast gives null and nothing happens, so callers
  // can pass a preset of whatever kind they have.
  auto tool = std::dynamic_pointer_cast<TSuperBrushTool>(preset);
  if (tool && !BrushShapeInUse(tool->BrushData.get(), tool.get())) tool->DeleteBrushDataDabs();
}

// The windows besides the manager that list presets of the kind.
void RefreshListsOf(int32_t kind) {
  // Brushes and erasers are shown by the same window, so refreshing for either one covers both.
  // Board templates have no other window to refresh here.
  switch (kind) {
    case M::BRUSHES:
    case M::ERASERS:
      if (GGbitmapLayer) GGbitmapLayer->UpdateGadgets();
      break;
    case M::POSES:
      RefreshPosePresetsHook();
      break;
    case M::SWATCHES:
      if (GGcolors) GGcolors->UpdateGadgets();
      break;
    default:
      break;
  }
}

// The Colors window's grid shows the current set in its second block. Its
// first block goes back into the "dynamic" set first, which the grid holds
// until quit saves it, so refilling both blocks loses nothing.
void ShowCurrentSwatches() {
  if (!GGcolors || !GGcolors->SwatchesGroup) return;
  if (DynamicSwatchesSet)
    DynamicSwatchesSet->colors = GGcolors->SwatchesGroup->GetColorsArray_FirstPart();
  GGcolors->FillSwatches();
}

bool ToolRowUsable() {
  // The null test on the selection matters: without it, no selection would equal a null active
  // layer or mask and count as a layer. ActiveTool is tested for the same reason, and callers rely
  // on it being set when the answer is true.
  const TLayerElement* selected = SelectedElement.get();
  const bool layer = selected && (selected == ActiveBitmapLayer.get() ||
                                  selected == static_cast<const TLayerElement*>(ActiveMask.get()));
  return layer && ActiveTool && (ActiveTool == CurrentBrushTool || ActiveTool == CurrentEraserTool);
}

}  // namespace

std::shared_ptr<TGGpresetsManager> TGGpresetsManager::Make(int32_t x, int32_t y, int32_t width,
                                                           int32_t height, TGadget* parent) {
  auto m = MakeFillingGroup<TGGpresetsManager>(x, y, width, height, parent);
  TGadget* panel = m->Group.get();
  const int32_t clientWidth = parent ? parent->ClientWidth() : width;

  TGadgetRef presets = CreatePanel(15, 10, 370, 300, panel, PANEL_GROUP, "Presets");
  CreateLabel("Type:", 10, 10, 50, 20, presets.get(), LABEL_RIGHT);
  m->CBtypes = CreateComboBox(65, 10, 200, 22, presets.get());
  m->LBPresetList = CreateListBox(10, 47, 245, 225, presets.get());
  int32_t y1 = 62;
  // The table holds the addresses of the members, so each pass fills the member itself. The
  // buttons step down by 27 pixels: "Move up" sits at 62 and "Delete" at 62 + 5 * 27 = 197.
  for (auto [button, text] : {std::pair{&m->BpushUp, "Move up"},
                              {&m->BpushDown, "Move down"},
                              {&m->Brename, "Rename"},
                              {&m->Bload, "Load..."},
                              {&m->BsaveAllitems, "Save all..."},
                              {&m->Bdelete, "Delete"}}) {
    *button = CreateButton(text, 265, y1, 90, 22, presets.get());
    y1 += 27;
  }

  TGadgetRef active = CreatePanel(15, 320, 370, 130, panel, PANEL_GROUP, "Active presets");
  struct TRow {
    const char* label;
    TTextFieldBRef* field;
    TGadgetRef* save;
  };
  int32_t y2 = 10;
  for (const TRow& row : {TRow{"Brush/Eraser:", &m->TFcurrentTool, &m->BsaveTool},
                          TRow{"Swatches:", &m->TFcurrentSwatches, &m->BsaveSwatches},
                          TRow{"Board:", &m->TFcurrentBoardTemplate, &m->BsaveBoardTemplate}}) {
    CreateLabel(row.label, 10, y2, 95, 20, active.get(), LABEL_RIGHT);
    *row.field = CreateTextFieldB(110, y2, 160, 22, active.get(), 0, m);
    *row.save = CreateButton("Save", 280, y2, 75, 22, active.get());
    y2 += 32;
  }
  m->Bok = CreateButton("Ok", (clientWidth - 75) / 2, 460, 75, 22, panel);

  // The three text fields were given the manager when they were created; the other controls get it
  // here. This loop copies the references and writes through them, so it must come after every
  // control in it has been made.
  for (const TGadgetRef& control : {m->CBtypes, m->LBPresetList, m->BpushUp, m->BpushDown,
                                    m->Brename, m->Bload, m->BsaveAllitems, m->Bdelete,
                                    m->BsaveTool, m->BsaveSwatches, m->BsaveBoardTemplate, m->Bok})
    control->extra = m;
  return m;
}

std::vector<std::shared_ptr<TListItem>> TGGpresetsManager::Presets() const {
  // A copy in list order, without null entries, so callers may change the list while walking the
  // result. With no valid kind it is empty.
  std::vector<std::shared_ptr<TListItem>> presets;
  WithList(presetKind, [&](const auto& list) {
    for (const auto& preset : list)
      if (preset) presets.push_back(preset);
  });
  return presets;
}

std::string TGGpresetsManager::PresetFilePath(int32_t kind, const std::string& name) {
  switch (kind) {
    case BRUSHES:
    case ERASERS:
      return ToolPresetPath(name);
    case SWATCHES: {
      // A temporary set that has only its name asks the class for the path, so the rule for where
      // such files live stays in one place. Board templates below do the same.
      TSwatchesSet set;
      set.name = name;
      return set.PresetPath();
    }
    case POSES:
      return (GameCustom ? GameCustom->pathPoses : std::string()) + EntryFileName(name) +
             PosePresetExtension;
    default: {
      TBoardParameters templ;
      templ.name = name;
      return templ.PresetPath();
    }
  }
}

std::string TGGpresetsManager::RefuseName(int32_t kind, const std::string& name) {
  // The result is the message to show, or an empty string when the name is free. Validity comes
  // first, so that a name that fails it is never built into a path. Disk and memory are both
  // searched because a file may exist without being listed, and a listed preset may lack its file.
  if (!ValidEntryName(name)) return kNameNotValid;
  // A rename takes the file name made safe, a save the name as it is: both
  // must be free.
  for (const std::string& candidate : {name, SafeFileName(name)})
    if (EntryPresent(PresetFilePath(kind, candidate)) || NameHeld(kind, candidate))
      return kNameTaken;
  return {};
}

int32_t TGGpresetsManager::UpdateGadgets() {
  // A negative kind means the dialog has not been filled yet. Only then are the combo box and the
  // list filled; later calls keep the user's kind and choice and refresh the rest. The list is
  // filled here and not through UpdatePresetList, which would also refresh the other windows.
  if (presetKind < 0) {
    CBtypes->ClearItems();
    for (int32_t kind = 0; kind < KIND_COUNT; kind++)
      CBtypes->AddItem(Kinds[kind].item, kind == BRUSHES ? GADGETITEM_SELECTED : GADGETITEM_NORMAL);
    presetKind = BRUSHES;
    PresetItem = nullptr;
    LBPresetList->ClearItems();
    for (const std::shared_ptr<TListItem>& preset : Presets())
      LBPresetList->AddItem(preset->name, GADGETITEM_NORMAL, -1, {},
                            std::make_shared<TListedPreset>(preset));
  }
  UpdateDisabled();
  ShowToolRow();
  TFcurrentSwatches->SetText(CurrentSwatchesSet ? CurrentSwatchesSet->name : std::string());
  TFcurrentBoardTemplate->SetText(CurrentBoardTemplate ? CurrentBoardTemplate->name
                                                       : std::string());
  return 0;
}

void TGGpresetsManager::ShowToolRow() {
  // When the row is not usable a message stands in the name field. SaveTool makes the same test
  // before it reads the field, so that message is not taken for a preset name.
  if (ToolRowUsable()) {
    TFcurrentTool->SetText(ActiveTool->name);
    TFcurrentTool->Enable();
    BsaveTool->Enable();
  } else {
    TFcurrentTool->SetText(kNotTheActiveTool);
    TFcurrentTool->Disable();
    BsaveTool->Disable();
  }
}

int32_t TGGpresetsManager::UpdatePresetList() {
  // The box is rebuilt from the list each time. The selection mark follows the object and not its
  // row, so a preset that was moved or renamed stays selected.
  LBPresetList->ClearItems();
  for (const std::shared_ptr<TListItem>& preset : Presets())
    LBPresetList->AddItem(preset->name,
                          preset == PresetItem ? GADGETITEM_SELECTED : GADGETITEM_NORMAL, -1, {},
                          std::make_shared<TListedPreset>(preset));
  UpdateDisabled();
  RefreshListsOf(presetKind);
  return 0;
}

int32_t TGGpresetsManager::UpdateDisabled() {
  // Delete stays enabled even when one preset is left; AskDelete is what refuses then, with a
  // message.
  const bool chosen = PresetItem != nullptr;
  for (const TGadgetRef& button : {BpushUp, BpushDown, Brename, Bdelete}) {
    if (chosen)
      button->Enable();
    else
      button->Disable();
  }
  Bload->Enable();
  BsaveAllitems->Enable();
  return 0;
}

void TGGpresetsManager::ChooseKind(int32_t kind) {
  // An index outside the kinds, such as that of an empty selection, changes nothing. The choice is
  // dropped because it belongs to the previous kind's list.
  if (kind < 0 || kind >= KIND_COUNT) return;
  presetKind = kind;
  PresetItem = nullptr;
  UpdatePresetList();
}

int32_t TGGpresetsManager::PushItemUp() {
  return PushItem(false);
}

int32_t TGGpresetsManager::PushItemDown() {
  return PushItem(true);
}

int32_t TGGpresetsManager::PushItem(bool down) {
  if (!PresetItem || presetKind < 0) return 0;
  bool moved = false;
  // Moving swaps the order numbers of two neighbours and saves just those two presets. With orders
  // 3, 5, 8, moving the middle one down gives it 8 and its neighbour 5, and the sort then puts
  // them in their new places. At either end of the list nothing is written or refreshed.
  WithList(presetKind, [&](auto& list) {
    auto entry = FindEntry(list, PresetItem.get());
    if (entry == list.end()) return;
    if (down ? std::next(entry) == list.end() : entry == list.begin()) return;
    auto neighbour = down ? *std::next(entry) : *std::prev(entry);
    // Equal orders cannot be swapped into a new order: number them first.
    if (neighbour->listOrder == PresetItem->listOrder) RenumberListOrder(list);
    std::swap(neighbour->listOrder, PresetItem->listOrder);
    PresetItem->SaveParameters(nullptr);
    neighbour->SaveParameters(nullptr);
    SortByListOrder(list);
    moved = true;
  });
  if (moved) UpdatePresetList();
  return 0;
}

int32_t TGGpresetsManager::RenameItem(const std::string& name) {
  if (!PresetItem) return 0;
  // An unchanged name skips the test, since the preset's own file and list entry would make it
  // look taken.
  if (name != PresetItem->name) {
    const std::string refusal = RefuseName(presetKind, name);
    if (!refusal.empty()) {
      Notify(refusal);
      return 0;
    }
    // The preset takes the name only when its file could take it.
    PresetItem->Rename(name);
  }
  return UpdatePresetList();
}

void TGGpresetsManager::Import() {
  // Needs a valid kind, because it indexes the table; ManageEvent checks that before calling. An
  // empty path means that no file was chosen.
  const std::string path =
      RequestFile("Load", Kinds[presetKind].filter, false, lastAccessedDirectory);
  if (path.empty()) return;
  lastAccessedDirectory = EnsureTrailingSlash(ExtractFolder(path));
  ImportPreset(path);
}

int32_t TGGpresetsManager::ImportPreset(const std::string& path) {
  if (presetKind < 0) return 0;
  // The preset is named after the file, not after anything in it: "a/ink.txt" becomes "ink". The
  // object is read in full, then its name is tested, then it is saved, and only then does it join
  // the list.
  const std::string name = StripExtension(StripFolder(path));
  std::shared_ptr<TListItem> made;
  if (presetKind == POSES) {
    std::shared_ptr<TPose> pose = LoadPosePreset(path);
    made = pose;
  } else if (IsRegularFile(path)) {
    // Poses took the branch above, so the first-line word is asked only of text presets. With no
    // stream the result stays null and ends in the "Wrong file!" message, as does a template that
    // fails its check.
    if (TStreamRef stream = OpenPresetFile(path, Kinds[presetKind].word)) {
      switch (presetKind) {
        case BRUSHES:
        case ERASERS: {
          TSuperBrushToolRef tool;
          if (presetKind == BRUSHES)
            tool = std::make_shared<TBrushTool>();
          else
            tool = std::make_shared<TEraserTool>();
          tool->name = name;
          tool->LoadParameters(stream.get());
          made = tool;
          break;
        }
        case SWATCHES: {
          auto set = std::make_shared<TSwatchesSet>();
          set->name = name;
          set->LoadParameters(stream.get());
          made = set;
          break;
        }
        default: {
          auto templ = std::make_shared<TBoardParameters>();
          templ->name = name;
          templ->LoadParameters(stream.get());
          // Only a page the program can make is offered, as at start-up.
          if (templ->VerifyValues() == 1) made = templ;
          break;
        }
      }
    }
  }
  if (!made) {
    Notify("Wrong file!");
    return 0;
  }
  // Tested after the reading, so an unusable file is reported as wrong even when its name is also
  // taken.
  const std::string refusal = RefuseName(presetKind, name);
  if (!refusal.empty()) {
    // A brush read its shape's dabs in.
    ReleaseDabsOf(made);
    Notify(refusal);
    return 0;
  }
  bool saved = false;
  WithList(presetKind, [&](auto& list) {
    using Entry = typename std::decay_t<decltype(list)>::value_type;
    // The typed list needs its own element type back from the base pointer. The lambda is compiled
    // for every list, so the cast is checked at run time, and a mismatch leaves saved false.
    auto entry = std::dynamic_pointer_cast<typename Entry::element_type>(made);
    if (!entry) return;
    entry->listOrder = NextListOrder(list);
    // Saved before it is listed: a failed write returns here with the list untouched, and the dabs
    // are released below.
    if (entry->SaveParameters(nullptr) < 0) return;
    list.push_back(entry);
    saved = true;
  });
  if (!saved) {
    ReleaseDabsOf(made);
    Notify("Save failed! The file " + name + " can not be created!");
    return 0;
  }
  return UpdatePresetList();
}

void TGGpresetsManager::Export() {
  const std::string folder = RequestFolder("Select a folder", lastAccessedDirectory);
  if (folder.empty()) return;
  // ExportPresets joins folder and file name directly, so the folder must end in a slash.
  ExportPresets(EnsureTrailingSlash(folder));
}

int32_t TGGpresetsManager::ExportPresets(const std::string& folder) {
  bool failed = false;
  for (const std::shared_ptr<TListItem>& preset : Presets()) {
    // The files on disk are copied, not the settings in memory, so changes that were not saved are
    // not exported.
    const std::string from = PresetFilePath(presetKind, preset->name);
    // CopyFile stands first in the condition so that it runs for every preset. With failed in
    // front, the first failure would stop all later copies.
    failed = !CopyFile(from, folder + StripFolder(from)) || failed;
  }
  lastAccessedDirectory = folder;
  if (failed) Notify("Some files could not be copied!");
  return 0;
}

void TGGpresetsManager::AskDelete() {
  if (!PresetItem) return;
  // Checked before the question is asked. DeleteItem checks again, so the list keeps its last
  // preset even when DeleteItem is called directly.
  if (Presets().size() <= 1) {
    Notify("At least one item must remain in the list!");
    return;
  }
  if (Proceed("Are you sure you want to delete " + PresetItem->name + " ?") != ANSWER_YES) return;
  DeleteItem();
}

int32_t TGGpresetsManager::DeleteItem() {
  if (!PresetItem || Presets().size() <= 1) return 0;
  // The file goes first: a preset whose file stays would come back at the
  // next start.
  if (!DeleteFile(PresetFilePath(presetKind, PresetItem->name))) {
    Notify("The preset file can not be deleted!");
    return 0;
  }
  // This reference keeps the object alive after it has left the list, since ReplaceDeletedCurrent
  // still compares it with the current presets.
  const std::shared_ptr<TListItem> deleted = PresetItem;
  WithList(presetKind, [&](auto& list) {
    auto entry = FindEntry(list, deleted.get());
    if (entry != list.end()) list.erase(entry);
  });
  // Must follow the erase: the replacement is the front of the list, which could otherwise be the
  // deleted preset itself.
  ReplaceDeletedCurrent(presetKind, deleted);
  PresetItem = nullptr;
  return UpdatePresetList();
}

void TGGpresetsManager::ReplaceDeletedCurrent(int32_t kind,
                                              const std::shared_ptr<TListItem>& deleted) {
  switch (kind) {
    case BRUSHES:
    case ERASERS: {
      TSuperBrushToolRef& current = kind == BRUSHES ? CurrentBrushTool : CurrentEraserTool;
      const std::list<TSuperBrushToolRef>& list = kind == BRUSHES ? BrushPresets : EraserPresets;
      // Deleting a preset that is not the current one of its kind needs no replacement. The other
      // kinds test the same.
      if (!IsObject(deleted, current.get()) || list.empty()) return;
      // The variable current refers to the global pointer, which is about to change, so the old
      // tool is held here until its dabs have been dealt with.
      const TSuperBrushToolRef gone = current;
      if (IsObject(deleted, ActiveTool.get())) {
        // As a click on the Presets window's row: current, active, and the
        // engine set to the selected layer; the old preset's dabs go.
        MakePresetCurrent(list.front());
      } else {
        // The replacement is in place and has its dabs loaded before ReleaseDabsOf asks whether
        // the old shape is still in use.
        current = list.front();
        current->LoadBrushDataDabs();
        ReleaseDabsOf(gone);
      }
      if (ToolRowUsable()) TFcurrentTool->SetText(ActiveTool->name);
      break;
    }
    case SWATCHES:
      if (!IsObject(deleted, CurrentSwatchesSet.get()) || SwatchesSets.empty()) return;
      CurrentSwatchesSet = SwatchesSets.front();
      ShowCurrentSwatches();
      TFcurrentSwatches->SetText(CurrentSwatchesSet->name);
      break;
    // No row of this dialog shows the current pose, so only the pointer changes; the
    // UpdatePresetList call that follows in DeleteItem refreshes the pose lists elsewhere.
    case POSES:
      if (IsObject(deleted, CurrentPosePreset.get()) && !PosePresets.empty())
        CurrentPosePreset = PosePresets.front();
      break;
    case BOARD_TEMPLATES:
      if (!IsObject(deleted, CurrentBoardTemplate.get()) || BoardTemplateList().empty()) return;
      CurrentBoardTemplate = BoardTemplateList().front();
      TFcurrentBoardTemplate->SetText(CurrentBoardTemplate->name);
      break;
    default:
      break;
  }
}

int32_t TGGpresetsManager::SaveTool() {
  if (!ToolRowUsable()) return 0;
  // ToolRowUsable has just shown that the active tool is the current brush or the current eraser,
  // so "not the brush" means the eraser.
  const bool brush = ActiveTool == CurrentBrushTool;
  const TSuperBrushToolRef tool = brush ? CurrentBrushTool : CurrentEraserTool;
  const std::string text = TFcurrentTool->GetText();
  // The same name overwrites the preset's file. Another name makes a new preset, which becomes
  // current, while the old one goes back to what its file holds.
  if (text == tool->name) {
    if (tool->SaveParameters(nullptr) < 0)
      Notify("Save failed! The file " + text + " can not be created!");
  } else {
    const int32_t kind = brush ? BRUSHES : ERASERS;
    const std::string refusal = RefuseName(kind, text);
    if (!refusal.empty()) {
      Notify(refusal);
      return 0;
    }
    TSuperBrushToolRef made;
    if (brush)
      made = SaveAsNewPreset<TBrushTool>(*tool, BrushPresets, text);
    else
      made = SaveAsNewPreset<TEraserTool>(*tool, EraserPresets, text);
    if (!made) return 0;
    // The old preset's dabs go unless another tool draws with them.
    MakePresetCurrent(made);
    TFcurrentTool->SetText(made->name);
  }
  UpdatePresetList();
  // UpdatePresetList refreshes other windows only for the kind on display. If that is neither
  // brushes nor erasers, the window listing the tools has to be refreshed separately.
  if (!ToolKind(presetKind)) RefreshListsOf(BRUSHES);
  return 0;
}

int32_t TGGpresetsManager::SaveSwatches() {
  if (!CurrentSwatchesSet) return 0;
  // The grid's second block is read into the set before the name is tested, so the set keeps these
  // colours in memory even if the name is refused. Saving under a new name returns the old set to
  // its file's colours.
  if (GGcolors && GGcolors->SwatchesGroup)
    CurrentSwatchesSet->colors = GGcolors->SwatchesGroup->GetColorsArray_SecondPart();
  const std::string text = TFcurrentSwatches->GetText();
  if (text == CurrentSwatchesSet->name) {
    if (CurrentSwatchesSet->SaveParameters(nullptr) < 0)
      Notify("Save failed! The file " + text + " can not be created!");
  } else {
    const std::string refusal = RefuseName(SWATCHES, text);
    if (!refusal.empty()) {
      Notify(refusal);
      return 0;
    }
    auto made = SaveAsNewPreset<TSwatchesSet>(*CurrentSwatchesSet, SwatchesSets, text);
    if (!made) return 0;
    // The grid keeps its colours: they are now the new set's.
    CurrentSwatchesSet = made;
  }
  UpdatePresetList();
  // Needed for the same reason as in SaveTool: another kind may be on display.
  if (presetKind != SWATCHES) RefreshListsOf(SWATCHES);
  return 0;
}

int32_t TGGpresetsManager::SaveBoardTemplate() {
  if (!CurrentBoardTemplate) return 0;
  if (ActiveBoard && ActiveBoard->PP) {
    // The listed template takes the board's page setup, keeping its name
    // and place, so the list and the current template stay one object.
    TBoardParametersRef page = ActiveBoard->PP->Copy();
    // The assignment below replaces the whole object, so the template's own name and order are put
    // into the copy first.
    page->name = CurrentBoardTemplate->name;
    page->listOrder = CurrentBoardTemplate->listOrder;
    *CurrentBoardTemplate = *page;
  }
  const std::string text = TFcurrentBoardTemplate->GetText();
  if (text == CurrentBoardTemplate->name) {
    if (CurrentBoardTemplate->SaveParameters(nullptr) < 0)
      Notify("Save failed! The file " + text + " can not be created!");
  } else {
    const std::string refusal = RefuseName(BOARD_TEMPLATES, text);
    if (!refusal.empty()) {
      Notify(refusal);
      return 0;
    }
    auto made = SaveAsNewPreset<TBoardParameters>(*CurrentBoardTemplate, BoardTemplateList(), text);
    if (!made) return 0;
    CurrentBoardTemplate = made;
  }
  // Unlike the other two saves this needs no extra refresh, because RefreshListsOf does nothing
  // for board templates.
  return UpdatePresetList();
}

int32_t TGGpresetsManager::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  if (source == CBtypes) {
    ChooseKind(CBtypes->SelectedItem());
  } else if (source == LBPresetList) {
    // With no row selected there is no extra, so the choice becomes null and the buttons that need
    // one are disabled.
    const int32_t index = LBPresetList->SelectedItem();
    auto listed = std::dynamic_pointer_cast<TListedPreset>(
        index >= 0 ? LBPresetList->ItemExtra(index) : nullptr);
    PresetItem = listed ? listed->preset : nullptr;
    UpdateDisabled();
  } else if (source == BpushUp) {
    PushItemUp();
  } else if (source == BpushDown) {
    PushItemDown();
  } else if (source == Brename) {
    if (!PresetItem) return 0;
    // This only passes on the present name and switches the window; the name itself changes in
    // RenameItem.
    if (GGrename) GGrename->Init(PresetItem->name);
    WindowsManagerState.SetState(TWindowsManagerState::RENAME);
  } else if (source == Bload) {
    if (presetKind >= 0) Import();
  } else if (source == BsaveAllitems) {
    if (presetKind >= 0) Export();
  } else if (source == Bdelete) {
    AskDelete();
  } else if (source == BsaveTool) {
    SaveTool();
  } else if (source == BsaveSwatches) {
    SaveSwatches();
  } else if (source == BsaveBoardTemplate) {
    SaveBoardTemplate();
  } else if (source == Bok) {
    // The presets list is set up again before the normal window state returns, after whatever was
    // changed here.
    if (GGbrushPresetsList) GGbrushPresetsList->Init();
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  }
  return 0;
}
