// TPicturePanel: one comic panel of a board, a frame on the page that owns
// everything drawn inside it: the frame geometry, its border (a splines layer
// in a monochrome group of its own), the layers groups and the poses,
// perspectives and texts groups, the four mipmap levels of composite tiles
// the canvas draws, and the state of a panel transform in progress.
// The class, its making, frame and grids here; the composite tiles in
// picture_panel_composite.cpp, the "panl" chunk in picture_panel_io.cpp, the
// frame and vector transforms in picture_panel_transform.cpp, the pixel
// content transform in picture_panel_content_transform.cpp, drawing in
// picture_panel_drawing.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/element_base.h"
#include "document/panel_tile.h"
#include "platform/canvas_painter.h"
#include "raster/blend_entry_points.h"

class TLayersGroup;
class TBitmapLayer;
class TBaseBitmapLayer;
class TBorderFrame;
class TChunkWriter;
class TChunkReader;
class TPixmapBuffer;
struct TBitmapTarget;
class TPicturePanel;
using TPicturePanelRef = std::shared_ptr<TPicturePanel>;

// Flags of UpdateCompositeTiles, added together.
enum TCompositeFlags : int32_t {
  COMPOSITE_KEEP_LIST = 1,          // the caller's list stays as it is
  COMPOSITE_BORDER_LINES = 2,       // refresh the border line tiles in any case
  COMPOSITE_NO_BORDER = 4,          // skip the border step
  COMPOSITE_RENDER_BORDER = 8,      // the border renders its own tiles first
  COMPOSITE_NOW_FULL_SIZE = 16,     // now, 100 % only, onto transparency
  COMPOSITE_NO_CACHE_UPDATE = 32,   // the layer cache is not asked to update
  COMPOSITE_BYPASS_CACHE = 64,      // nor read
  COMPOSITE_NO_BUSY_POINTER = 128,  // the pointer is left as it is
  COMPOSITE_NOW_ALL_LEVELS = 256,   // now, every level, whatever the view shows
  COMPOSITE_KEEP_IMAGES = 512,      // the drawing images of refreshed tiles stay
};

class TPicturePanel : public TSuperPanel {
 public:
  double angle = 0;
  int32_t handlePoint = 5;
  double xHandle = 0, yHandle = 0;
  // One position record (a tile without pixels: xt, yt) per 100 % tile,
  // column by column: what "every tile" means to UpdateCompositeTiles.
  TTileList AllGridTiles;
  std::shared_ptr<TLayersGroup> BorderSplineGroup;
  std::shared_ptr<TBitmapLayer> BorderSplineLayer;
  TImageRef TransformingImageContent, TransformingImageBorder;
  double scaleTransformingImage = 1.0;
  std::string performedTransform = "none";
  double trDX = 0, trDY = 0;
  double trScale = 1.0, trScaleX = 1.0, trScaleY = 1.0;
  double trAngle = 0;
  int32_t trMirror = 0;  // 1 horizontal, 2 vertical
  int32_t resizeFrm = 0;
  TImageRef NameImage;
  int32_t doTransformFrame = 1, doTransformContent = 1;
  double xOuterFrame = 0, yOuterFrame = 0, wOuterFrame = 0, hOuterFrame = 0;
  double xSnap = 0, ySnap = 0;
  double dxBoard = 0, dyBoard = 0, scaleBoard = 0;
  int32_t x1CompositionArea = 0, y1CompositionArea = 0, x2CompositionArea = 0,
          y2CompositionArea = 0;
  double tileSizeDrawn = 0;
  float scaleDrawn = 0;
  int32_t maxUpdatedMipmap = 0;
  // The grid of the drawn level (one of the four); null until chosen.
  TPanelTileGrid* CompositeTilesDrawn = nullptr;
  TBlendFunc CompositionBlendFunction = nullptr;
  uint32_t compositionClearColor = 0;
  // The canvas size and view rotation the composition area was set for.
  int32_t compositionCanvasWidth = -1, compositionCanvasHeight = -1, compositionRotation = 0;
  // The empty tile that stands for sub-tiles outside a finer grid.
  TPanelTileRef EmptyTile;

  ~TPicturePanel() override;

  TPicturePanel* Make(TSuperBoard* board, double px, double py, double pw, double ph);
  TLayerElement* GetParent() override;
  int32_t MakeCPelement() override;
  int32_t DeleteNodes() override;
  int32_t Mirror(int32_t kind, int32_t undo) override;
  int64_t GetMemoryUsage() override;
  int32_t DeletePixmaps() override;
  int32_t DeleteData() override;
  int32_t UpdateCompositeTiles(TTileList* tiles, int32_t flags) override;

