#include "psd/psd_import.h"

#include <algorithm>
#include <cstring>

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
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"

namespace {

const char* const kNativeExtension = "qlr";

// Truncates toward zero.
int32_t Int(double value) {
  return static_cast<int32_t>(value);
}

}  // namespace

void PastePSDmaskAsCompactTiles(TMask& mask, const TPixmapRef& pixmap, int32_t x, int32_t y,
                                int32_t defaultValue) {
  const int32_t side = mask.tileSize;
  if (mask.format != PF_A8 || side != pixmapTileSize ||
      (pixmap && pixmap->pixels && pixmap->format != PF_A8)) {
    mask.PastePSDmaskPixmap(pixmap, x, y, defaultValue);
    mask.SetOneColorPixmapsAndDeleteEmptyTiles();
    return;
  }
  int32_t gx = 0, gy = 0;
  mask.PSDGridOrigin(gx, gy);
  const int32_t a = x - gx, b = y - gy;
  const bool usable = pixmap && pixmap->pixels;
  const int32_t w = usable ? pixmap->width : 0, h = usable ? pixmap->height : 0;
  const auto outside = static_cast<uint8_t>(255 - (defaultValue & 0xFF));
  for (int32_t i = 0; i < mask.Columns(); i++)
    for (int32_t j = 0; j < mask.Rows(); j++) {
      TPixmapTileRef& cell = mask.Cell(i, j);
      if (cell) cell->DeleteData();
      cell = nullptr;
      const int32_t left = std::max(i * side, a), top = std::max(j * side, b);
      const int32_t right = std::min((i + 1) * side, a + w);
      const int32_t bottom = std::min((j + 1) * side, b + h);
      const bool any = right > left && bottom > top;
      const bool whole = any && right - left == side && bottom - top == side;
      // The cell's one stored value (the inverse of the document's), or -1.
      int32_t value = outside;
      if (any) {
        uint32_t first = 0;
        const int32_t kind =
            ClassifyPixmapArea(*pixmap, left - a, top - b, right - left, bottom - top, first);
        const auto inverse = static_cast<uint8_t>(255 - (first & 0xFF));
        value = kind == AREA_MIXED || (!whole && inverse != outside) ? -1 : inverse;
      }
      if (value == 0) continue;
      cell = std::make_shared<TPixmapTile>();
      if (value > 0) {
        cell->MakeEmpty(side, PF_A8, i, j, 0);
        cell->SetSharedOneColorPixmap(static_cast<uint32_t>(value));
        continue;
      }
      cell->Make(side, PF_A8, i, j, 1);
      TPixmap& tile = *cell->Pixmap;
      for (int32_t row = 0; row < side; row++) {
        uint8_t* out = tile.PixelPtr(0, row);
        const int32_t docY = j * side + row;
        if (docY < top || docY >= bottom) {
          std::memset(out, outside, static_cast<size_t>(side));
          continue;
        }
        const uint8_t* in = pixmap->PixelPtr(left - a, docY - b);
        const int32_t from = left - i * side, to = right - i * side;
        std::memset(out, outside, static_cast<size_t>(from));
        for (int32_t k = from; k < to; k++) out[k] = static_cast<uint8_t>(255 - in[k - from]);
        std::memset(out + to, outside, static_cast<size_t>(side - to));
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
    file->Stream->Close();
    file->Stream = nullptr;
    return nullptr;
  }
  return file;
}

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
    MarkSelectedLayerCompact();
    layer = group->AddNewBitmapLayer(0);
    layer->name = record.layerName;
    layer->opacity = record.opacity / 255.0;
    layer->clippedTransparency = record.clipping != 0 ? 1 : 0;
    layer->lockedTransparency = record.flags & 1;
    layer->hidden = (record.flags >> 1) & 1;
    layer->blend = PSDBlendKeyToBlendMode(record.blendMode);
  };
  const double gridY = board->y + (panel->yBitmapGridFloat - board->y) / board->scale;
  const double rowsAbove = board->y - gridY;
  const int32_t tile = TPSDfile::BandRows;
  const auto whole = [](double v) { return v == static_cast<double>(Int(v)); };
  if (group->tileSize == tile && rowsAbove >= 0 && whole(rowsAbove) && whole(board->y)) {
    file.bandOrigin = (tile - Int(rowsAbove) % tile) % tile;
    file.ColourBands = [&](const TPSDlayer& record, const TPixmapRef& band, int32_t y) {
      if (!layer) settings(record);
      layer->CoverPastePixmapAsCompactTiles(band, Int(board->x + record.xLayerPixmap),
                                            Int(board->y + y), true);
    };
  }
  const auto& records = file.LayersAndMasks.Layers.Layer;
  for (size_t index = 0; index < records.size(); index++) {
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
  file.ColourBands = nullptr;
  std::string result = file.ReadEnd();
  if (result != PSDok) return fail("PSD file load error - " + result);
  if (UpdateLayersClippingHook) UpdateLayersClippingHook(group.get());
  MarkSelectedLayerCompact();
  ChangeSelectedElementHook(panel.get());
  panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES);
  return board;
}
