/*
 * Manages a panel's list of texts: it creates, pastes, copies, hit-tests, transforms and stores
 * them. New and pasted texts both go through InsertText, which places them in the drawing order,
 * records undo and selects them. Most other operations walk the list with ForEachText and leave
 * the work to each text. Code that sets a text's x and y must then call UpdatePositionInsidePanel,
 * so that its panel offsets follow.
 */
#include "vector/text/texts_group.h"

#include "document/active_elements.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/point_transforms.h"
#include "document/records/undo_manager.h"
#include "foundation/list_item.h"
#include "raster/pixmap_pools.h"
#include "vector/text/text.h"

namespace {

// Null for an element of another type, which callers skip.
TText* TextOf(const TLayerElementRef& element) {
  return dynamic_cast<TText*>(element.get());
}

template <class Visit>
void ForEachText(const TElementList& texts, Visit visit) {
  for (const auto& element : texts)
    if (TText* text = TextOf(element)) visit(*text);
}

}  // namespace

// The panel must already be owned by a shared_ptr, as shared_from_this needs it.
TPanelElementsGroup* TTextsGroup::Make(TSuperPanel* panel) {
  if (panel) Panel = std::dynamic_pointer_cast<TSuperPanel>(panel->shared_from_this());
  name = TemplateTexts ? TemplateTexts->name : "Texts";
  return this;
}

TPanelElementsGroupRef TTextsGroup::Copy(TSuperPanel* panel) {
  auto copy = std::make_shared<TTextsGroup>();
  copy->Make(panel);
  // Assigned after Make, which has just set the template's name or the default.
  copy->name = name;
  copy->memoryUsage = memoryUsage;
  // Each text is duplicated with the new group as its parent, so the two groups share no text
  // objects.
  ForEachText(*Texts, [&](TText& text) { copy->Texts->push_back(text.Copy(copy.get(), 0)); });
  return copy;
}

void TTextsGroup::InsertText(const std::shared_ptr<TText>& text, int32_t addUndo) {
  auto* active = dynamic_cast<TText*>(ActiveText.get());
  TLayerElement* after = nullptr;
  if (active && active->GetTextsGroup() == this)
    after = active;
  else if (!Texts->empty())
    after = Texts->back().get();
  // The new text goes right behind the active one if that belongs to this group, otherwise behind
  // the last. For an empty list the anchor is null.
  ListInsertObjectAfter(*Texts, TLayerElementRef(text), after);
  if (addUndo == 1) SetUndoAddElement(text, Texts);
  ChangeSelectedElementHook(text.get());
}

std::shared_ptr<TText> TTextsGroup::AddNewText(int32_t addUndo) {
  TSuperPanel* panel = GetPanel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  if (!board) return nullptr;
  auto text = std::make_shared<TText>();
  text->Make(this, static_cast<int32_t>(panel->xFocus), static_cast<int32_t>(panel->yFocus));
  // The number comes from a counter on the board, not the group, so texts on different panels draw
  // from one sequence. A counter at 3 gives "Text 3" by default and moves on to 4.
  text->name = (TemplateText ? TemplateText->name : std::string("Text")) + " " +
               std::to_string(board->idNameText++);
  {
    // Rendering takes scratch pixmaps from this buffer. Putting the mark back frees that space for
    // the next user, so the row images made here must not be used afterwards.
    const int64_t used = PanelBuffer->used;
    text->SetText(DefaultText, PanelBuffer.get());
    PanelBuffer->used = used;
  }
  InsertText(text, addUndo);
  return text;
}

TLayerElementRef TTextsGroup::CPpaste(int32_t addUndo) {
  auto* source = dynamic_cast<TText*>(CPelement.get());
  TSuperPanel* panel = GetPanel();
  if (!source || !panel) return nullptr;
  auto text = source->Copy(this, 0);
  std::string name = text->name;
  const std::string suffix = " copy";
  // Earlier suffixes are removed first, so pasting "Text 1 copy" gives "Text 1 copy" again and not
  // "Text 1 copy copy".
  for (size_t at; (at = name.find(suffix)) != std::string::npos;) name.erase(at, suffix.size());
  text->name = name + suffix;
  text->x = panel->xFocus;
  text->y = panel->yFocus;
  text->UpdatePositionInsidePanel();
  InsertText(text, addUndo);
  return text;
}

int32_t TTextsGroup::GetTextMouseOver(double px, double py) {
  TextMouseOver = nullptr;
  TSuperPanel* panel = GetPanel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  const double s = board ? board->scale : 1.0;
  for (const auto& element : *Texts) {
    TText* text = TextOf(element);
    if (!text || text->locked == 1 || text->hidden == 1 || !text->ComposedTiles) continue;
    // x and y are the image's centre, and its size is scaled to the board: an image 200 wide at
    // scale 0.5 reaches 50 to either side. Points exactly on the edge do not count.
    const double halfW = text->ComposedTiles->width / 2.0 * s;
    const double halfH = text->ComposedTiles->height / 2.0 * s;
    if (px > text->x - halfW && px < text->x + halfW && py > text->y - halfH &&
        py < text->y + halfH)
      TextMouseOver = std::static_pointer_cast<TText>(element);
  }
  return 0;
}

