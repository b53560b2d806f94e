/*
 * Turns brush and eraser presets into dabs and keeps those presets as text files. For a stroke
 * sample GetBrushDab works out size, opacity, angle and jitter, sets the distance to the next dab
 * and hands over to SetBrushDabPixmap, which picks a template, scales it through MakePixmap or the
 * tool's own scratch pixmaps, and may shift it by part of a pixel. The two shared alpha arenas are
 * used in turn, so that a step does not write over the image it reads. The brush data's dabs have
 * to be loaded before templates can be found.
 */
#include "brushes/tool_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "brushes/brush_data.h"
#include "brushes/brush_point.h"
#include "brushes/other_tool_settings.h"
#include "brushes/pixel_helpers.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/swatches_set.h"
#include "foundation/entry_name.h"
#include "foundation/foundation_hooks.h"
#include "foundation/preset_folders.h"
#include "foundation/preset_text.h"
#include "foundation/text_format.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "platform/system.h"
#include "raster/alpha_transforms.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/start_up_limits.h"

std::list<TSuperBrushToolRef> BrushPresets;
std::list<TSuperBrushToolRef> EraserPresets;
TSuperBrushToolRef CurrentBrushTool;
TSuperBrushToolRef CurrentEraserTool;

// ---- TTool ----

int32_t TTool::SaveParameters(TStream*) {
  // Nothing is written, yet 1 is returned; the brush and eraser presets override this with
  // WritePreset.
  return 1;
}
int32_t TTool::Init() {
  return 0;
}
int32_t TTool::LoadParameters(TStream*) {
  return 0;
}

// ---- TSuperBrushTool ----

double PresetFraction(double percent) {
  // The test is negated because a comparison with NaN is false. 45 gives 0.45, 250 gives 1.0 and
  // -5 gives 0.
  if (!(percent > 0)) return 0.0;  // NaN too
  return percent >= 100 ? 1.0 : percent / 100;
}

std::string ToolPresetPath(const std::string& toolName) {
  return ToolPresetsFolder() + EntryFileName(toolName) + PresetFileExtension;
}

std::string TSuperBrushTool::PresetPath() const {
  return ToolPresetPath(name);
}

// Null data is accepted and leaves the tool without a shape. The default size follows the shape
// only when its template list is exactly one filled slot, and the fraction is cut off: a template
// of 63.7 gives 63. Otherwise sizeDefault stays as it was.
void TSuperBrushTool::MakePreset(const std::string& presetName,
                                 const std::shared_ptr<TBrushData>& data) {
  name = presetName;
  BrushData = data;
  if (data && data->TemplateDabs.size() == 1 && data->TemplateDabs[0])
    sizeDefault = static_cast<int32_t>(data->TemplateDabs[0]->size);
}

TBrushTool* TBrushTool::Make(const std::string& presetName,
                             const std::shared_ptr<TBrushData>& data) {
  MakePreset(presetName, data);
  return this;
}

TEraserTool* TEraserTool::Make(const std::string& presetName,
                               const std::shared_ptr<TBrushData>& data) {
  MakePreset(presetName, data);
  return this;
}

// The old shape gives up its dabs before the new one loads, unless UsedInTools reports that they
// are still needed. The order also matters when the same data is set again: its dabs are dropped
// and then loaded, not loaded and then dropped.
void TSuperBrushTool::SetBrushData(const std::shared_ptr<TBrushData>& data) {
  if (BrushData && !BrushData->UsedInTools(this)) BrushData->DeleteDataDabs();
  BrushData = data;
  if (data) data->LoadDataDabs();
}

void TSuperBrushTool::LoadBrushDataDabs() {
  if (BrushData) BrushData->LoadDataDabs();
}

// Only the dabs go. BrushData itself stays set, so LoadBrushDataDabs can bring them back.
void TSuperBrushTool::DeleteBrushDataDabs() {
  if (BrushData && !BrushData->UsedInTools(this)) BrushData->DeleteDataDabs();
}

