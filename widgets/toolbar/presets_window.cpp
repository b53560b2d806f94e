/*
 * Builds the rows of both preset lists and keeps the pressed row in step with the current tool. A
 * row is one index shared by two parallel vectors, its button in one and its picture panel in the
 * other, and the preset is reached through the picture. Make creates the empty scroll panels and
 * Init fills them. A click goes from button to preset in ManageEvent, which changes the current
 * tool first and then refreshes, since the refresh reads the pressed row from the current tool.
 */
#include "widgets/toolbar/presets_window.h"

#include "raster/pixmap_pools.h"
#include "tools/tool_engine.h"
#include "widgets/base/interface_globals.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"

std::shared_ptr<TBrushPresetsList> GGbrushPresetsList;

namespace {

// The 19-pixel dab sits centred in a cell 24 wide and one slot (24) high. The button starts at 29,
// which leaves a gap of 5 after the picture.
constexpr int32_t kPreviewSize = 19;
constexpr int32_t kPictureWidth = 24;
constexpr int32_t kButtonX = 29;

// A null picture, or one whose extra is not a TPresetItem, gives null, so callers need no check of
// their own.
TSuperBrushToolRef PresetOfPicture(const TGadgetRef& picture) {
  auto item = std::dynamic_pointer_cast<TPresetItem>(picture ? picture->extra : nullptr);
  return item ? item->preset : nullptr;
}

// The preset of the row whose button is `source`, or null.
TSuperBrushToolRef PresetOfButton(const TGadget* source, const std::vector<TGadgetRef>& buttons,
                                  const std::vector<TGadgetRef>& pictures) {
  // Stops at the shorter vector, so a button without a picture is never looked up.
  for (size_t i = 0; i < buttons.size() && i < pictures.size(); i++)
    if (buttons[i].get() == source) return PresetOfPicture(pictures[i]);
  return nullptr;
}

// Hides before it shows, because both panels cover the same rectangle. A list already in the
// wanted state is left alone.
void ShowList(const TGadgetRef& shown, const TGadgetRef& hidden) {
  if (hidden && !hidden->Hidden()) hidden->Hide();
  if (shown && shown->Hidden()) shown->Show();
}

// Presses the row of `current`; with no row for it, none.
void PressRowOf(const TSuperBrushToolRef& current, const std::vector<TGadgetRef>& buttons,
                const std::vector<TGadgetRef>& pictures) {
  for (size_t i = 0; i < buttons.size() && i < pictures.size(); i++) {
    // Compares the preset objects and not their names, so two presets with the same name never
    // press two rows. SetState is called only where the state differs.
    const int32_t pressed = current && PresetOfPicture(pictures[i]) == current ? 1 : 0;
    if (buttons[i]->State() != pressed) buttons[i]->SetState(pressed);
  }
}

}  // namespace

std::shared_ptr<TBrushPresetsList> TBrushPresetsList::Make(int32_t x, int32_t y, int32_t width,
                                                           int32_t height, TGadget* parent) {
  auto list = MakeFillingGroup<TBrushPresetsList>(x, y, width, height, parent);
  // The row width comes from the width argument: 250 gives 225, of which the button takes 225 - 29
  // = 196.
  list->wSlot = (width - 5) - 20;
  list->hSlot = 24;
  const int32_t clientWidth = parent ? parent->ClientWidth() : width;
  const int32_t clientHeight = parent ? parent->ClientHeight() : height;
  // Both panels get the same place: in a client area of 250 x 400 they start at (5, 5) and measure
  // 245 x 390, reaching the right edge with 5 pixels free above and below.
  for (TGadgetRef* panel : {&list->BrushToolsScrollPanel, &list->EraserToolsScrollPanel}) {
    *panel = CreateScrollPanel(5, 5, clientWidth - 5, clientHeight - 10, list->Group.get(),
                               SCROLLPANEL_VERTICAL);
    (*panel)->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
    (*panel)->SetScrollClientSize(list->wSlot, 0);
  }
  list->EraserToolsScrollPanel->Hide();
  return list;
}

void TBrushPresetsList::ClearRows(std::vector<TGadgetRef>& buttons,
                                  std::vector<TGadgetRef>& pictures) {
  for (std::vector<TGadgetRef>* row : {&buttons, &pictures}) {
    // Free runs while the vector still holds the gadget. The vectors must end up empty, as
    // AddBrushTool takes the next row's position from their size.
    for (const TGadgetRef& gadget : *row) gadget->Free();
    row->clear();
  }
}

