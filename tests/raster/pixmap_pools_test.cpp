/*
 * Exercises the tile pool, which cuts large slabs into fixed-size slots, and the arena, which
 * packs pixmaps one after another into a single buffer. A tile request takes a slot from a set
 * within a group, or a quarter of a slot for a small A8 tile, and RemoveInstance gives it back for
 * reuse. The fixture swaps the global allocators and the dialog responder, so tests can make
 * memory run out and read the messages shown. Pixel addresses tell which slot was handed out, and
 * the page tests ask the system what is resident.
 */
#include "raster/pixmap_pools.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog_responder.h"
#include "platform/runtime_error.h"
#include "raster/raster_services.h"

namespace {

// Bytes of one slot: 64 * 64 * 4 = 16384, room for one four-byte tile or for four A8 tiles of 4096
// bytes.
constexpr int32_t kSlot = pixmapTileSize * pixmapTileSize * 4;

int gBlocksLeft = 0;
// Lets gBlocksLeft more blocks through and refuses the rest with null. The count goes on falling
// below zero, so refusal lasts until a test sets it again.
void* LimitedBlocks(size_t bytes) {
  return gBlocksLeft-- > 0 ? AllocateMemoryBlock(bytes) : nullptr;
}

// Simulates failure with an object whose pixels are null, not with a null reference, so callers
// have to look at pixels.
TPixmapRef NoPixmaps(int32_t, int32_t, int32_t format) {
  auto p = std::make_shared<TPixmap>();
  p->format = format;
  return p;
}

// Swaps the allocators and the message hook for one test and puts them back.
class PixmapPools : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = std::make_shared<TScriptedDialogResponder>();
    SetDialogResponder(responder);
  }
  // Runs even after a failed ASSERT, so a test may leave its failing allocators in place without
  // spoiling the next one. The two global buffers are dropped because a test may have made them.
  void TearDown() override {
    SetDialogResponder(nullptr);
    PoolBlockAllocator = &AllocateMemoryBlock;
    PixmapAllocator = &TPixmap::Create;
    TileBuffer.reset();
    PanelBuffer.reset();
  }
  std::vector<std::string> Messages() const { return responder->Texts(); }
  std::shared_ptr<TScriptedDialogResponder> responder;
};

// Gives null for a quarter or an ordinary pixmap, which is how tests tell whether a whole slot
// served a request.
TBufferTilePixmap* Slot(const TPixmapRef& p) {
  return dynamic_cast<TBufferTilePixmap*>(p.get());
}
TSubPixmap* Quarter(const TPixmapRef& p) {
  return dynamic_cast<TSubPixmap*>(p.get());
}

// Reads the second number of statm, the resident page count, and takes a page as 4096 bytes. A
// failure gives a negative result.
int64_t ResidentBytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(f);
  return static_cast<int64_t>(resident) * 4096;
}

}  // namespace

TEST_F(PixmapPools, FourQuartersShareOneSlotAndTheFifthOpensAnother) {
  auto pool = TTilePixmapBuffer::Make(1, 1, 4, kSlot);
  std::vector<TPixmapRef> tiles;
  // The fifth request finds no free quarter and opens a second slot. FragmentetTiles lists the
  // slots with a quarter to spare, so the full first slot is gone from it and the second is there.
  for (int i = 0; i < 5; ++i) tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_A8));
  auto* first = Quarter(tiles[0])->ParentBufferTilePixmap;
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(Quarter(tiles[i]), nullptr);
    EXPECT_EQ(Quarter(tiles[i])->ParentBufferTilePixmap, first);
    EXPECT_EQ(tiles[i]->pixels - first->pixels, i * 4096);
    EXPECT_EQ(tiles[i]->pitch, pixmapTileSize);
    // A capacity of -1 marks pixels borrowed from a slot; ordinary pixmaps carry their byte count
    // here.
    EXPECT_EQ(tiles[i]->capacity, -1);
    EXPECT_EQ(Quarter(tiles[i])->used, 1);
  }
  auto* second = Quarter(tiles[4])->ParentBufferTilePixmap;
  EXPECT_NE(second, first);
  ASSERT_EQ(pool->FragmentetTiles.size(), 1u);
  EXPECT_EQ(pool->FragmentetTiles[0], second);
  EXPECT_EQ(first->usedSubPixmaps, 4);
  EXPECT_EQ(first->TilePixmapSet->nUsedTiles, 2);
}

