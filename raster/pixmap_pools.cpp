/*
 * Hands out tile and scratch pixmaps from large reserved blocks. A tile request runs from the free
 * function GetBufferTilePixmap through TileBuffer to the first group and slab with room, where a
 * slot gets its size and a use count of 1. A release climbs the same chain by raw back pointers
 * and corrects the search hints and counters on each level, so these must be updated together.
 * Small A8 requests share a slot in quarters through FragmentetTiles before a new slot is opened.
 * When no group has room the pool adds one slab, and if that fails it switches to ordinary pixmaps
 * until Reset. Arenas are simpler: they advance one offset and fall back to ordinary pixmaps when
 * full.
 */
#include "raster/pixmap_pools.h"

#include <algorithm>

#include "foundation/run_log.h"
#include "platform/runtime_error.h"
#include "raster/raster_services.h"

std::shared_ptr<TTilePixmapBuffer> TileBuffer;
TPixmapBufferRef PanelBuffer, TransformBuffer, BrushAlphaBufferA, BrushAlphaBufferB,
    CurrentBrushAlphaBuffer, BrushPointerBuffer, BrushSizeSelectorBuffer, TransformPreviewBufferA,
    TransformPreviewBufferB, TileCompositeBuffer;
int32_t TransformPreviewSize = 1024;

// Both TPixmapBuffer::Make and TTilePixmapSet::Make reserve through this pointer, while their
// blocks are given back with FreeMemoryBlock. A replacement must therefore return blocks that
// FreeMemoryBlock accepts, or null to act out a failed reservation.
TPoolBlockAllocator PoolBlockAllocator = &AllocateMemoryBlock;

namespace {

const char* const kPoolCaller = "TTilePixmapBuffer/GetBufferTilePixmap";

// Row pitch of the pool's and arenas' formats, 0 for any other format.
int64_t PitchFor(int32_t width, int32_t format) {
  switch (format) {
    case PF_A8:
      // A8 rows are rounded up to a multiple of 4 bytes: width 65 gives (65 + 3) & ~3 = 68, and
      // width 64 stays 64. The width is widened to 64 bits first, so a huge one cannot overflow
      // here and is left for the callers to refuse.
      return (static_cast<int64_t>(width) + 3) & ~int64_t(3);
    case PF_BGRA8888:
    case PF_RGBA8888:
      return static_cast<int64_t>(width) * 4;
    default:
      return 0;
  }
}

// Arenas from this size on are backed by large pages.
constexpr int64_t kLargePagesArenaBytes = int64_t(64) << 20;

}  // namespace

// ---- scratch arenas ----

TPixmapBuffer::~TPixmapBuffer() {
  if (buff) FreeMemoryBlock(buff);
}

TPixmapBufferRef TPixmapBuffer::Make(const std::string& name, int32_t width, int32_t height,
                                     int32_t format) {
  auto arena = std::make_shared<TPixmapBuffer>();
  arena->nameID = name;
  const int64_t bytes = arena->GetRequiredSize(width, height, format);
  arena->buff = static_cast<uint8_t*>(PoolBlockAllocator(static_cast<size_t>(bytes)));
  // A failed reservation leaves size at 0, so the capacity test in GetPixmap sends every request
  // that needs bytes to the fallback.
  arena->size = arena->buff ? bytes : 0;
  // The page-size arenas are written whole by an export or a layer
  // transform, then given back: large pages spare most of the faults.
  if (arena->size >= kLargePagesArenaBytes)
    AdviseLargePages(arena->buff, static_cast<size_t>(bytes));
  return arena;
}

void TPixmapBuffer::ReleaseMemory() {
  if (buff) ReleaseMemoryPages(buff, static_cast<size_t>(size));
  used = 0;
}

