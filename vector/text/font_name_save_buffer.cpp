/*
 * Writes and reads a list of font names as a count followed by length-prefixed strings, with
 * reading held to the byte size it is given.
 */
#include "vector/text/font_name_save_buffer.h"

std::shared_ptr<TFontNameSaveIDBuffer> FontNameSaveIDBuffer =
    std::make_shared<TFontNameSaveIDBuffer>();
int32_t MissingFontSubstituted = 0;

bool TFontNameSaveIDBuffer::Save(TStream& stream) {
  bool ok = stream.WriteInt(static_cast<int32_t>(names.size()));
  // The write stands before the && so that the remaining names are still written after a failure.
  for (const std::string& name : names) ok = stream.WriteString(name) && ok;
  return ok;
}

int32_t TFontNameSaveIDBuffer::Load(TStream& stream, int32_t size) {
  names.clear();
  int64_t left = size;
  if (left < 4) return -1;
  const int32_t count = stream.ReadInt();
  // With size 12, 8 bytes remain here, so a count above 2 is refused.
  left -= 4;
  // Every name takes at least its length field.
  if (stream.Failed() || count < 0 || count > left / 4) return -1;
  for (int32_t i = 0; i < count; i++) {
    if (left < 4) return -1;
    const int32_t length = stream.ReadInt();
    left -= 4;
    if (stream.Failed() || length < 0 || length > left) return -1;
    std::string name = stream.ReadChars(length);
    if (stream.Failed()) return -1;
    left -= length;
    names.push_back(std::move(name));
  }
  return 1;
}
