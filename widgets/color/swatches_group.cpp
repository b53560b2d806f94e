/*
 * Lays out a grid of colour or brush cells, finds the cell under the pointer and reports presses
 * and hovering to the owner. Cells are stored by column but filled, read and written row by row,
 * so packed colour arrays follow the visual order. The cell panels are disabled and the grid's own
 * panel takes the mouse, which is why hits are computed from each cell's stored x and y.
 * ClickedSwatch links the two halves: a press or a newly loaded brush set changes it, and the
 * hover text falls back on it.
 */
#include "widgets/color/swatches_group.h"

#include <algorithm>

#include "raster/pixmap_utilities.h"
#include "widgets/base/gadgets_group.h"

namespace {

constexpr int32_t SeparatorGap = 10;

}  // namespace

std::string BrushImageShownName(std::string name) {
  static const std::string mark = "_bran_";
  // The search restarts from the beginning after each cut, so a mark formed by joining the two
  // ends goes as well: "_br_bran_an_" becomes "_bran_" and then an empty string.
  for (size_t at; (at = name.find(mark)) != std::string::npos;) name.erase(at, mark.size());
  return name;
}

// ---- cells ----

void TSwatch::SetColor(const TColorRef&) {}

std::shared_ptr<TColorSwatch> TColorSwatch::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                 TGadget* group) {
  auto s = std::make_shared<TColorSwatch>();
  s->x = x, s->y = y;
  s->Panel = CreatePanel(x, y, w, h, group);
  s->Panel->Disable();
  s->Empty = std::make_shared<TColor>(TColor::Create(128, 128, 128, 1));
  s->ClearColor();
  return s;
}

// Renders the whole picture anew, so the previous frame vanishes with it. Color must not be null
// here; the setters ensure that by falling back to Empty.
void TColorSwatch::Show(int32_t frameKind) {
  const TColor& c = *Color;
  TPixmapRef pixmap =
      MakeColorPixmap(Panel->Width(), Panel->Height(), c.R, c.G, c.B, c.alpha, nullptr);
  DrawPixmapFrame(pixmap, frameKind);
  Panel->SetPixmap(pixmap);
}

// The plain frame is drawn in every case, so recolouring a marked cell also removes its mark; call
// MarkAsSelected again to keep it.
void TColorSwatch::SetColor(const TColorRef& color) {
  Color = color ? color : Empty;
  Show(1);
}

void TColorSwatch::ClearColor() {
  Color = Empty;
  Show(1);
}

void TColorSwatch::MarkAsSelected() {
  Show(3);
}

void TColorSwatch::UnMarkAsSelected() {
  Show(1);
}

// Show uses Panel unchecked, so a cell must not be recoloured or marked after this.
void TColorSwatch::DeleteData() {
  if (Panel) Panel->Free();
  Panel = nullptr;
}

std::shared_ptr<TBrushSwatch> TBrushSwatch::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                 TGadget* group, const TBrushDataRef& brushData) {
  auto s = std::make_shared<TBrushSwatch>();
  s->x = x, s->y = y;
  s->Panel = CreatePanel(x, y, w, h, group, PANEL_ACTIVE);
  s->Panel->SetLayout(EDGE_ALIGNED, EDGE_FREE, EDGE_ALIGNED, EDGE_FREE);
  s->Panel->Disable();
  s->SetBrushData(brushData);
  return s;
}

// Null data empties the cell's tooltip and picture. The unselected picture is set even if the cell
// was marked before.
void TBrushSwatch::SetBrushData(const TBrushDataRef& brushData) {
  BrushData = brushData;
  Panel->SetTooltip(brushData ? brushData->name : std::string());
  Panel->SetPixmap(brushData ? brushData->SwatchPixmap : nullptr);
}

void TBrushSwatch::MarkAsSelected() {
  if (BrushData) Panel->SetPixmap(BrushData->SwatchPixmapSelected);
}

void TBrushSwatch::UnMarkAsSelected() {
  if (BrushData) Panel->SetPixmap(BrushData->SwatchPixmap);
}

void TBrushSwatch::DeleteData() {
  if (Panel) Panel->Free();
  Panel = nullptr;
}

// ---- the grid ----