int64_t TPixmapBuffer::GetRequiredSize(int32_t width, int32_t height, int32_t format) {
  const int64_t rowBytes = PitchFor(width, format);
  // A pitch of 0 does not prove a wrong format, since a width of 0 gives 0 as well; the formats
  // are compared again so that an empty pixmap passes.
  if (rowBytes == 0 && format != PF_A8 && format != PF_BGRA8888 && format != PF_RGBA8888) {
    RuntimeError("TPixmapBuffer/GetRequiredSize wrong format:" + std::to_string(format) +
                 " widthPixmap:" + std::to_string(width) +
                 " heightPixmap:" + std::to_string(height));
  }
  if (width < 0 || height < 0 || rowBytes > INT32_MAX) {
    RuntimeError("TPixmapBuffer/GetRequiredSize wrong size widthPixmap:" + std::to_string(width) +
                 " heightPixmap:" + std::to_string(height));
  }
  pitch = static_cast<int32_t>(rowBytes);
  // Both factors fit in 32 bits by now, so the 64-bit product cannot overflow.
  return static_cast<int64_t>(height) * pitch;
}

TPixmapRef TPixmapBuffer::GetPixmap(int32_t width, int32_t height, int32_t format) {
  // This call also sets pitch, which CreateStatic reads below, so it has to come before the pixmap
  // is made.
  const int64_t need = GetRequiredSize(width, height, format);
  // The test allows an exact fit. An arena made for 1024 x 1024 RGBA holds 4194304 bytes: four 512
  // x 512 RGBA pixmaps of 1048576 bytes fill it to the last byte, and a fifth takes the fallback.
  // A request that does not fit leaves used alone, so a smaller one may still fit afterwards.
  if (used + need <= size) {
    auto pixmap = TPixmap::CreateStatic(buff + used, width, height, pitch, format);
    used += need;
    return pixmap;
  }
  fallbacks++;
  RasterDebugLine(nameID + " OUT OF SIZE -> creating new pixmap: " + std::to_string(width) + " x " +
                  std::to_string(height) + " format:" + std::to_string(format) +
                  " used:" + std::to_string(used) + " required:" + std::to_string(need) +
                  " size:" + std::to_string(size) +
                  " GCMemeAlloced:" + std::to_string(RuntimeAllocatedBytes()));
  auto pixmap = AllocatePixmap(width, height, format, 4);
  if (!pixmap->pixels) ShowRasterMessage("Memory allocation error!");
  return pixmap;
}

// ---- slots ----

std::shared_ptr<TBufferTilePixmap> TBufferTilePixmap::Make(TTilePixmapSet* set, uint8_t* pixels) {
  auto slot = std::make_shared<TBufferTilePixmap>();
  slot->TilePixmapSet = set;
  slot->pixels = pixels;
  slot->capacity = -1;
  return slot;
}

// Gives a whole slot its size and format just before it is handed out. Slots cut into quarters do
// not pass here, so their own width and format say nothing about the quarters.
void TBufferTilePixmap::SetParamaters(int32_t tileSize, int32_t format) {
  if (tileSize == pixmapTileSizeHires && format != PF_A8)
    RuntimeError("TBufferTile/GetPixmap wrong parameters!");
  // A size or format that would not fit the slot would spill into the next
  // tile's bytes; refuse it the same way.
  const int64_t rowBytes = PitchFor(tileSize, format);
  const int64_t slotBytes = TilePixmapSet ? TilePixmapSet->tileCapacity : 0;
  // With slots of 16384 bytes, a 64 x 64 tile of 4-byte pixels (256 x 64) and a 128 x 128 A8 tile
  // (128 x 128) each fill a slot exactly. A slot detached from its set has slotBytes 0, so any
  // size is refused.
  if (tileSize <= 0 || rowBytes == 0 || rowBytes * tileSize > slotBytes) {
    RuntimeError("TBufferTile/GetPixmap wrong parameters!");
  }
  // The pitch follows from size and format alone, so a recycled slot with the same two values
  // already has the right one.
  if (tileSize == width && format == this->format) return;
  width = height = tileSize;
  this->format = format;
  pitch = static_cast<int32_t>(rowBytes);
}

// Returns the member itself by reference, so callers can fill or clear the place through it.
std::shared_ptr<TSubPixmap>& TBufferTilePixmap::SubPixmapAt(int position) {
  switch (position) {
    case 0:
      return SubPixmap1;
    case 1:
      return SubPixmap2;
    case 2:
      return SubPixmap3;
    default:
      return SubPixmap4;
  }
}