// The file is renamed first and the name follows only on success, so the tool keeps pointing at a
// file that exists. The result is 0 either way; a caller can tell the outcome only from the name,
// which may differ from newName after SafeFileName.
int32_t TSuperBrushTool::Rename(const std::string& newName) {
  std::string safe = SafeFileName(newName);
  if (RenameFile(PresetPath(), ToolPresetsFolder() + safe + PresetFileExtension)) name = safe;
  return 0;
}

// The keys must match those LoadParameters compares against, letter for letter, including the
// bracketed part of the kind key; a key changed on one side alone is skipped on reading.
int32_t TSuperBrushTool::WritePreset(TStream* stream, bool eraser) {
  TPresetWriter w;
  w.Line(eraser ? "eraser" : "brush");
  w.Line(PresetDashes);
  std::string bitmap;
  if (BrushData)
    bitmap = (BrushData->ParentSet ? BrushData->ParentSet->name : "") + "/" + BrushData->name;
  w.Key("bitmap", bitmap);
  if (!eraser) w.Key("kind(cover=0,blend=1)", kind);
  w.Key("transparencyAdd", transparencyAdd);
  w.Key("oneTone", oneTone);
  w.Key("size", sizeDefault);
  w.Key("opacity", PresetReal(opacityDefault));
  w.Key("minimum size", PresetReal(minSizeScale));
  w.Key("sizeFromPressure", sizeFromPressure);
  w.Key("opacityFromPressure", opacityFromPressure);
  w.Key("spacing", spacing);
  // Whole degrees only: an angle of 22.5 is written as 22.
  w.Key("angle", static_cast<int32_t>(angle));
  w.Key("mirrorX", mirrorX);
  w.Key("mirrorY", mirrorY);
  w.Key("antialiasing", antialiasing);
  if (!eraser) w.Key("liftBackgroundColor", PresetReal(liftBackgroundColor));
  w.Key("sizeJitter", PresetReal(sizeJitter));
  w.Key("angleJitter", PresetReal(angleJitter));
  w.Key("positionJitter", PresetReal(positionJitter));
  w.Key("mirrorXjitter", mirrorXjitter);
  w.Key("mirrorYjitter", mirrorYjitter);
  w.ListOrder(listOrder);
  return w.Save(stream, PresetPath());
}

