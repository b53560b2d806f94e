// TBitmapLayer: one raster layer of a layers group, the tiled surface with
// what a user-visible layer adds: the layer mask, pixel reading for colour
// picking, copies (panel copies, merges, the element clipboard), its "laye"
// chunk, applying the mask and colour adjustments. The splines layer
// (vector/) derives from it and overrides the hooks at the end.
// Model here; the chunk in bitmap_layer_io.cpp, the clipboard in
// bitmap_layer_clipboard.cpp, colour adjustments in
// bitmap_layer_color_adjustment.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "document/base_bitmap_layer.h"

class TMask;
class TChunkWriter;
class TChunkReader;
class TBitmapLayer;
using TBitmapLayerRef = std::shared_ptr<TBitmapLayer>;

// A panel transform as the splines of a layer take it: every control point
// (layer pixels) is taken relative to the old grid centre, changed by the one
// case that applies, then placed relative to the new grid centre.
struct TSplinesTransform {
  enum TCase : int32_t { NONE, TRANSLATE, SCALE, ROTATE, MIRROR };
  double xOldCentre = 0, yOldCentre = 0;
  double xNewCentre = 0, yNewCentre = 0;
  TCase kind = NONE;
  double dx = 0, dy = 0;                     // TRANSLATE, layer pixels
  double scale = 1, scaleX = 1, scaleY = 1;  // SCALE: uniform, and per axis for a frame
  double angle = 0;                          // ROTATE, degrees
  int32_t mirror = 0;                        // MIRROR: 1 horizontal, 2 vertical
  // SCALE of a frame while the board is resized: its line width follows.
  int32_t boardResizing = 0;
};

class TBitmapLayer : public TBaseBitmapLayer {
 public:
  std::shared_ptr<TMask> Mask;
  TPixmapRef CPpixmap, CPpixmapMask;
  // On a clipboard copy: where the saved pixels' top-left lies, layer pixels.
  int32_t xCPpixmap = 0, yCPpixmap = 0;

  // Takes the group's tile size and format and makes an empty grid. Virtual:
  // a layer made by chunk tag (a splines layer) sets itself up its own way.
  virtual TBitmapLayer* Make(TSuperLayersGroup* group);

  TLayerElement* GetParent() override;
  int32_t MakeCPelement() override;
  int32_t DeleteNodes() override;
  int64_t GetMemoryUsage() override;
  int32_t DeletePixmaps() override;
  int32_t DeleteData() override;
  int32_t MakeGrid(int32_t withMask) override;
  TPixmapRef GetMaskTilePixmapForComposite(int32_t column, int32_t row,
                                           const TPixmapRef& buffer) override;
  int32_t GetPixelRGBA(int32_t& rgba, double x, double y, int32_t mode, int32_t which) override;

  virtual int32_t AddMaskLayer(int32_t undoable);
  virtual TPixmapRef GetTilePixmap(int32_t column, int32_t row);
  // Null without a mask, with a hidden mask or an empty mask cell.
  virtual TPixmapRef GetMaskTilePixmap(int32_t column, int32_t row);
  // One pixel of tile (column, row) at (px, py) in 64-pixel tile units,
  // packed r | g << 8 | b << 16 | a << 24, the mask applied as the compositor
  // applies it. -1 for a hidden layer or an empty cell, else 1. current 0
  // reads the pixels before the running operation.
  virtual int32_t GetTilePixelRGBA(int32_t& rgba, int32_t column, int32_t row, int32_t px,
                                   int32_t py, int32_t current);
  virtual int32_t GetPixelRGBAforGroup(int32_t& r, int32_t& g, int32_t& b, int32_t& a,
                                       int32_t column, int32_t row, int32_t px, int32_t py,
                                       TSuperLayersGroup* group, int32_t current);
  virtual int32_t MakeCPelement_CutSourcePixels();
  // A copy in the group (target reused after its DeleteData when given).
  virtual TBitmapLayerRef CopyBitmapLayer(TSuperLayersGroup* group, TBitmapLayerRef target);
  // flags 8 copies, 16 cuts; the pixels go to the clipboard file. Null when
  // nothing was taken or the file could not be written.
  virtual TBitmapLayerRef CopyBitmapLayerForCPelement(TSuperLayersGroup* group, int32_t flags);
  // The layer's chunk ("laye"); Load reads a whole chunk into a layer made
  // with Make on its group: 1, or -1 with LoadErrorMessage set.
  virtual int32_t Save(TChunkWriter& writer);
  virtual int32_t Load(TChunkReader& reader);
  virtual int32_t ApplyMask();

  virtual int32_t InitColorAdjustment();
  virtual int32_t AdjustColor_HueSaturation(double hue, double saturation, double lightness,
                                            int32_t flags);
  virtual int32_t AdjustColor_BrightnessContrast(int32_t brightness, double contrast,
                                                 int32_t flags);
  virtual int32_t RevertColorAdjustement();
  virtual int32_t FinishColorAdjustment(int32_t storeUndo);
  virtual int32_t CancelColorAdjustment();

  // ---- what a splines layer does its own way ----
  virtual bool HoldsSplines() const { return false; }
  virtual int32_t CountSplines() const { return 0; }
  // Renders the splines into the listed tiles (all for null).
  virtual int32_t UpdatePixmapTiles(TTileList* /*tiles*/, int32_t /*flags*/) { return 0; }
  // Every spline recomputed and its own surfaces rendered again.
  virtual int32_t RecalculateSplines() { return 0; }
  virtual int32_t TransformSplines(const TSplinesTransform& /*transform*/) { return 0; }
  // The paper plane of a monochrome splines layer, else null.
  virtual TBaseBitmapLayer* GetFillLayer() { return nullptr; }
  // A clipboard splines layer pasted into the group as a new layer; null
  // for a plain layer, whose pixels come from the clipboard file.
  virtual TBitmapLayerRef PasteCopyInto(TSuperLayersGroup*) { return nullptr; }
  // After undoing a merge: this (the merged-away top layer) takes back its
  // content; temp is the layer read from the undo file.
  virtual void RestoreMergedContent(TBitmapLayer& temp);

  TBitmapLayerRef SharedThis() {
    return std::dynamic_pointer_cast<TBitmapLayer>(weak_from_this().lock());
  }

 protected:
  // Reads the pixel of one tile pixmap (RGBA or A8) at layer pixel (x, y).
  static uint32_t ReadTilePixel(const TPixmap& pixmap, int32_t x, int32_t y);
  // The layer chunks' shared parts: the "cvar" chunk, the "lmsk" chunk (with
  // a mask), and readers of both for the chunk's handler table.
  void SaveVariables(TChunkWriter& writer);
  // The group and what every copy of the layer takes along: name, tile
  // size, factor and format, memory figure, opacity, blend, locked and
  // clipped transparency, clipping base.
  void CopyVariablesInto(TBitmapLayer& copy, TSuperLayersGroup* group) const;
  void SaveMask(TChunkWriter& writer);
  std::map<std::string, std::function<int32_t(TChunkReader&, int32_t)>> VariablesAndMaskHandlers();
};

// A layer or group opacity read from a file: not a number is 1, the rest is
// clamped to 0..1.
double CheckedOpacity(double value);