// Fills the first empty quarter place but changes no count: the caller sets used on the quarter
// and raises usedSubPixmaps on the slot. The slot keeps a reference of its own to the quarter
// until the quarter is released or the slot is reset.
std::shared_ptr<TSubPixmap> TBufferTilePixmap::CreateSubPixmap() {
  for (int position = 0; position < 4; ++position) {
    auto& place = SubPixmapAt(position);
    if (place) continue;
    auto sub = std::make_shared<TSubPixmap>();
    // Quarters lie one after another, not as a 2 x 2 grid: positions 0 to 3 start at bytes 0,
    // 4096, 8192 and 12288 of the slot.
    sub->pixels = pixels + static_cast<ptrdiff_t>(position) * pixmapTileSize * pixmapTileSize;
    sub->width = sub->height = sub->pitch = pixmapTileSize;
    sub->format = PF_A8;
    sub->capacity = -1;
    sub->ParentBufferTilePixmap = this;
    sub->TilePixmapSet = TilePixmapSet;
    place = sub;
    return sub;
  }
  RuntimeError("TBufferTilePixmap/CreateSubPixmap error!");
}

void TBufferTilePixmap::Reset() {
  used = 0;
  usedSubPixmaps = 0;
  for (int position = 0; position < 4; ++position) {
    auto& place = SubPixmapAt(position);
    // The quarter's own Reset cuts its link to this slot before the reference is dropped. A holder
    // that releases the quarter later then no longer changes the counts of a slot that may have a
    // new user.
    if (place) place->Reset();
    place.reset();
  }
}

// Dropping a pixmap reference does not free a slot, because the set's Tiles vector keeps the
// object alive. Holders must call RemoveInstance once for each use; when the count reaches 0 the
// set, group and pool are told that there is room again.
void TBufferTilePixmap::RemoveInstance() {
  --used;
  if (used == 0 && TilePixmapSet) {
    --TilePixmapSet->nUsedTiles;
    // The slot's index is worked out from its address: pixels 49152 bytes into a slab of
    // 16384-byte slots is slot 3. Lowering firstFreeSlot is required, since the whole-slot scan
    // does not look below it.
    if (TilePixmapSet->buff && TilePixmapSet->tileCapacity > 0)
      TilePixmapSet->firstFreeSlot = std::min(
          TilePixmapSet->firstFreeSlot,
          static_cast<int32_t>((pixels - TilePixmapSet->buff) / TilePixmapSet->tileCapacity));
    TTilePixmapGroup* group = TilePixmapSet->TilePixmapGroup;
    // Only the step from all sets full to one set open matters here, because the pool skips a
    // group when nFullSets equals its number of sets. With 4 of 4 full the count drops to 3; with
    // 2 of 4 full it stays at 2, perhaps one too high, until the group's next handout counts
    // again.
    if (group && group->nFullSets == static_cast<int32_t>(group->Sets.size())) --group->nFullSets;
    if (group && group->TilePixmapBuffer)
      group->TilePixmapBuffer->firstOpenGroup =
          std::min(group->TilePixmapBuffer->firstOpenGroup, group->id);
  }
  if (used < 0)
    RasterDebugLine(
        "---------ATTENTION----------- TBufferTile/Remove used:" + std::to_string(used) + "<0");
}

// Called when a quarter's use count reaches 0. The slot itself has a use count of 1 for all its
// quarters together, so it is released with the last of them.
void TBufferTilePixmap::RemoveSubPixmapInstance(TSubPixmap* sub) {
  for (int position = 0; position < 4; ++position) {
    auto& place = SubPixmapAt(position);
    if (place.get() == sub) place.reset();
  }
  --usedSubPixmaps;
  TTilePixmapBuffer* pool = nullptr;
  if (TilePixmapSet && TilePixmapSet->TilePixmapGroup)
    pool = TilePixmapSet->TilePixmapGroup->TilePixmapBuffer;
  if (usedSubPixmaps == 0) {
    RemoveInstance();
    // An emptied slot must leave the list, or the pool would cut quarters from a slot that the set
    // counts as free and may hand out whole.
    if (pool) pool->RemoveFragmented(this);
  } else if (usedSubPixmaps == 3 && pool) {
    // Going from four quarters to three reopens a slot that left the list when it filled up. At
    // two or one it is listed already.
    auto& list = pool->FragmentetTiles;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  }
}