// Reads a preset from the stream or, for null, from the tool's own file. The first word is checked
// only for the own file, and either kind of preset is accepted there. The result is 0 on success
// and failure alike, so BrushData being set is what shows that a shape was found.
int32_t TSuperBrushTool::LoadParameters(TStream* stream) {
  TStreamRef own;
  if (!stream) {
    own = OpenReadStream(PresetPath());
    if (!own) return 0;
    std::string kindWord = own->ReadLine();
    if (kindWord != "brush" && kindWord != "eraser") {
      own->Close();
      return 0;
    }
    stream = own.get();
  }
  // The old dabs are released while BrushData still points at them; clearing the pointer first
  // would leave nothing to release. From here on, a preset without a usable bitmap line ends with
  // no shape.
  DeleteBrushDataDabs();
  BrushData = nullptr;
  bool setMissing = false;
  // Unknown keys are skipped, and fields whose keys are absent keep their values. Numbers are
  // brought into range as they are read: a size of 0 becomes 1, and an angle of -30 becomes (-30 +
  // 360) % 360 = 330, while 360 stays 360.
  for (const TPresetEntry& e : ReadPresetEntries(*stream)) {
    const std::string& k = e.key;
    int32_t v = TextToInt(e.value);
    if (k == "bitmap") {
      // Split at the first slash, so a shape name may hold further slashes but a set name may not.
      // With no slash the whole text is the set name and the shape name is empty.
      size_t slash = e.value.find('/');
      std::string setName = e.value.substr(0, slash);
      std::string shapeName = slash == std::string::npos ? "" : e.value.substr(slash + 1);
      TBrushDataSetRef set = GetBrushDataSetForName(setName, 0);
      // An unknown set falls back to the first one, where the shape is then looked up by name.
      // Only when there are no sets at all does the set count as missing.
      if (!set && !BrushDataSets.empty()) set = BrushDataSets.front();
      if (!set) {
        setMissing = true;
        SetStatusTextLeft("TSuperBrushTool/LoadParameters brushDataSet:" + setName + " not found!");
      } else {
        BrushData = set->GetBrushDataByName(shapeName);
      }
    } else if (k == "kind(cover=0,blend=1)")
      kind = PresetFlag(v);
    else if (k == "transparencyAdd")
      transparencyAdd = PresetFlag(v);
    else if (k == "oneTone")
      oneTone = PresetFlag(v);
    else if (k == "size")  // a dab never outgrows its arenas
      sizeDefault = std::clamp(v, 1, BrushMaxSize);
    else if (k == "opacity")
      opacityDefault = PresetFraction(v);
    else if (k == "minimum size")
      minSizeScale = PresetFraction(v);
    else if (k == "sizeFromPressure")
      sizeFromPressure = PresetFlag(v);
    else if (k == "opacityFromPressure")
      opacityFromPressure = PresetFlag(v);
    else if (k == "spacing")  // below 1 the dabs of a stroke pile up on every pixel
      spacing = std::clamp(v, 1, BrushMaxSpacing);
    else if (k == "angle")  // turned into the editor's 0 to 360
      angle = v >= 0 && v <= 360 ? v : (v % 360 + 360) % 360;
    else if (k == "mirrorX")
      mirrorX = PresetFlag(v);
    else if (k == "mirrorY")
      mirrorY = PresetFlag(v);
    else if (k == "antialiasing")
      antialiasing = PresetFlag(v);
    else if (k == "liftBackgroundColor")
      liftBackgroundColor = PresetFraction(v);
    else if (k == "sizeJitter")
      sizeJitter = PresetFraction(TextToDouble(e.value));
    else if (k == "angleJitter")
      angleJitter = PresetFraction(TextToDouble(e.value));
    else if (k == "positionJitter")
      positionJitter = PresetFraction(TextToDouble(e.value));
    else if (k == "mirrorXjitter")
      mirrorXjitter = PresetFlag(v);
    else if (k == "mirrorYjitter")
      mirrorYjitter = PresetFlag(v);
    else if (k == "list order")
      listOrder = v;
  }
  // Closes the caller's stream too, not just the one opened here.
  stream->Close();
  if (!BrushData) {
    // A missing set has already put its own message in the status text, which this one would
    // replace.
    if (!setMissing)
      SetStatusTextLeft("TBrushTool:LoadParameters name:" + name + " - brush data not found!");
    return 0;
  }
  LoadBrushDataDabs();
  return 0;
}

// The tool member is set only when this scope takes the list over. For a null owner or a tool
// already held by an outer scope it stays null, and that is how the destructor knows to leave the
// list alone.
TKeptTemplates::TKeptTemplates(TSuperBrushTool* owner) {
  if (!owner || owner->templatesKept) return;
  tool = owner;
  tool->KeptTemplates.clear();
  if (tool->BrushData)
    for (const TBrushDabRef& dab : tool->BrushData->TemplateDabs)
      if (dab) tool->KeptTemplates.push_back(dab);
  tool->templatesKept = true;
}

TKeptTemplates::~TKeptTemplates() {
  if (!tool) return;
  // Lookups go back to the brush data, and clearing the list drops the shared references to its
  // dabs.
  tool->templatesKept = false;
  tool->KeptTemplates.clear();
}