TEST_F(PixmapPools, QuartersGoBackAndAreRefilledInPlace) {
  auto pool = TTilePixmapBuffer::Make(1, 1, 4, kSlot);
  std::vector<TPixmapRef> tiles;
  for (int i = 0; i < 4; ++i) tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_A8));
  auto* slot = Quarter(tiles[0])->ParentBufferTilePixmap;
  EXPECT_TRUE(pool->FragmentetTiles.empty());

  uint8_t* freed = tiles[2]->pixels;
  Quarter(tiles[2])->RemoveInstance();
  ASSERT_EQ(pool->FragmentetTiles.size(), 1u);
  EXPECT_EQ(pool->FragmentetTiles[0], slot);
  auto refill = pool->GetBufferTilePixmap(pixmapTileSize, PF_A8);
  EXPECT_EQ(refill->pixels, freed);
  EXPECT_TRUE(pool->FragmentetTiles.empty());

  // A shared quarter stays until its last owner gives it back.
  Quarter(refill)->AddInstance();
  Quarter(refill)->RemoveInstance();
  EXPECT_EQ(slot->usedSubPixmaps, 4);
  // refill holds the quarter that tiles[2] gave back, so each quarter is returned exactly once.
  // With the last one the slot is wholly free and must leave FragmentetTiles, since the set can
  // now hand it out whole.
  for (auto& t : {tiles[0], tiles[1], refill, tiles[3]}) Quarter(t)->RemoveInstance();
  EXPECT_EQ(slot->used, 0);
  EXPECT_EQ(slot->usedSubPixmaps, 0);
  EXPECT_TRUE(pool->FragmentetTiles.empty());
  EXPECT_EQ(slot->TilePixmapSet->nUsedTiles, 0);
}

TEST_F(PixmapPools, SlotsTakeTheRequestedShape) {
  auto pool = TTilePixmapBuffer::Make(1, 1, 2, kSlot);
  try {
    // 128 * 128 * 4 = 65536 bytes exceed a slot, so this is refused; as A8 the same tile needs
    // 16384 and fits exactly.
    pool->GetBufferTilePixmap(pixmapTileSizeHires, PF_RGBA8888);
    FAIL();
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(), "TBufferTile/GetPixmap wrong parameters!");
  }
  auto hires = pool->GetBufferTilePixmap(pixmapTileSizeHires, PF_A8);
  EXPECT_EQ(hires->width, 128);
  EXPECT_EQ(hires->pitch, 128);
  uint8_t* bytes = hires->pixels;
  Slot(hires)->RemoveInstance();
  // Size, pitch and format follow the request, not the slot: bytes that held 128 x 128 A8 now hold
  // 64 x 64 RGBA with a pitch of 256.
  auto rgba = pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888);
  ASSERT_EQ(rgba->pixels, bytes);  // the first free slot is reused
  EXPECT_EQ(rgba->width, 64);
  EXPECT_EQ(rgba->height, 64);
  EXPECT_EQ(rgba->pitch, 256);
  EXPECT_EQ(rgba->format, PF_RGBA8888);
  EXPECT_EQ(Slot(rgba)->used, 1);
  EXPECT_EQ(pool->GetUsedSize(), kSlot);
}

TEST_F(PixmapPools, FullPoolGrowsBySetsThenGroups) {
  // The arguments are groups, sets per group, slots per set and bytes per slot.
  auto pool = TTilePixmapBuffer::Make(3, 2, 2, kSlot);  // 12 slots
  EXPECT_EQ(pool->capacity, 12 * kSlot);
  std::vector<TPixmapRef> tiles;
  for (int i = 0; i < 12; ++i)
    tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
  EXPECT_EQ(pool->Groups.size(), 3u);
  // Request 13 adds a group with a single set. Requests 14 to 16 fill that set and a second one,
  // and request 17 needs a fifth group, giving 12 + 4 + 2 = 18 slots.
  tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
  ASSERT_EQ(pool->Groups.size(), 4u);
  EXPECT_EQ(pool->Groups[3]->Sets.size(), 1u);
  EXPECT_EQ(Slot(tiles.back())->TilePixmapSet, pool->Groups[3]->Sets[0].get());
  for (int i = 0; i < 3; ++i)
    tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
  EXPECT_EQ(pool->Groups.size(), 4u);
  EXPECT_EQ(pool->Groups[3]->Sets.size(), 2u);
  tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
  EXPECT_EQ(pool->Groups.size(), 5u);
  EXPECT_EQ(pool->capacity, 18 * kSlot);
  std::set<uint8_t*> distinct;
  for (auto& t : tiles) distinct.insert(t->pixels);
  EXPECT_EQ(distinct.size(), tiles.size());

  // A slot given back in a full group makes that group eligible again.
  uint8_t* freed = tiles[0]->pixels;
  Slot(tiles[0])->RemoveInstance();
  EXPECT_EQ(pool->GetBufferTilePixmap(pixmapTileSize, PF_BGRA8888)->pixels, freed);
}

