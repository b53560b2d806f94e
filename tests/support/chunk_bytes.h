// An element's chunk as bytes, and bytes as a stream to read one back from:
// for round trips of the layer, group and splines-layer chunks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/chunk_io.h"
#include "platform/stream.h"

template <class Element>
std::string SavedChunk(Element& element) {
  TMemoryStream stream;
  TChunkWriter writer(stream);
  element.Save(writer);
  EXPECT_TRUE(writer.Finish());
  return std::string(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                     static_cast<size_t>(stream.Size()));
}

inline TStreamRef StreamOfBytes(const std::string& bytes) {
  auto stream = std::make_shared<TMemoryStream>();
  stream->WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream->Seek(0);
  return stream;
}