int32_t TBrushPresetsList::Init() {
  ClearRows(BrushToolsButtons, BrushToolsPixmapPanels);
  ClearRows(EraserToolsButtons, EraserToolsPixmapPanels);
  // The order of the preset lists becomes the order of the rows.
  for (const std::list<TSuperBrushToolRef>* presets : {&BrushPresets, &EraserPresets})
    for (const TSuperBrushToolRef& preset : *presets) AddBrushTool(preset);
  // The new buttons have to be matched with the current preset again.
  return UpdateGadgets();
}

int32_t TBrushPresetsList::AddBrushTool(const TSuperBrushToolRef& tool) {
  // The tool's own type picks the list. A null tool fails both casts and adds nothing.
  const bool brush = dynamic_cast<TBrushTool*>(tool.get()) != nullptr;
  if (!brush && !dynamic_cast<TEraserTool*>(tool.get())) return 0;
  const TGadgetRef& scroll = brush ? BrushToolsScrollPanel : EraserToolsScrollPanel;
  std::vector<TGadgetRef>& buttons = brush ? BrushToolsButtons : EraserToolsButtons;
  std::vector<TGadgetRef>& pictures = brush ? BrushToolsPixmapPanels : EraserToolsPixmapPanels;
  if (!scroll) return 0;
  const TGadgetRef client = scroll->ScrollClient();
  // With three rows present the fourth starts at y = 72, and the scroll height below becomes 96.
  const int32_t y = hSlot * static_cast<int32_t>(buttons.size());

  TGadgetRef picture = CreatePanel(0, y, kPictureWidth, hSlot, client.get());
  // The row keeps its picture: a pixmap of its own, not one in a shared
  // arena that the next preview overwrites.
  picture->SetPixmap(MakeBrushPreviewPixmap(*tool, kPreviewSize, nullptr), PANELPIXMAP_CENTER);
  picture->extra = std::make_shared<TPresetItem>(tool);

  TGadgetRef button = CreateButton(tool->name, kButtonX, y, wSlot - kButtonX, hSlot, client.get(),
                                   BUTTON_RADIO | BUTTON_PUSHLIKE);
  if (SmallGuiFont) button->SetFont(SmallGuiFont);
  // shared_from_this needs the list to be owned by a shared_ptr already, so rows can be added only
  // after Make has created it.
  button->extra = shared_from_this();

  // Both vectors grow together; the lookups rely on equal indexes meaning the same row.
  pictures.push_back(picture);
  buttons.push_back(button);
  scroll->SetScrollClientSize(wSlot, y + hSlot);
  return 0;
}

int32_t TBrushPresetsList::UpdateGadgets() {
  // Without this test a null active tool would equal a null current brush and show the brush list.
  if (!ActiveTool) return 0;
  if (ActiveTool == CurrentBrushTool) {
    ShowList(BrushToolsScrollPanel, EraserToolsScrollPanel);
    PressRowOf(CurrentBrushTool, BrushToolsButtons, BrushToolsPixmapPanels);
  } else if (ActiveTool == CurrentEraserTool) {
    ShowList(EraserToolsScrollPanel, BrushToolsScrollPanel);
    PressRowOf(CurrentEraserTool, EraserToolsButtons, EraserToolsPixmapPanels);
  }
  return 0;
}

int32_t TBrushPresetsList::ManageEvent(const TEventRef& event) {
  const TGadget* source = dynamic_cast<const TGadget*>(event ? event->source.get() : nullptr);
  if (!source) return 0;
  // The brush rows are searched first, then the eraser rows; current, buttons and pictures switch
  // along with them, so the code below serves both kinds.
  TSuperBrushToolRef preset = PresetOfButton(source, BrushToolsButtons, BrushToolsPixmapPanels);
  const TSuperBrushToolRef* current = &CurrentBrushTool;
  const std::vector<TGadgetRef>* buttons = &BrushToolsButtons;
  const std::vector<TGadgetRef>* pictures = &BrushToolsPixmapPanels;
  if (!preset) {
    preset = PresetOfButton(source, EraserToolsButtons, EraserToolsPixmapPanels);
    current = &CurrentEraserTool;
    buttons = &EraserToolsButtons;
    pictures = &EraserToolsPixmapPanels;
  }
  if (!preset) return 0;
  // While another tool is lent the active slot (left Alt's eye dropper), a
  // preset taking it would be dropped when the loan ends, its predecessor
  // restored with freed dabs: the click is refused, as the combo refuses it.
  if (preset == *current || ActiveTool != *current) {
    // Sets the rows from the current preset again, so a pressed state that the click gave to
    // another row does not stay.
    PressRowOf(*current, *buttons, *pictures);
    return 0;
  }
  MakePresetCurrent(preset);
  // The toolbox's combo follows, and its refresh presses this row.
  if (GGbitmapLayer) return GGbitmapLayer->UpdateGadgets();
  // Without the toolbox the list refreshes itself.
  return UpdateGadgets();
}
