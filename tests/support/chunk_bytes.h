// An element's chunk as bytes, bytes as a stream to read one back from, and
// bytes written by hand: for round trips and hand-made chunks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

// Little-endian bytes, written by hand.
struct TBytes {
  std::string data;
  TBytes& Int(int32_t v) { return Raw(&v, 4); }
  TBytes& Short(int32_t v) { return Raw(&v, 2); }
  TBytes& Byte(uint8_t v) { return Raw(&v, 1); }
  TBytes& Float(float v) { return Raw(&v, 4); }
  TBytes& Double(double v) { return Raw(&v, 8); }
  TBytes& Chars(const std::string& s) { return Raw(s.data(), s.size()); }
  TBytes& String(const std::string& s) { return Int(static_cast<int32_t>(s.size())).Chars(s); }
  TBytes& Chunk(const std::string& tag, const TBytes& payload) {
    return Chars(tag).Int(static_cast<int32_t>(payload.data.size())).Chars(payload.data);
  }
  TBytes& Raw(const void* p, size_t n) {
    data.append(static_cast<const char*>(p), n);
    return *this;
  }
};
