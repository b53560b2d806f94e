/*
 * Lays out styled text, renders it into tiles and draws them on a panel. Edits change Characters;
 * UpdateLines splits these into Lines, and MakePixmap stacks the row images into ComposedTiles,
 * which Draw shows. Update runs those two steps in that order, and Render also puts the buffer's
 * position back afterwards. PlaceRows decides where rows land, and its apart flag chooses between
 * copying lines straight and alpha-pasting overlapping rows. The position is held twice, as x and
 * y and as panel offsets with the board scale they were taken at.
 */
#include "vector/text/text.h"

#include <algorithm>
#include <cstring>

#include "brushes/painting_colors.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/view_state.h"
#include "raster/pixmap_pools.h"
#include "raster/stroke_compositor.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"
#include "vector/text/texts_group.h"

const std::u16string DefaultText = u"Some text here...";
std::shared_ptr<TText> TextMouseOver;

namespace {

// Where the buffer stood, put back when the render is done.
class TBufferRewind {
 public:
  // A null buffer is accepted and nothing is rewound. Restoring in the destructor covers every way
  // out of the caller.
  explicit TBufferRewind(TPixmapBuffer* b) : buffer(b), used(b ? b->used : 0) {}
  ~TBufferRewind() {
    if (buffer) buffer->used = used;
  }

 private:
  TPixmapBuffer* buffer;
  int64_t used;
};

// A row image and where its top-left corner lands in the stacked image.
struct TPlacedRow {
  TPixmapRef pixmap;
  int32_t left, top;
};

// The rows of a text as they stack: centred, each top the one before plus
// that row's height times the row distance (whole pixels), the image as
// wide as the widest row and cut at MaxTextPixmapSide high. `apart` when no
// two rows share a line, as with a row distance of at least 1.
struct TRowStack {
  int32_t width = 0, height = 0;
  std::vector<TPlacedRow> rows;  // those with pixels, top to bottom
  bool apart = true;
};

// The last row counts with its full height, the others with theirs times dyFactor. Rows 20 and 30
// high at 0.5 give a height of 10 + 30 = 40; the second starts at 10, above the first one's end at
// 20, so apart becomes false.
TRowStack PlaceRows(const std::vector<TTLine>& lines, double dyFactor) {
  TRowStack stack;
  std::vector<const TPixmap*> rows;
  for (const TTLine& line : lines)
    if (line.Pixmap) rows.push_back(line.Pixmap.get());
  int64_t height = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    stack.width = std::max(stack.width, rows[i]->width);
    if (i + 1 < rows.size())
      height = static_cast<int64_t>(static_cast<double>(height) + rows[i]->height * dyFactor);
    else
      height += rows[i]->height;
  }
  // The sum is kept in 64 bits and cut before it is narrowed, so a very tall text cannot wrap to a
  // negative height.
  stack.height = static_cast<int32_t>(std::min<int64_t>(height, MaxTextPixmapSide));
  double top = 0;
  for (const TTLine& line : lines) {
    const TPixmapRef& pixmap = line.Pixmap;
    if (!pixmap) continue;
    // A row without pixels is not listed but still moves top on, so the rows below keep their
    // place.
    if (pixmap->width > 0 && pixmap->height > 0 && pixmap->pixels) {
      const TPlacedRow row{pixmap, (stack.width - pixmap->width) / 2, static_cast<int32_t>(top)};
      // Comparing with the row just above is enough: if each starts at or below the end of the one
      // before, no two can overlap.
      if (!stack.rows.empty() && row.top < stack.rows.back().top + stack.rows.back().pixmap->height)
        stack.apart = false;
      stack.rows.push_back(row);
    }
    top = static_cast<int32_t>(top + pixmap->height * dyFactor);
  }
  return stack;
}