// Returns the first template at least as large as asked, so the image is scaled down where
// possible, or the last one when all are smaller. With templates of 16, 64 and 126, a size of 40
// gets 64 and 200 gets 126. This relies on the templates standing in rising order of size.
TBrushDabRef TSuperBrushTool::GetTemplateDabForSize(double size) {
  // An empty kept list falls through to the search below, which can still supply a substitute.
  if (templatesKept && !KeptTemplates.empty()) {
    for (const TBrushDabRef& dab : KeptTemplates)
      if (dab->size >= size) return dab;
    return KeptTemplates.back();
  }
  TBrushDabRef last;
  if (BrushData) {
    const std::vector<TBrushDabRef>& dabs = BrushData->TemplateDabs;
    const size_t n = dabs.size();
    // A shape keeps its images at their sizes' indices, mostly empty ones
    // (one image of 126 pixels sits at 126): those are passed four at a time.
    size_t i = 0;
    while (i + 4 <= n && !dabs[i] && !dabs[i + 1] && !dabs[i + 2] && !dabs[i + 3]) i += 4;
    // Starts at the first group of four with a filled slot, or at the last few slots, so no
    // template is passed over.
    for (; i < n; i++) {
      const TBrushDabRef& dab = dabs[i];
      if (!dab) continue;
      if (dab->size >= size) return dab;
      last = dab;
    }
  }
  if (last) return last;
  // With no templates at all, one is built from the shape's selector thumbnail or, failing that,
  // the empty dab. It is not stored, so each such call builds a new one.
  auto dab = std::make_shared<TBrushDab>();
  TPixmapRef thumb = BrushData ? BrushData->SizeSelectorMaxPixmap : nullptr;
  if (!thumb) thumb = EmptyDabPixmap;
  dab->MakeTemplateDab(thumb, thumb ? thumb->width : 0);
  return dab;
}

// Anything other than B, including a null current arena, is followed by B.
TPixmapBufferRef NextBrushAlphaBuffer() {
  return CurrentBrushAlphaBuffer == BrushAlphaBufferB ? BrushAlphaBufferA : BrushAlphaBufferB;
}

// Scales the template to the dab's size, turning it in the same pass when there is an angle, then
// mirrors the result. Mirroring has to come after turning: done first, the same angle would give a
// different image. Each step takes the arena that the previous step did not write to. The returned
// pixmap lies in a shared arena, so it is working data and not a lasting copy.
TPixmapRef TSuperBrushTool::MakePixmap(const TBrushDab& dab, const TBrushDab& t) {
  // A template without a size is used unscaled, which avoids a division by zero.
  double scale = t.size != 0 ? dab.size / t.size : 1.0;
  CurrentBrushAlphaBuffer = NextBrushAlphaBuffer();
  TPixmapRef result;
  if (dab.angle != 0) {
    // The Prepare call sets widthOut and heightOut, which the target's size is taken from, so it
    // must come first.
    AlphaTransform->PrepareBrushRotateScale(t.Pixmap->width, t.Pixmap->height, dab.angle, scale);
    TPixmapRef target = CurrentBrushAlphaBuffer->GetPixmap(AlphaTransform->widthOut,
                                                           AlphaTransform->heightOut, PF_A8);
    result = AlphaTransform->RotateScaleBrushPixmap(t.Pixmap, dab.angle, scale, target);
  } else {
    AlphaTransform->PrepareBrushScale(t.Pixmap->width, t.Pixmap->height, scale);
    TPixmapRef target = CurrentBrushAlphaBuffer->GetPixmap(AlphaTransform->widthOut,
                                                           AlphaTransform->heightOut, PF_A8);
    result = AlphaTransform->ScaleBrushPixmap(t.Pixmap, scale, target);
  }
  CurrentBrushAlphaBuffer->ResetPosition();
  if (dab.mirrorX == 1) {
    CurrentBrushAlphaBuffer = NextBrushAlphaBuffer();
    result = AlphaTransform->XFlip(
        result, CurrentBrushAlphaBuffer->GetPixmap(result->width, result->height, PF_A8));
    CurrentBrushAlphaBuffer->ResetPosition();
  }
  if (dab.mirrorY == 1) {
    CurrentBrushAlphaBuffer = NextBrushAlphaBuffer();
    result = AlphaTransform->YFlip(
        result, CurrentBrushAlphaBuffer->GetPixmap(result->width, result->height, PF_A8));
    CurrentBrushAlphaBuffer->ResetPosition();
  }
  // Leaves the current arena as the one that does not hold the result; SetBrushDabPixmap takes its
  // target for the sub-pixel shift straight from it.
  CurrentBrushAlphaBuffer = NextBrushAlphaBuffer();
  return result;
}

