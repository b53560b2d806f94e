/*
 * Turns a layered document into a board in two stages: the header and layer records are checked
 * first, then pixels are pulled record by record into tiles. Colour pixels arrive either as bands
 * through the ColourBands callback or, when the tile grid does not suit bands, as one pixmap per
 * layer; masks come as pixmaps. Both tile pasters classify each cell before allocating, so that
 * uniform cells can share a pixmap through SharedOneColorPixmaps, which is emptied between layers
 * and masks.
 */
#include "psd/psd_import.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/pixmap_tile.h"
#include "foundation/run_log.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"

namespace {

const char* const kNativeExtension = "qlr";

// Truncates toward zero.
int32_t Int(double value) {
  return static_cast<int32_t>(value);
}

// How ClassifyPixmapArea judges the band's area [x, x + w) x [y, y + h)
// interleaved, with its first pixel in `color`.
int32_t ClassifyPlaneArea(const TPSDplaneBand& band, int32_t x, int32_t y, int32_t w, int32_t h,
                          uint32_t& color) {
  uint8_t first[4];
  for (int k = 0; k < 4; k++) first[k] = band.plane[k][y * band.pitch[k] + x];
  // Plane 0 goes into the lowest byte: 10, 20, 30, 255 give 0xFF1E140A.
  color = uint32_t{first[0]} | uint32_t{first[1]} << 8 | uint32_t{first[2]} << 16 |
          uint32_t{first[3]} << 24;
  // Alpha first: it alone tells a transparent area from the rest, and
  // settles most mixed ones after a quarter of the bytes.
  for (const int k : {3, 0, 1, 2}) {
    // Reached once alpha has proved uniform: at alpha 0 the colour bytes do not matter, so an area
    // of varied but invisible colours still counts as transparent.
    if (k != 3 && first[3] == 0) break;
    // Each row is compared whole (no early exit inside it), which vectorizes.
    const int32_t rows = band.pitch[k] == 0 ? 1 : h;
    for (int32_t r = 0; r < rows; r++) {
      const uint8_t* s = band.plane[k] + (y + r) * band.pitch[k] + x;
      uint8_t differ = 0;
      // Collects every differing bit: the bytes 5, 5, 7 against a first value of 5 leave 2, which
      // is nonzero and so mixed.
      for (int32_t i = 0; i < w; i++) differ |= static_cast<uint8_t>(s[i] ^ first[k]);
      if (differ) return AREA_MIXED;
    }
  }
  return first[3] == 0 ? AREA_TRANSPARENT : AREA_ONE_COLOR;
}

}  // namespace

void PastePSDplaneBandAsCompactTiles(TBaseBitmapLayer& layer, const TPSDplaneBand& band, double x,
                                     double y) {
  if (layer.format != PF_RGBA8888) RuntimeError("PastePSDplaneBandAsCompactTiles: not RGBA");
  int32_t px = 0, py = 0;
  layer.GridPlace(x, y, px, py);
  const int32_t side = layer.tileSize;
  // The range is left in the layer's tileXstart to tileYend members, which the loops below read.
  layer.GetAffectedTilesBounds(px, py, band.width, band.rows, 0);
  for (int32_t i = layer.tileXstart; i <= layer.tileXend; i++)
    for (int32_t j = layer.tileYstart; j <= layer.tileYend; j++) {
      // Cuts the band to the cell in grid pixels. With side 64, px 100 and a width of 50, column 1
      // takes [100, 128) and column 2 takes [128, 150).
      const int32_t left = std::max(i * side, px), top = std::max(j * side, py);
      const int32_t right = std::min((i + 1) * side, px + band.width);
      const int32_t bottom = std::min((j + 1) * side, py + band.rows);
      if (right <= left || bottom <= top) continue;
      TPixmapTileRef& cell = layer.Cell(i, j);
      // A cell may be filled by one band only, since a second would need merging with the existing
      // tile. Bands must therefore break where tile rows do, which bandOrigin in MakeBoardFromPSD
      // arranges.
      if (cell) RuntimeError("PastePSDplaneBandAsCompactTiles: the cell is not empty");
      const bool whole = right - left == side && bottom - top == side;
      uint32_t color = 0;
      const int32_t kind =
          ClassifyPlaneArea(band, left - px, top - py, right - left, bottom - top, color);
      if (kind == AREA_TRANSPARENT) continue;
      cell = std::make_shared<TPixmapTile>();
      // A partly covered cell cannot use the shared pixmap even if its part is uniform, because
      // the rest of the tile lies outside the band; it falls through to a tile of its own.
      if (kind == AREA_ONE_COLOR && whole) {
        cell->MakeEmpty(side, layer.format, i, j, 0);
        cell->SetSharedOneColorPixmap(color);
        continue;
      }
      // A whole tile is written past the cache: the import does not read it
      // again soon.
      cell->Make(side, layer.format, i, j, whole ? 1 : 0);
      TPixmap& tile = *cell->Pixmap;
      InterleavePlaneRows(band, left - px, top - py, right - left, bottom - top,
                          tile.PixelPtr(left - i * side, top - j * side), tile.pitch, whole);
    }
}