// The lines of apart rows, asked top to bottom. Pasting a row over cleared
// pixels leaves the row's own pixels: a covered pixel keeps its colour and
// coverage, and an uncovered one is 0 in the row (rendered over a cleared
// pixmap) as in the image. So a line of the stack is a line of the row that
// reaches it, or clear.
class TApartRowLines {
 public:
  explicit TApartRowLines(const TRowStack& s) : stack(s) {}
  // next moves forward only, so a pass over the image needs its own object and must not step back
  // to an earlier line.
  TImageLine operator()(int32_t y) {
    const std::vector<TPlacedRow>& rows = stack.rows;
    while (next < rows.size() && rows[next].top + rows[next].pixmap->height <= y) ++next;
    if (next == rows.size() || rows[next].top > y) return TImageLine();
    const TPlacedRow& row = rows[next];
    return TImageLine{row.pixmap->PixelPtr(0, y - row.top), row.left, row.pixmap->width};
  }

 private:
  // Held by reference, so the stack has to outlive this object.
  const TRowStack& stack;
  size_t next = 0;
};

}  // namespace

TText::~TText() = default;

TText* TText::Make(TTextsGroup* group, double px, double py) {
  // shared_from_this needs a group already owned by a shared_ptr. The link is weak, so a text does
  // not keep its group alive.
  TextsGroup = group ? std::static_pointer_cast<TTextsGroup>(group->shared_from_this())
                     : std::shared_ptr<TTextsGroup>();
  x = px;
  y = py;
  UpdatePositionInsidePanel();
  return this;
}

TTextsGroup* TText::GetTextsGroup() const {
  // The lock ends with the call, so the pointer is valid only while something else owns the group.
  return TextsGroup.lock().get();
}

TSuperPanel* TText::GetPanel() const {
  TTextsGroup* group = GetTextsGroup();
  return group ? group->GetPanel() : nullptr;
}

TPanelElementsGroup* TText::GetGroup() {
  return GetTextsGroup();
}

// Has to follow a change of x or y, or the next TransformToStoredPanelPosition brings the old
// place back. Without a panel the stored offsets stay as they were.
int32_t TText::UpdatePositionInsidePanel() {
  TSuperPanel* panel = GetPanel();
  if (!panel) return 0;
  dxPanel = x - panel->x;
  dyPanel = y - panel->y;
  if (TSuperBoard* board = panel->GetBoard()) scaleBoard = board->scale;
  return 0;
}

int32_t TText::TransformToStoredPanelPosition() {
  TSuperPanel* panel = GetPanel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  // scaleBoard is 0 until offsets were stored with a board, and dividing by it would spoil the
  // position.
  if (!board || !(scaleBoard > 0)) return 0;
  // An offset of 40 stored at scale 1 becomes 80 at board scale 2.
  x = panel->x + dxPanel * (board->scale / scaleBoard);
  y = panel->y + dyPanel * (board->scale / scaleBoard);
  return 0;
}

// Characters are copied one by one, so restyling the copy leaves this text alone. Lines and tiles
// are not copied: an unrendered copy has neither until it is updated.
std::shared_ptr<TText> TText::Copy(TTextsGroup* group, int32_t noUpdate) {
  auto copy = std::make_shared<TText>();
  copy->TextsGroup = group ? std::static_pointer_cast<TTextsGroup>(group->shared_from_this())
                           : std::shared_ptr<TTextsGroup>();
  copy->name = name;
  copy->memoryUsage = memoryUsage;
  copy->dyFactor = dyFactor;
  copy->heightEmptyLine = heightEmptyLine;
  copy->x = x;
  copy->y = y;
  copy->dxPanel = dxPanel;
  copy->dyPanel = dyPanel;
  copy->scaleBoard = scaleBoard;
  copy->text = text;
  for (const auto& character : Characters) copy->Characters.push_back(character->Copy());
  if ((noUpdate & 1) == 0) copy->Render(PanelBuffer.get());
  return copy;
}

// The source must be another text, as Characters is cleared before the source's are read. Position
// and panel offsets stay.
int32_t TText::CopyTextOnly(const TText& source) {
  dyFactor = source.dyFactor;
  heightEmptyLine = source.heightEmptyLine;
  text = source.text;
  Characters.clear();
  for (const auto& character : source.Characters) Characters.push_back(character->Copy());
  return Render(PanelBuffer.get());
}