namespace {

// The 8-bit scratch pixmap reshaped to width x height (rows as the arenas
// align them), grown when too small.
const TPixmapRef& ReshapedScratch(TPixmapRef& scratch, int32_t width, int32_t height) {
  // Rows are rounded up to a multiple of four bytes: a width of 13 gives (13 + 3) & ~3 = 16.
  const int32_t pitch = (width + 3) & ~3;
  const int64_t bytes = int64_t(pitch) * height;
  // The test is on capacity, so a smaller dab keeps the larger allocation and a run of varying
  // sizes soon stops allocating.
  if (!scratch || scratch->capacity < bytes) {
    scratch = TPixmap::Create(pitch, height, PF_A8);
    if (!scratch->pixels) RuntimeError("TSuperBrushTool: no memory for a dab!");
  }
  // Only the dimensions change. Old pixels are not cleared here, so the user of the scratch has to
  // clear or overwrite them.
  scratch->width = width;
  scratch->height = height;
  scratch->pitch = pitch;
  return scratch;
}

// The template scaled to the dab's size, as MakePixmap scales it, into the
// scratch pixmap. The usual dab goes straight to the bilinear kernel: the
// scratch is its own and exactly the size, so one clearing of its bytes
// stands for the checks and row by row clearing of the general path.
TPixmapRef ScaleDabTemplate(const TBrushDab& dab, const TBrushDab& t, TPixmapRef& scratch) {
  const double scale = t.size != 0 ? dab.size / t.size : 1.0;
  AlphaTransform->PrepareBrushScale(t.Pixmap->width, t.Pixmap->height, scale);
  const int32_t width = AlphaTransform->widthOut, height = AlphaTransform->heightOut;
  ReshapedScratch(scratch, width, height);
  const TPixmap& source = *t.Pixmap;
  // Very small targets, non-8-bit or empty sources and odd scales take the general path. The scale
  // test is negated so that NaN lands there as well.
  if (width < 3 || height < 3 || !(scale >= 0.01 && std::isfinite(scale)) ||
      source.format != PF_A8 || !source.pixels)
    return AlphaTransform->ScaleBrushPixmap(t.Pixmap, scale, scratch);
  std::memset(scratch->pixels, 0, size_t(scratch->ByteSize()));
  BilinearScaleA8({source.pixels, source.width, source.height, source.pitch},
                  {scratch->pixels, width, height, scratch->pitch}, scale, scale);
  return scratch;
}

}  // namespace

// Spacing is a percentage of the dab size, counted from 1, which means one pixel at any size:
// spacing 26 at size 40 gives 25 * 40 / 100 + 1 = 11 pixels. With the minimum factor on, the
// percentage is raised in proportion to the size, so large dabs lie further apart, and its
// fraction is cut off.
void TSuperBrushTool::SetDabSpacing(double size) {
  double s = spacing;
  if (UseBrushSpacingMinFactor == 1)
    s = static_cast<int32_t>(std::max<double>(
        spacing, static_cast<double>(BrushSpacingMinFactor) * size / BrushMaxSize));
  distToNextDab = std::max((s - 1) * size / 100 + 1, LeastDabDistance);
}