  virtual int32_t CalculateFrame();
  // (-1, -1): sized from the frame.
  virtual int32_t MakeBitmapGrids(int32_t columns, int32_t rows);
  virtual int32_t ResetFramePoints();
  virtual TPicturePanelRef CopyForUndoTransform(TSuperBoard* board);
  // The whole "panl" chunk. Load reads it into a new panel whose Board is
  // set: 1, or -1 with LoadErrorMessage set.
  virtual int32_t Save(TChunkWriter& writer);
  virtual int32_t Load(TChunkReader& reader, int32_t showProgress);
  virtual std::shared_ptr<TLayersGroup> AddLayersGroup(int32_t undo, int32_t kind);
  virtual TLayerElementRef AddPosesGroup(int32_t undo);
  virtual TLayerElementRef AddPerspectivesGroup(int32_t undo);
  virtual TLayerElementRef AddTextsGroup(int32_t undo);

  // ---- frame and vector transforms ----
  virtual int32_t TransformToStoredBoardPosition();
  virtual int32_t ScaleToStoredBoardScale(int32_t withPosition);
  virtual int32_t Resize(double width, double height, int32_t refresh);
  virtual int32_t Translate(int32_t dx, int32_t dy);
  virtual int32_t TransformFrame(double cx, double cy, double dx, double dy, double rotation,
                                 double dScaleX, double dScaleY);
  virtual int32_t TransformVectorContent(double cx, double cy, double dx, double dy,
                                         double rotation, double dScale, int32_t mode);
  virtual int32_t ResizeTextFonts(double factor, TPixmapBuffer* buffer);
  virtual int32_t ResetRotation();
  virtual int32_t ResizeFrame(double delta, int32_t edge);

  // ---- composite tiles ----
  // The 100 % composite as one RGBA pixmap (flag 1: only the selection's
  // tiles); xOut, yOut get its top-left in panel-grid pixels.
  virtual TPixmapRef MakePixmapFromCompositeTiles(const TBitmapTarget& target, int32_t& xOut,
                                                  int32_t& yOut, int32_t flags);
  virtual int32_t UpdateCompositeTileContent(int32_t column, int32_t row, int32_t flags);
  // The 100 % composite tile of a cell in the grid, brought up to date at
  // every level first if it is stale.
  TPanelTile& UpToDateCompositeTile(int32_t column, int32_t row);
  virtual int32_t UpdateCompositeTilesOnTransformCamera(int32_t all);
  virtual int32_t UpdateCompositeTilesOnPanelSelect();
  virtual int32_t SetCompositionParameters(int32_t flags);
  virtual int32_t InitMipmapGridsChangeStatus();
  virtual int32_t GetPixelRGBA(int32_t x, int32_t y, int32_t flag);
  virtual int32_t DeleteTileImages();

  // ---- pixel content transform ----
  virtual int32_t InitBitmapTransform(const std::string& transformName);
  virtual int32_t TransformBitmapContent(int32_t refresh);
  virtual int32_t TransformBaseBitmapLayer(TBaseBitmapLayer* layer);
  virtual int32_t TransformSplineLayer(TBitmapLayer* layer, int32_t oldWidth, int32_t oldHeight);
  virtual int32_t ResetTransformParameters();

  // ---- drawing ----
  virtual int32_t Draw();
  virtual int32_t DrawHelpers();
  virtual int32_t DrawGuides();
  virtual int32_t DrawBitmapGridDebug();

  // ---- helpers ----
  TBorderFrame* Border() const;
  TPicturePanelRef SharedThis() {
    return std::dynamic_pointer_cast<TPicturePanel>(weak_from_this().lock());
  }
  // The four frame points of the box (x, y, w, h): top-left, top-right,
  // bottom-right, bottom-left.
  void SetFramePointsFromBox();
  // True when grid tile [i][j] lies in the composition area.
  bool TileVisible(int32_t column, int32_t row) const;

 private:
  void UpdateBorderTiles(TTileList& list);
  void ScaledTilePaste(const TPixmapRef& scratch, TPanelTile& destination, int32_t offsetX,
                       int32_t offsetY);
  void SetTransformingImage(const TPixmapRef& pixmap, TPixmapBuffer& arena, TImageRef& image,
                            double& reduction);
};

// The panel's grid position of a canvas coordinate and back: the canvas
// size of one panel tile (board scale x pixmapTileSize).
extern double ScaledPixmapTileSize;

// What a read board or panel may hold: view coordinates and sizes within
// ten million pixels either way (a 32 768-pixel page at 400 % panned far
// off stays well inside), scales from 1/10 000 to 100. Past them the pixel
// grids' integer positions would overflow.
inline constexpr double MaxStoredCoordinate = 1e7;
inline constexpr double MinStoredScale = 1e-4;
inline constexpr double MaxStoredScale = 100;

// The panel the element lies in (the element itself for a panel), or null.
TSuperPanel* PanelOfElement(TLayerElement* element);