int32_t TTextsGroup::Draw() {
  if (hidden == 1) return 0;
  ForEachText(*Texts, [](TText& text) { text.Draw(); });
  return 0;
}

// Moves the positions only. The glyphs are neither turned nor scaled here; font sizes change
// through ResizeTexts.
int32_t TTextsGroup::TransformContent(double cx, double cy, double dx, double dy, double angle,
                                      double dScale, int32_t) {
  ForEachText(*Texts, [&](TText& text) {
    TransformPosition(text.x, text.y, cx, cy, dx, dy, angle, dScale);
    text.UpdatePositionInsidePanel();
  });
  return 0;
}

int32_t TTextsGroup::MirrorContent(double cx, double cy, int32_t kind) {
  ForEachText(*Texts, [&](TText& text) {
    MirrorPoint(text.x, text.y, cx, cy, kind);
    text.UpdatePositionInsidePanel();
  });
  return 0;
}

int32_t TTextsGroup::TransformToStoredPanelPosition() {
  ForEachText(*Texts, [](TText& text) { text.TransformToStoredPanelPosition(); });
  return 0;
}

int32_t TTextsGroup::ResizeTexts(double factor, TPixmapBuffer* buffer) {
  ForEachText(*Texts, [&](TText& text) { text.Resize(factor, buffer); });
  return 0;
}

int32_t TTextsGroup::UpdateTexts(TPixmapBuffer* buffer) {
  ForEachText(*Texts, [&](TText& text) { text.Render(buffer); });
  return 0;
}

int32_t TTextsGroup::PasteTexts(const TPixmapRef& page, double boardX, double boardY,
                                double boardScale) {
  if (hidden == 1) return 0;
  ForEachText(*Texts, [&](TText& text) { text.PasteOnPage(page, boardX, boardY, boardScale); });
  return 0;
}

int32_t TTextsGroup::Save(TChunkWriter& writer) {
  writer.Begin(TextsGroupSignature);
  writer.Begin(VariablesChunkSignature);
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  writer.End();
  // Counts just the elements that the loop below writes, because Load reads exactly this many text
  // chunks.
  int32_t count = 0;
  ForEachText(*Texts, [&](TText&) { ++count; });
  // A group without texts gets no list chunk at all.
  if (count > 0) {
    writer.Begin(TextChunkSignature);
    writer.Short(count);
    ForEachText(*Texts, [&](TText& text) { text.Save(writer); });
    writer.End();
  }
  writer.End();
  return 0;
}

int32_t TTextsGroup::Load(TChunkReader& reader) {
  TChunkReader::THandlers handlers;
  handlers[VariablesChunkSignature] = [this](TChunkReader& r, int32_t) {
    int32_t lockedByte, hiddenByte;
    if (!r.String(name) || !r.Byte(lockedByte) || !r.Byte(hiddenByte)) return -1;
    locked = lockedByte;
    hidden = hiddenByte;
    return 1;
  };
  handlers[TextChunkSignature] = [this](TChunkReader& r, int32_t) {
    int32_t count;
    if (!r.Short(count)) return -1;
    for (int32_t i = 0; i < count; ++i) {
      auto text = std::make_shared<TText>();
      // Made with this group as parent before loading, since Load only fills in the stored
      // content.
      text->Make(this, 0, 0);
      if (text->Load(r) != 0) {
        // The failed text never joined the list, so it is released here; texts read before it stay
        // in Texts.
        text->DeleteData();
        return -1;
      }
      Texts->push_back(text);
    }
    return 1;
  };
  if (reader.ReadElementChunk("Load TextsGroup", TextsGroupSignature, handlers) != 1) return -1;
  // The total can be taken only now that the texts are in the list.
  GetMemoryUsage();
  return 1;
}

int64_t TTextsGroup::GetMemoryUsage() {
  int64_t total = 0;
  for (const auto& text : *Texts) total += text->GetMemoryUsage();
  memoryUsage = total;
  return total;
}

int32_t TTextsGroup::DeleteNodes() {
  for (const auto& text : *Texts) text->DeleteNodes();
  Node = nullptr;
  return 0;
}

// Releases the data of each text, but leaves the entries in the list.
int32_t TTextsGroup::DeleteData() {
  TLayerElement::DeleteData();
  for (const auto& text : *Texts) text->DeleteData();
  Panel.reset();
  return 0;
}
