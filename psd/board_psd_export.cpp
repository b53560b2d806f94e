// SavePSD and the per-panel layout: the document background, then for every
// panel its background, one group per layers group with its layers (and
// masks), one group per texts group with its texts, and its frame. The
// record pass describes every layer first; the pixel pass then makes each
// layer's pixels (one full-panel pixmap at a time, from the shared arenas),
// writes and drops them, in the same order.
#include "psd/board_psd_export.h"

#include <exception>

#include "document/board_parameters.h"
#include "document/border_frame.h"
#include "document/layer_mask.h"
#include "document/records/change_selection_record.h"
#include "document/saved_bitmap.h"
#include "document/selection.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/run_log.h"
#include "platform/files.h"
#include "psd/board_psd_export_parts.h"
#include "psd/psd_file.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_utilities.h"
#include "raster/same_size_operations.h"
#include "raster/stroke_compositor.h"

namespace {

// Which elements of the per-panel layout take part, the same in both passes.
bool Taken(const TLayerElement& element, int32_t skipHidden) {
  // An element drops out only when both values are exactly 1. With skipHidden 0 a hidden layer is
  // still exported, and its record carries the hidden flag.
  return !(skipHidden == 1 && element.hidden == 1);
}

int32_t OpacityByte(double opacity) {
  // The product is truncated, not rounded: 1.0 gives 255, 0.5 gives 127 (from 127.5).
  return static_cast<int32_t>(opacity * 255) & 255;
}

// Both passes ask this: the record pass to reserve the mask's rectangle, the pixel pass to supply
// its pixels. The answers must agree, or a record would announce a mask that gets no data.
bool HasVisibleMask(const TBitmapLayer& layer) {
  return layer.Mask && layer.Mask->hidden == 0;
}

// Pixels of a layer outside its panel's frame are cleared (mode 0: colour
// tiles, 1: hi-res).
void ClearOutsideFrame(TPicturePanel& panel, const TPixmapRef& pixmap, int32_t mode) {
  TBorderFrame* frame = panel.Border();
  // A panel without a border has no outside to clear, and a layer that produced no pixmap has
  // nothing to clear.
  if (!frame || !pixmap) return;
  // The tile side must match the resolution of `pixmap`, as it sets where each tile lands: tile
  // (2, 1) is placed at (2 * side, side).
  const int32_t side = mode == 1 ? pixmapTileSizeHires : pixmapTileSize;
  for (int32_t i = 0; i < panel.nTilesX; i++)
    for (int32_t j = 0; j < panel.nTilesY; j++)
      if (TPixmapRef outside = frame->GetOutsideAreaTilePixmapAforComposite(i, j, mode)) {
        // The writer keeps the bottom and top pixmaps given here, and the argument-less call that
        // follows works on them. The two calls must stay paired and in this order.
        PixmapsWriter->SetPixmapOnPixmap(pixmap, 0, 0, outside, i * side, j * side);
        PixmapsWriter->ClearBottomPixmapByTopPixmap();
      }
}

// A bitmap layer's record over the whole panel grid, with its mask when the
// mask is visible.
void AddLayerRecord(TPSDfile& file, int32_t format, const TPanelPlace& p, const TBitmapLayer& layer,
                    int32_t grey) {
  // Without a visible mask, the mask's rectangle is all zeros; with one, it equals the layer's own
  // rectangle.
  const bool mask = HasVisibleMask(layer);
  auto record = TPSDlayer::Make(format, p.x, p.y, p.w, p.h, mask ? p.x : 0, mask ? p.y : 0,
                                mask ? p.w : 0, mask ? p.h : 0);
  // The greyscale document passes 255 for a layer's fill and 0 for the layer itself; the colour
  // document passes 0.
  record->colorForGreyscale = grey;
  record->SetParameters(OpacityByte(layer.opacity), layer.clippedTransparency & 255,
                        BlendModeToPSDBlendKey(layer.blend), layer.name, layer.lockedTransparency,
                        layer.hidden);
  // Records are kept in the order they are added, and the pixel pass relies on meeting the layers
  // in that same order.
  file.AddLayer(record);
}

// The panels that take part.
std::vector<TPicturePanel*> TakenPanels(const TBoard& board, int32_t skipHidden) {
  // The list is built once per document and walked by both passes, so they cannot disagree about
  // the panels. The pointers are borrowed from the board.
  std::vector<TPicturePanel*> panels;
  for (TPicturePanel* panel : BoardPanels(board))
    if (Taken(*panel, skipHidden)) panels.push_back(panel);
  return panels;
}

// A panel's layers groups and their layers that take part, in file order,
// the same in the record and the pixel pass: `mark(group, end)` at each
// group's begin and end, `each(layer)` for each of its layers. The colour
// document takes the colour groups (and the hi-res ones with
// hiresInColour), the greyscale one the hi-res groups.
template <class Mark, class Each>
void WalkLayersGroups(const TPicturePanel& panel, int32_t skipHidden, bool hires,
                      int32_t hiresInColour, Mark mark, Each each) {
  for (TLayersGroup* group : PanelLayersGroups(panel)) {
    // The greyscale document takes hi-res groups whatever hiresInColour says. The colour document
    // takes the other groups, and with hiresInColour 1 takes both kinds.
    const bool kind = hires ? IsHiresGroup(*group) : !IsHiresGroup(*group) || hiresInColour == 1;
    if (!Taken(*group, skipHidden) || !kind) continue;
    // Both marks are made even when no layer of the group takes part, so begin and end records
    // stay balanced, and so do the empty writes that answer them.
    mark(*group, false);
    for (TBitmapLayer* layer : GroupLayers(*group))
      if (Taken(*layer, skipHidden)) each(*layer);
    mark(*group, true);
  }
}

// The records of a panel's layers groups: a group each, its layers by
// `addLayer`.
template <class AddLayer>
void AddLayersGroupRecords(TPSDfile& file, const TPicturePanel& panel, int32_t skipHidden,
                           bool hires, int32_t hiresInColour, AddLayer addLayer) {
  WalkLayersGroups(
      panel, skipHidden, hires, hiresInColour,
      [&](const TLayersGroup& group, bool end) {
        // PSD lists layers from the bottom up, so a group's header is the record met last. That is
        // why the name and opacity go on the end record and the begin record is a bare divider. A
        // group opacity of 0.5 is stored as 127.
        file.AddLayer(end ? TPSDlayer::MakeEndGroupLayer(panel.name + " - " + group.name,
                                                         static_cast<int32_t>(group.opacity * 255))
                          : TPSDlayer::MakeBeginGroupLayer());
      },
      addLayer);
}

// A panel's texts groups and their texts with an image (at its size in the
// document, factor 2 in the greyscale one), in file order: `mark(group,
// end)` at each group's begin and end, `each(text, image)` for each text.
template <class Mark, class Each>
void WalkTexts(const TBoard& board, const TPicturePanel& panel, int32_t skipHidden, bool hires,
               Mark mark, Each each) {
  for (TPanelElementsGroup* texts : PanelTextsGroups(panel)) {
    if (!Taken(*texts, skipHidden)) continue;
    mark(*texts, false);
    for (TPanelGroupItem* text : GroupTexts(*texts)) {
      if (!Taken(*text, skipHidden)) continue;
      // The image is made anew in each pass: the record pass needs its place and size, the pixel
      // pass its pixels. It is drawn with the transform arena, so `each` must finish with it
      // before the next text is made.
      TTextImage image = ExportTextImage(board, *text, hires ? 2.0 : 1.0, *TransformBuffer);
      // A text without an image gets neither a record nor pixels. Both passes skip it here, which
      // keeps them in step.
      if (image.pixmap) each(*text, image);
    }
    mark(*texts, true);
  }
}

// The records of a panel's texts groups (a group each, a record per text
// with an image) and of its frame.
void AddTextAndFrameRecords(const TBoard& board, TPSDfile& file, TPicturePanel& panel,
                            const TPanelPlace& p, int32_t skipHidden, bool hires) {
  // The greyscale document holds a single 8-bit channel per layer, the colour one four channels.
  const int32_t format = hires ? PF_A8 : PF_RGBA8888;
  WalkTexts(
      board, panel, skipHidden, hires,
      [&](const TPanelElementsGroup& texts, bool end) {
        file.AddLayer(end ? TPSDlayer::MakeEndGroupLayer(panel.name + " - " + texts.name, 255)
                          : TPSDlayer::MakeBeginGroupLayer());
      },
      [&](const TPanelGroupItem& text, const TTextImage& image) {
        // A text's record covers just its image, unlike a bitmap layer's, which spans the whole
        // panel. The pixmap written later must have this same size.
        auto record = TPSDlayer::Make(format, image.x, image.y, image.pixmap->width,
                                      image.pixmap->height, 0, 0, 0, 0);
        record->SetParameters(255, 0, "norm", text.name, 0, text.hidden);
        file.AddLayer(record);
      });
  // The frame comes after the layers and texts, so it lies on top of the panel. The pixel pass
  // tests the same condition at the same place in the order.
  if (FrameVisible(panel)) {
    auto frame = TPSDlayer::Make(format, p.x, p.y, p.w, p.h, 0, 0, 0, 0);
    frame->SetParameters(255, 0, "norm", panel.name + " - " + panel.BorderSplineLayer->name, 0, 0);
    file.AddLayer(frame);
  }
}

// The pixel pass of a document whose records are made: starts it, then
// writes layer after layer in record order, keeping the first error and
// writing nothing after it. A group's begin or end record has no pixels.
struct TPixelPass {
  TPSDfile& file;
  std::string result;

