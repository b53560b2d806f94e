/*
 * Keeps a panel's texts group as a container, with its name, locked and hidden flags, and passes
 * memory counts and releases on to the elements in Texts. Copy and Save carry the group's own
 * variables and not its texts. Load accepts a group with no texts and refuses one that has some,
 * so none are dropped silently.
 */
#include "vector/texts_group.h"

#include "document/chunk_io.h"

TPanelElementsGroup* TTextsGroup::Make(TSuperPanel* panel) {
  if (panel) Panel = std::dynamic_pointer_cast<TSuperPanel>(panel->shared_from_this());
  name = TemplateTexts ? TemplateTexts->name : "Texts";
  return this;
}

TPanelElementsGroupRef TTextsGroup::Copy(TSuperPanel* panel) {
  auto copy = std::make_shared<TTextsGroup>();
  copy->Make(panel);
  // Must follow Make, which sets the name itself.
  copy->name = name;
  copy->memoryUsage = memoryUsage;
  return copy;
}

int32_t TTextsGroup::Save(TChunkWriter& writer) {
  writer.Begin(TextsGroupSignature);
  writer.Begin(VariablesChunkSignature);
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  writer.End();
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
  // Texts are not read yet: a list that holds any fails like a chunk of
  // another size.
  handlers["text"] = [](TChunkReader& r, int32_t) {
    int32_t count;
    // A count of 0 passes; a count of 2, or one that cannot be read, gives -1 and fails the load.
    return r.Short(count) && count == 0 ? 1 : -1;
  };
  if (reader.ReadElementChunk("Load TextsGroup", TextsGroupSignature, handlers) != 1) return -1;
  GetMemoryUsage();
  return 1;
}

int64_t TTextsGroup::GetMemoryUsage() {
  int64_t total = 0;
  for (const auto& text : *Texts) total += text->GetMemoryUsage();
  // The sum is also kept in the member, which Copy hands on.
  memoryUsage = total;
  return total;
}

int32_t TTextsGroup::DeleteNodes() {
  for (const auto& text : *Texts) text->DeleteNodes();
  Node = nullptr;
  return 0;
}

int32_t TTextsGroup::DeleteData() {
  TLayerElement::DeleteData();
  for (const auto& text : *Texts) text->DeleteData();
  Panel.reset();
  return 0;
}
