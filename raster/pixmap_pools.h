// Pooled pixmap memory: scratch arenas (TPixmapBuffer) that cut pixmaps back
// to back from one reserved block and are rewound as a whole, and the tile
// pool (TTilePixmapBuffer) whose slabs of 16 KiB slots are recycled by use
// count. Every layer, mask, coverage and composite tile comes from the pool;
// strokes, fills, transforms and previews take scratch from the arenas.
// Blocks are reserved without touching their pages, so an idle program keeps
// little of them resident. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixmap.h"

// Tile sides of colour layers, masks and panel grids, and of hi-res layers.
inline constexpr int32_t pixmapTileSize = 64;
inline constexpr int32_t pixmapTileSizeHires = 128;

class TPixmapBuffer;
class TTilePixmapBuffer;
class TTilePixmapGroup;
class TTilePixmapSet;
class TBufferTilePixmap;
class TSubPixmap;
using TPixmapBufferRef = std::shared_ptr<TPixmapBuffer>;

// A scratch arena. Pixmaps handed out stay valid until the arena's next user
// rewinds it; the arena never hands the same bytes to two requests between
// two rewinds.
class TPixmapBuffer {
 public:
  std::string nameID;
  uint8_t* buff = nullptr;
  int64_t size = 0;   // bytes reserved
  int64_t used = 0;   // bytes handed out since the last rewind
  int32_t pitch = 0;  // row pitch of the last size request
  // Requests served with an ordinary pixmap because the arena was full.
  int64_t fallbacks = 0;

  TPixmapBuffer() = default;
  TPixmapBuffer(const TPixmapBuffer&) = delete;
  TPixmapBuffer& operator=(const TPixmapBuffer&) = delete;
  ~TPixmapBuffer();

  // An arena able to hold one pixmap of width x height in the format. When
  // the block cannot be reserved the arena has size 0 and serves every
  // request with an ordinary pixmap.
  static TPixmapBufferRef Make(const std::string& name, int32_t width, int32_t height,
                               int32_t format);
  // A pixmap over the arena's next free bytes (not cleared, capacity -1), or
  // an ordinary pixmap when the arena is full (null pixels when that fails
  // too, after the "Memory allocation error!" message).
  TPixmapRef GetPixmap(int32_t width, int32_t height, int32_t format);
  // Bytes a pixmap needs here; sets `pitch`. Formats 2, 5, 6 only.
  int64_t GetRequiredSize(int32_t width, int32_t height, int32_t format);
  void ResetPosition() { used = 0; }
  // Gives the pages the arena touched back to the system and rewinds it; the
  // reservation stays, so the next user finds the same block.
  void ReleaseMemory();
};

// One slot of the tile pool: a pixmap over 16 KiB of a slab, handed out and
// given back by its use count.
class TBufferTilePixmap : public TPixmap {
 public:
  TTilePixmapSet* TilePixmapSet = nullptr;
  int32_t used = 0;
  uint8_t usedSubPixmaps = 0;
  std::shared_ptr<TSubPixmap> SubPixmap1, SubPixmap2, SubPixmap3, SubPixmap4;

  static std::shared_ptr<TBufferTilePixmap> Make(TTilePixmapSet* set, uint8_t* pixels);
  void SetParamaters(int32_t tileSize, int32_t format);
  std::shared_ptr<TSubPixmap> CreateSubPixmap();
  virtual void Reset();
  void AddInstance() { ++used; }
  virtual void RemoveInstance();
  void RemoveSubPixmapInstance(TSubPixmap* sub);

 protected:
  std::shared_ptr<TSubPixmap>& SubPixmapAt(int position);
};

// A quarter slot: an A8 tile of pixmapTileSize, four to a slot.
class TSubPixmap : public TBufferTilePixmap {
 public:
  TBufferTilePixmap* ParentBufferTilePixmap = nullptr;
  void Reset() override;
  void RemoveInstance() override;
};

// One slab of nTilesPerSet slots.
class TTilePixmapSet {
 public:
  int32_t id = 0;
  TTilePixmapGroup* TilePixmapGroup = nullptr;
  uint8_t* buff = nullptr;
  // The slots made so far, in slab order; the slab holds nTiles.
  std::vector<std::shared_ptr<TBufferTilePixmap>> Tiles;
  int32_t nTiles = 0;
  int32_t nUsedTiles = 0;
  int64_t capacity = 0;
  int32_t tileCapacity = 0;
  // No slot below this one is free: the search for a whole free slot starts
  // here. A slot that becomes free lowers it.
  int32_t firstFreeSlot = 0;

  TTilePixmapSet() = default;
  TTilePixmapSet(const TTilePixmapSet&) = delete;
  TTilePixmapSet& operator=(const TTilePixmapSet&) = delete;
  ~TTilePixmapSet();

  // Null when the slab cannot be reserved.
  static std::unique_ptr<TTilePixmapSet> Make(TTilePixmapGroup* group, int32_t id, int32_t nTiles,
                                              int32_t tileCapacity);
  TPixmapRef GetBufferTilePixmap(int32_t tileSize, int32_t format);
  int64_t GetUsedSize() const;
  void Reset();
  void DeleteData();