int32_t TText::Resize(double delta, TPixmapBuffer* buffer) {
  // delta is the change, not the factor: 0.5 makes a size one and a half times as large, and an
  // empty line of 20 becomes 30.
  const double factor = delta + 1.0;
  for (const auto& character : Characters) character->Resize(factor);
  heightEmptyLine = static_cast<int32_t>(heightEmptyLine * factor);
  return Update(buffer);
}

int32_t TText::Update(TPixmapBuffer* buffer) {
  UpdateLines(buffer);
  return MakePixmap(buffer);
}

int32_t TText::Render(TPixmapBuffer* buffer) {
  TBufferRewind rewind(buffer);
  return Update(buffer);
}

// Matches old characters from the front, then from the back, and makes new ones for the gap. From
// "cat" to "cart", c and a match at the front and t at the back, so only r takes the current
// style.
int32_t TText::SetText(const std::u16string& newText, TPixmapBuffer* buffer) {
  const std::vector<TTCharacterRef> old = std::move(Characters);
  const int64_t n = static_cast<int64_t>(newText.size());
  const int64_t oldLength = static_cast<int64_t>(old.size());
  std::vector<TTCharacterRef> fresh(static_cast<size_t>(n));
  int64_t start = 0;
  while (start < n && start < oldLength && newText[start] == old[start]->value) {
    fresh[start] = old[start];
    ++start;
  }
  int64_t end = n - 1;
  while (end >= start) {
    const int64_t k = end + (oldLength - n);
    // Stopping at start keeps an old character from being used twice: from "aa" to "aaa" both are
    // taken at the front, and the third a is made new.
    if (k < start || newText[end] != old[k]->value) break;
    fresh[end] = old[k];
    --end;
  }
  const TColor color = TextColor ? *TextColor : TColor::Create(0, 0, 0, 1);
  for (int64_t p = start; p <= end; ++p)
    fresh[p] = TTCharacter::Make(newText[p], CurrentTextFont, CurrentFontSize, color);
  Characters = std::move(fresh);
  text = newText;
  return Update(buffer);
}

int32_t TText::UpdateSelection(int32_t start, int32_t count, TPixmapBuffer* buffer) {
  if (count == 0) return 0;
  const int32_t rgba = TextColor ? TextColor->RGBA : 0;
  // The 64-bit sum cannot overflow, and positions outside the text are skipped, so a selection may
  // reach past either end.
  for (int64_t p = start; p < static_cast<int64_t>(start) + count; ++p) {
    if (p < 0 || p >= static_cast<int64_t>(Characters.size())) continue;
    Characters[p]->SetFont(CurrentTextFont, CurrentFontSize);
    Characters[p]->_SetColor(rgba);
  }
  return Update(buffer);
}

int32_t TText::UpdateLines(TPixmapBuffer* buffer) {
  // Measured once, from the font current at that time; after that the value is kept and scaled by
  // resizing. If the font cannot be used it stays 0 and is tried again at the next update.
  if (heightEmptyLine == 0 && CurrentTextFont && CurrentFontSize >= 1 &&
      CurrentFontSize < MaxFontSize && CurrentTextFont->LoadData(CurrentFontSize) == 1)
    heightEmptyLine = CurrentTextFont->Face(CurrentFontSize)->height / 2;
  std::u16string rowText;
  std::vector<TTCharacter*> rowCharacters;
  size_t row = 0;
  auto finish = [&] {
    // Rows are reused from the last update and added only when the text has grown.
    if (Lines.size() < row + 1) Lines.resize(row + 1);
    Lines[row].SetText(rowText, rowCharacters, heightEmptyLine, buffer);
  };
  for (size_t i = 0; i < Characters.size(); ++i) {
    TTCharacter* character = Characters[i].get();
    const char16_t code = static_cast<char16_t>(character->value);
    // Tested before the line feed because the last character has to close its row. A line feed in
    // that place joins the row's text and opens no further row.
    if (i + 1 == Characters.size()) {
      rowText += code;
      rowCharacters.push_back(character);
      finish();
    } else if (character->value == 10) {
      finish();
      rowText.clear();
      rowCharacters.clear();
      ++row;
    } else {
      rowText += code;
      rowCharacters.push_back(character);
    }
  }
  // Drops the rows left over from a longer text; no characters leave no rows.
  Lines.resize(Characters.empty() ? 0 : row + 1);
  return 0;
}