TEST_F(PixmapPools, ExhaustedPoolWarnsOnceAndNeverSharesBytes) {
  // Set before Make, which already allocates slabs: the first of the group's two sets gets a block
  // and the second is refused.
  gBlocksLeft = 1;
  PoolBlockAllocator = &LimitedBlocks;
  auto pool = TTilePixmapBuffer::Make(1, 2, 2, kSlot);  // only one slab of two slots
  EXPECT_EQ(pool->Groups[0]->Sets.size(), 1u);
  std::vector<TPixmapRef> tiles;
  // Two requests use the slab; the other four get pixmaps of their own, and the shortage is
  // reported once, not per request.
  for (int i = 0; i < 6; ++i)
    tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
  EXPECT_EQ(pool->outOfMemory, 1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0],
            "Warning! Memory allocation failed! Quillora can no longer work properly!");
  std::set<uint8_t*> distinct;
  for (auto& t : tiles) {
    ASSERT_NE(t->pixels, nullptr);
    distinct.insert(t->pixels);
  }
  EXPECT_EQ(distinct.size(), tiles.size());
  EXPECT_EQ(Slot(tiles[2]), nullptr);  // ordinary pixmaps past the pool
  EXPECT_EQ(tiles[2]->capacity, 64 * 64 * 4);
}

TEST_F(PixmapPools, NoMemoryAtAllRaisesInsteadOfBorrowingThePanelArena) {
  PanelBuffer = TPixmapBuffer::Make("PANEL BUFFER", 64, 64, PF_RGBA8888);
  std::memset(PanelBuffer->buff, 0x5A, static_cast<size_t>(PanelBuffer->size));
  gBlocksLeft = 0;
  PoolBlockAllocator = &LimitedBlocks;
  PixmapAllocator = &NoPixmaps;
  TileBuffer = TTilePixmapBuffer::Make(1, 1, 2, kSlot);
  // The second attempt must fail just like the first, but without another message.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888);
      FAIL();
    } catch (const TRuntimeError& e) {
      EXPECT_STREQ(e.what(), "F:GetBufferTilePixmap Pixmap.pixels=null");
    }
  }
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(PanelBuffer->used, 0);
  EXPECT_EQ(PanelBuffer->buff[0], 0x5A);
  // Unlike the tile request, this call reports failure through null pixels and raises nothing.
  EXPECT_EQ(CreatePixmapSafe(8, 8, PF_A8, "test")->pixels, nullptr);
}

TEST_F(PixmapPools, ArenaPacksRequestsAndFallsBackWhenFull) {
  auto arena = TPixmapBuffer::Make("TEST", 10, 10, PF_RGBA8888);
  EXPECT_EQ(arena->size, 400);
  // The 5-byte rows are padded to 8, so this takes 4 * 8 = 32 bytes and the next pixmap starts
  // there.
  auto a = arena->GetPixmap(5, 4, PF_A8);
  EXPECT_EQ(a->pitch, 8);
  EXPECT_EQ(a->pixels, arena->buff);
  EXPECT_EQ(a->capacity, -1);
  auto b = arena->GetPixmap(3, 1, PF_RGBA8888);
  EXPECT_EQ(b->pixels, arena->buff + 32);
  auto exact = arena->GetPixmap(89, 1, PF_RGBA8888);  // 32 + 12 + 356 = 400
  EXPECT_EQ(exact->pixels, arena->buff + 44);
  EXPECT_EQ(arena->used, 400);

  // The next pixmap starts over at the beginning, on the bytes of a, b and exact, so those must no
  // longer be relied on.
  arena->ResetPosition();
  arena->GetPixmap(1, 1, PF_A8);
  // A request that does not fit gets memory of its own, shown by the capacity of 400, and leaves
  // used alone. This counts as normal, so no message appears.
  auto overflow = arena->GetPixmap(100, 1, PF_RGBA8888);  // 4 + 400 > 400
  EXPECT_EQ(overflow->capacity, 400);
  EXPECT_EQ(arena->used, 4);
  EXPECT_TRUE(Messages().empty());

  // With the fallback failing too, the caller gets null pixels and one message, while a format the
  // arena cannot size raises an error.
  PixmapAllocator = &NoPixmaps;
  EXPECT_EQ(arena->GetPixmap(200, 200, PF_RGBA8888)->pixels, nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Memory allocation error!"});
  try {
    arena->GetPixmap(4, 4, PF_RGB888);
    FAIL();
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(),
                 "TPixmapBuffer/GetRequiredSize wrong format:4 widthPixmap:4 heightPixmap:4");
  }
}