std::shared_ptr<TSwatchesGroup> TSwatchesGroup::MakeColorSwatches(
    int32_t x, int32_t y, int32_t wSwatch, int32_t hSwatch, int32_t nX, int32_t nY,
    int32_t nYseparator, TGadget* group, const TObjectRef& owner) {
  auto g = std::make_shared<TSwatchesGroup>();
  g->nX = nX, g->nY = nY, g->wSwatch = wSwatch, g->hSwatch = hSwatch;
  g->nYseparator = nYseparator;
  // Neighbours share a border line, so each cell after the first adds one pixel less: 8 cells of
  // 20 take 8 * 20 - 8 + 1 = 153, and the last one starts at 7 * 19 = 133.
  g->Panel = CreatePanel(x, y, wSwatch * nX - nX + 1, hSwatch * nY - nY + 1 + SeparatorGap, group,
                         PANEL_ACTIVE);
  g->SetInner(g->Panel, owner);
  g->Swatch.assign(static_cast<size_t>(nX), std::vector<TSwatchRef>(static_cast<size_t>(nY)));
  // Rows from nYseparator on move down by the gap: with cells 20 high and a separator at 2, row 1
  // starts at 19 and row 2 at 2 * 19 + 10 = 48.
  for (int32_t j = 0; j < nX; j++)
    for (int32_t i = 0; i < nY; i++)
      g->Swatch[j][i] = TColorSwatch::Make(
          j * (wSwatch - 1), i * (hSwatch - 1) + (i >= nYseparator ? SeparatorGap : 0), wSwatch,
          hSwatch, g->Panel.get());
  g->RegisterHook();
  return g;
}

std::shared_ptr<TSwatchesGroup> TSwatchesGroup::MakeBrushSwatches(int32_t x, int32_t y,
                                                                  int32_t wSwatch, int32_t hSwatch,
                                                                  int32_t nX, int32_t nY,
                                                                  TGadget* group,
                                                                  const TObjectRef& owner) {
  auto g = std::make_shared<TSwatchesGroup>();
  g->nX = nX, g->nY = nY, g->wSwatch = wSwatch, g->hSwatch = hSwatch;
  // With the separator at the end, no row falls into the second part and no gap is needed.
  g->nYseparator = nY;
  g->Panel = CreatePanel(x, y, wSwatch * nX - nX + 1, hSwatch * nY - nY + 1, group, PANEL_ACTIVE);
  g->SetInner(g->Panel, owner);
  g->Swatch.assign(static_cast<size_t>(nX), std::vector<TSwatchRef>(static_cast<size_t>(nY)));
  g->RegisterHook();
  return g;
}

std::shared_ptr<TBrushSwatch> TSwatchesGroup::AddBrushSwatch(const TBrushDataRef& brushData) {
  // A full grid takes one more row, so a set bigger than the visible grid
  // is listed whole in the scroll panel that holds it.
  const bool full = std::all_of(Swatch.begin(), Swatch.end(), [](const auto& column) {
    return std::all_of(column.begin(), column.end(), [](const TSwatchRef& s) { return !!s; });
  });
  // A grid without columns also counts as full, because all_of is true for an empty range; the nX
  // test keeps it from gaining rows that could hold nothing, and the result is then null.
  if (full && nX > 0) {
    nY++;
    nYseparator = nY;
    for (auto& column : Swatch) column.emplace_back();
  }
  for (int32_t i = 0; i < nY; i++)
    for (int32_t j = 0; j < nX; j++) {
      if (Swatch[j][i]) continue;
      auto swatch = TBrushSwatch::Make(j * (wSwatch - 1), i * (hSwatch - 1), wSwatch, hSwatch,
                                       Panel.get(), brushData);
      Swatch[j][i] = swatch;
      // The panel only ever grows here. Two rows of 16 give it a height of 31; a third row starts
      // at 30 and ends at 46, so the height becomes 46.
      const int32_t bottom = swatch->y + hSwatch;
      if (Panel->Height() < bottom) Panel->SetShape(Panel->X(), Panel->Y(), Panel->Width(), bottom);
      return swatch;
    }
  return nullptr;
}

// Replaces all the cells. Rows gained by an earlier, larger set stay, as does the panel's height,
// so FilledHeight tells how much is in use. The selected brush is matched by identity, and
// ClickedSwatch stays null if the set does not hold it.
void TSwatchesGroup::SetBrushDataSet(const TBrushDataSetRef& set, const TBrushDataRef& selected) {
  for (auto& column : Swatch)
    for (TSwatchRef& cell : column) {
      if (cell) cell->DeleteData();
      cell = nullptr;
    }
  ClickedSwatch = nullptr;
  if (!set) return;
  for (const TBrushDataRef& data : set->List) {
    auto swatch = AddBrushSwatch(data);
    if (swatch && data == selected) {
      ClickedSwatch = swatch;
      swatch->MarkAsSelected();
    }
  }
}