void TSubPixmap::Reset() {
  ParentBufferTilePixmap = nullptr;
  used = 0;
}

void TSubPixmap::RemoveInstance() {
  --used;
  // The parent drops its reference to this quarter, which may be the last one, so no member may be
  // touched after this call.
  if (used == 0 && ParentBufferTilePixmap) ParentBufferTilePixmap->RemoveSubPixmapInstance(this);
}

// ---- slabs ----

TTilePixmapSet::~TTilePixmapSet() {
  DeleteData();
}

std::unique_ptr<TTilePixmapSet> TTilePixmapSet::Make(TTilePixmapGroup* group, int32_t id,
                                                     int32_t nTiles, int32_t tileCapacity) {
  const int64_t bytes = static_cast<int64_t>(nTiles) * tileCapacity;
  if (nTiles <= 0 || tileCapacity <= 0) return nullptr;
  void* block = PoolBlockAllocator(static_cast<size_t>(bytes));
  if (!block) return nullptr;
  auto set = std::make_unique<TTilePixmapSet>();
  set->TilePixmapGroup = group;
  set->id = id;
  set->tileCapacity = tileCapacity;
  set->buff = static_cast<uint8_t*>(block);
  // Slots are handed out in slab order, so a slab fills its large pages one
  // after another; a new tile's first write then rarely faults.
  AdviseLargePages(block, static_cast<size_t>(bytes));
  // The slot objects are made at first use (NextNewSlot); a pool of many
  // slabs would otherwise cost start-up time and heap before any board.
  set->nTiles = nTiles;
  set->capacity = bytes;
  return set;
}

TPixmapRef TTilePixmapSet::GetBufferTilePixmap(int32_t tileSize, int32_t format) {
  TTilePixmapBuffer* pool = TilePixmapGroup ? TilePixmapGroup->TilePixmapBuffer : nullptr;
  const auto made = static_cast<int32_t>(Tiles.size());
  // This scan starts at slot 0 and not at firstFreeSlot, since a slot below that mark may still
  // have a free quarter. It takes a free slot or one with one to three quarters; a slot used as a
  // whole tile has usedSubPixmaps 0 and is passed over.
  if (tileSize == pixmapTileSize && format == PF_A8) {
    for (int32_t index = 0; index < made; ++index) {
      auto& slot = Tiles[static_cast<size_t>(index)];
      if (slot->used != 0 && (slot->usedSubPixmaps < 1 || slot->usedSubPixmaps > 3)) continue;
      const bool wasFree = slot->used == 0;
      if (wasFree) MapSlotPages(index);
      auto sub = slot->CreateSubPixmap();
      sub->used = 1;
      ++slot->usedSubPixmaps;
      // The first quarter opens the slot: it counts once in nUsedTiles and slotsHandedOut and goes
      // on the pool's list, from which later quarter requests are served without a scan.
      if (wasFree) {
        slot->used = 1;
        ++nUsedTiles;
        if (pool) ++pool->slotsHandedOut;
        if (pool) pool->FragmentetTiles.push_back(slot.get());
      }
      return sub;
    }
  } else {
    for (int32_t index = std::max(firstFreeSlot, 0); index < made; ++index) {
      auto& slot = Tiles[static_cast<size_t>(index)];
      if (slot->used != 0) continue;
      // Every slot before this one was found taken or lies below the old mark, so the next search
      // can start after it.
      firstFreeSlot = index + 1;
      MapSlotPages(index);
      slot->SetParamaters(tileSize, format);
      slot->used = 1;
      ++nUsedTiles;
      if (pool) ++pool->slotsHandedOut;
      return slot;
    }
  }
  // Every slot made so far is taken: the next one of the slab is free, and
  // the scan above hands it out.
  if (NextNewSlot()) return GetBufferTilePixmap(tileSize, format);
  RasterDebugLine("CURRENT Set:" + std::to_string(id) +
                  " Group:" + std::to_string(TilePixmapGroup ? TilePixmapGroup->id : -1));
  if (pool) pool->DebugPrint();
  RuntimeError(
      "TTilePixmapSet/GetBufferTilePixmap Tile=null!  tileSize:" + std::to_string(tileSize) +
      " format:" + std::to_string(format) + " nUsedTiles:" + std::to_string(nUsedTiles));
}

