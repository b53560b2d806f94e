// The united layout of the board's PSD export: the panels merged into
// full-page layers, the k-th visible layers group of every panel into the
// k-th layer (its blend modes, opacities, masks and clipping baked in by the
// group compositors), then one layer of all texts and one of all frames.
// Where panels overlap, a later panel hides what an earlier one has under it.
// Hidden panels, groups, texts and frames are always left out.
#include <algorithm>
#include <string>

#include "document/board_parameters.h"
#include "document/border_frame.h"
#include "document/layer_mask.h"
#include "document/tile_compositing.h"
#include "psd/board_psd_export.h"
#include "psd/board_psd_export_parts.h"
#include "psd/psd_file.h"
#include "raster/application_buffers.h"
#include "raster/halving.h"
#include "raster/pixmap_utilities.h"
#include "raster/stroke_compositor.h"

namespace {

bool RectsTouch(const TPanelPlace& a, int32_t aw, int32_t ah, const TPanelPlace& b, int32_t bw,
                int32_t bh) {
  if (aw == 0 || ah == 0 || bw == 0 || bh == 0) return false;
  return a.x <= b.x + bw && b.x <= a.x + aw && a.y <= b.y + bh && b.y <= a.y + ah;
}

// The document being merged: colour (tile side 64) or greyscale (128, panel
// places doubled).
struct TUnited {
  TBoard& board;
  bool hires;
  int32_t side;
  std::vector<TPicturePanel*> panels;  // every panel, in board order
  std::vector<TPicturePanel*> visible;
  // Whether the document has a texts layer, and its name.
  bool texts = false;
  std::string textsName;

  TUnited(TBoard& b, bool greyscale)
      : board(b), hires(greyscale), side(greyscale ? pixmapTileSizeHires : pixmapTileSize) {
    panels = BoardPanels(b);
    for (TPicturePanel* panel : panels)
      if (panel->hidden == 0) visible.push_back(panel);
    texts = TextsLayer(textsName);
  }

  TPanelPlace Place(const TPicturePanel& panel) const { return PanelPlace(board, panel, hires); }

  // The panel's visible layers groups that are numbered (greyscale: hi-res
  // ones only).
  std::vector<TLayersGroup*> Numbered(const TPicturePanel& panel) const {
    std::vector<TLayersGroup*> groups;
    for (TLayersGroup* group : PanelLayersGroups(panel))
      if (group->hidden == 0 && (!hires || IsHiresGroup(*group))) groups.push_back(group);
    return groups;
  }
  TLayersGroup* Group(const TPicturePanel& panel, size_t k) const {
    std::vector<TLayersGroup*> groups = Numbered(panel);
    return k < groups.size() ? groups[k] : nullptr;
  }
  size_t Positions() const {
    size_t n = 0;
    for (TPicturePanel* panel : visible) n = std::max(n, Numbered(*panel).size());
    return n;
  }
  TLayersGroup* NamingGroup(size_t k) const {
    for (TPicturePanel* panel : visible)
      if (TLayersGroup* group = Group(*panel, k)) return group;
    return nullptr;
  }

  // What covers panel q's tile (column, row) in the overlap rule; `visit`
  // gets each covering tile.
  template <class Visit>
  void CoveringTiles(TPicturePanel& q, int32_t column, int32_t row, Visit visit) const {
    const TPanelTile& composite =
        *q.CompositeTiles100percent[static_cast<size_t>(column)][static_cast<size_t>(row)];
    if (!hires) {
      if (composite.Pixmap) visit(composite.Pixmap);
      return;
    }
    if (!q.Color || q.Color->A == 0) {
      if (composite.Pixmap) visit(DoublePixmap(composite.Pixmap, DoubledTileBuffer));
      return;
    }
    if (!q.BorderSplineLayer) return;
    if (TBaseBitmapLayer* fill = q.BorderSplineLayer->GetFillLayer())
      if (TPixmapTile* tile = fill->TileAt(column, row); tile && tile->Pixmap) visit(tile->Pixmap);
    if (q.BorderSplineLayer->Mask)
      if (TPixmapTile* tile = q.BorderSplineLayer->Mask->TileAt(column, row); tile && tile->Pixmap)
        visit(tile->Pixmap);
  }