TEST_F(PixmapPools, ReservingLeavesPagesUntouched) {
  const int64_t before = ResidentBytes();
  auto arena = TPixmapBuffer::Make("BIG", 8192, 8192, PF_RGBA8888);  // 256 MiB
  auto pool = TTilePixmapBuffer::Make(1, 8, 500, kSlot);             // 64 MB
  ASSERT_NE(arena->buff, nullptr);
  // Over 300 MB are reserved, yet the resident size may grow by less than 32 MiB, so neither Make
  // may clear or fill its memory.
  EXPECT_LT(ResidentBytes() - before, int64_t(32) << 20);
}

// What a closed board leaves: most slots free, a few still held (an undo
// copy, a quarter tile). The free ones give their pages back, the held ones
// keep every byte, and the slab stays the pool's.
TEST_F(PixmapPools, FreeSlotsGiveTheirPagesBackAndHeldOnesKeepTheirBytes) {
  auto pool = TTilePixmapBuffer::Make(1, 1, 500, kSlot);
  TTilePixmapSet& set = *pool->Groups[0]->Sets[0];
  std::vector<TPixmapRef> tiles;
  for (int i = 0; i < 400; ++i) {
    tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
    std::memset(tiles.back()->pixels, 0xAB, kSlot);
  }
  // The quarter opens slot 400, after the 400 whole tiles, so five slots stay in use once the
  // others are given back.
  TPixmapRef quarter = pool->GetBufferTilePixmap(pixmapTileSize, PF_A8);
  std::memset(quarter->pixels, 0xCD, pixmapTileSize * pixmapTileSize);
  const std::set<int> held = {0, 7, 200, 399};
  for (int i = 0; i < 400; ++i)
    if (!held.count(i)) Slot(tiles[i])->RemoveInstance();
  // Measured after the slots went back, so the drop comes from ReleaseFreePages: 396 free slots of
  // 16384 bytes are about 6.2 MiB, of which more than 4 MiB must go.
  const int64_t before = ResidentBytes();
  pool->ReleaseFreePages();
  EXPECT_GT(before - ResidentBytes(), int64_t(4) << 20);
  auto all = [](const TPixmapRef& p, int64_t bytes, uint8_t value) {
    for (int64_t k = 0; k < bytes; ++k)
      if (p->pixels[k] != value) return false;
    return true;
  };
  for (int i : held) EXPECT_TRUE(all(tiles[i], kSlot, 0xAB)) << i;
  EXPECT_TRUE(all(quarter, pixmapTileSize * pixmapTileSize, 0xCD));
  // tiles[8] was given back, but its pointer still leads into the slab, where released pages read
  // as zero when touched again.
  EXPECT_TRUE(all(tiles[8], kSlot, 0));
  EXPECT_EQ(pool->UsedSlots(), 5);
  TPixmapRef again = pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888);
  EXPECT_EQ(again->pixels, set.buff + kSlot);
  std::memset(again->pixels, 0x11, kSlot);
  EXPECT_TRUE(all(again, kSlot, 0x11));
}

// Slots of the slab whose pages are all resident.
int ResidentSlots(const TTilePixmapSet& set) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> in(static_cast<size_t>(set.capacity) / page);
  // mincore fills one byte per page, with the low bit set if the page is resident. With 4096-byte
  // pages a slot has four, and it counts only if all four are there.
  if (mincore(set.buff, static_cast<size_t>(set.capacity), in.data()) != 0) return -1;
  int slots = 0;
  const size_t perSlot = static_cast<size_t>(set.tileCapacity) / page;
  for (size_t s = 0; s < in.size() / perSlot; ++s) {
    bool all = true;
    for (size_t k = 0; k < perSlot; ++k) all = all && (in[s * perSlot + k] & 1);
    slots += all;
  }
  return slots;
}

