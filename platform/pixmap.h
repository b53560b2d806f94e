// TPixmap: the platform's pixel buffer. Every layer tile, mask, dab, composite
// and loaded image is one. Formats use the platform's ids; 4-byte formats are
// packed (pitch = 4 x width), A8 rows are padded to 4 bytes. A pixmap over
// memory it does not own (a window into another, an arena or pool slot) has
// capacity -1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

enum TPixelFormat : int32_t {
  PF_I8 = 1,
  PF_A8 = 2,
  PF_BGR888 = 3,
  PF_RGB888 = 4,
  PF_BGRA8888 = 5,
  PF_RGBA8888 = 6,
};

// Bytes one pixel of the format takes; 0 for an unknown format. Inline:
// every PixelPtr asks it.
inline int BytesPerPixel(int32_t format) {
  switch (format) {
    case PF_I8:
    case PF_A8:
      return 1;
    case PF_BGR888:
    case PF_RGB888:
      return 3;
    case PF_BGRA8888:
    case PF_RGBA8888:
      return 4;
    default:
      return 0;
  }
}

// Row length in bytes for a pixmap of this width and format: rows start on
// 4-byte boundaries.
int32_t AlignedPitch(int32_t width, int32_t format);

class TPixmap;
using TPixmapRef = std::shared_ptr<TPixmap>;

class TPixmap : public std::enable_shared_from_this<TPixmap> {
 public:
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  int32_t format = 0;
  // Bytes owned by this pixmap; -1 when the pixels belong to someone else.
  int64_t capacity = 0;

  TPixmap() = default;
  TPixmap(const TPixmap&) = delete;
  TPixmap& operator=(const TPixmap&) = delete;
  virtual ~TPixmap();

  // A new pixmap with uninitialised pixels. When memory is exhausted (or the
  // size is negative or absurd) the pixmap still comes back, with null
  // pixels and capacity 0, so the caller can report it its own way.
  static TPixmapRef Create(int32_t width, int32_t height, int32_t format);

  // A pixmap over caller-owned memory (capacity -1). The caller keeps the
  // memory alive for as long as the pixmap is used.
  static TPixmapRef CreateStatic(uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                                 int32_t format);

  // A sub-view of this pixmap (capacity -1). The view keeps this pixmap alive.
  // The rectangle is clipped to the pixmap.
  TPixmapRef Window(int32_t x, int32_t y, int32_t w, int32_t h);

  // A new owned pixmap with the same size, format and pixels.
  TPixmapRef Copy() const;

  // A new owned pixmap of another format. Colour channels move between the
  // RGB/BGR orders; a missing alpha becomes 255; A8 from a colour format takes
  // the alpha byte, a colour format from A8 becomes white with that alpha.
  // Null pixels when memory is exhausted or the pair is not convertible.
  TPixmapRef Convert(int32_t toFormat) const;

  // Sets every pixel to the packed value: for 4-byte formats the word whose
  // bytes in memory are the pixel's bytes, for A8 its low byte, for 3-byte
  // formats its three low bytes.
  void ClearPixels(uint32_t value);

  uint8_t* PixelPtr(int32_t x, int32_t y) const {
    return pixels + static_cast<ptrdiff_t>(y) * pitch +
           static_cast<ptrdiff_t>(x) * BytesPerPixel(format);
  }

  // The pixel as the packed value ClearPixels takes. No bounds check.
  uint32_t ReadPixel(int32_t x, int32_t y) const;
  void WritePixel(int32_t x, int32_t y, uint32_t value);

  // Bytes the pixel rows span (height x pitch), 64-bit.
  int64_t ByteSize() const { return static_cast<int64_t>(height) * pitch; }

 private:
  // Memory this pixmap owns (a memory block), or the pixmap a window
  // keeps alive.
  void* ownedBlock = nullptr;
  TPixmapRef Parent;
};

// Raw blocks for arenas and slabs. Blocks of 1 MiB and more are mapped from
// the system on their own, so reserving one touches none of its pages and
// never hands out memory written before. Null on failure.
void* AllocateMemoryBlock(size_t bytes);
void FreeMemoryBlock(void* block);
// A block of zero bytes whose pages the system maps in, zeroed, only when
// they are first touched: nothing is written to clear it. Freed with its
// size. Null on failure.
void* AllocateZeroedMemoryBlock(size_t bytes);
void FreeZeroedMemoryBlock(void* block, size_t bytes);
// Gives the whole pages inside the block back to the system; the block stays
// reserved and reads as zeros where it was given back.
void ReleaseMemoryPages(void* block, size_t bytes);
// Hands the free memory the heap keeps for later back to the system (after a
// board with many small objects is gone).
void ReleaseFreedHeap();
// Fixes the sizes up to which the heap serves blocks and keeps freed memory
// at its top, for the whole process; called once at start-up.
void SetHeapLimits();
// Asks the system to back the block with large pages where it can: a block
// written whole in one go (a page-size picture) then costs one fault per
// 2 MiB instead of one per 4 KiB. Only a hint; nothing changes where large
// pages are off.
void AdviseLargePages(void* block, size_t bytes);
// Maps in every page of the block at once, writable, keeping what the pages
// hold, for memory that is about to be written whole: one call costs a
// fraction of taking a fault on each page as it is first written. Only a
// hint; returns false where the system cannot do it (the pages then fault
// in as they are touched).
bool PopulateMemoryPages(void* block, size_t bytes);
