/*
 * Keeps the group's name, flags and opacity and reads and writes them as a chunk, with a pose list
 * that must be empty in the file. Save and Load must keep the variables in the same order.
 */
#include "vector/poses_group.h"

#include "document/chunk_io.h"

TPanelElementsGroup* TPosesGroup::Make(TSuperPanel* panel) {
  if (panel) Panel = std::dynamic_pointer_cast<TSuperPanel>(panel->shared_from_this());
  return this;
}

// Only the name and opacity are carried over; the copy starts with its own empty list and the
// given panel.
TPanelElementsGroupRef TPosesGroup::Copy(TSuperPanel* panel) {
  auto copy = std::make_shared<TPosesGroup>();
  copy->Make(panel);
  copy->name = name;
  copy->opacity = opacity;
  return copy;
}

int32_t TPosesGroup::Save(TChunkWriter& writer) {
  writer.Begin(PosesGroupSignature);
  writer.Begin(VariablesChunkSignature);
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  writer.Double(opacity);
  writer.End();
  // The list is written even though it is empty, as a bare zero count, which is the form Load's
  // handler accepts.
  writer.Begin("pose");
  writer.Int(0);
  writer.End();
  writer.End();
  return 0;
}

int32_t TPosesGroup::Load(TChunkReader& reader) {
  TChunkReader::THandlers handlers;
  handlers[VariablesChunkSignature] = [this](TChunkReader& r, int32_t) {
    int32_t lockedByte, hiddenByte;
    if (!r.String(name) || !r.Byte(lockedByte) || !r.Byte(hiddenByte) || !r.Double(opacity))
      return -1;
    locked = lockedByte;
    hidden = hiddenByte;
    return 1;
  };
  // Poses are not read yet: a list that holds any fails like a chunk of
  // another size.
  handlers["pose"] = [](TChunkReader& r, int32_t) {
    int32_t count;
    // A count that cannot be read gives the same -1 as a count of 2.
    return r.Int(count) && count == 0 ? 1 : -1;
  };
  return reader.ReadElementChunk("Load Poses group", PosesGroupSignature, handlers);
}

int32_t TPosesGroup::DeleteNodes() {
  for (const auto& pose : *Poses) pose->DeleteNodes();
  Node = nullptr;
  return 0;
}

int32_t TPosesGroup::DeleteData() {
  TLayerElement::DeleteData();
  // Each pose releases its own data before the list lets go of it.
  for (const auto& pose : *Poses) pose->DeleteData();
  Poses->clear();
  Panel.reset();
  return 0;
}