// Slots are appended in address order, so Tiles[i] always covers the bytes from i * tileCapacity.
// Page mapping, page release and the index computed in RemoveInstance rely on this.
TBufferTilePixmap* TTilePixmapSet::NextNewSlot() {
  const auto made = static_cast<int32_t>(Tiles.size());
  if (made >= nTiles) return nullptr;
  Tiles.push_back(TBufferTilePixmap::Make(this, buff + static_cast<int64_t>(made) * tileCapacity));
  return Tiles.back().get();
}

void TTilePixmapSet::ReleaseFreePages() {
  if (!buff) return;
  // Runs of free slots go back in one call each; the slots never made yet
  // count as free.
  int32_t runStart = -1;
  const auto made = static_cast<int32_t>(Tiles.size());
  // The loop goes one step past the last slot so that a run reaching the end of the slab is closed
  // too. With 8 slots, 5 of them made and only 1 and 2 free among those, the runs released are 1
  // to 2 and 5 to 7.
  for (int32_t i = 0; i <= nTiles; ++i) {
    const bool free = i < nTiles && (i >= made || Tiles[i]->used == 0);
    if (free && runStart < 0) runStart = i;
    if (free || runStart < 0) continue;
    ReleaseMemoryPages(buff + static_cast<int64_t>(runStart) * tileCapacity,
                       static_cast<size_t>(static_cast<int64_t>(i - runStart) * tileCapacity));
    // The flags may not have been allocated yet, hence the clamp. Clearing them makes MapSlotPages
    // map these slots again at their next use.
    const auto end = std::min(static_cast<size_t>(i), slotMapped.size());
    for (auto k = static_cast<size_t>(runStart); k < end; ++k) slotMapped[k] = 0;
    runStart = -1;
  }
}

void TTilePixmapSet::MapSlotPages(int32_t index) {
  if (!buff || index < 0 || index >= nTiles) return;
  if (slotMapped.size() != static_cast<size_t>(nTiles))
    slotMapped.assign(static_cast<size_t>(nTiles), 0);
  // In a fresh slab of 64 slots the request for slot 0 maps slots 0 to 15; the requests for 1 to
  // 15 return here, and slot 16 starts the next batch.
  if (slotMapped[static_cast<size_t>(index)]) return;
  // Only free slots (or slots not made yet) whose pages are not mapped join
  // the batch: a slot in use holds bytes, which populating would keep anyway,
  // but it has no pages to gain.
  const auto made = static_cast<int32_t>(Tiles.size());
  int32_t end = index + 1;
  while (end < nTiles && end - index < kMappedSlotsBatch && !slotMapped[static_cast<size_t>(end)] &&
         (end >= made || Tiles[static_cast<size_t>(end)]->used == 0))
    ++end;
  // Where the system cannot do it the pages fault in as they are written;
  // they are marked all the same, so the call is not repeated for each slot.
  PopulateMemoryPages(buff + static_cast<int64_t>(index) * tileCapacity,
                      static_cast<size_t>(static_cast<int64_t>(end - index) * tileCapacity));
  for (int32_t k = index; k < end; ++k) slotMapped[static_cast<size_t>(k)] = 1;
}

// Counts whole slots, so a slot holding a single quarter adds its full tileCapacity.
int64_t TTilePixmapSet::GetUsedSize() const {
  if (nUsedTiles == nTiles) return capacity;
  int64_t bytes = 0;
  for (const auto& slot : Tiles)
    if (slot->used > 0) bytes += tileCapacity;
  return bytes;
}

// Frees every slot but keeps the slot objects, the slab and the mapped flags, as the pages stay
// where they are.
void TTilePixmapSet::Reset() {
  for (auto& slot : Tiles) slot->Reset();
  nUsedTiles = 0;
  firstFreeSlot = 0;
}