// Works through one row of cells at a time: cuts the pixmap at the tile edges, classifies all the
// parts in one call, then replaces every cell of the row, including those the pixmap does not
// reach.
void PastePSDmaskAsCompactTiles(TMask& mask, const TPixmapRef& pixmap, int32_t x, int32_t y,
                                int32_t defaultValue) {
  const int32_t side = mask.tileSize;
  // The direct path writes one byte per pixel into tiles of the standard size; other masks or
  // pixmap formats take the general paste followed by compaction. A missing pixmap stays on the
  // direct path as a 0 x 0 one.
  if (mask.format != PF_A8 || side != pixmapTileSize ||
      (pixmap && pixmap->pixels && pixmap->format != PF_A8)) {
    mask.PastePSDmaskPixmap(pixmap, x, y, defaultValue);
    mask.SetOneColorPixmapsAndDeleteEmptyTiles();
    return;
  }
  int32_t gx = 0, gy = 0;
  mask.PSDGridOrigin(gx, gy);
  // The pixmap's corner in pixels from the grid origin, comparable with i * side and j * side.
  const int32_t a = x - gx, b = y - gy;
  const bool usable = pixmap && pixmap->pixels;
  const int32_t w = usable ? pixmap->width : 0, h = usable ? pixmap->height : 0;
  // Cells store the inverse of the document's mask value, so a default of 255 becomes 0 and a
  // default of 0 becomes 255.
  const auto outside = static_cast<uint8_t>(255 - (defaultValue & 0xFF));
  const int32_t columns = mask.Columns();
  // Per column: where the pixmap's part over the cell starts (the next
  // entry where it ends), its kind and first value.
  std::vector<int32_t> edges(static_cast<size_t>(columns) + 1), kinds(static_cast<size_t>(columns));
  std::vector<uint32_t> firsts(static_cast<size_t>(columns));
  for (int32_t j = 0; j < mask.Rows(); j++) {
    // For a row the pixmap misses, bottom is not above top, so count stays 0 and each cell takes
    // the outside value.
    const int32_t top = std::max(j * side, b), bottom = std::min((j + 1) * side, b + h);
    // The cells the pixmap covers in part or whole: `count` of them from
    // column `first`.
    int32_t first = 0, count = 0;
    if (bottom > top) count = CoveredCellParts(a, w, side, 0, columns - 1, first, edges.data());
    if (count > 0)
      ClassifyPixmapAreas(*pixmap, edges.data(), count, top - b, bottom - top, kinds.data(),
                          firsts.data());
    for (int32_t i = 0; i < columns; i++) {
      TPixmapTileRef& cell = mask.Cell(i, j);
      if (cell) cell->DeleteData();
      cell = nullptr;
      const int32_t k = i - first;
      const bool any = k >= 0 && k < count;
      // The edges count from the pixmap's left side. With a 100, a width of 50 and side 64, they
      // are 0, 28, 50 from column 1 on, so column 1 spans 100 to 128.
      const int32_t left = any ? a + edges[static_cast<size_t>(k)] : 0;
      const int32_t right = any ? a + edges[static_cast<size_t>(k) + 1] : 0;
      const bool whole = any && right - left == side && bottom - top == side;
      // The cell's one stored value (the inverse of the document's), or -1.
      int32_t value = outside;
      // A partly covered cell is uniform only if its part matches the surroundings. With outside
      // 0, a part full of 255 inverts to 0 and needs no tile, while a part full of 0 inverts to
      // 255 and gives -1, a tile of its own.
      if (any) {
        const auto inverse = static_cast<uint8_t>(255 - (firsts[static_cast<size_t>(k)] & 0xFF));
        value = kinds[static_cast<size_t>(k)] == AREA_MIXED || (!whole && inverse != outside)
                    ? -1
                    : inverse;
      }
      // A cell without a tile represents the stored value 0.
      if (value == 0) continue;
      cell = std::make_shared<TPixmapTile>();
      if (value > 0) {
        cell->MakeEmpty(side, PF_A8, i, j, 0);
        cell->SetSharedOneColorPixmap(static_cast<uint32_t>(value));
        continue;
      }
      cell->Make(side, PF_A8, i, j, 1);
      TPixmap& tile = *cell->Pixmap;
      // Each byte of the tile gets written, either from the pixmap or with the outside value.
      for (int32_t row = 0; row < side; row++) {
        uint8_t* out = tile.PixelPtr(0, row);
        const int32_t docY = j * side + row;
        if (docY < top || docY >= bottom) {
          std::memset(out, outside, static_cast<size_t>(side));
          continue;
        }
        const uint8_t* in = pixmap->PixelPtr(left - a, docY - b);
        // Tile columns where the pixmap part starts and ends. For column 1 spanning 100 to 128
        // with side 64, from is 36 and to is 64: 36 outside bytes, 28 inverted pixels and nothing
        // after them.
        const int32_t from = left - i * side, to = right - i * side;
        std::memset(out, outside, static_cast<size_t>(from));
        for (int32_t n = from; n < to; n++) out[n] = static_cast<uint8_t>(255 - in[n - from]);
        std::memset(out + to, outside, static_cast<size_t>(side - to));
      }
    }
  }
  SharedOneColorPixmaps.clear();
}