TBrushDabRef TSuperBrushTool::GetBrushDab(const TBrushPoint& point, double scale) {
  // A count of 1 means only this tool still holds the dab, so it can be reset in place. If a
  // caller has kept it, a new one is made and the kept dab does not change.
  if (LastDab && LastDab.use_count() == 1) {
    *LastDab = TBrushDab();
  } else {
    LastDab = std::make_shared<TBrushDab>();
  }
  TBrushDabRef dab = LastDab;
  double p = point.pressure;
  double size, opacity;
  // Here the sample already carries its own size and opacity, so pressure and the preset's
  // defaults are not applied again.
  if (IsSplinePen(this) && noSplinesBrush == 0) {
    size = scale * point.size;
    opacity = point.opacity;
  } else {
    if (kind == 0 && sizeFromPressure == 1) {
      // Pressure moves the size between the minimum and the default. With default 40, minimum
      // scale 0.25 and pressure 0.5 this is 0.75 * 40 * 0.5 + 40 * 0.25 = 25.
      size = (1 - minSizeScale) * sizeDefault * p + sizeDefault * minSizeScale;
    } else {
      size = sizeDefault;
    }
    size *= scale;
    // A blend brush takes its opacity from pressure whatever the flag says; a cover brush only
    // with the flag set.
    opacity = (kind == 1 || opacityFromPressure == 1) ? opacityDefault * p : opacityDefault;
  }
  // A dab under one pixel cannot look smaller, so it gets fainter: size 0.5 halves the opacity. At
  // exactly 1 the factor is 1, so there is no jump.
  if (size <= 1.0) opacity *= size;
  dab->angle = angle;
  dab->mirrorX = mirrorX;
  dab->mirrorY = mirrorY;
  if (kind == 0) {
    // Each draw happens only when its jitter is on, and in this order. A stroke repeated from the
    // same seed shows the same jitter only while the order and number of draws stay the same.
    // Opacity is already settled, so size jitter does not alter it.
    if (sizeJitter > 0) size *= Rnd(1 - sizeJitter, 1 + sizeJitter);
    if (angleJitter > 0) dab->angle += Rnd(-180 * angleJitter, 180 * angleJitter);
    if (mirrorXjitter == 1) dab->mirrorX = Rand(0, 1);
    if (mirrorYjitter == 1) dab->mirrorY = Rand(0, 1);
  }
  // Unlike the jitters above, this one also applies to blend brushes. The shift grows with the
  // dab: size 20 and a jitter of 0.5 move it up to 10 pixels on each axis.
  if (positionJitter > 0) {
    dab->jitterDX = size * positionJitter * Rnd(-1, 1);
    dab->jitterDY = size * positionJitter * Rnd(-1, 1);
  }
  dab->size = size;
  dab->opacity = opacity;
  // Uses the jittered size, so the gap after a dab fits the dab actually drawn.
  SetDabSpacing(size);
  // Comes last because it reads the size, angle and mirroring set above.
  SetBrushDabPixmap(*dab, point);
  return dab;
}