  // Makes the next slot of the slab; null when all are made.
  TBufferTilePixmap* NextNewSlot();
  // Gives the pages of the slab's free slots back to the system; they read
  // as zeros at their next use, as slots are handed out uncleared anyway.
  void ReleaseFreePages();
  // Before slot `index` is handed out: when its pages are not mapped (never
  // touched, or given back), maps them in together with those of the free
  // slots after it, up to kMappedSlotsBatch, since a tile is written whole
  // at once and the next requests take the next free slots.
  void MapSlotPages(int32_t index);
  static constexpr int32_t kMappedSlotsBatch = 16;

 private:
  // Per slot: its pages were mapped in by MapSlotPages and not given back
  // since.
  std::vector<uint8_t> slotMapped;
};

class TTilePixmapGroup {
 public:
  int32_t id = 0;
  TTilePixmapBuffer* TilePixmapBuffer = nullptr;
  std::vector<std::unique_ptr<TTilePixmapSet>> Sets;
  int32_t nFullSets = 0;
  int64_t capacity = 0;

  static std::unique_ptr<TTilePixmapGroup> Make(TTilePixmapBuffer* pool, int32_t id);
  // 1, or -1 as soon as one slab cannot be reserved.
  int32_t AddSets(int32_t n, int32_t nTilesPerSet, int32_t tileCapacity);
  TPixmapRef GetBufferTilePixmap(int32_t tileSize, int32_t format);
  int64_t GetUsedSize() const;
  void Reset();
  void DeleteData();
};

class TTilePixmapBuffer {
 public:
  std::vector<std::unique_ptr<TTilePixmapGroup>> Groups;
  int32_t outOfMemory = 0;
  int64_t capacity = 0;
  int32_t nGroupsStarting = 0;
  int32_t nSetsPerGroup = 0;
  int32_t nTilesPerSet = 0;
  int32_t tileCapacity = 0;
  // Whole slots taken from the slabs since start-up (a slot shared by
  // quarter tiles counts once); what a measurement compares with UsedSlots.
  int64_t slotsHandedOut = 0;
  // Slots in use now.
  int64_t UsedSlots() const;
  // Slots holding one to three quarter tiles, most recently opened last.
  std::vector<TBufferTilePixmap*> FragmentetTiles;
  // Every group before this one is full: a board of many slabs would
  // otherwise walk all the full groups for each tile it takes.
  int32_t firstOpenGroup = 0;

  static std::shared_ptr<TTilePixmapBuffer> Make(int32_t nGroups, int32_t nSetsPerGroup,
                                                 int32_t nTilesPerSet, int32_t tileCapacity);
  // A slot or quarter with use count 1; once memory ran out, an ordinary
  // pixmap (null pixels when even that fails).
  TPixmapRef GetBufferTilePixmap(int32_t tileSize, int32_t format);
  int64_t GetUsedSize() const;
  void CalculateCapacity();
  void Reset();
  void DebugPrint() const;

  void RemoveFragmented(TBufferTilePixmap* slot);
  // Gives the pages of every free slot back to the system; the slabs stay
  // reserved, so the next board finds the same blocks.
  void ReleaseFreePages();
};

// The pool and the arenas, made once by the application at start-up.
extern std::shared_ptr<TTilePixmapBuffer> TileBuffer;
extern TPixmapBufferRef PanelBuffer, TransformBuffer, BrushAlphaBufferA, BrushAlphaBufferB,
    CurrentBrushAlphaBuffer, BrushPointerBuffer, BrushSizeSelectorBuffer, TransformPreviewBufferA,
    TransformPreviewBufferB, TileCompositeBuffer;

// Side of the transform previews' arenas (TransformPreviewBufferA and B,
// RGBA): a preview's larger side is kept within 0.98 of it.
extern int32_t TransformPreviewSize;

// A tile from TileBuffer; raises "F:GetBufferTilePixmap Pixmap=null" or
// "F:GetBufferTilePixmap Pixmap.pixels=null" when none can be had.
TPixmapRef GetBufferTilePixmap(int32_t tileSize, int32_t format);

// An ordinary pixmap (rows aligned to 4). When memory is exhausted its pixels
// are null and the caller reports it; it never borrows an arena's memory,
// since another user of that arena would overwrite it.
TPixmapRef CreatePixmapSafe(int32_t width, int32_t height, int32_t format,
                            const std::string& callerName);

// Run when a board has closed: the tile pool's free slots and the arenas
// that only a board's operations use give their pages back; the blocks stay
// reserved. Arenas whose last pixmaps outlive a rewind (the brush shapes and
// the pointer) keep theirs.
void ReleaseBoardPoolPages();

// Test seam: how slabs and arena blocks are reserved.
using TPoolBlockAllocator = void* (*)(size_t bytes);
extern TPoolBlockAllocator PoolBlockAllocator;