TPSDfileRef OpenPSDForImport(const std::string& path, const TStreamRef& stream,
                             int32_t panelMaxSize, std::function<void(double)> progress,
                             std::string& message) {
  TStreamRef input = stream ? stream : OpenReadStream(path);
  if (!input) {
    message = "The image not found!";
    return nullptr;
  }
  {
    // A first pass over the header alone refuses an oversized document before its layer records
    // are read. It reads from where the stream stands, so a stream passed in must be at its start;
    // ReadStart rewinds it afterwards.
    TBigEndianStream headerStream(input);
    TPSDheaderData header;
    std::string result = header.Read(headerStream);
    if (result != PSDok) {
      message = "PSD file load error - " + result;
      return nullptr;
    }
    if (header.width > panelMaxSize || header.height > panelMaxSize) {
      message = "The image is too big! Maximum supported size for witdh or height is " +
                std::to_string(panelMaxSize) + " pixels!";
      return nullptr;
    }
  }
  // These globals stay set after the return, because the pixmaps are made later, during
  // ReadPixmap.
  PSDLayerPixmapBuffer = PanelBuffer;
  PSDMaskPixmapBuffer = TransformBuffer;
  TPSDfileRef file = TPSDfile::Make(path, 0, 0, TPSDfile::RGBA, std::move(progress));
  CurrentPSDfile = file;
  std::string result = file->ReadStart(input);
  if (result != PSDok) {
    message = "PSD file load error - " + result;
    return nullptr;
  }
  if (file->LayersAndMasks.Layers.Layer.empty()) {
    message = "PSD file load error - PSDfile.LayersAndMasks.Layers.Layer.length<1";
    // ReadStart succeeded, so the stream is still open and has to be closed here.
    file->Stream->Close();
    file->Stream = nullptr;
    return nullptr;
  }
  return file;
}