  // Writing starts in the constructor, so every record must have been added before the pass is
  // made. The caller checks `result` before making any pixels.
  TPixelPass(TPSDfile& f, const TStreamRef& stream) : file(f), result(f.WriteStart(stream)) {}
  void Write(const TPixmapRef& pixmap, const TPixmapRef& mask) {
    // After an error the calls still come, but do nothing; the walks need no early exit and the
    // first message survives to End.
    if (result == PSDok) result = file.WritePixmap(pixmap, mask);
  }
  // The layers section is closed only if every write went well; otherwise the kept error is
  // returned.
  std::string End() { return result == PSDok ? file.WriteLayersEnd() : result; }
};

TPixmapRef ArenaPixmap(TPixmapBuffer& arena, int32_t w, int32_t h, int32_t format) {
  // The arena is rewound right after the request, so the next pixmap taken from it may use the
  // same memory. Whoever calls this must write the pixmap out before taking another from the same
  // arena.
  TPixmapRef pixmap = arena.GetPixmap(w, h, format);
  arena.ResetPosition();
  return pixmap;
}

// One document written atomically: body writes it into the stream.
std::string WriteDocument(const std::string& path,
                          const std::function<std::string(const TStreamRef&)>& body) {
  std::string result = PSDok;
  // Tells a file that could not be opened from one that failed later: it stays false if the body
  // was never called.
  bool started = false;
  const bool saved = SaveFileAtomically(path, [&](TStream& stream) {
    started = true;
    // The empty deleter makes this a borrowed reference: the stream belongs to SaveFileAtomically
    // and must not be freed when the last reference goes.
    result = body(TStreamRef(&stream, [](TStream*) {}));
    // Returning false makes the save fail, so a document broken off halfway is not reported as
    // saved.
    return result == PSDok;
  });
  if (saved) return PSDok;
  if (!started) return "TPSDfile/Write fileName:" + path + " can not be created!";
  // The body succeeded but the save did not, so there is no message yet and one is made here. If
  // the body failed, its own error is returned unchanged.
  if (result == PSDok) result = "TPSDfile/Write fileName:" + path + " write error!";
  return result;
}

// Puts back what SavePSD changes on the way, however it ends.
class TExportState {
 public:
  TExportState() {
    bool selected = false;
    // One existing tile in the selection's grid is enough to call for a snapshot. With none there
    // is nothing to put back.
    for (const auto& column : Selection->Tiles)
      for (const auto& tile : column) selected = selected || tile != nullptr;
    if (selected) snapshot_ = TUchangeSelection::Make();
  }
  ~TExportState() {
    // The snapshot is applied first and its data dropped after, since applying it needs that data.
    if (snapshot_) {
      snapshot_->Action(0);
      snapshot_->DeleteData();
      DebugLine("Restored Selection mask");
    }
    // The pointer is reset even when there was no selection to restore.
    if (PointerShapeCallback) PointerShapeCallback(0);
  }
  TExportState(const TExportState&) = delete;
  TExportState& operator=(const TExportState&) = delete;

