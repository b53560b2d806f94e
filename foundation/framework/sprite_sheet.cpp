/*
 * Turns a text grid into sprites with pixel boxes and then attaches parameters to them.
 * LoadFromStream collects the cells of each sprite and frame, computes their boxes and hangs the
 * higher frames on the sprite's frame-0 entry. LoadParametersFromStream works on the list this
 * returns, so the grid has to be read first; it finds sprites by id and fills their OD. Malformed
 * input is raised as an error, not repaired.
 */
#include "foundation/framework/sprite_sheet.h"

#include <algorithm>
#include <map>
#include <utility>

#include "foundation/run_log.h"
#include "foundation/text_format.h"
#include "foundation/text_lines.h"
#include "platform/runtime_error.h"

namespace {

// Together these limits keep cell positions inside an int32: 65536 x 4096 is 2^28.
constexpr int32_t kMaxCellSize = 4096;
constexpr size_t kMaxGridSide = 65536;

void SheetSizeError() {
  RuntimeError("TSpriteFrameFromSheet/LoadFromStream - sheet size error!");
}

std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(',', start);
    // Empty cells are kept, also after a final comma: "01A,,02," gives four cells. The row length
    // check counts them.
    cells.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return cells;
    if (cells.size() > kMaxGridSide) SheetSizeError();
    start = end + 1;
  }
}

// The box over a frame's cells. The search starts from the first cell, so
// sheets past 10000 pixels and negative positions keep their true box.
void SetBox(TSpriteFrameFromSheet& entry, int32_t cellSize) {
  const auto [minX, maxX] = std::minmax_element(entry.xComp.begin(), entry.xComp.end());
  const auto [minY, maxY] = std::minmax_element(entry.yComp.begin(), entry.yComp.end());
  entry.x = *minX;
  // The largest position is the start of the last cell, so one cell size is added: cells at x = 32
  // and 64, 32 pixels wide, give x = 32 and w = 64. At least one cell must exist, which Create
  // ensures.
  entry.w = *maxX - *minX + cellSize;
  entry.y = *minY;
  entry.h = *maxY - *minY + cellSize;
}

bool IsBlankOrComment(const std::string& line) {
  return line.empty() || line == " " || line[0] == '\'';
}

}  // namespace

int32_t GetFrameFromSign(const std::string& sign) {
  if (sign.empty() || sign == " ") return 0;
  if (sign.size() == 1 && sign[0] >= 'A' && sign[0] <= 'O') return sign[0] - 'A';
  RuntimeError("ReadData - GetFrameFromSign error!");
}

TSpriteFrameFromSheetRef TSpriteFrameFromSheet::Create(int32_t id, int32_t frame, int32_t x,
                                                       int32_t y) {
  auto entry = std::make_shared<TSpriteFrameFromSheet>();
  entry->id = id;
  entry->frame = frame;
  entry->x = x;
  entry->y = y;
  entry->xComp = {x};
  entry->yComp = {y};
  return entry;
}

const TSpriteFrameFromSheet* TSpriteFrameFromSheet::Frame(size_t k) const {
  if (k == 0) return this;
  return k < frames.size() ? frames[k].get() : nullptr;
}

