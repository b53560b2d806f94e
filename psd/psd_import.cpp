#include "psd/psd_import.h"

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "foundation/run_log.h"
#include "platform/files.h"
#include "raster/pixmap_pools.h"

namespace {

const char* const kNativeExtension = "qlr";

// Truncates toward zero.
int32_t Int(double value) {
  return static_cast<int32_t>(value);
}

}  // namespace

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
  auto settings = [&](const TPSDlayer& record) {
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
                                            Int(board->y + y));
    };
  }
  const auto& records = file.LayersAndMasks.Layers.Layer;
  for (size_t index = 0; index < records.size(); index++) {
    layer = nullptr;
    std::string result = file.ReadPixmap();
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
      layer->AddMaskLayer(0);
      layer->Mask->PastePSDmaskPixmap(
          record.LayerMaskPixmap, Int(board->x + record.xLayerMaskPixmap),
          Int(board->y + record.yLayerMaskPixmap), record.LayerMaskInfo.defaultColor);
      layer->Mask->SetOneColorPixmapsAndDeleteEmptyTiles();
    }
    layer->GetMemoryUsage();
  }
  file.ColourBands = nullptr;
  std::string result = file.ReadEnd();
  if (result != PSDok) return fail("PSD file load error - " + result);
  if (UpdateLayersClippingHook) UpdateLayersClippingHook(group.get());
  ChangeSelectedElementHook(panel.get());
  panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES);
  return board;
}