void TSuperBrushTool::SetBrushDabPixmap(TBrushDab& dab, const TBrushPoint& point) {
  if (dab.size < 0.01) {
    dab.Pixmap = EmptyDabPixmap;
    return;
  }
  TBrushDabRef t;
  const bool splinePen = IsSplinePen(this);
  if (splinePen) {
    // A spline's pixels depend on its points only, not on the pen's size.
    t = GetTemplateDabForSize(dab.size);
  } else {
    // Counts filled slots, since the list's length says nothing about how many images there are.
    int32_t templates = 0;
    if (BrushData)
      for (const auto& d : BrushData->TemplateDabs)
        if (d) templates++;
    if (templates == 1) {
      for (const auto& d : BrushData->TemplateDabs)
        if (d) t = d;
    } else if (!BrushData || BrushData->continousSizes == 0 || angle != 0 || mirrorX || mirrorY) {
      // The template is chosen by the default size, so one image serves the whole stroke and
      // pressure only rescales it. Choosing by each dab's size is left to shapes with continuous
      // sizes that are neither turned nor mirrored.
      t = GetTemplateDabForSize(sizeDefault);
    } else {
      t = GetTemplateDabForSize(dab.size);
    }
  }
  if (!t || !t->Pixmap) {
    dab.Pixmap = EmptyDabPixmap;
    return;
  }
  // The spline pens' usual dabs skip the shared arenas' bookkeeping.
  const bool ownScratch = splinePen && dab.angle == 0 && !dab.mirrorX && !dab.mirrorY;
  bool jitters = sizeJitter != 0 || angleJitter != 0 || mirrorXjitter != 0 || mirrorYjitter != 0;
  // True when nothing varies the size or look from dab to dab, so a single pixmap can serve them
  // all.
  bool fixed =
      (kind == 1 || sizeFromPressure == 0 || minSizeScale == 1.0) && !jitters && !IsSplinePen(this);
  if (fixed) {
    // Made only while the field is null, so the field has to be null for a new size, angle or
    // shape to show.
    if (!FixedSizeDabPixmap) FixedSizeDabPixmap = MakePixmap(dab, *t);
  } else {
    FixedSizeDabPixmap = nullptr;
  }
  if (FixedSizeDabPixmap) {
    dab.Pixmap = FixedSizeDabPixmap;
  } else if (dab.size <= 50 || std::fabs(dab.size - t->size) > 0.002 * t->size || jitters) {
    dab.Pixmap = ownScratch ? ScaleDabTemplate(dab, *t, SplineDabScaled) : MakePixmap(dab, *t);
  } else {
    // Above 50 pixels and within 0.2 percent of the template's size, the template itself is used
    // without a copy. For a template of 126 that allows a difference of 0.252.
    dab.Pixmap = t->Pixmap;
  }
  bool rotatedOrMirrored = std::fabs(dab.angle) > 0.1 || dab.mirrorX || dab.mirrorY;
  // Places the dab between pixels by blending neighbours. Large dabs skip it, as do turned or
  // mirrored dabs whose size follows pressure.
  if (antialiasing == 1 && dab.size <= DabSizeThreshold &&
      !(sizeFromPressure == 1 && rotatedOrMirrored)) {
    double whole = static_cast<double>(static_cast<int64_t>(dab.size));
    // A whole size gives 0.5 and a size of 7.4 gives 0.2. An even pixmap width then takes off half
    // a pixel, because its centre falls between two pixels: 7.4 in a pixmap 8 wide gives -0.3.
    double offset = dab.size == whole ? 0.5 : (dab.size - whole) / 2;
    dab.xOffset = dab.yOffset = offset - (dab.Pixmap->width % 2 == 0 ? 0.5 : 0.0);
    // Measures from the pixel below, also for negative positions: -0.3 gives 1 - 0.3 = 0.7.
    auto fraction = [](double d) {
      double i = static_cast<double>(static_cast<int64_t>(d));
      return d >= 0 ? d - i : 1 - (i - d);
    };
    double fx = fraction(point.x - dab.xOffset);
    double fy = fraction(point.y - dab.yOffset);
    TPixmapRef target;
    // The target must differ from the source. The second scratch is separate from the scaled one,
    // and MakePixmap has left the current arena as the one without its result.
    if (ownScratch) {
      target = ReshapedScratch(SplineDabShifted, dab.Pixmap->width, dab.Pixmap->height);
    } else {
      target = CurrentBrushAlphaBuffer->GetPixmap(dab.Pixmap->width, dab.Pixmap->height, PF_A8);
      CurrentBrushAlphaBuffer->ResetPosition();
    }
    // Bilinear weights that add up to 1: fx 0.25 and fy 0.5 give 0.375, 0.125, 0.375 and 0.125.
    dab.Pixmap = ShiftAlphaPixmapSubpixel(dab.Pixmap, (1 - fx) * (1 - fy), fx * (1 - fy),
                                          (1 - fx) * fy, fx * fy, target);
  }
}