// A slot handed out from pages never touched or given back brings the next
// free slots' pages in with it, before anything is written; slots in use
// stop the batch, and a board's close still gives them all back.
TEST_F(PixmapPools, SlotsFromUnmappedPagesAreMappedInBatches) {
  // Under 2 MiB, so no large page can back any part of the slab.
  auto pool = TTilePixmapBuffer::Make(1, 1, 100, kSlot);
  TTilePixmapSet& set = *pool->Groups[0]->Sets[0];
  ASSERT_EQ(reinterpret_cast<uintptr_t>(set.buff) % 4096, 0u);
  ASSERT_EQ(ResidentSlots(set), 0);
  {
    // Tries the call on a block of its own first, so a system without this ability skips the test
    // instead of failing it.
    void* probe = AllocateZeroedMemoryBlock(kSlot);
    const bool can = PopulateMemoryPages(probe, kSlot);
    FreeZeroedMemoryBlock(probe, kSlot);
    if (!can) GTEST_SKIP() << "the system maps no pages in ahead";
  }
  const int batch = TTilePixmapSet::kMappedSlotsBatch;
  std::vector<TPixmapRef> tiles;
  tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
  EXPECT_EQ(ResidentSlots(set), batch);
  // The next batch - 1 requests use pages already mapped; the one after them crosses into a new
  // batch, so two batches are resident.
  for (int i = 1; i < batch + 1; ++i)
    tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
  EXPECT_EQ(ResidentSlots(set), 2 * batch);
  // Close: everything but slot 3 goes back; the next request takes slot 0
  // and maps slots 0-2 only, as slot 3 is still held with its bytes.
  std::memset(tiles[3]->pixels, 0x5A, kSlot);
  for (int i = 0; i < batch + 1; ++i)
    if (i != 3) Slot(tiles[i])->RemoveInstance();
  pool->ReleaseFreePages();
  // Only slot 3 is left: pages mapped ahead for slots that were never handed out are released as
  // well.
  EXPECT_EQ(ResidentSlots(set), 1);
  TPixmapRef again = pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888);
  EXPECT_EQ(again->pixels, set.buff);
  EXPECT_EQ(ResidentSlots(set), 4);
  for (int k = 0; k < kSlot; ++k) ASSERT_EQ(tiles[3]->pixels[k], 0x5A);
  for (int k = 0; k < kSlot; ++k) ASSERT_EQ(again->pixels[k], 0);
}

// Full groups are passed over, yet a slot given back in an early group is
// the next one handed out, before any later group or a new slab.
TEST_F(PixmapPools, ASlotGivenBackInAFullEarlyGroupIsTakenFirst) {
  auto pool = TTilePixmapBuffer::Make(1, 1, 2, kSlot);
  std::vector<TPixmapRef> tiles;
  for (int i = 0; i < 6; ++i)
    tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
  ASSERT_EQ(pool->Groups.size(), 3u);
  // Slot 1 lies in the first group and slot 4 in the third. Each must be the next one handed out,
  // although its group was full a moment before.
  for (int freed : {1, 4}) {
    uint8_t* pixels = tiles[freed]->pixels;
    Slot(tiles[freed])->RemoveInstance();
    tiles[freed] = pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888);
    EXPECT_EQ(tiles[freed]->pixels, pixels) << freed;
  }
  tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
  EXPECT_EQ(pool->Groups.size(), 4u);
  EXPECT_EQ(Slot(tiles.back())->TilePixmapSet, pool->Groups[3]->Sets[0].get());
}