// Needs a file whose ReadStart has succeeded and whose pixels are still unread, since each
// ReadPixmap call goes with the next record in order.
std::shared_ptr<TBoard> MakeBoardFromPSD(TPSDfile& file, std::string& message) {
  auto parameters = std::make_shared<TBoardParameters>();
  parameters->MakeForSize(file.Header.width, file.Header.height);
  auto board = std::make_shared<TBoard>();
  ActiveBoard = board;
  board->Make(parameters);
  board->path = StripExtension(file.path) + "." + kNativeExtension;
  board->name = StripExtension(StripFolder(file.path));
  auto panel = board->AddPanel(board->x, board->y, board->w, board->h, 0);
  if (panel->BorderSplineLayer) panel->BorderSplineLayer->hidden = 1;
  auto group = panel->AddLayersGroup(0, 0);
  auto fail = [&](const std::string& text) -> std::shared_ptr<TBoard> {
    message = text;
    // The callback refers to local variables of this function and the file outlives them, so it
    // must be cleared on every way out.
    file.ColourBands = nullptr;
    if (file.Stream) file.Stream->Close();
    file.Stream = nullptr;
    board->DeleteData();
    ActiveBoard = nullptr;
    return nullptr;
  };
  // The layers' pixels go straight into their tiles a band of tile rows at
  // a time when the panel's tile rows start on whole document rows.
  std::shared_ptr<TBitmapLayer> layer;
  // Every layer and mask the import selects was pasted compact: leaving it
  // need not judge its tiles again.
  auto settings = [&](const TPSDlayer& record) {
    // Comes before AddNewBitmapLayer because it marks the layer still selected, not the new one.
    MarkSelectedLayerCompact();
    layer = group->AddNewBitmapLayer(0);
    layer->name = record.layerName;
    layer->opacity = record.opacity / 255.0;
    layer->clippedTransparency = record.clipping != 0 ? 1 : 0;
    // Bit 0 locks transparency and bit 1 hides: flags 2 gives a hidden, unlocked layer.
    layer->lockedTransparency = record.flags & 1;
    layer->hidden = (record.flags >> 1) & 1;
    layer->blend = PSDBlendKeyToBlendMode(record.blendMode);
  };
  // The top of the tile grid in document pixels: with board y 0, a grid at -20 and scale 2, it
  // lies at -10, so rowsAbove is 10.
  const double gridY = board->y + (panel->yBitmapGridFloat - board->y) / board->scale;
  const double rowsAbove = board->y - gridY;
  const int32_t tile = TPSDfile::BandRows;
  const auto whole = [](double v) { return v == static_cast<double>(Int(v)); };
  // Equal tile and band heights make each band fall within one row of tiles. If a test fails,
  // ColourBands stays unset and ReadPixmap leaves a pixmap in the record for the loop below to
  // paste.
  if (group->tileSize == tile && group->format == PF_RGBA8888 && rowsAbove >= 0 &&
      whole(rowsAbove) && whole(board->y)) {
    // The first document row that starts a tile row: with 10 rows above, (64 - 10) % 64 gives 54,
    // and with none it gives 0.
    file.bandOrigin = (tile - Int(rowsAbove) % tile) % tile;
    file.ColourBands = [&](const TPSDlayer& record, const TPSDplaneBand& band, int32_t y) {
      // The first band of a record creates its layer; later bands find it set.
      if (!layer) settings(record);
      PastePSDplaneBandAsCompactTiles(*layer, band, Int(board->x + record.xLayerPixmap),
                                      Int(board->y + y));
    };
  }
  const auto& records = file.LayersAndMasks.Layers.Layer;
  for (size_t index = 0; index < records.size(); index++) {
    // Must be cleared before ReadPixmap, which runs the callback; afterwards a null layer means
    // that no band arrived.
    layer = nullptr;
    std::string result = file.ReadPixmap();
    // The layer's bands shared their one-colour pixmaps; the next layer or
    // mask makes its own.
    SharedOneColorPixmaps.clear();
    if (result != PSDok) return fail("PSD file load layer pixmap error - " + result);
    TPSDlayer& record = *records[index];
    if (!layer) {
      if (record.IsBeginGroupLayer() == 1 || record.IsEndGroupLayer() == 1) {
        DebugLine("PSD group marker ", index, " ", record.layerName);
        continue;
      }
      // Without colour pixels the record is skipped along with any mask it has.
      if (!record.LayerPixmap) continue;
      settings(record);
      layer->CoverPastePixmapAsCompactTiles(record.LayerPixmap, Int(board->x + record.xLayerPixmap),
                                            Int(board->y + record.yLayerPixmap));
    }
    if (record.LayerMaskPixmap) {
      MarkSelectedLayerCompact();
      layer->AddMaskLayer(0);
      PastePSDmaskAsCompactTiles(
          *layer->Mask, record.LayerMaskPixmap, Int(board->x + record.xLayerMaskPixmap),
          Int(board->y + record.yLayerMaskPixmap), record.LayerMaskInfo.defaultColor);
    }
    layer->GetMemoryUsage();
  }
  // Cleared before the return because it captures locals by reference.
  file.ColourBands = nullptr;
  // This also reads the composite image, so a document that is damaged there is refused even
  // though its layers are already built.
  std::string result = file.ReadEnd();
  if (result != PSDok) return fail("PSD file load error - " + result);
  if (UpdateLayersClippingHook) UpdateLayersClippingHook(group.get());
  // Covers the last layer or mask, which no further layer follows, before the selection moves to
  // the panel.
  MarkSelectedLayerCompact();
  ChangeSelectedElementHook(panel.get());
  panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES);
  return board;
}