void TTilePixmapSet::DeleteData() {
  // Tiles still held elsewhere keep their objects but no longer point into
  // the freed slab.
  for (auto& slot : Tiles) {
    for (auto* sub : {slot->SubPixmap1.get(), slot->SubPixmap2.get(), slot->SubPixmap3.get(),
                      slot->SubPixmap4.get()}) {
      if (sub) sub->pixels = nullptr, sub->TilePixmapSet = nullptr;
    }
  }
  // Must follow the loop above: Reset drops the slots' references to their quarters, after which
  // they could no longer be reached to clear their pixels.
  Reset();
  for (auto& slot : Tiles) {
    slot->TilePixmapSet = nullptr;
    slot->pixels = nullptr;
  }
  Tiles.clear();
  slotMapped.clear();
  nTiles = 0;
  TilePixmapGroup = nullptr;
  if (buff) FreeMemoryBlock(buff);
  // With buff null and Tiles empty a second call does nothing harmful, which matters because the
  // destructor calls DeleteData again after a group has done so.
  buff = nullptr;
}

// ---- groups ----

std::unique_ptr<TTilePixmapGroup> TTilePixmapGroup::Make(TTilePixmapBuffer* pool, int32_t id) {
  auto group = std::make_unique<TTilePixmapGroup>();
  group->TilePixmapBuffer = pool;
  group->id = id;
  return group;
}

int32_t TTilePixmapGroup::AddSets(int32_t n, int32_t nTilesPerSet, int32_t tileCapacity) {
  for (int32_t i = 0; i < n; ++i) {
    auto set =
        TTilePixmapSet::Make(this, static_cast<int32_t>(Sets.size()), nTilesPerSet, tileCapacity);
    if (!set) return -1;
    Sets.push_back(std::move(set));
  }
  capacity = static_cast<int64_t>(nTilesPerSet) * static_cast<int64_t>(Sets.size()) * tileCapacity;
  return 1;
}

TPixmapRef TTilePixmapGroup::GetBufferTilePixmap(int32_t tileSize, int32_t format) {
  TTilePixmapSet* chosen = nullptr;
  // Taking the first set with room fills the earlier slabs before the later ones are touched.
  for (auto& set : Sets) {
    if (set->nUsedTiles < set->nTiles) {
      chosen = set.get();
      break;
    }
  }
  if (!chosen) RuntimeError("TTilePixmapGroup/GetBufferTilePixmap Set=null!");
  TPixmapRef tile = chosen->GetBufferTilePixmap(tileSize, format);
  // Counted afresh because releases do not keep the number exact while some set is open.
  nFullSets = 0;
  for (auto& set : Sets)
    if (set->nUsedTiles == set->nTiles) ++nFullSets;
  return tile;
}

int64_t TTilePixmapGroup::GetUsedSize() const {
  if (nFullSets == static_cast<int32_t>(Sets.size())) return capacity;
  int64_t bytes = 0;
  for (const auto& set : Sets) bytes += set->GetUsedSize();
  return bytes;
}

void TTilePixmapGroup::Reset() {
  for (auto& set : Sets) set->Reset();
  nFullSets = 0;
}

void TTilePixmapGroup::DeleteData() {
  // Each set resets its own slots once it has detached the tiles still held.
  for (auto& set : Sets) set->DeleteData();
  nFullSets = 0;
  TilePixmapBuffer = nullptr;
  Sets.clear();
}

// ---- the pool ----

std::shared_ptr<TTilePixmapBuffer> TTilePixmapBuffer::Make(int32_t nGroups, int32_t nSetsPerGroup,
                                                           int32_t nTilesPerSet,
                                                           int32_t tileCapacity) {
  auto pool = std::make_shared<TTilePixmapBuffer>();
  pool->nGroupsStarting = nGroups;
  pool->nSetsPerGroup = nSetsPerGroup;
  pool->nTilesPerSet = nTilesPerSet;
  pool->tileCapacity = tileCapacity;
  for (int32_t i = 0; i < nGroups; ++i) {
    pool->Groups.push_back(TTilePixmapGroup::Make(pool.get(), i));
    // A failed slab leaves the pool smaller; it grows at the first request
    // that finds it full.
    pool->Groups.back()->AddSets(nSetsPerGroup, nTilesPerSet, tileCapacity);
  }
  pool->CalculateCapacity();
  return pool;
}