// Builds the preview as MakePixmap builds a dab, but in separate steps, adding the one-tone pass
// and the colour. The size shown is the smaller of the tool's own and the one asked for, so a
// small brush is not enlarged. Null comes back when there is no template image.
TPixmapRef MakeBrushPreviewPixmap(TSuperBrushTool& tool, int32_t size,
                                  const TPixmapBufferRef& buffer) {
  double s = std::min(tool.sizeDefault, size);
  TBrushDabRef t = tool.GetTemplateDabForSize(s);
  if (!t || !t->Pixmap) return nullptr;
  double scale = t->size != 0 ? s / t->size : 1.0;
  CurrentBrushAlphaBuffer = NextBrushAlphaBuffer();
  AlphaTransform->PrepareBrushScale(t->Pixmap->width, t->Pixmap->height, scale);
  TPixmapRef result = AlphaTransform->ScaleBrushPixmap(
      t->Pixmap, scale,
      CurrentBrushAlphaBuffer->GetPixmap(AlphaTransform->widthOut, AlphaTransform->heightOut,
                                         PF_A8));
  CurrentBrushAlphaBuffer->ResetPosition();
  // Switches arenas before running the operation, because the operation takes its target from the
  // current arena while reading the result in the other.
  auto step = [&](auto op) {
    CurrentBrushAlphaBuffer = NextBrushAlphaBuffer();
    result = op(result);
    CurrentBrushAlphaBuffer->ResetPosition();
  };
  if (tool.angle != 0) {
    step([&](const TPixmapRef& src) {
      // Scaling is already done, so this turns at scale 1.
      AlphaTransform->PrepareBrushRotateScale(src->width, src->height, tool.angle, 1.0);
      return AlphaTransform->RotateScaleBrushPixmap(
          src, tool.angle, 1.0,
          CurrentBrushAlphaBuffer->GetPixmap(AlphaTransform->widthOut, AlphaTransform->heightOut,
                                             PF_A8));
    });
  }
  if (tool.mirrorX)
    step([&](const TPixmapRef& src) {
      return AlphaTransform->XFlip(
          src, CurrentBrushAlphaBuffer->GetPixmap(src->width, src->height, PF_A8));
    });
  if (tool.mirrorY)
    step([&](const TPixmapRef& src) {
      return AlphaTransform->YFlip(
          src, CurrentBrushAlphaBuffer->GetPixmap(src->width, src->height, PF_A8));
    });
  if (tool.oneTone == 1)
    step([&](const TPixmapRef& src) {
      return PixmapAlphaToOneTone(
          src, CurrentBrushAlphaBuffer->GetPixmap(src->width, src->height, PF_A8));
    });
  TPixmapRef target;
  if (buffer) target = buffer->GetPixmap(result->width, result->height, PF_RGBA8888);
  // Opaque black, with its alpha scaled by the default opacity. Without a buffer the target passed
  // is null.
  TPixmapRef rgba =
      ConvertPixmapAlphaToRGBAScaled(target, result, 0xFF000000u, tool.opacityDefault);
  if (buffer) buffer->ResetPosition();
  return rgba;
}

// The template is chosen for the unzoomed size and then scaled: size 30 at zoom 4 uses the
// template for 30 and draws it at 120. The result lies in a shared alpha arena.
TPixmapRef MakeBrushPointerPixmap(TSuperBrushTool& tool, double zoom) {
  TBrushDabRef t = tool.GetTemplateDabForSize(tool.sizeDefault);
  if (!t || !t->Pixmap) return nullptr;
  TBrushDab dab;
  dab.size = zoom * tool.sizeDefault;
  dab.angle = tool.angle;
  dab.mirrorX = tool.mirrorX;
  dab.mirrorY = tool.mirrorY;
  return tool.MakePixmap(dab, *t);
}

// ---- the module ----

void InitToolsAndPresets() {
  // Later calls must do nothing: they would empty lists that presets have been loaded into since,
  // and replace the settings objects.
  static bool done = false;
  if (done) return;
  done = true;
  BrushDataSets.clear();
  BrushPresets.clear();
  EraserPresets.clear();
  SwatchesSets.clear();
  BucketToolSettings = std::make_shared<TBucketTool>();
  GradientToolSettings = std::make_shared<TGradientTool>();
  EyeDropperToolSettings = std::make_shared<TEyeDropperTool>();
  LassoToolSettings = std::make_shared<TLassoTool>();
  MagicWandToolSettings = std::make_shared<TMagicWandTool>();
  BitmapTransformToolSettings = std::make_shared<TBitmapTransformTool>();
  DynamicSwatchesSet = std::make_shared<TSwatchesSet>();
  // The name also decides the set's preset file. The set is not added to SwatchesSets here.
  DynamicSwatchesSet->Make("dynamic");
}