  // Clears P's tiles where any later panel covers them, then pastes them
  // into the merged pixmap and gives the slots back.
  void OverlapAndPaste(TPicturePanel& p, const TPixmapRef& merged) const {
    const TPanelPlace pp = Place(p);
    auto at = std::find(panels.begin(), panels.end(), &p);
    for (auto it = at + 1; it < panels.end(); ++it) {
      TPicturePanel& q = **it;
      const TPanelPlace qp = Place(q);
      if (!RectsTouch(pp, pp.w, pp.h, qp, qp.w, qp.h)) continue;
      for (const auto& slot : p.AllGridTiles) {
        if (!slot->Pixmap) continue;
        const TPanelPlace tile{pp.x + slot->xt * side, pp.y + slot->yt * side, side, side};
        for (const auto& qSlot : q.AllGridTiles) {
          const TPanelPlace qTile{qp.x + qSlot->xt * side, qp.y + qSlot->yt * side, side, side};
          if (!RectsTouch(tile, side, side, qTile, side, side)) continue;
          CoveringTiles(q, qSlot->xt, qSlot->yt, [&](const TPixmapRef& cover) {
            PixmapsWriter->SetPixmapOnPixmap(slot->Pixmap, tile.x, tile.y, cover, qTile.x, qTile.y);
            PixmapsWriter->ClearBottomPixmapByTopPixmap();
          });
        }
      }
    }
    for (const auto& slot : p.AllGridTiles) {
      if (!slot->Pixmap) continue;
      PixmapsWriter->SetPixmapOnPixmap(merged, 0, 0, slot->Pixmap, pp.x + slot->xt * side,
                                       pp.y + slot->yt * side);
      PixmapsWriter->AlphaPaste();
      slot->Pixmap = nullptr;
    }
  }

  // Merged layer k: each visible panel's k-th group that `wanted` accepts,
  // composited by `composite` into the panel's grid tiles, after the overlap
  // rule, pasted.
  template <class Wanted, class Composite>
  TPixmapRef Merged(size_t k, Wanted wanted, Composite composite) const {
    TPixmapRef merged = FullPixmap();
    for (TPicturePanel* panel : visible) {
      TLayersGroup* group = Group(*panel, k);
      if (!group || !wanted(*group)) continue;
      composite(group, *PanelBuffer);
      PanelBuffer->ResetPosition();
      OverlapAndPaste(*panel, merged);
    }
    return merged;
  }

  // The records of the texts layer and the "Frames" layer when there are
  // such, then the start of the document; the panels' full-size composites
  // made current for the pixels.
  std::string AddTextsFramesAndStart(TPSDfile& file, const TStreamRef& stream) const {
    if (texts) AddRecord(textsName);
    if (AnyFrame()) AddRecord("Frames");
    std::string result = file.WriteStart(stream);
    if (result != PSDok) return result;
    for (TPicturePanel* panel : panels) MakeFullSizeCompositeTilesCurrent(*panel);
    return result;
  }

  // The texts layer and the "Frames" layer when they have records, then the
  // end of the layer section.
  std::string WriteTextsFramesAndEnd(TPSDfile& file, std::string result) const {
    if (result == PSDok && texts) result = file.WritePixmap(TextsPixmap(), nullptr);
    if (result == PSDok && AnyFrame()) result = file.WritePixmap(FramesPixmap(), nullptr);
    return result == PSDok ? file.WriteLayersEnd() : result;
  }

  TPixmapRef FullPixmap() const {
    const int32_t f = hires ? 2 : 1;
    TPixmapRef pixmap = TransformBuffer->GetPixmap(f * board.PP->width, f * board.PP->height,
                                                   hires ? PF_A8 : PF_RGBA8888);
    TransformBuffer->ResetPosition();
    ClearPixmap(pixmap, 0);
    return pixmap;
  }

  std::vector<TPanelGroupItem*> VisibleTexts(const TPicturePanel& panel) const {
    std::vector<TPanelGroupItem*> texts;
    for (TPanelElementsGroup* group : PanelTextsGroups(panel))
      if (group->hidden == 0)
        for (TPanelGroupItem* text : GroupTexts(*group))
          if (text->hidden == 0) texts.push_back(text);
    return texts;
  }
  // The texts layer, named after the first visible texts group holding a
  // visible text; false when there is none.
  bool TextsLayer(std::string& name) const {
    for (TPicturePanel* panel : visible)
      for (TPanelElementsGroup* group : PanelTextsGroups(*panel))
        if (group->hidden == 0)
          for (TPanelGroupItem* text : GroupTexts(*group))
            if (text->hidden == 0) {
              name = group->name;
              return true;
            }
    return false;
  }
  bool AnyFrame() const {
    for (TPicturePanel* panel : visible)
      if (FrameVisible(*panel)) return true;
    return false;
  }

  void AddRecord(const std::string& name, int32_t grey = 0) const {
    const int32_t f = hires ? 2 : 1;
    auto record = TPSDlayer::Make(hires ? PF_A8 : PF_RGBA8888, 0, 0, f * board.PP->width,
                                  f * board.PP->height, 0, 0, 0, 0);
    record->colorForGreyscale = grey;
    record->SetParameters(255, 0, "norm", name, 0, 0);
    CurrentPSDfile->AddLayer(record);
  }