TPixmapRef TTilePixmapBuffer::GetBufferTilePixmap(int32_t tileSize, int32_t format) {
  // Once a slab could not be reserved, the pool is bypassed even if slots are released later;
  // Reset clears the flag.
  if (outOfMemory) return CreatePixmapSafe(tileSize, tileSize, format, kPoolCaller);
  if (tileSize == pixmapTileSize && format == PF_A8 && !FragmentetTiles.empty()) {
    TBufferTilePixmap* slot = FragmentetTiles.back();
    auto sub = slot->CreateSubPixmap();
    sub->used = 1;
    // The slot taken is the last in the list, so pop_back removes exactly the one that has just
    // filled up. slotsHandedOut stays as it is, since the slot was counted with its first quarter.
    if (++slot->usedSubPixmaps == 4) FragmentetTiles.pop_back();
    return sub;
  }
  const auto groups = static_cast<int32_t>(Groups.size());
  // The loop advances the member itself, so full groups are skipped once and not at each request;
  // RemoveInstance lowers it when a slot in an earlier group becomes free. A group without any set
  // also counts as full here.
  for (firstOpenGroup = std::max(firstOpenGroup, 0); firstOpenGroup < groups; ++firstOpenGroup) {
    TTilePixmapGroup& group = *Groups[static_cast<size_t>(firstOpenGroup)];
    if (group.nFullSets < static_cast<int32_t>(group.Sets.size()))
      return group.GetBufferTilePixmap(tileSize, format);
  }
  // The pool grows by one slab at a time. With nSetsPerGroup 4 and all groups complete, a new
  // group gets one set now, and the next three growths go into the same group.
  if (Groups.empty() || static_cast<int32_t>(Groups.back()->Sets.size()) >= nSetsPerGroup) {
    Groups.push_back(TTilePixmapGroup::Make(this, static_cast<int32_t>(Groups.size())));
    RasterDebugLine("ADDED A NEW TILEPIXMAP GROUP!");
  }
  TTilePixmapGroup* last = Groups.back().get();
  // AddSets recomputes the group's capacity from all its sets only on success.
  if (last->AddSets(1, nTilesPerSet, tileCapacity) < 0) {
    RasterDebugLine("GC allocated memory:" + std::to_string(RuntimeAllocatedBytes()));
    ShowRasterMessage("Warning! Memory allocation failed! Quillora can no longer work properly!");
    outOfMemory = 1;
    return CreatePixmapSafe(tileSize, tileSize, format, kPoolCaller);
  }
  CalculateCapacity();
  // The loop above ended one past the old last group. With 2 groups it left 2: if the second group
  // took the new set this gives 1, and if a third group was added it stays 2.
  firstOpenGroup = std::min(firstOpenGroup, static_cast<int32_t>(Groups.size()) - 1);
  RasterDebugLine("ADDED A NEW TILEPIXMAP SET!");
  return last->GetBufferTilePixmap(tileSize, format);
}

int64_t TTilePixmapBuffer::GetUsedSize() const {
  int64_t bytes = 0;
  for (const auto& group : Groups) bytes += group->GetUsedSize();
  return bytes;
}

int64_t TTilePixmapBuffer::UsedSlots() const {
  int64_t slots = 0;
  for (const auto& group : Groups)
    for (const auto& set : group->Sets) slots += set->nUsedTiles;
  return slots;
}

void TTilePixmapBuffer::CalculateCapacity() {
  capacity = 0;
  for (const auto& group : Groups) capacity += group->capacity;
}