 private:
  // Null when nothing was selected at the start.
  std::shared_ptr<TUchangeSelection> snapshot_;
};

void BusyPointer() {
  if (PointerShapeCallback) PointerShapeCallback(3);
}

}  // namespace

int32_t SavePSD(TBoard& board, const std::string& path, int32_t skipHidden, int32_t unitePanels,
                int32_t colourFile, int32_t hiresInColour, int32_t hiresFile) {
  TAFdebugScope af("TBoard/SavePSD");
  std::string failure;
  try {
    TBorrowedGridTiles slots(board);
    // A board without hi-res layers gets the colour document even if the caller asked only for the
    // hi-res one, and no companion file.
    if (board.ContainHiresLayers() == 0) {
      colourFile = 1;
      hiresInColour = hiresFile = 0;
    }
    // Declared inside the try block, after `slots`, so it is destroyed before them and before a
    // catch handler runs: the selection is back by the time a failure is reported.
    TExportState state;
    BusyPointer();
    const TBoardParameters& pp = *board.PP;
    auto document = [&](const std::string& documentPath, bool hires) {
      // Pixels and resolution are doubled together, so the printed size stays the same: 1000
      // pixels at 300 dpi become 2000 at 600.
      const int32_t f = hires ? 2 : 1;
      // The SavePSD functions called below take their file from this global, so it must be set
      // before the body runs. Each document gets a fresh one, with no records left from the
      // document before.
      CurrentPSDfile = TPSDfile::Make(documentPath, f * pp.width, f * pp.height,
                                      hires ? TPSDfile::GREYSCALE : TPSDfile::RGBA, nullptr);
      CurrentPSDfile->AddResourceBlock(
          TPSDresolutionInfo::Make(f * pp.dpi, BoardUnitToPSDUnit(pp.unit), 1), "");
      return WriteDocument(documentPath, [&](const TStreamRef& stream) {
        std::string result;
        if (unitePanels == 0) {
          af->pos = hires ? 40 : 10;
          result = hires ? SavePSDnormalHires(board, stream, skipHidden)
                         : SavePSDnormal(board, stream, skipHidden, hiresInColour);
        } else {
          af->pos = hires ? 50 : 20;
          result = hires ? SavePSDunitePanelsHires(board, stream, skipHidden)
                         : SavePSDunitePanels(board, stream, skipHidden);
        }
        // The flattened image follows the layers in a PSD file, so it is made and written only
        // once they are complete.
        if (result != PSDok) return result;
        af->pos = hires ? 60 : 30;
        return CurrentPSDfile->WriteImageData(hires
                                                  ? board.MakeFlattenedPixmapHires(nullptr)
                                                  : board.MakeFlattenedPixmap(nullptr, 0, -1, -1));
      });
    };
    if (colourFile == 1) {
      std::string result = document(path, false);
      if (result != PSDok) failure = result;
    }
    BusyPointer();
    // A failed colour document stops the export here, so its message is the one reported.
    if (hiresFile == 1 && failure.empty()) {
      DebugLine("SAVE HIRES!");
      // The last four characters are replaced whatever they are, so `path` is expected to end in
      // an extension such as ".psd": "page.psd" gives "page_HIRES.psd".
      const std::string companion =
          path.substr(0, path.size() >= 4 ? path.size() - 4 : 0) + "_HIRES.psd";
      std::string result = document(companion, true);
      if (result != PSDok) failure = result;
    }
  } catch (const std::exception& error) {
    failure = std::string("TBoard/SavePSD ") + error.what();
  }
  // Returned messages and caught exceptions both end up in `failure`; an empty one means success.
  if (failure.empty()) return 0;
  if (RunDebugLog) RunDebugLog->Out(failure);
  DebugLine(failure);
  return -1;
}

