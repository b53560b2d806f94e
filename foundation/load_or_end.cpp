/*
 * Wraps loading so that a missing result goes to FatalErrorReport with the path in its message,
 * and adds two polling helpers for keys and mouse.
 */
#include "foundation/load_or_end.h"

#include <chrono>
#include <thread>

#include "foundation/fatal_error.h"
#include "foundation/input_state.h"
#include "platform/image_codecs.h"

TImageRef LoadImageOrDie(const std::string& path, int32_t flags) {
  TImageRef image;
  // Create runs only on a loaded pixmap, so a failed load and a failed creation both leave image
  // null and share the report below.
  if (TPixmapRef pixmap = LoadPixmap(path)) image = TImage::Create(pixmap, flags);
  if (!image) FatalErrorReport("Error loading bitmap " + path, 1);
  return image;
}

TImageRef LoadAnimImageOrDie(const std::string& path, int32_t cellWidth, int32_t cellHeight,
                             int32_t first, int32_t count, int32_t flags) {
  TImageRef image;
  if (TPixmapRef pixmap = LoadPixmap(path))
    image = TImage::CreateAnim(pixmap, cellWidth, cellHeight, first, count, flags);
  if (!image) FatalErrorReport("Error loading anim bitmap " + path, 1);
  return image;
}

TStreamRef ReadFileOrDie(const std::string& path) {
  TStreamRef stream = OpenReadStream(path);
  if (!stream) FatalErrorReport("Error loading file " + path, 1);
  return stream;
}

int32_t KeyDownDelay(int32_t code, int32_t ms) {
  if (KeyDownBuffered(code) == 0) return 0;
  // This blocks the calling thread; a negative ms counts as 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(ms > 0 ? ms : 0));
  return 1;
}

int32_t MouseHitCount() {
  const int32_t hits = Mouse.h1 + Mouse.h2 + Mouse.h3;
  // The hits are summed before this clears them.
  Mouse.ClearMouseHit();
  return hits;
}
