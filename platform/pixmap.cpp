#include "platform/pixmap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Rows times pitch beyond this are refused: no single pixmap of the program
// comes near it, and it keeps every byte offset inside int64 arithmetic.
constexpr int64_t kMaxPixmapBytes = int64_t(1) << 34;

// Blocks from this size on are mapped from the system on their own: their
// pages stay untouched (and cost nothing resident) until written, and a
// freed block goes back to the system instead of into the heap, where a
// later large block could be handed memory that was written before.
constexpr size_t kMappedBlockBytes = size_t(1) << 20;

std::mutex MappedBlocksMutex;
std::unordered_map<void*, size_t>& MappedBlocks() {
  static auto* blocks = new std::unordered_map<void*, size_t>;
  return *blocks;
}

}  // namespace

int32_t AlignedPitch(int32_t width, int32_t format) {
  const int64_t bytes = static_cast<int64_t>(width) * BytesPerPixel(format);
  return static_cast<int32_t>((bytes + 3) & ~int64_t(3));
}

void* AllocateMemoryBlock(size_t bytes) {
  if (bytes < kMappedBlockBytes) return std::malloc(bytes == 0 ? 1 : bytes);
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  std::lock_guard<std::mutex> lock(MappedBlocksMutex);
  MappedBlocks()[block] = bytes;
  return block;
}

void FreeMemoryBlock(void* block) {
  if (!block) return;
  {
    std::lock_guard<std::mutex> lock(MappedBlocksMutex);
    auto it = MappedBlocks().find(block);
    if (it != MappedBlocks().end()) {
      munmap(block, it->second);
      MappedBlocks().erase(it);
      return;
    }
  }
  std::free(block);
}