std::string SavePSDnormal(TBoard& board, const TStreamRef& stream, int32_t skipHidden,
                          int32_t hiresInColour) {
  TPSDfile& file = *CurrentPSDfile;
  const TBoardParameters& pp = *board.PP;
  const std::vector<TPicturePanel*> panels = TakenPanels(board, skipHidden);

  // ---- records ----
  auto background = TPSDlayer::Make(PF_RGBA8888, 0, 0, pp.width, pp.height, 0, 0, 0, 0);
  // The document background is the first record, so it lies beneath everything else.
  background->SetParameters(255, 0, "norm", "Background", 0, 0);
  file.AddLayer(background);
  for (TPicturePanel* panel : panels) {
    const TPanelPlace p = PanelPlace(board, *panel, false);
    auto panelBackground = TPSDlayer::Make(PF_RGBA8888, p.x, p.y, p.w, p.h, 0, 0, 0, 0);
    panelBackground->SetParameters(255, 0, "norm", panel->name + " - Background", 0, 0);
    file.AddLayer(panelBackground);
    AddLayersGroupRecords(
        file, *panel, skipHidden, false, hiresInColour,
        [&](const TBitmapLayer& layer) { AddLayerRecord(file, PF_RGBA8888, p, layer, 0); });
    AddTextAndFrameRecords(board, file, *panel, p, skipHidden, false);
  }
  TPixelPass pass(file, stream);
  if (pass.result != PSDok) return pass.result;

  // ---- pixels ----
  auto marker = [&](const auto&, bool) { pass.Write(nullptr, nullptr); };
  // The writes from here on must match the records one for one: the paper, then for each panel its
  // background, groups, texts and frame.
  TPixmapRef paper = ArenaPixmap(*PanelBuffer, pp.width, pp.height, PF_RGBA8888);
  ClearRGBAPixmap(paper, static_cast<uint32_t>(pp.ColorPaper.RGBA));
  pass.Write(paper, nullptr);
  for (TPicturePanel* panel : panels) {
    const TPanelPlace p = PanelPlace(board, *panel, false);
    // Has to come before the composite tiles are read, both for the panel background here and for
    // the frame's line further down.
    MakeFullSizeCompositeTilesCurrent(*panel);
    TPixmapRef colour = ArenaPixmap(*PanelBuffer, p.w, p.h, PF_RGBA8888);
    // Arena memory may hold an earlier pixmap, and the tiles need not cover all of this one; what
    // they leave must be transparent.
    ClearPixmap(colour, 0);
    for (const auto& slot : panel->AllGridTiles) {
      const TPanelTile& tile = *panel->CompositeTiles100percent[static_cast<size_t>(slot->xt)]
                                                               [static_cast<size_t>(slot->yt)];
      PixmapsWriter->SetPixmapOnPixmap(colour, 0, 0, tile.Pixmap, slot->xt * pixmapTileSize,
                                       slot->yt * pixmapTileSize);
      // The tile serves as a shape to be filled with the panel's colour. A panel without a colour
      // uses 0.
      PixmapsWriter->ColorizeBottomPixmapByTopPixmap(panel->Color ? panel->Color->RGBA : 0);
    }
    pass.Write(colour, nullptr);
    WalkLayersGroups(*panel, skipHidden, false, hiresInColour, marker, [&](TBitmapLayer& layer) {
      int32_t x = 0, y = 0;
      TBitmapTarget pixelsTarget{PanelBuffer.get(), nullptr};
      TPixmapRef pixels = layer.MakePixmapFromTiles(pixelsTarget, x, y, 624);
      ClearOutsideFrame(*panel, pixels, 0);
      TPixmapRef mask;
      if (HasVisibleMask(layer)) {
        // The mask comes from the other arena because the layer's pixels still occupy PanelBuffer,
        // and both must be intact when they are written together.
        TBitmapTarget maskTarget{TransformBuffer.get(), nullptr};
        mask = layer.Mask->MakePixmapFromTiles(maskTarget, x, y, 32);
      }
      pass.Write(pixels, mask);
    });
    WalkTexts(board, *panel, skipHidden, false, marker,
              [&](const TPanelGroupItem&, const TTextImage& image) {
                pass.Write(image.pixmap, nullptr);
              });
    if (FrameVisible(*panel)) {
      TPixmapRef line = ArenaPixmap(*PanelBuffer, p.w, p.h, PF_RGBA8888);
      ClearPixmap(line, 0);
      for (const auto& slot : panel->AllGridTiles) {
        const TPanelTile& tile = *panel->CompositeTiles100percent[static_cast<size_t>(slot->xt)]
                                                                 [static_cast<size_t>(slot->yt)];
        // A tile the border does not cross has no line pixmap; its area stays transparent.
        if (!tile.PixmapBorderLine) continue;
        PixmapsWriter->SetPixmapOnPixmap(line, 0, 0, tile.PixmapBorderLine,
                                         slot->xt * pixmapTileSize, slot->yt * pixmapTileSize);
        PixmapsWriter->CoverPaste();
      }
      pass.Write(line, nullptr);
    }
  }
  return pass.End();
}

