/*
 * Saves and loads the settings of five bitmap tools as preset text, and defines the shared
 * pointers to the settings objects. Each save starts with PresetStart, adds its keys and hands the
 * text to the writer together with the caller's stream and the tool's own path. Each load goes
 * through ReadToolPreset, which handles the stream and the list order and passes the other keys to
 * the tool's lambda. The key strings of a save and its load must stay the same.
 */
#include "brushes/other_tool_settings.h"

#include <algorithm>

#include "foundation/preset_text.h"
#include "foundation/text_format.h"

std::shared_ptr<TBucketTool> BucketToolSettings;
std::shared_ptr<TGradientTool> GradientToolSettings;
std::shared_ptr<TEyeDropperTool> EyeDropperToolSettings;
std::shared_ptr<TLassoTool> LassoToolSettings;
std::shared_ptr<TMagicWandTool> MagicWandToolSettings;
std::shared_ptr<TBitmapTransformTool> BitmapTransformToolSettings;

namespace {

// The writer of a tool preset with its kind word and dashes written.
TPresetWriter PresetStart(const char* kindWord) {
  // The kind word has to equal the one the tool's load passes to ReadToolPreset, which needs it to
  // open the tool's own file.
  TPresetWriter w;
  w.Line(kindWord);
  w.Line(PresetDashes);
  return w;
}

// Every "key:value" line into the fields it names: apply(key, integer);
// "list order" is the list item's. Without a stream the tool's own file,
// which must open with the kind word. Always 0.
template <class Apply>
int32_t ReadToolPreset(TTool& tool, TStream* stream, const char* kindWord, Apply apply) {
  // Keeps the stream opened here alive until the return; the plain pointer alone would not.
  TStreamRef own;
  if (!stream) {
    own = OpenPresetFile(ToolPresetPath(tool.name), kindWord);
    // A preset that does not open is no error: the fields keep their present values.
    if (!own) return 0;
    stream = own.get();
  }
  for (const TPresetEntry& e : ReadPresetEntries(*stream)) {
    // Converted before the key is looked at, so apply gets integers only. A key that no branch
    // names is ignored, and a key missing from the text leaves its field as it was.
    const int32_t v = TextToInt(e.value);
    if (e.key == "list order")
      tool.listOrder = v;
    else
      apply(e.key, v);
  }
  // A stream handed in by the caller is closed here too, not only one opened above.
  stream->Close();
  return 0;
}

// The growth sizes the fill mask's margin: kept to what the tool offers.
int32_t CheckedExpand(int32_t v) {
  // A stored 9 becomes 5 and a stored -1 becomes 0.
  return std::clamp(v, 0, 5);
}

}  // namespace

int32_t TBucketTool::SaveParameters(TStream* stream) {
  TPresetWriter w = PresetStart("bucket");
  w.Key("tolerance", PresetReal(colorTolerance));
  w.Key("expand", expandAreaInPixels);
  w.Key("opacity", PresetReal(opacity));
  w.Key("change color", changeColor);
  w.Key("antialiasing", antialiasing);
  // The spelling is part of the preset text: changed here alone, the load would no longer find the
  // key.
  w.Key("contigous", contigous);
  w.ListOrder(listOrder);
  return w.Save(stream, ToolPresetPath(name));
}

// The source is not among the bucket's keys, so loading a preset leaves it at its current value.
int32_t TBucketTool::LoadParameters(TStream* stream) {
  return ReadToolPreset(*this, stream, "bucket", [this](const std::string& k, int32_t v) {
    if (k == "tolerance")
      colorTolerance = PresetFraction(v);
    else if (k == "expand")
      expandAreaInPixels = CheckedExpand(v);
    else if (k == "opacity")
      opacity = PresetFraction(v);
    else if (k == "change color")
      changeColor = PresetFlag(v);
    else if (k == "antialiasing")
      antialiasing = PresetFlag(v);
    else if (k == "contigous")
      contigous = PresetFlag(v);
  });
}

int32_t TGradientTool::SaveParameters(TStream* stream) {
  TPresetWriter w = PresetStart("gradient");
  w.Key("opacity", PresetReal(opacity));
  w.Key("kind", kind);
  w.Key("colorsKind", colorsKind);
  w.ListOrder(listOrder);
  return w.Save(stream, ToolPresetPath(name));
}

// Both kinds have only the values 0 and 1, so they are read back the way on/off flags are.
int32_t TGradientTool::LoadParameters(TStream* stream) {
  return ReadToolPreset(*this, stream, "gradient", [this](const std::string& k, int32_t v) {
    if (k == "opacity")
      opacity = PresetFraction(v);
    else if (k == "kind")
      kind = PresetFlag(v);  // linear or radial
    else if (k == "colorsKind")
      colorsKind = PresetFlag(v);
  });
}

int32_t TEyeDropperTool::SaveParameters(TStream* stream) {
  TPresetWriter w = PresetStart("eyedropper");
  w.Key("source", source);
  w.ListOrder(listOrder);
  return w.Save(stream, ToolPresetPath(name));
}

int32_t TEyeDropperTool::LoadParameters(TStream* stream) {
  return ReadToolPreset(*this, stream, "eyedropper", [this](const std::string& k, int32_t v) {
    if (k == "source") source = v;
  });
}

int32_t TLassoTool::SaveParameters(TStream* stream) {
  TPresetWriter w = PresetStart("lasso");
  w.Key("mode", mode);
  w.Key("antialiasing", antialiasing);
  w.ListOrder(listOrder);
  return w.Save(stream, ToolPresetPath(name));
}

// A stored mode of 7 falls back to 0, free hand, and not to the nearest valid mode as a clamp
// would.
int32_t TLassoTool::LoadParameters(TStream* stream) {
  return ReadToolPreset(*this, stream, "lasso", [this](const std::string& k, int32_t v) {
    // Another mode would never finish an outline.
    if (k == "mode")
      mode = v >= 0 && v <= 2 ? v : 0;
    else if (k == "antialiasing")
      antialiasing = PresetFlag(v);
  });
}

int32_t TMagicWandTool::SaveParameters(TStream* stream) {
  TPresetWriter w = PresetStart("magic wand");
  w.Key("tolerance", PresetReal(colorTolerance));
  w.Key("expand", expandAreaInPixels);
  w.Key("source", source);
  w.Key("antialiasing", antialiasing);
  w.Key("contigous", contigous);
  w.ListOrder(listOrder);
  return w.Save(stream, ToolPresetPath(name));
}

// Growth has the same limits as the bucket's, so a stored 8 loads as 5. The source belongs to this
// preset and is taken as read.
int32_t TMagicWandTool::LoadParameters(TStream* stream) {
  return ReadToolPreset(*this, stream, "magic wand", [this](const std::string& k, int32_t v) {
    if (k == "tolerance")
      colorTolerance = PresetFraction(v);
    else if (k == "expand")
      expandAreaInPixels = CheckedExpand(v);
    else if (k == "source")
      source = v;
    else if (k == "antialiasing")
      antialiasing = PresetFlag(v);
    else if (k == "contigous")
      contigous = PresetFlag(v);
  });
}
