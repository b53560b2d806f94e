// What the two layouts of the board's PSD export share: the place of a
// panel's tile grid and of a text in document pixels, the walks over the
// elements that take part, and the borrowed grid-tile slots.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layers_group.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "document/pixmap_tile.h"
#include "raster/pixmap_pools.h"

// A panel's tile grid in document pixels (doubled in the hi-res document).
struct TPanelPlace {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

inline TPanelPlace PanelPlace(const TBoard& board, const TPicturePanel& panel, bool hires) {
  const double f = hires ? 2.0 : 1.0;
  TPanelPlace p;
  p.x = static_cast<int32_t>((panel.xBitmapGrid - board.x) / board.scale * f);
  p.y = static_cast<int32_t>((panel.yBitmapGrid - board.y) / board.scale * f);
  p.w = panel.nTilesX * pixmapTileSize * static_cast<int32_t>(f);
  p.h = panel.nTilesY * pixmapTileSize * static_cast<int32_t>(f);
  return p;
}

inline std::vector<TPicturePanel*> BoardPanels(const TBoard& board) {
  std::vector<TPicturePanel*> panels;
  for (const auto& e : *board.Panels)
    if (auto* p = dynamic_cast<TPicturePanel*>(e.get())) panels.push_back(p);
  return panels;
}

inline std::vector<TLayersGroup*> PanelLayersGroups(const TPicturePanel& panel) {
  std::vector<TLayersGroup*> groups;
  for (const auto& e : *panel.LayersGroups)
    if (auto* g = dynamic_cast<TLayersGroup*>(e.get())) groups.push_back(g);
  return groups;
}

inline std::vector<TBitmapLayer*> GroupLayers(const TLayersGroup& group) {
  std::vector<TBitmapLayer*> layers;
  for (const auto& e : *group.Layers)
    if (auto* l = dynamic_cast<TBitmapLayer*>(e.get())) layers.push_back(l);
  return layers;
}

inline std::vector<TPanelElementsGroup*> PanelTextsGroups(const TPicturePanel& panel) {
  std::vector<TPanelElementsGroup*> groups;
  for (const auto& e : *panel.TextsGroups)
    if (auto* g = dynamic_cast<TPanelElementsGroup*>(e.get())) groups.push_back(g);
  return groups;
}

inline std::vector<TPanelGroupItem*> GroupTexts(TPanelElementsGroup& group) {
  std::vector<TPanelGroupItem*> texts;
  for (const auto& e : *group.Items())
    if (auto* t = dynamic_cast<TPanelGroupItem*>(e.get())) texts.push_back(t);
  return texts;
}

// A text's image in the document (factor 2: the hi-res one, rendered from a
// copy) and its top-left, centred on the text's position; null without one.
struct TTextImage {
  TPixmapRef pixmap;
  int32_t x = 0, y = 0;
};

inline TTextImage ExportTextImage(const TBoard& board, TPanelGroupItem& text, double factor,
                                  TPixmapBuffer& buffer) {
  TTextImage image;
  double tx = 0, ty = 0;
  image.pixmap = text.MakeExportImage(factor, &buffer, tx, ty);
  buffer.ResetPosition();
  if (!image.pixmap) return image;
  image.x = static_cast<int32_t>((tx - board.x) / board.scale * factor - image.pixmap->width / 2);
  image.y = static_cast<int32_t>((ty - board.y) / board.scale * factor - image.pixmap->height / 2);
  return image;
}

inline bool FrameVisible(const TPicturePanel& panel) {
  return panel.BorderSplineLayer && panel.BorderSplineLayer->hidden == 0;
}

inline bool IsHiresGroup(const TLayersGroup& group) {
  return group.tileSize == pixmapTileSizeHires;
}

// Gives the panels' grid-tile slots back (to none) when it goes, however the
// export ends.
class TBorrowedGridTiles {
 public:
  explicit TBorrowedGridTiles(const TBoard& board) : board_(board) {}
  ~TBorrowedGridTiles() {
    for (TPicturePanel* panel : BoardPanels(board_))
      for (const auto& slot : panel->AllGridTiles) slot->Pixmap = nullptr;
  }
  TBorrowedGridTiles(const TBorrowedGridTiles&) = delete;
  TBorrowedGridTiles& operator=(const TBorrowedGridTiles&) = delete;

 private:
  const TBoard& board_;
};