void TTilePixmapBuffer::Reset() {
  // Groups added since the start are destroyed from the back, so the ids of the remaining ones
  // still match their positions. Sets added to a starting group are kept.
  while (static_cast<int32_t>(Groups.size()) > nGroupsStarting) {
    Groups.back()->DeleteData();
    Groups.pop_back();
  }
  for (auto& group : Groups) group->Reset();
  // The list holds raw slot pointers, some of which may belong to groups just destroyed, so it
  // must be emptied before the next quarter request.
  FragmentetTiles.clear();
  firstOpenGroup = 0;
  outOfMemory = 0;
  CalculateCapacity();
}

void TTilePixmapBuffer::RemoveFragmented(TBufferTilePixmap* slot) {
  auto it = std::find(FragmentetTiles.begin(), FragmentetTiles.end(), slot);
  if (it != FragmentetTiles.end()) FragmentetTiles.erase(it);
}

void TTilePixmapBuffer::ReleaseFreePages() {
  for (auto& group : Groups)
    for (auto& set : group->Sets) set->ReleaseFreePages();
}

void TTilePixmapBuffer::DebugPrint() const {
  // Returns before walking the pool when the lines would go nowhere, which spares building all the
  // strings.
  if (DebugLinesOff != 0 && !RasterDebugLineHook) return;
  constexpr double kMB = 1024.0 * 1024.0;
  RasterDebugLine("------TilePixmapBuffer DEBUG---------");
  RasterDebugLine("fragmentet tiles:" + std::to_string(FragmentetTiles.size()));
  int64_t usedSlots = 0, totalSlots = 0;
  for (const auto& group : Groups) {
    RasterDebugLine(" Group:" + std::to_string(group->id) +
                    " used MB:" + std::to_string(group->GetUsedSize() / kMB) + " / " +
                    std::to_string(group->capacity / kMB));
    for (const auto& set : group->Sets) {
      RasterDebugLine("  Set:" + std::to_string(set->id) +
                      " used MB:" + std::to_string(set->GetUsedSize() / kMB) + " / " +
                      std::to_string(set->capacity / kMB) + " tiles:" +
                      std::to_string(set->nUsedTiles) + " / " + std::to_string(set->nTiles));
      usedSlots += set->nUsedTiles;
      totalSlots += set->nTiles;
      for (const auto& slot : set->Tiles) {
        // A count above 1 comes from AddInstance, when a tile is shared; a slot split into
        // quarters normally stays at 1.
        if (slot->used > 1) {
          RasterDebugLine("       Used>1 :" + std::to_string(slot->used) +
                          " color:" + std::to_string(slot->width > 0 ? slot->ReadPixel(0, 0) : 0));
        }
      }
    }
  }
  RasterDebugLine(" total tiles:" + std::to_string(usedSlots) + " / " + std::to_string(totalSlots) +
                  " used MB:" + std::to_string(GetUsedSize() / kMB) + " / " +
                  std::to_string(capacity / kMB));
}

// ---- entry points ----

TPixmapRef GetBufferTilePixmap(int32_t tileSize, int32_t format) {
  TPixmapRef tile = TileBuffer ? TileBuffer->GetBufferTilePixmap(tileSize, format) : nullptr;
  // Callers get a usable tile or an error, so they need no test of their own. The pixels test
  // catches the fallback pixmap of an exhausted pool whose own allocation failed too.
  if (!tile) RuntimeError("F:GetBufferTilePixmap Pixmap=null");
  if (!tile->pixels) RuntimeError("F:GetBufferTilePixmap Pixmap.pixels=null");
  return tile;
}

void ReleaseBoardPoolPages() {
  if (TileBuffer) TileBuffer->ReleaseFreePages();
  // ReleaseMemory also rewinds these arenas, so no pixmap cut from them may still be in use at
  // this point.
  for (const TPixmapBufferRef& arena : {PanelBuffer, TransformBuffer, TileCompositeBuffer})
    if (arena) arena->ReleaseMemory();
}

TPixmapRef CreatePixmapSafe(int32_t width, int32_t height, int32_t format,
                            const std::string& callerName) {
  (void)callerName;
  TPixmapRef pixmap = AllocatePixmap(width, height, format, 4);
  // The failure shows in the pixels and not in the reference, so callers have to test
  // pixmap->pixels.
  if (!pixmap->pixels) RasterDebugLine("CreatePixmapSafe - memory allocation failed!");
  return pixmap;
}