  TPixmapRef TextsPixmap() const {
    TPixmapRef merged = FullPixmap();
    const double factor = hires ? 2.0 : 1.0;
    for (TPicturePanel* panel : visible)
      for (TPanelGroupItem* text : VisibleTexts(*panel)) {
        TTextImage image = ExportTextImage(board, *text, factor, *PanelBuffer);
        if (!image.pixmap) continue;
        PixmapsWriter->SetPixmapOnPixmap(merged, 0, 0, image.pixmap, image.x, image.y);
        PixmapsWriter->AlphaPaste();
      }
    return merged;
  }

  TPixmapRef FramesPixmap() const {
    TPixmapRef merged = FullPixmap();
    for (TPicturePanel* panel : visible) {
      if (!FrameVisible(*panel)) continue;
      TBorderFrame* frame = panel->Border();
      for (const auto& slot : panel->AllGridTiles) {
        slot->Pixmap = nullptr;
        if (hires) {
          TPixmapRef line =
              frame ? frame->GetLineTilePixmap(slot->xt, slot->yt, HiresAlphaTileBuffer) : nullptr;
          if (!line) continue;
          slot->Pixmap = PanelBuffer->GetPixmap(side, side, PF_A8);
          CopyPixmapPixels(line, slot->Pixmap);
        } else {
          const TPanelTile& tile = *panel->CompositeTiles100percent[static_cast<size_t>(slot->xt)]
                                                                   [static_cast<size_t>(slot->yt)];
          if (!tile.PixmapBorderLine) continue;
          slot->Pixmap = PanelBuffer->GetPixmap(side, side, tile.PixmapBorderLine->format);
          CopyPixmapPixels(tile.PixmapBorderLine, slot->Pixmap);
        }
      }
      OverlapAndPaste(*panel, merged);
      PanelBuffer->ResetPosition();
    }
    return merged;
  }
};

}  // namespace

std::string SavePSDunitePanels(TBoard& board, const TStreamRef& stream, int32_t) {
  TUnited u(board, false);
  TPSDfile& file = *CurrentPSDfile;
  const size_t positions = u.Positions();
  u.AddRecord("Background");
  for (size_t k = 0; k < positions; k++) u.AddRecord(u.NamingGroup(k)->name);
  std::string result = u.AddTextsFramesAndStart(file, stream);
  if (result != PSDok) return result;

  TPixmapRef background =
      TransformBuffer->GetPixmap(board.PP->width, board.PP->height, PF_RGBA8888);
  TransformBuffer->ResetPosition();
  const int32_t paper = board.PP->ColorPaper.RGBA;
  ClearRGBAPixmap(background, static_cast<uint32_t>(paper));
  for (TPicturePanel* panel : u.visible) {
    if (!panel->Color || panel->Color->A == 0 || panel->Color->RGBA == paper) continue;
    const TPanelPlace p = u.Place(*panel);
    for (const auto& slot : panel->AllGridTiles) {
      const TPanelTile& tile = *panel->CompositeTiles100percent[static_cast<size_t>(slot->xt)]
                                                               [static_cast<size_t>(slot->yt)];
      PixmapsWriter->SetPixmapOnPixmap(background, 0, 0, tile.Pixmap,
                                       p.x + slot->xt * pixmapTileSize,
                                       p.y + slot->yt * pixmapTileSize);
      PixmapsWriter->ColorizeBottomPixmapByTopPixmap(panel->Color->RGBA);
    }
  }
  result = file.WritePixmap(background, nullptr);
  auto notEmpty = [](TLayersGroup& group) { return group.IsEmpty() == 0; };
  for (size_t k = 0; k < positions && result == PSDok; k++)
    result = file.WritePixmap(u.Merged(k, notEmpty, CompositeTilesForLayersGroup), nullptr);
  return u.WriteTextsFramesAndEnd(file, result);
}

std::string SavePSDunitePanelsHires(TBoard& board, const TStreamRef& stream, int32_t) {
  TUnited u(board, true);
  TPSDfile& file = *CurrentPSDfile;
  const size_t positions = u.Positions();
  std::vector<bool> fills(positions, false);
  for (size_t k = 0; k < positions; k++) {
    TLayersGroup* naming = u.NamingGroup(k);
    fills[k] = naming->ContainsSplinesFillLayer() == 1;
    if (fills[k]) u.AddRecord(naming->name + " FILL", 255);
    u.AddRecord(naming->name);
  }
  std::string result = u.AddTextsFramesAndStart(file, stream);
  if (result != PSDok) return result;

  auto notEmpty = [](TLayersGroup& group) { return group.IsEmpty() == 0; };
  auto filled = [](TLayersGroup& group) { return group.ContainsSplinesFillLayer() == 1; };
  for (size_t k = 0; k < positions && result == PSDok; k++) {
    if (fills[k])
      result = file.WritePixmap(u.Merged(k, filled, CompositeSplineFillTilesForLayersGroupHires),
                                nullptr);
    if (result == PSDok)
      result = file.WritePixmap(u.Merged(k, notEmpty, CompositeTilesForLayersGroupHires), nullptr);
  }
  return u.WriteTextsFramesAndEnd(file, result);
}
