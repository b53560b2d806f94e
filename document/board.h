// TBoard: the page being edited and the root of the document tree. It owns
// the panels and the page setup, keeps the view camera (where the page lies
// on the canvas and at what scale), makes panels (empty, from a pixmap, from
// selected pixels, from the clipboard), zooms, pans and resizes the page and
// draws it. Model here; drawing in board_drawing.cpp, the "page" chunk in
// board_io.cpp, flattening for export in board_flattening.cpp.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "document/element_base.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

class TPicturePanel;
class TBoardParameters;
class TSnapSystem;
class TBoard;
using TBoardRef = std::shared_ptr<TBoard>;

// Flags of AddPanel and MakePanelFromPixmap.
enum TAddPanelFlags : int32_t {
  ADD_PANEL_UNDO = 1,        // the addition is undoable
  ADD_PANEL_COMPOSITE = 16,  // the new panel's composite tiles are made now
};

class TBoard : public TSuperBoard {
 public:
  std::string path;

  TBoard* Make(const std::shared_ptr<TBoardParameters>& parameters);
  int32_t InitCurrentFontSize();
  // The whole "page" chunk: 0, or -1 when a write failed.
  int32_t Save(TStream& stream);
  // The payload of a "page" chunk whose tag and size the caller read, into
  // a new board: 1, or -1 with LoadErrorMessage set (the board is then
  // discarded).
  int32_t Load(TStream& stream, int32_t size);
  int32_t SetActiveElements();
  int32_t ResetGuiNodes();
  int32_t UpdateParameters();
  // Canvas pixels; w -1 gives the layout's default size, centred.
  std::shared_ptr<TPicturePanel> AddPanel(double px, double py, double pw, double ph,
                                          int32_t flags);
  std::shared_ptr<TPicturePanel> MakePanelFromPixmap(double px, double py, double pw, double ph,
                                                     const TPixmapRef& pixmap, int32_t flags,
                                                     int32_t dx, int32_t dy);
  int32_t MakePanelFromLayerSelection();
  TLayerElementRef CPpaste(int32_t flag) override;
  int32_t ZoomOut();
  int32_t ZoomIn();
  int32_t ZoomRealSize();
  int32_t ZoomFit();
  int32_t Zoom_();
  int32_t TransformCamera(double cx, double cy, double dx, double dy, double angle, double s);
  int32_t UpdateCompositeTilesOnTransformCamera(int32_t flag);
  int32_t Resize(int32_t newWidth, int32_t newHeight);
  int32_t GetActivePanel();
  int32_t ContainHiresLayers();
  // The page as one RGBA pixmap at page resolution (transparent 1 leaves
  // paper and panel colours out), scaled to widthNew x heightNew unless
  // widthNew is -1 (a heightNew below 1 keeps the page's ratio); taken from
  // the start of PanelBuffer or TransformBuffer when pixmap is null, so it
  // is valid until the next user of those arenas.
  TPixmapRef MakeFlattenedPixmap(const TPixmapRef& pixmap, int32_t transparent, int32_t widthNew,
                                 int32_t heightNew);
  // The hi-res layers groups of the visible panels flattened at twice the
  // page size as A8 coverage (hidden layers and opacities not consulted),
  // with the frame lines and the texts rendered at double size; taken from
  // the start of PanelBuffer when pixmap is null.
  TPixmapRef MakeFlattenedPixmapHires(const TPixmapRef& pixmap);
  int32_t UpdateCompositeTiles();
  int32_t Draw();
  int32_t DeleteNodes() override;
  int32_t DeleteData() override;
};

extern TBoardRef ActiveBoard;
extern std::list<TBoardRef> OpenBoards;
extern std::shared_ptr<TSnapSystem> SnapSystem;
// Pixel size of newly typed text; -1 until a board sets it.
extern int32_t CurrentFontSize;
// The smallest panel side, page pixels, a page resize leaves.
extern int32_t PanelMinSize;
// 1 while Resize runs: a panel frame's line width then follows the scale.
extern int32_t BoardResizing;

// Brings the panel's 100 % composite tiles up to date where a load or a
// zoomed-out view left them stale (the exports read them).
void MakeFullSizeCompositeTilesCurrent(TPicturePanel& panel);

// Run-once, by InitDocumentModule: the board list and the snap system.
void InitBoards();