int32_t TText::MakePixmap(TPixmapBuffer* buffer) {
  // The old tiles go first, so a text that measures nothing ends without tiles and Draw skips it.
  if (ComposedTiles) ComposedTiles->DeleteData();
  ComposedTiles = nullptr;
  const TRowStack stack = PlaceRows(Lines, dyFactor);
  if (stack.width == 0 || stack.height <= 0) return 0;
  // Rows apart are cut into tiles straight, without the whole image.
  if (stack.apart)
    ComposedTiles =
        TComposedTiles::Make(stack.width, stack.height, PF_RGBA8888, TApartRowLines(stack));
  else if (TPixmapRef image = StackRows(buffer))
    ComposedTiles = TComposedTiles::Make(image, PF_RGBA8888);
  return 0;
}

TPixmapRef TText::StackRows(TPixmapBuffer* buffer) const {
  const TRowStack stack = PlaceRows(Lines, dyFactor);
  if (stack.width == 0 || stack.height <= 0) return nullptr;
  TPixmapRef image =
      buffer ? buffer->GetPixmap(stack.width, stack.height, PF_RGBA8888)
             : CreatePixmapSafe(stack.width, stack.height, PF_RGBA8888, "TText/MakePixmap");
  if (!image || !image->pixels) return nullptr;
  if (stack.apart) {
    TApartRowLines lines(stack);
    const size_t lineBytes = static_cast<size_t>(stack.width) * 4;
    for (int32_t y = 0; y < stack.height; ++y) {
      uint8_t* d = image->PixelPtr(0, y);
      const TImageLine line = lines(y);
      const size_t left = static_cast<size_t>(line.left) * 4;
      const size_t bytes = line.pixels ? static_cast<size_t>(line.width) * 4 : 0;
      // Every byte of the line is written, so the image needs no clearing beforehand. A row 6 wide
      // in a stack 10 wide gives 8 zero bytes, 24 copied and 8 zero.
      std::memset(d, 0, left);
      if (bytes > 0) std::memcpy(d + left, line.pixels, bytes);
      std::memset(d + left + bytes, 0, lineBytes - left - bytes);
    }
    return image;
  }
  // Overlapping rows are blended, which needs a clear ground, and they go top to bottom, so a
  // lower row lies over the one above.
  image->ClearPixels(0);
  for (const TPlacedRow& row : stack.rows) {
    PixmapsWriter->SetPixmapOnPixmap(image, 0, 0, row.pixmap, row.left, row.top);
    PixmapsWriter->AlphaPaste();
  }
  return image;
}

int32_t TText::Different(const TText& other) const {
  // The sizes are compared before the loop because it indexes both lists. Position is not
  // compared, so a text that was only moved counts as the same.
  if (text != other.text || std::abs(dyFactor - other.dyFactor) > 0.001 ||
      heightEmptyLine != other.heightEmptyLine || Characters.size() != other.Characters.size())
    return 1;
  for (size_t i = 0; i < Characters.size(); ++i)
    if (Characters[i]->Different(*other.Characters[i])) return 1;
  return 0;
}

