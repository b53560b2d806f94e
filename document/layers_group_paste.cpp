// TLayersGroup::CPpaste: the clipboard layer pasted as a new layer above the
// selected one; a plain layer's pixels (and its mask's) come from the
// clipboard file, centred when the copy came from a grid of another size.
#include <string>

#include "document/bitmap_layer.h"
#include "document/chunk_io.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/saved_bitmap.h"
#include "document/temp_data_file.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"
#include "raster/pixmap_pools.h"

namespace {

// Removes every " copy" from the name, then adds one.
std::string CopyName(std::string name) {
  for (size_t at; (at = name.find(" copy")) != std::string::npos;) name.erase(at, 5);
  return name + " copy";
}

// The busy pointer while pasting, the default one on every way out.
struct TBusyPointer {
  TBusyPointer() { PointerShapeCallback(3); }
  ~TBusyPointer() { PointerShapeCallback(0); }
};

}  // namespace

TLayerElementRef TLayersGroup::CPpaste(int32_t storeUndo) {
  auto* clip = dynamic_cast<TBitmapLayer*>(CPelement.get());
  if (!clip || clip->format != format || clip->tileSize != tileSize) return nullptr;
  TAFdebugScope af("TLayersGroup/CPpaste");
  TBusyPointer busy;
  std::shared_ptr<TBitmapLayer> pasted = clip->PasteCopyInto(this);
  if (!pasted) {
    pasted = std::make_shared<TBitmapLayer>();
    pasted->Make(this);
    pasted->name = clip->name;
    pasted->opacity = clip->opacity;
    pasted->blend = clip->blend;
    pasted->lockedTransparency = clip->lockedTransparency;
    pasted->hidden = 0;
    const std::string who = "TLayersGroup/CPpaste";
    TStreamRef stream = OpenTempDataFile("cp", "", who);
    if (!stream) return nullptr;
    TChunkReader reader(*stream, "Load CP Data");
    TSDbitmapsPack pack;
    int32_t loaded = pack.Load(reader, PanelBuffer.get());
    stream->Close();
    bool usable = loaded == 1 && !pack.Bitmaps.empty() &&
                  pack.Bitmaps[0]->Pixmap->format == format &&
                  (pack.Bitmaps.size() < 2 || pack.Bitmaps[1]->Pixmap->format == PF_A8);
    if (loaded != 1 || !usable) {
      if (loaded == 1 && pack.Bitmaps.empty()) return nullptr;
      DebugLine(LoadErrorMessage);
      Notify("Load CP Data error for " + who + "!");
      return nullptr;
    }
    const TPixmapRef& pixels = pack.Bitmaps[0]->Pixmap;
    if (pasted->Columns() != clip->Columns() || pasted->Rows() != clip->Rows()) {
      clip->xCPpixmap = (pasted->Columns() * tileSize - pixels->width) / 2;
      clip->yCPpixmap = (pasted->Rows() * tileSize - pixels->height) / 2;
    }
    double gx = 0, gy = 0;
    TSuperPanel* panel = GetPanel();
    if (TSuperBoard* board = panel ? panel->GetBoard() : nullptr) {
      gx = board->x + (panel->xBitmapGridFloat - board->x) / board->scale;
      gy = board->y + (panel->yBitmapGridFloat - board->y) / board->scale;
    }
    const int32_t x = static_cast<int32_t>(gx) + clip->xCPpixmap;
    const int32_t y = static_cast<int32_t>(gy) + clip->yCPpixmap;
    pasted->CoverPastePixmapOnEmptyTiles(pixels, x, y);
    if (pack.Bitmaps.size() >= 2) {
      // The clipboard holds the mask's whole extent: compacted as a load
      // compacts it, so the cells it leaves at zero hold no tiles.
      pasted->Mask = TMask::Make(pasted.get());
      pasted->Mask->CoverPastePixmapOnEmptyTiles(pack.Bitmaps[1]->Pixmap, x, y);
      pasted->Mask->SetOneColorPixmapsAndDeleteEmptyTiles();
    }
  }
  pasted->name = CopyName(pasted->name);
  InsertNewLayer(pasted, storeUndo);
  return pasted;
}