TEST_F(PixmapPools, ResetGivesBackTheStartingShape) {
  auto pool = TTilePixmapBuffer::Make(1, 1, 2, kSlot);
  std::vector<TPixmapRef> tiles;
  for (int i = 0; i < 3; ++i)
    tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
  tiles.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_A8));
  ASSERT_EQ(pool->Groups.size(), 2u);
  TTilePixmapSet* full = pool->Groups[0]->Sets[0].get();
  try {
    // Asking a full set directly raises an error, so the pool has to choose a set with room before
    // it calls.
    full->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888);
    FAIL();
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(
        e.what(),
        "TTilePixmapSet/GetBufferTilePixmap Tile=null!  tileSize:64 format:6 nUsedTiles:2");
  }
  // Reset does not wait for tiles still held. The added group goes, and the pixels of its whole
  // slot and of its quarter turn null, so holders cannot reach the released slab.
  pool->Reset();
  EXPECT_EQ(pool->Groups.size(), 1u);
  EXPECT_EQ(pool->capacity, 2 * kSlot);
  EXPECT_EQ(pool->GetUsedSize(), 0);
  EXPECT_TRUE(pool->FragmentetTiles.empty());
  EXPECT_EQ(tiles[2]->pixels, nullptr);  // its slab is gone
  EXPECT_EQ(tiles[3]->pixels, nullptr);
}

namespace {

// Slot objects are made as they are first handed out, in slab order; a set
// whose slots are all taken counts as full only once every slot is made.
TEST_F(PixmapPools, SlotsAreMadeAtFirstUse) {
  auto pool = TTilePixmapBuffer::Make(1, 1, 3, kSlot);
  TTilePixmapSet& set = *pool->Groups[0]->Sets[0];
  EXPECT_TRUE(set.Tiles.empty());
  std::vector<TPixmapRef> taken;
  for (int i = 0; i < 3; ++i) {
    taken.push_back(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888));
    EXPECT_EQ(taken.back()->pixels, set.buff + static_cast<ptrdiff_t>(i) * kSlot);
    EXPECT_EQ(set.Tiles.size(), static_cast<size_t>(i + 1));
  }
  EXPECT_EQ(pool->Groups[0]->nFullSets, 1);
  EXPECT_EQ(set.GetUsedSize(), set.capacity);
  static_cast<TBufferTilePixmap*>(taken[1].get())->RemoveInstance();
  // Comparing the references shows that a returned slot keeps its object, not just its address.
  EXPECT_EQ(pool->GetBufferTilePixmap(pixmapTileSize, PF_RGBA8888), taken[1]);
}

}  // namespace

// Whole slots are always handed out lowest free first, whatever order they
// come back in, with quarters taking and returning slots between them.
TEST_F(PixmapPools, TheLowestFreeSlotIsHandedOutFirst) {
  constexpr int kSlots = 24;
  auto pool = TTilePixmapBuffer::Make(1, 1, kSlots, kSlot);
  TTilePixmapSet& set = *pool->Groups[0]->Sets[0];
  // A model of the pool: held[k] is the pixmap on slot k, or null while that slot is free.
  std::vector<TPixmapRef> held(kSlots);
  // A quarter may start in the middle of a slot, so its parent's address gives the index.
  auto index = [&](const TPixmapRef& p) {
    return static_cast<int>((Slot(p) ? p->pixels : Quarter(p)->ParentBufferTilePixmap->pixels) -
                            set.buff) /
           kSlot;
  };
  auto lowestFree = [&] {
    for (int k = 0; k < kSlots; ++k)
      if (!held[k]) return k;
    return -1;
  };
  auto take = [&](int32_t format) {
    // Worked out before the request changes the pool. A failed ASSERT leaves only this lambda, so
    // the test itself carries on.
    const int expected = lowestFree();
    TPixmapRef p = pool->GetBufferTilePixmap(pixmapTileSize, format);
    ASSERT_EQ(index(p), expected);
    held[static_cast<size_t>(expected)] = p;
  };
  auto give = [&](int k) {
    TPixmapRef& p = held[static_cast<size_t>(k)];
    if (Slot(p))
      Slot(p)->RemoveInstance();
    else
      Quarter(p)->RemoveInstance();
    p = nullptr;
  };
  for (int k = 0; k < 16; ++k) take(PF_RGBA8888);
  uint32_t seed = 7;
  for (int round = 0; round < 200; ++round) {
    seed = seed * 1103515245u + 12345u;
    const int k = static_cast<int>(seed >> 16) % kSlots;
    if (held[static_cast<size_t>(k)]) {
      give(k);
    } else if (lowestFree() >= 0 && pool->FragmentetTiles.empty()) {
      // A quarter opens a whole slot only when no slot has a free quarter.
      take((seed >> 8) % 5 == 0 ? PF_A8 : PF_RGBA8888);
    } else if (lowestFree() >= 0) {
      // While a slot has a free quarter, an A8 request would go there and not to the lowest free
      // slot, so only a whole tile is asked for.
      take(PF_RGBA8888);
    }
  }
}