int32_t TText::Draw() {
  if (hidden == 1 || !ComposedTiles) return 0;
  TSuperPanel* panel = GetPanel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  const double s = board ? board->scale : 1.0;
  const double w = ComposedTiles->width, h = ComposedTiles->height;
  // x and y are the centre; the half width is a whole number before scaling, so 101 pixels at
  // scale 2 start 100 left of x.
  double left = x - (ComposedTiles->width / 2) * s;
  double top = y - (ComposedTiles->height / 2) * s;
  if (TextMouseOver.get() == this || ActiveText.get() == this) {
    const float ow = static_cast<float>(static_cast<int32_t>(w * s));
    const float oh = static_cast<float>(static_cast<int32_t>(h * s));
    SetDrawColor(0, 0, 0);
    MirroredDrawRectOutline(static_cast<float>(left), static_cast<float>(top), ow, oh);
    SetDrawColor(255, 255, 255);
    MirroredDrawRectOutline(static_cast<float>(left + 1), static_cast<float>(top + 1), ow - 2,
                            oh - 2);
  }
  // Only the tiles' corner is mirrored here. The outline was given the unflipped one, so it has to
  // be drawn first. With the centre at 100, a left of 30 and a scaled width of 40 give 130.
  if (ViewFlippedHorizontally == 1) left = 2.0 * ViewCenterX - left - w * s;
  if (ViewFlippedVertically == 1) top = 2.0 * ViewCenterY - top - h * s;
  SetDrawScale(static_cast<float>(s), static_cast<float>(s));
  ComposedTiles->Draw(static_cast<float>(left), static_cast<float>(top));
  // The draw scale is shared state; left as it was, it would scale whatever is drawn next.
  SetDrawScale(1, 1);
  return 0;
}

int32_t TText::PasteOnPage(const TPixmapRef& page, double boardX, double boardY,
                           double boardScale) {
  if (hidden == 1 || !(boardScale > 0)) return 0;
  double tx = 0, ty = 0;
  TPixmapRef image = MakeExportImage(1.0, TransformBuffer.get(), tx, ty);
  TransformBuffer->ResetPosition();
  if (!image || !image->pixels) return 0;
  // Page pixels are board distances divided by the scale: x 300 with boardX 100 at scale 2 is 100,
  // and an image 50 wide starts at 75.
  const int32_t left = static_cast<int32_t>((x - boardX) / boardScale - image->width / 2);
  const int32_t top = static_cast<int32_t>((y - boardY) / boardScale - image->height / 2);
  PixmapsWriter->SetPixmapOnPixmap(page, 0, 0, image, left, top);
  PixmapsWriter->AlphaPaste();
  return 0;
}

TPixmapRef TText::MakeExportImage(double factor, TPixmapBuffer* buffer, double& tx, double& ty) {
  // Set before the tiles are tested, so the caller has the position even when the result is null.
  tx = x;
  ty = y;
  if (!ComposedTiles) return nullptr;
  if (factor == 1.0) return ComposedTiles->ConvertToPixmap(buffer);
  // A copy's rows at the new size, stacked straight into the buffer: the
  // text keeps its size and tiles.
  auto copy = Copy(GetTextsGroup(), 1);
  for (const auto& character : copy->Characters) character->Resize(factor);
  copy->heightEmptyLine = static_cast<int32_t>(copy->heightEmptyLine * factor);
  copy->UpdateLines(buffer);
  return copy->StackRows(buffer);
}

int32_t TText::UpdateOnSelect(TPixmapBuffer* buffer) {
  return Render(buffer);
}

int32_t TText::MakeCPelement() {
  // The new copy is made before the old one is released, and it is rendered, so it has its own
  // tiles.
  auto copy = Copy(GetTextsGroup(), 0);
  if (CPelement) CPelement->DeleteData();
  CPelement = copy;
  return 0;
}

int64_t TText::GetMemoryUsage() {
  return memoryUsage;
}

int32_t TText::DeleteData() {
  TLayerElement::DeleteData();
  // Once the group is gone GetPanel gives null, and the position methods return without doing
  // anything.
  TextsGroup.reset();
  Characters.clear();
  Lines.clear();
  if (ComposedTiles) ComposedTiles->DeleteData();
  ComposedTiles = nullptr;
  return 0;
}