std::shared_ptr<TSpriteList> TSpriteFrameFromSheet::LoadFromStream(TStream& stream,
                                                                   const std::string& endKeyword,
                                                                   int32_t cellSize) {
  if (cellSize < 0 || cellSize > kMaxCellSize) SheetSizeError();
  // Cells in grid order, merged per sprite and frame as they come.
  std::vector<TSpriteFrameFromSheetRef> kept;
  // Finds an entry's position in kept by sprite and frame; kept itself preserves the order of
  // first appearance, which the map would lose.
  std::map<std::pair<int32_t, int32_t>, size_t> keptIndex;
  size_t rowLength = 0;
  int32_t row = 0;
  std::string line;
  while (ReadDataLine(stream, line)) {
    DebugLine("Atext:", line);
    if (line == endKeyword) break;
    // Empty lines do not count as rows, so they leave the y of later cells unchanged.
    if (line.empty()) continue;
    const std::vector<std::string> cells = SplitCells(line);
    // Zero means that no row has been read yet, since SplitCells returns at least one cell.
    if (rowLength == 0) {
      rowLength = cells.size();
    } else if (cells.size() != rowLength) {
      RuntimeError("TSpriteFrameFromSheet/LoadFromStream - rowLength error!");
    }
    if (static_cast<size_t>(row) >= kMaxGridSide) SheetSizeError();
    for (size_t column = 0; column < cells.size(); ++column) {
      const std::string& cell = cells[column];
      if (TextToInt(cell) == 0) continue;
      // With 16-pixel cells, "03B" in column 2 of row 1 is sprite 3, frame 1, at x = 32, y = 16. A
      // plain "03" is frame 0.
      const int32_t id = TextToInt(cell.substr(0, 2));
      const int32_t frame = GetFrameFromSign(cell.size() > 2 ? cell.substr(2) : std::string());
      const int32_t x = static_cast<int32_t>(column) * cellSize, y = row * cellSize;
      // The index stored for a new key is the place the push_back below fills; for a known key
      // nothing is inserted and the cell joins the existing entry.
      const auto [it, added] = keptIndex.try_emplace({id, frame}, kept.size());
      if (added) {
        kept.push_back(Create(id, frame, x, y));
      } else {
        kept[it->second]->xComp.push_back(x);
        kept[it->second]->yComp.push_back(y);
      }
    }
    ++row;
  }
  auto sprites = std::make_shared<TSpriteList>();
  std::map<int32_t, TSpriteFrameFromSheetRef> spriteOfId;
  // All frame-0 entries are registered before any other frame is attached, because a sprite's
  // frame B may come earlier on the sheet than its frame A.
  for (const auto& entry : kept) {
    SetBox(*entry, cellSize);
    if (entry->frame == 0) {
      entry->frames.assign(1, nullptr);
      sprites->push_back(entry);
      spriteOfId.try_emplace(entry->id, entry);
    }
  }
  for (const auto& entry : kept) {
    if (entry->frame == 0) continue;
    const auto owner = spriteOfId.find(entry->id);
    if (owner == spriteOfId.end()) continue;  // no frame 0: the sprite does not exist
    auto& frames = owner->second->frames;
    // Grows only as far as needed and leaves null in the gaps: a sprite with frames A and C gets
    // three slots, with slot 1 null.
    if (frames.size() < static_cast<size_t>(entry->frame) + 1) frames.resize(entry->frame + 1);
    frames[static_cast<size_t>(entry->frame)] = entry;
  }
  return sprites;
}

int32_t TSpriteFrameFromSheet::LoadParametersFromStream(
    TStream& stream, const std::string& endKeyword, const std::shared_ptr<TSpriteList>& sprites) {
  if (!sprites) {
    RuntimeError("TSpriteFrameFromSheet.LoadParametersFromStream - Sprite Sheet List = null!");
  }
  // Declared outside the loops, so the picked sprite stays picked in a following block that has no
  // ID line. The pointer is not an owner; the list keeps the sprite alive.
  TSpriteFrameFromSheet* current = nullptr;
  std::string line;
  while (ReadDataLine(stream, line) && line != endKeyword) {
    if (line != "<SPRITE_PARAMETERS") continue;
    while (ReadDataLine(stream, line) && line != "SPRITE_PARAMETERS>") {
      if (line.compare(0, 2, "ID") == 0) {
        const int32_t id = TextToInt(RightOf(line, ":"));
        // Reset first, so that an unknown id ends in the error below and its lines do not go to
        // the previous sprite.
        current = nullptr;
        for (const auto& sprite : *sprites) {
          if (sprite && sprite->id == id) {
            current = sprite.get();
            // A fresh OD each time: a repeated ID discards what was read for that sprite before.
            current->OD = std::make_shared<TObjectData>();
            break;
          }
        }
      }
      // Tested before the blank and comment check, so even a blank line ahead of the first ID
      // raises.
      if (!current) RuntimeError("TSpriteFrameFromSheet.LoadParametersFromStream - SFS=null!");
      if (line == "ANIMATIONS") {
        // Reads on in the same stream up to its end keyword, so the animation lines never reach
        // this loop.
        current->OD->ANI = TAniPhase::LoadFromStream(stream, "END_ANIMATIONS");
      } else if (IsBlankOrComment(line)) {
        continue;
      } else if (line[0] == '_') {
        // The leading underscore only marks the parameter as dynamic and is cut off: "_speed:3" is
        // stored from "speed:3".
        current->OD->DGP.push_back(ParseParameterValue(line.substr(1)));
      } else {
        current->OD->BP.push_back(ParseParameterValue(line));
      }
    }
  }
  return 0;
}