int32_t TSwatchesGroup::FilledHeight() const {
  int32_t bottom = 0;
  for (const auto& column : Swatch)
    for (const TSwatchRef& cell : column)
      if (cell) bottom = std::max(bottom, cell->y + hSwatch);
  return bottom;
}

std::vector<int32_t> TSwatchesGroup::ColorsOfRows(int32_t firstRow, int32_t endRow) const {
  std::vector<int32_t> colors;
  for (int32_t i = std::max(firstRow, 0); i < std::min(endRow, nY); i++)
    for (int32_t j = 0; j < nX; j++) {
      const TSwatchRef& cell = Swatch[j][i];
      // An emptied colour cell yields its grey, since its Color is Empty; 0 stands for a missing
      // cell or one without a colour.
      colors.push_back(cell && cell->Color ? cell->Color->RGBA : 0);
    }
  return colors;
}

void TSwatchesGroup::InitColorsOfRows(const std::vector<int32_t>& colors, int32_t firstRow,
                                      int32_t endRow) {
  size_t k = 0;
  for (int32_t i = std::max(firstRow, 0); i < std::min(endRow, nY); i++)
    for (int32_t j = 0; j < nX; j++) {
      if (k >= colors.size()) return;
      // The index advances past missing cells too, which keeps positions in step with
      // ColorsOfRows. With 8 columns, 10 values fill the first row and two cells of the next, and
      // the rest keep their colours.
      const int32_t packed = colors[k++];
      if (Swatch[j][i])
        Swatch[j][i]->SetColor(std::make_shared<TColor>(TColor::CreateFromRGBA(packed)));
    }
}

std::vector<int32_t> TSwatchesGroup::GetColorsArray_FirstPart() const {
  return ColorsOfRows(0, nYseparator);
}

std::vector<int32_t> TSwatchesGroup::GetColorsArray_SecondPart() const {
  return ColorsOfRows(nYseparator, nY);
}

void TSwatchesGroup::InitColors_FirstPart(const std::vector<int32_t>& colors) {
  InitColorsOfRows(colors, 0, nYseparator);
}

void TSwatchesGroup::InitColors_SecondPart(const std::vector<int32_t>& colors) {
  InitColorsOfRows(colors, nYseparator, nY);
}

TSwatchRef TSwatchesGroup::SwatchAt(int32_t px, int32_t py) const {
  for (int32_t j = 0; j < nX; j++)
    for (int32_t i = 0; i < nY; i++) {
      const TSwatchRef& cell = Swatch[j][i];
      // The left and top lines are excluded, the right and bottom ones included: of two 20-pixel
      // cells at x 0 and 19, the first takes 1 to 19 and the second 20 to 38. The gap between the
      // parts hits nothing.
      if (cell && px > cell->x && px < cell->x + wSwatch && py > cell->y && py < cell->y + hSwatch)
        return cell;
    }
  return nullptr;
}

// The brush under the pointer comes first, then the clicked one, so leaving the cells brings back
// the clicked name. Colour cells fail both casts and give a single blank.
std::string TSwatchesGroup::HoverText(const TSwatchRef& hit) const {
  if (auto brush = std::dynamic_pointer_cast<TBrushSwatch>(hit); brush && brush->BrushData)
    return BrushImageShownName(brush->BrushData->name);
  if (auto brush = std::dynamic_pointer_cast<TBrushSwatch>(ClickedSwatch);
      brush && brush->BrushData)
    return BrushImageShownName(brush->BrushData->name);
  return " ";
}

TEventRef TSwatchesGroup::OnEvent(const TEventRef& event) {
  if (!FromSelf(event)) return event;
  if (event->id == EVENT_MOUSE_DOWN) {
    HitSwatch = SwatchAt(event->x, event->y);
    if (HitSwatch) ClickedSwatch = HitSwatch;
    // A press that misses the cells is reported too; HitSwatch is null then.
    Report(0, extra);
    return nullptr;
  }
  if (event->id != EVENT_MOUSE_MOVE && event->id != EVENT_MOUSE_LEAVE) return event;
  auto owner = std::dynamic_pointer_cast<TGadgetsGroup>(extra);
  // Leaving, the pointer is over no cell.
  const std::string text =
      HoverText(event->id == EVENT_MOUSE_MOVE ? SwatchAt(event->x, event->y) : nullptr);
  // The owner's answer decides: anything but "ok", or an extra that is no TGadgetsGroup, returns
  // the event unhandled and makes no hover report.
  if (!owner || owner->SendMessage(text, nullptr) != "ok") return event;
  Report(1, extra);
  return nullptr;
}