void* AllocateZeroedMemoryBlock(size_t bytes) {
  void* block = mmap(nullptr, bytes == 0 ? 1 : bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void FreeZeroedMemoryBlock(void* block, size_t bytes) {
  if (block) munmap(block, bytes == 0 ? 1 : bytes);
}

void ReleaseMemoryPages(void* block, size_t bytes) {
  if (!block || bytes == 0) return;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

void ReleaseFreedHeap() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

void SetHeapLimits() {
#ifdef __GLIBC__
  // Pictures of a window's or a view's size (a dialog's backing store, a
  // grab, a moved copy of the canvas's panels) are made and freed again and
  // again: served from the heap and kept there, they are not mapped and
  // faulted in page by page each time. The library raises its own limits to
  // this as large blocks come and go; fixed from the start they do not
  // depend on which blocks a start-up happened to free. The canvases and
  // the tile pools are mapped apart whatever their size.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void AdviseLargePages(void* block, size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (block && bytes > 0) madvise(block, bytes, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

bool PopulateMemoryPages(void* block, size_t bytes) {
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older systems refuse it
#endif
  if (!block || bytes == 0) return false;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t begin = reinterpret_cast<uintptr_t>(block) & ~(page - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(block) + bytes;
  return madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0;
}

TPixmap::~TPixmap() {
  if (ownedBlock) FreeMemoryBlock(ownedBlock);
}

TPixmapRef TPixmap::Create(int32_t width, int32_t height, int32_t format) {
  auto pixmap = std::make_shared<TPixmap>();
  pixmap->format = format;
  if (width < 0 || height < 0 || BytesPerPixel(format) == 0) return pixmap;
  const int64_t pitch = (static_cast<int64_t>(width) * BytesPerPixel(format) + 3) & ~int64_t(3);
  const int64_t bytes = pitch * height;
  if (pitch > INT32_MAX || bytes > kMaxPixmapBytes) return pixmap;
  void* block = AllocateMemoryBlock(static_cast<size_t>(bytes));
  if (!block) return pixmap;
  pixmap->ownedBlock = block;
  pixmap->pixels = static_cast<uint8_t*>(block);
  pixmap->width = width;
  pixmap->height = height;
  pixmap->pitch = static_cast<int32_t>(pitch);
  pixmap->capacity = bytes;
  return pixmap;
}

TPixmapRef TPixmap::CreateStatic(uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                                 int32_t format) {
  auto pixmap = std::make_shared<TPixmap>();
  pixmap->pixels = pixels;
  pixmap->width = width;
  pixmap->height = height;
  pixmap->pitch = pitch;
  pixmap->format = format;
  pixmap->capacity = -1;
  return pixmap;
}

TPixmapRef TPixmap::Window(int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t x0 = std::clamp(x, 0, width), y0 = std::clamp(y, 0, height);
  const int32_t x1 = std::clamp(x + std::max(w, 0), x0, width);
  const int32_t y1 = std::clamp(y + std::max(h, 0), y0, height);
  auto view = CreateStatic(pixels ? PixelPtr(x0, y0) : nullptr, x1 - x0, y1 - y0, pitch, format);
  view->Parent = weak_from_this().lock();
  return view;
}

TPixmapRef TPixmap::Copy() const {
  auto copy = Create(width, height, format);
  if (!copy->pixels || !pixels) return copy;
  const size_t rowBytes = static_cast<size_t>(width) * BytesPerPixel(format);
  for (int32_t y = 0; y < height; ++y) std::memcpy(copy->PixelPtr(0, y), PixelPtr(0, y), rowBytes);
  return copy;
}

namespace {

// One pixel as R, G, B, A whatever the format.
void ReadRGBA(const uint8_t* p, int32_t format, uint8_t out[4]) {
  switch (format) {
    case PF_A8:
      out[0] = out[1] = out[2] = 255;
      out[3] = p[0];
      break;
    case PF_I8:
      out[0] = out[1] = out[2] = p[0];
      out[3] = 255;
      break;
    case PF_RGB888:
      out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = 255;
      break;
    case PF_BGR888:
      out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = 255;
      break;
    case PF_RGBA8888:
      out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = p[3];
      break;
    case PF_BGRA8888:
      out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = p[3];
      break;
  }
}

void WriteRGBA(uint8_t* p, int32_t format, const uint8_t in[4]) {
  switch (format) {
    case PF_A8:
      p[0] = in[3];
      break;
    case PF_I8:
      p[0] = static_cast<uint8_t>((in[0] + in[1] + in[2]) / 3);
      break;
    case PF_RGB888:
      p[0] = in[0], p[1] = in[1], p[2] = in[2];
      break;
    case PF_BGR888:
      p[0] = in[2], p[1] = in[1], p[2] = in[0];
      break;
    case PF_RGBA8888:
      p[0] = in[0], p[1] = in[1], p[2] = in[2], p[3] = in[3];
      break;
    case PF_BGRA8888:
      p[0] = in[2], p[1] = in[1], p[2] = in[0], p[3] = in[3];
      break;
  }
}

}  // namespace

TPixmapRef TPixmap::Convert(int32_t toFormat) const {
  if (toFormat == format) return Copy();
  auto out = Create(width, height, toFormat);
  if (!out->pixels || !pixels || BytesPerPixel(format) == 0) return out;
  const int inBytes = BytesPerPixel(format), outBytes = BytesPerPixel(toFormat);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = PixelPtr(0, y);
    uint8_t* dst = out->PixelPtr(0, y);
    for (int32_t x = 0; x < width; ++x, src += inBytes, dst += outBytes) {
      uint8_t rgba[4] = {0, 0, 0, 0};
      ReadRGBA(src, format, rgba);
      WriteRGBA(dst, toFormat, rgba);
    }
  }
  return out;
}

void TPixmap::ClearPixels(uint32_t value) {
  if (!pixels) return;
  const int bytes = BytesPerPixel(format);
  // A value of one repeated byte (clear, opaque white) is a plain fill.
  const bool oneByte = bytes == 1 || (bytes == 4 && value == (value & 0xFF) * 0x01010101u);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = PixelPtr(0, y);
    if (oneByte) {
      std::memset(row, static_cast<uint8_t>(value), static_cast<size_t>(width) * bytes);
    } else if (bytes == 4) {
      for (int32_t x = 0; x < width; ++x) std::memcpy(row + 4 * x, &value, 4);
    } else {
      for (int32_t x = 0; x < width; ++x) std::memcpy(row + bytes * x, &value, bytes);
    }
  }
}

uint32_t TPixmap::ReadPixel(int32_t x, int32_t y) const {
  uint32_t value = 0;
  std::memcpy(&value, PixelPtr(x, y), BytesPerPixel(format));
  return value;
}

void TPixmap::WritePixel(int32_t x, int32_t y, uint32_t value) {
  std::memcpy(PixelPtr(x, y), &value, BytesPerPixel(format));
}
