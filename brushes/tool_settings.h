// Tool settings: TTool is the base of every tool's settings (a preset). The
// brush settings TSuperBrushTool, with its two preset kinds TBrushTool and
// TEraserTool, turn one stroke sample into one dab (size and opacity from
// pressure, jitter, angle, mirroring, spacing, the dab's pixmap). Also their
// global preset lists and the initialiser that makes the settings.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "brushes/brush_dab.h"
#include "foundation/list_item.h"
#include "platform/pixmap.h"

class TBrushData;
class TBrushPoint;
class TPixmapBuffer;
using TPixmapBufferRef = std::shared_ptr<TPixmapBuffer>;

// The preset file of a tool named so: tool presets folder + name + ".txt".
std::string ToolPresetPath(const std::string& toolName);

// Preset and settings files are text anyone can edit: what they give is held
// to what the controls offer: a check box gives 0 or 1, a fraction is kept
// as percent (0 to 100) and read as value / 100.
inline int32_t PresetFlag(int32_t value) {
  return value < 0 ? 0 : (value > 1 ? 1 : value);
}
double PresetFraction(double percent);

// The largest spacing the brush editor offers, in percent of the dab size.
inline constexpr int32_t BrushMaxSpacing = 400;
// Dabs lie at least this far apart (in layer pixels): what the least spacing
// gives, one dab a pixel. Closer dabs would only pile up on the same pixels.
inline constexpr double LeastDabDistance = 1.0;

class TTool : public TListItem {
 public:
  int32_t operation = 0;  // 1 paint, 2 erase

  int32_t SaveParameters(TStream* stream) override;
  virtual int32_t Init();
  virtual int32_t LoadParameters(TStream* stream);
};

class TSuperBrushTool : public TTool {
 public:
  std::shared_ptr<TBrushData> BrushData;
  int32_t kind = 0;  // 0 cover, 1 blend
  int32_t transparencyAdd = 0;
  int32_t oneTone = 0;
  int32_t sizeDefault = 10;
  double opacityDefault = 1.0;
  double minSizeScale = 0.0;
  int32_t sizeFromPressure = 0;
  int32_t opacityFromPressure = 0;
  int32_t spacing = 1;
  int32_t antialiasing = 1;
  double liftBackgroundColor = 0.0;
  double angle = 0.0;
  int32_t mirrorX = 0, mirrorY = 0;
  double sizeJitter = 0.0;
  double angleJitter = 0.0;
  double positionJitter = 0.0;
  int32_t mirrorXjitter = 0, mirrorYjitter = 0;
  TPixmapRef FixedSizeDabPixmap;
  double distToNextDab = 0.0;
  int32_t noSplinesBrush = 0;
  // A spline pen's dab pixmaps when neither turned nor mirrored: the scaled
  // template and its sub-pixel shift, reshaped for every dab, so they hold
  // until the pen's next dab.
  TPixmapRef SplineDabScaled, SplineDabShifted;
  // The non-empty templates of the brush data in order while a
  // TKeptTemplates scope holds them (templatesKept).
  std::vector<TBrushDabRef> KeptTemplates;
  bool templatesKept = false;

  int32_t Rename(const std::string& newName) override;
  int32_t LoadParameters(TStream* stream) override;
  virtual void SetBrushData(const std::shared_ptr<TBrushData>& data);
  // The dab for the sample; scale is the layer's tileSizeFactor. The last
  // dab comes back refilled when nobody else holds it any more.
  virtual TBrushDabRef GetBrushDab(const TBrushPoint& point, double scale);
  virtual TBrushDabRef GetTemplateDabForSize(double size);
  // The distance to the next dab for a dab of that size (distToNextDab).
  void SetDabSpacing(double size);
  virtual void SetBrushDabPixmap(TBrushDab& dab, const TBrushPoint& point);
  virtual TPixmapRef MakePixmap(const TBrushDab& dab, const TBrushDab& templateDab);
  virtual void LoadBrushDataDabs();
  virtual void DeleteBrushDataDabs();

  // The preset file in the tool presets folder.
  std::string PresetPath() const;

 protected:
  TBrushDabRef LastDab;
  // Writes the preset lines; eraser files have no kind and lift lines.
  int32_t WritePreset(TStream* stream, bool eraser);
  // What Make does for brushes and erasers alike: the preset's name, its
  // brush shape, and the shape's own size as the default when it has one.
  void MakePreset(const std::string& presetName, const std::shared_ptr<TBrushData>& data);
};

class TBrushTool : public TSuperBrushTool {
 public:
  TBrushTool() { operation = 1; }
  int32_t SaveParameters(TStream* stream) override { return WritePreset(stream, false); }
  TBrushTool* Make(const std::string& presetName, const std::shared_ptr<TBrushData>& data);
};

class TEraserTool : public TSuperBrushTool {
 public:
  TEraserTool() { operation = 2; }
  int32_t SaveParameters(TStream* stream) override { return WritePreset(stream, true); }
  TEraserTool* Make(const std::string& presetName, const std::shared_ptr<TBrushData>& data);
};

using TSuperBrushToolRef = std::shared_ptr<TSuperBrushTool>;

// For its lifetime (a stroke, during which nothing changes the brush data),
// the tool picks its templates from a list of the non-empty ones instead of
// walking the brush data's mostly empty slots for every dab. Null-safe;
// an inner scope over the same tool leaves the outer one's list.
class TKeptTemplates {
 public:
  explicit TKeptTemplates(TSuperBrushTool* tool);
  ~TKeptTemplates();
  TKeptTemplates(const TKeptTemplates&) = delete;
  TKeptTemplates& operator=(const TKeptTemplates&) = delete;

 private:
  TSuperBrushTool* tool = nullptr;
};

extern std::list<TSuperBrushToolRef> BrushPresets;
extern std::list<TSuperBrushToolRef> EraserPresets;
extern TSuperBrushToolRef CurrentBrushTool;
extern TSuperBrushToolRef CurrentEraserTool;

// Brush previews and the canvas pointer outline (in the alpha arenas).
TPixmapRef MakeBrushPreviewPixmap(TSuperBrushTool& tool, int32_t size,
                                  const TPixmapBufferRef& buffer);
TPixmapRef MakeBrushPointerPixmap(TSuperBrushTool& tool, double zoom);
TPixmapBufferRef NextBrushAlphaBuffer();

// Run-once, by InitBrushesModule: the preset lists, the settings of the other
// tools and the dynamic swatches.
void InitToolsAndPresets();