std::string SavePSDnormalHires(TBoard& board, const TStreamRef& stream, int32_t skipHidden) {
  TPSDfile& file = *CurrentPSDfile;
  const std::vector<TPicturePanel*> panels = TakenPanels(board, skipHidden);
  // Decides whether a layer becomes two records, its fill and itself, or one: only a PF_A8 layer
  // with a non-empty fill is split. Both passes use it, so the count of records and of writes
  // stays equal.
  auto fillOf = [](TBitmapLayer& layer) -> TBaseBitmapLayer* {
    TBaseBitmapLayer* fill = layer.GetFillLayer();
    return layer.format == PF_A8 && fill && fill->IsEmpty() == 0 ? fill : nullptr;
  };

  // ---- records ----
  for (TPicturePanel* panel : panels) {
    const TPanelPlace p = PanelPlace(board, *panel, true);
    AddLayersGroupRecords(file, *panel, skipHidden, true, 0, [&](TBitmapLayer& layer) {
      // The fill is added first and so lies beneath the layer. Both records share the layer's
      // name, opacity, blend mode and mask rectangle.
      if (fillOf(layer)) AddLayerRecord(file, PF_A8, p, layer, 255);
      AddLayerRecord(file, PF_A8, p, layer, 0);
    });
    AddTextAndFrameRecords(board, file, *panel, p, skipHidden, true);
  }
  TPixelPass pass(file, stream);
  if (pass.result != PSDok) return pass.result;

  // ---- pixels ----
  auto marker = [&](const auto&, bool) { pass.Write(nullptr, nullptr); };
  for (TPicturePanel* panel : panels) {
    const TPanelPlace p = PanelPlace(board, *panel, true);
    WalkLayersGroups(*panel, skipHidden, true, 0, marker, [&](TBitmapLayer& layer) {
      int32_t x = 0, y = 0;
      TPixmapRef mask;
      if (HasVisibleMask(layer)) {
        TBitmapTarget maskTarget{TransformBuffer.get(), nullptr};
        // Made once and written up to twice, with the fill and with the layer. It survives in
        // TransformBuffer while PanelBuffer is reused.
        mask = layer.Mask->MakePixmapFromTiles(maskTarget, x, y, 0);
      }
      TBitmapTarget target{PanelBuffer.get(), nullptr};
      if (TBaseBitmapLayer* fill = fillOf(layer)) {
        TPixmapRef pixels = fill->MakePixmapFromTiles(target, x, y, 0);
        ClearOutsideFrame(*panel, pixels, 1);
        // The fill must be written before the layer's own pixels are made, as both use
        // PanelBuffer.
        pass.Write(pixels, mask);
      }
      TPixmapRef pixels = layer.MakePixmapFromTiles(target, x, y, 0);
      ClearOutsideFrame(*panel, pixels, 1);
      pass.Write(pixels, mask);
    });
    WalkTexts(board, *panel, skipHidden, true, marker,
              [&](const TPanelGroupItem&, const TTextImage& image) {
                TPixmapRef alpha =
                    ArenaPixmap(*PanelBuffer, image.pixmap->width, image.pixmap->height, PF_A8);
                // The text was drawn in colour in the transform arena; the copy in PanelBuffer
                // keeps the source intact while it is reduced to the one channel its record
                // announces.
                ConvertPixmapRGBAtoA(image.pixmap, alpha);
                pass.Write(alpha, nullptr);
              });
    if (FrameVisible(*panel)) {
      TPixmapRef line = ArenaPixmap(*PanelBuffer, p.w, p.h, PF_A8);
      ClearPixmap(line, 0);
      // Without a border object the cleared pixmap is still written, because the record pass has
      // already added a frame record that needs pixels.
      if (TBorderFrame* frame = panel->Border())
        for (const auto& slot : panel->AllGridTiles)
          if (TPixmapRef tile =
                  frame->GetLineTilePixmap(slot->xt, slot->yt, HiresAlphaTileBuffer)) {
            // Each line tile is pasted before the next is asked for, since all of them are
            // requested with the same tile buffer.
            PixmapsWriter->SetPixmapOnPixmap(line, 0, 0, tile, slot->xt * pixmapTileSizeHires,
                                             slot->yt * pixmapTileSizeHires);
            PixmapsWriter->AlphaPaste();
          }
      pass.Write(line, nullptr);
    }
  }
  return pass.End();
}
