/*
 * Keeps the brush shapes in memory and their image folders on disk in step. Start-up fills
 * BrushDataSets with sets whose shapes hold just image paths and small preview pixmaps;
 * LoadDataDabs later reads the full dabs and DeleteDataDabs drops them again. Methods that add,
 * move or delete a shape handle its files as well as the List, then write the List order to the
 * set's listorder file, which the next load reads back. The round-dab code works on loaded dabs
 * and derives new pixels from an original shape into an edited one.
 */
#include "brushes/brush_data.h"

#include <algorithm>
#include <cmath>

#include "brushes/pixel_helpers.h"
#include "brushes/tool_settings.h"
#include "foundation/entry_name.h"
#include "foundation/gui_font.h"
#include "foundation/preset_folders.h"
#include "foundation/preset_text.h"
#include "foundation/text_format.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/runtime_error.h"
#include "raster/pixmap_utilities.h"
#include "raster/start_up_limits.h"
#include "raster/stroke_compositor.h"

std::list<TBrushDataSetRef> BrushDataSets;

namespace {

// Shapes not named in the listorder file keep this number, far above the 1, 2, 3 given to listed
// ones.
constexpr int32_t UnorderedListOrder = 99999;

TPixmapRef LoadImage(const std::string& path) {
  TPixmapRef image = LoadPixmap(path);
  return image && image->pixels ? image : nullptr;
}

// Dab size is image width minus 2, so width 3 is the smallest dab, size 1, and the upper bound
// keeps it within BrushMaxSize. The loader uses that size as a vector index, so this test also
// bounds the index.
bool UsableBrushImage(const TPixmapRef& image) {
  return image && image->width == image->height && image->width >= 3 &&
         image->width <= BrushMaxSize + 2;
}

// The path of the first non-empty slot at least `limit`, else the last one.
std::string SwatchSourcePath(const TBrushData& data, int32_t limit) {
  // In a folder shape the slot number is the dab size: with slots 10, 20 and 40, a limit of 25
  // picks 40 and a limit of 50 falls back to 40. A single-image shape has just slot 0, which is
  // reached through the fallback.
  std::string last;
  for (size_t i = 0; i < data.templateDabsPaths.size(); i++) {
    const std::string& path = data.templateDabsPaths[i];
    if (path.empty()) continue;
    if (static_cast<int32_t>(i) >= limit) return path;
    last = path;
  }
  if (last.empty()) RuntimeError("MakePixmapForBrushSwatch - path=null");
  return last;
}

}  // namespace

// ---- TBrushData ----

TBrushData* TBrushData::Make(const std::string& shapeName) {
  name = shapeName;
  return this;
}

// The index serves as both the slot and the dab's size, and a dab already in that slot is
// replaced. Slots created by growing the list stay null, so code walking TemplateDabs has to test
// each entry.
TBrushDabRef TBrushData::AddTemplateDab(const TPixmapRef& pixmap, int32_t index) {
  if (index < 0) return nullptr;
  if (static_cast<int32_t>(TemplateDabs.size()) < index + 1)
    TemplateDabs.resize(static_cast<size_t>(index) + 1);
  auto dab = std::make_shared<TBrushDab>();
  dab->MakeTemplateDab(pixmap, index);
  TemplateDabs[static_cast<size_t>(index)] = dab;
  return dab;
}

TBrushDataRef TBrushData::Copy(int32_t flag) const {
  // Every value, so a field added later is copied too (pixmaps shared); the
  // template dabs are copied one by one. The copy belongs to no set and
  // starts with its own list order and opacity range.
  auto copy = std::make_shared<TBrushData>(*this);
  const TBrushData fresh;
  copy->ParentSet = fresh.ParentSet;
  copy->listOrder = fresh.listOrder;
  copy->opacityRange = fresh.opacityRange;
  // The copy constructor duplicated just the pointers. Separate dab objects are needed so that
  // giving the copy's dabs new pixmaps, as ModifyBrushData does, leaves the source shape alone.
  for (auto& dab : copy->TemplateDabs)
    if (dab) dab = dab->Copy(flag);
  return copy;
}

void TBrushData::LoadDataDabs() {
  // A non-empty list counts as loaded even if its images failed to load, so a reload needs
  // DeleteDataDabs first.
  if (!TemplateDabs.empty()) return;
  TemplateDabs.resize(templateDabsPaths.size());
  // Slot i of both vectors belongs to the same image, so empty paths and failed images leave null
  // entries rather than shifting later dabs.
  for (size_t i = 0; i < templateDabsPaths.size(); i++) {
    if (templateDabsPaths[i].empty()) continue;
    TPixmapRef image = LoadImage(templateDabsPaths[i]);
    if (!image) continue;
    auto dab = std::make_shared<TBrushDab>();
    dab->path = templateDabsPaths[i];
    dab->MakeTemplateDab(image, image->width - 2);
    if (dab->Pixmap) TemplateDabs[i] = dab;
  }
}

void TBrushData::DeleteDataDabs() {
  TemplateDabs.clear();
}

// Matches by pointer, so a preset holding a copy of this shape does not count. The given tool is
// left out of the search; nullptr leaves none out.
int32_t TBrushData::UsedInTools(const TSuperBrushTool* tool) const {
  for (const auto* presets : {&BrushPresets, &EraserPresets})
    for (const auto& preset : *presets)
      if (preset.get() != tool && preset->BrushData.get() == this) return 1;
  return 0;
}

// Needed after a shape changes its name or set, as AddBrushDataFromOtherSet does, so that presets
// using it are saved again.
void TBrushData::ResaveUsedTools() {
  for (const auto* presets : {&BrushPresets, &EraserPresets})
    for (const auto& preset : *presets)
      if (preset->BrushData.get() == this) preset->SaveParameters(nullptr);
}

void TBrushData::MakeSwatchPixmaps() {
  std::string path = SwatchSourcePath(*this, BrushSwatchDabSize);
  TPixmapRef image = LoadImage(path);
  // On failure the previous swatches and thumbnail stay as they were.
  if (!image) return;
  TPixmapRef rgba = image->format == PF_RGBA8888 ? image : image->Convert(PF_RGBA8888);
  TPixmapRef picture = RGBAPixmapColorize(rgba, 0xFF000000u);
  int32_t w = image->width;
  // Only larger dabs are shrunk; smaller ones keep their real size so the swatch shows how small
  // they are.
  if (w - 2 > BrushSwatchDabSize)
    picture = ScaleRGBAPixmapToFit(picture, BrushSwatchDabSize, BrushSwatchDabSize);
  // A single image of width 27 is labelled "25". A folder shape has at least two slots, because
  // slot 0 is unused, so it gets "var" even with one image.
  int32_t slots = static_cast<int32_t>(templateDabsPaths.size());
  std::string text = slots == 1 ? std::to_string(w - 2) : "var";
  TPixmapRef label =
      RenderTextToPixmap(ImageFontTextWidth(text, GuiFont), GuiFontHeight, text, GuiFont, 0, 0, 0);
  auto makeSwatch = [&](uint32_t ground) {
    TPixmapRef swatch = TPixmap::Create(BrushSwatchSize, BrushSwatchSize, PF_RGBA8888);
    if (!swatch->pixels) return TPixmapRef();
    swatch->ClearPixels(ground);
    PixmapsWriter->SetPixmapOnPixmap(swatch, 0, 0, picture, (BrushSwatchSize - picture->width) / 2,
                                     5);
    // AlphaPaste takes no arguments and works on the pixmaps and position set just before, so each
    // paste must directly follow its own SetPixmapOnPixmap.
    PixmapsWriter->AlphaPaste();
    PixmapsWriter->SetPixmapOnPixmap(swatch, 0, 0, label, (BrushSwatchSize - label->width) / 2, 30);
    PixmapsWriter->AlphaPaste();
    DrawPixmapFrame(swatch, 1);
    return swatch;
  };
  // The same picture and label go on a fully transparent ground and on an opaque white one.
  SwatchPixmap = makeSwatch(0);
  SwatchPixmapSelected = makeSwatch(0xFFFFFFFFu);
  // The thumbnail picks its own source because its limit is 36, not 25: with slots 30 and 60 the
  // swatch comes from 30 and the thumbnail from 60.
  TPixmapRef thumbImage = LoadImage(SwatchSourcePath(*this, BrushThumbnailSize));
  if (!thumbImage) return;
  TPixmapRef thumb = thumbImage->format == PF_A8 ? thumbImage : thumbImage->Convert(PF_A8);
  if (thumb->width > BrushThumbnailSize)
    thumb = ScaleAlphaPixmapToFit(thumb, BrushThumbnailSize, BrushThumbnailSize);
  SizeSelectorMaxPixmap = thumb;
}

// ---- TBrushDataSet ----

TBrushDataSet* TBrushDataSet::Make(const std::string& setName) {
  name = setName;
  return this;
}

std::string TBrushDataSet::FolderPath() const {
  return BrushImagesFolder() + name + "/";
}

// ParentSet is a plain back pointer. This neither takes the shape out of a former set nor saves
// the order; callers do both.
void TBrushDataSet::AddBrushData(const TBrushDataRef& data) {
  List.push_back(data);
  data->ParentSet = this;
}

TBrushDataSet::~TBrushDataSet() {
  // A shape whose ParentSet already names another set keeps that pointer.
  for (const TBrushDataRef& data : List)
    if (data && data->ParentSet == this) data->ParentSet = nullptr;
}

// Drops the List's reference, which may be the last one, and leaves ParentSet unchanged.
void TBrushDataSet::RemoveBrushData(const TBrushData* data) {
  List.remove_if([data](const TBrushDataRef& d) { return d.get() == data; });
}

TBrushDataRef TBrushDataSet::GetBrushDataByName(const std::string& shapeName) const {
  for (const auto& d : List)
    if (d->name == shapeName) return d;
  // An unknown name yields the first shape, so the result's name can differ from the one asked
  // for; null means the set is empty.
  return List.empty() ? nullptr : List.front();
}

int32_t TBrushDataSet::UsedInTools() const {
  for (const auto& d : List)
    if (d->UsedInTools(nullptr)) return 1;
  return 0;
}

void TBrushDataSet::SwapBrushData(const TBrushData* a, const TBrushData* b) {
  if (List.size() <= 1) return;
  auto ia =
      std::find_if(List.begin(), List.end(), [a](const TBrushDataRef& d) { return d.get() == a; });
  auto ib =
      std::find_if(List.begin(), List.end(), [b](const TBrushDataRef& d) { return d.get() == b; });
  if (ia == List.end() || ib == List.end()) return;
  // Swapping the pointers in place changes List positions, which are what SaveParameters writes;
  // listOrder is not touched.
  std::iter_swap(ia, ib);
  SaveParameters(nullptr);
}

std::string TBrushDataSet::AutoRenameBrushDataIfDuplicateName(const std::string& shapeName) const {
  bool duplicate = std::any_of(List.begin(), List.end(),
                               [&](const TBrushDataRef& d) { return d->name == shapeName; });
  if (!duplicate) return shapeName;
  // The highest number is taken over the whole set, whatever the base name: adding "soft" beside
  // "soft" and "hard_brn7" gives "soft_brn8". Starting from 1 makes the first duplicate "_brn2".
  int32_t n = 1;
  for (const auto& d : List) {
    size_t at = d->name.find("_brn", 1);
    if (at != std::string::npos) n = std::max(n, TextToInt(d->name.substr(at + 4)));
  }
  // An existing suffix is cut first, so a duplicate "soft_brn2" becomes "soft_brn3" and suffixes
  // do not pile up. Searching from position 1 keeps the base from becoming empty.
  size_t at = shapeName.find("_brn", 1);
  std::string base = at != std::string::npos ? shapeName.substr(0, at) : shapeName;
  return base + "_brn" + std::to_string(n + 1);
}

// Crops, scales, squares and colours the picture, then stores it as a PNG. Every early exit comes
// before AddBrushData, so a failure leaves the List unchanged.
TBrushDataRef TBrushDataSet::AddBrushDataFromPixmap(const TPixmapRef& pixmap,
                                                    const std::string& shapeName) {
  if (!pixmap || pixmap->width < 3 || pixmap->height < 3) return nullptr;
  std::string safeName = AutoRenameBrushDataIfDuplicateName(SafeFileName(shapeName));
  auto data = std::make_shared<TBrushData>();
  data->Make(safeName);
  data->listOrder = UnorderedListOrder;
  TPixmapRef rgba = pixmap->format == PF_RGBA8888 ? pixmap : pixmap->Convert(PF_RGBA8888);
  if (!rgba || !rgba->pixels) return nullptr;
  int32_t cx, cy;
  TPixmapRef cropped = CropPixmapToContentCopy(rgba, cx, cy);
  if (!cropped) return nullptr;
  TPixmapRef fitted = ScaleRGBAPixmapToFit(cropped, BrushMaxSize - 1, BrushMaxSize - 1);
  // The loader accepts only square images, hence the padding.
  TPixmapRef square = RGBAPixmapColorize(PadPixmapSquare(fitted), 0xFF000000u);
  std::string path = FolderPath() + safeName + ".png";
  if (FileType(path) != FILETYPE_NONE) return nullptr;  // never replace a file
  // The file is read back at once because the shape keeps just its path, and later loads depend on
  // it.
  if (!SavePixmapPNG(*square, path, 5) || !LoadImage(path)) return nullptr;
  data->templateDabsPaths = {path};
  data->MakeSwatchPixmaps();
  AddBrushData(data);
  SaveParameters(nullptr);
  return data;
}

// Moves the files first and touches names and lists only once that has succeeded, so a failed move
// leaves both sets' lists as they were.
bool TBrushDataSet::AddBrushDataFromOtherSet(const TBrushDataRef& data) {
  if (!data || !data->ParentSet || data->ParentSet == this || !PlainEntryName(data->name))
    return false;
  TBrushDataSet* oldSet = data->ParentSet;
  std::string newName = AutoRenameBrushDataIfDuplicateName(data->name);
  std::string oldBase = oldSet->FolderPath() + data->name;
  // Neither base has an extension, so one prefix swap below fits both layouts: "soft.png" becomes
  // "soft_brn2.png", and "soft/a.png" becomes "soft_brn2/a.png".
  std::string newBase = FolderPath() + newName;
  bool moved = false;
  if (FileType(oldBase + ".png") == FILETYPE_FILE) {
    // The source is deleted only after a complete copy, and an existing target blocks the move.
    if (FileType(newBase + ".png") == FILETYPE_NONE &&
        CopyFile(oldBase + ".png", newBase + ".png")) {
      DeleteFile(oldBase + ".png");
      moved = true;
    }
  } else if (FileType(oldBase) == FILETYPE_FOLDER) {
    if (FileType(newBase) == FILETYPE_NONE && CopyFolder(oldBase, newBase)) {
      DeleteFolder(oldBase, true);
      moved = true;
    }
  }
  if (!moved) return false;
  // The shape keeps its images under the new folder.
  for (auto& path : data->templateDabsPaths)
    if (path.rfind(oldBase, 0) == 0) path = newBase + path.substr(oldBase.size());
  // Removal drops the old set's reference, and data may refer to that very list element, so this
  // keeps the shape alive until the new set holds it.
  TBrushDataRef keep = data;
  data->name = newName;
  oldSet->RemoveBrushData(data.get());
  oldSet->SaveParameters(nullptr);
  AddBrushData(keep);
  SaveParameters(nullptr);
  // Comes last so that the presets are saved with the shape's final name and set in place.
  keep->ResaveUsedTools();
  return true;
}

void TBrushDataSet::DeleteBrushDataFromSystem(const TBrushDataRef& data) {
  if (!data) return;
  // Has to be found out before the removal, after which the shape would no longer be in List.
  bool own = std::any_of(List.begin(), List.end(),
                         [&](const TBrushDataRef& d) { return d.get() == data.get(); });
  RemoveBrushData(data.get());
  SaveParameters(nullptr);
  // Only a shape of this set, inside this set's own folder, under its own name.
  if (!own || !PlainEntryName(data->name)) return;
  std::string base = FolderPath() + data->name;
  if (FileType(base + ".png") == FILETYPE_FILE) {
    DeleteFile(base + ".png");
  } else if (FileType(base) == FILETYPE_FOLDER) {
    DeleteFolder(base, true);
  }
}

// Writes one shape name per line in List order, to the set's own listorder file when stream is
// null. Returns 1 on success and -1 on failure.
int32_t TBrushDataSet::SaveParameters(TStream* stream) {
  TPresetWriter w;
  for (const auto& d : List) w.Line(d->name);
  if (!stream) return w.SaveFile(FolderPath() + "listorder" + PresetFileExtension) ? 1 : -1;
  bool ok = w.WriteTo(*stream);
  // Close stands first in the condition so that the stream is closed even when writing failed.
  ok = stream->Close() && ok;
  return ok ? 1 : -1;
}

int32_t TBrushDataSet::Rename(const std::string&) {
  return 0;
}

// ---- round dabs ----

TRoundDabConstructor* TRoundDabConstructor::Make(const TBrushDataRef& data, int32_t size) {
  OriginalBrushData = data;
  EditingDabSize = size;
  OriginalEditingDab = nullptr;
  if (data) {
    for (const auto& dab : data->TemplateDabs) {
      if (!dab) continue;
      OriginalEditingDab = dab;
      if (dab->size >= EditingDabSize) break;
    }
  }
  return this;
}

// Recomputes each dab from the original's pixels in the same slot, so repeated changes of
// opacityRange do not build up while the two shapes hold separate dabs.
void TRoundDabConstructor::ModifyBrushData() {
  if (!BrushData || !OriginalBrushData) return;
  for (size_t i = 0; i < BrushData->TemplateDabs.size(); i++) {
    if (!BrushData->TemplateDabs[i] || i >= OriginalBrushData->TemplateDabs.size() ||
        !OriginalBrushData->TemplateDabs[i])
      continue;
    BrushData->TemplateDabs[i]->Pixmap = ModifyDabPixmap(*OriginalBrushData->TemplateDabs[i]);
  }
}

// Multiplies the source coverage by a radial falloff and returns a new pixmap; a source that is
// not 8-bit alpha, or a failed allocation, returns the source itself.
TPixmapRef TRoundDabConstructor::ModifyDabPixmap(const TBrushDab& dab) {
  const TPixmapRef& source = dab.Pixmap;
  if (!source || source->format != PF_A8) return source;
  int32_t W = source->width, H = source->height;
  TPixmapRef out = TPixmap::Create(W, H, PF_A8);
  if (!out->pixels) return source;
  out->ClearPixels(0);
  // Integer division puts the centre on a pixel: width 27 gives 13. The radius r comes from the
  // dab size and is 12.5 there.
  double M = W / 2;
  double r = dab.size / 2;
  // Within inner the coverage is unchanged. With r 12.5 and opacityRange 0.2, inner is 10 and k is
  // 0.64; r of 0 would divide by zero, so k is then 0.
  double inner = (1 - (BrushData ? BrushData->opacityRange : 0.0)) * r;
  double k = r != 0 ? (inner / r) * (inner / r) : 0;
  for (int32_t y = 0; y < H; y++) {
    // Half the width of the circle of radius M on this row. Pixels outside the span keep the 0
    // from ClearPixels; the max guards the root on rows beyond the circle.
    double h = std::sqrt(std::max(M * M - (M - y) * (M - y), 0.0));
    int32_t x0 = std::max(static_cast<int32_t>(std::ceil(M - h)) - 1, 0);
    int32_t x1 = std::min(static_cast<int32_t>(std::ceil(M + h)), W - 1);
    for (int32_t x = x0; x <= x1; x++) {
      double d = std::sqrt((M - x) * (M - x) + (M - y) * (M - y));
      double a;
      if (d <= inner) {
        a = 1;
      } else {
        // With M 13, inner 10 and k 0.64, a pixel at distance 12 gets 0.148 + 0.213 = 0.361, so
        // coverage 255 becomes 92. Just outside inner the sum can exceed 1, and beyond M it turns
        // negative; the final clamp handles both.
        a = (1 - (d / M) * (d / M)) + (1 - (d - inner) / (M - inner)) * k;
        // Here inner is in pixels, so the extra fade over the outer tenth applies only when the
        // full-strength core has almost vanished.
        if (d > 0.9 * M && inner < 0.7) a *= std::pow((M - d) / (M - 0.9 * M), 0.8);
      }
      // Span pixels slightly beyond M give pow a negative base with a fractional exponent, which
      // yields NaN.
      if (std::isnan(a)) a = 0;
      double v = std::trunc(*source->PixelPtr(x, y) * a);
      if (std::isnan(v)) v = 0;  // an empty pixel times an infinite factor
      *out->PixelPtr(x, y) = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
    }
  }
  return out;
}

// ---- memory and loading ----

int64_t GetBrushDataMemoryUsage() {
  // Counts only the pixmaps of loaded template dabs, not swatches or thumbnails; a pixmap shared
  // by two dabs counts twice.
  int64_t total = 0;
  for (const auto& set : BrushDataSets)
    for (const auto& data : set->List)
      for (const auto& dab : data->TemplateDabs)
        if (dab && dab->Pixmap && dab->Pixmap->capacity > 0) total += dab->Pixmap->capacity;
  return total;
}

// Appends to BrushDataSets without clearing it and then loads every set in it, so it is meant to
// run once.
int32_t LoadBrushDataSets() {
  std::string folder = BrushImagesFolder();
  bool ok = false;
  std::vector<std::string> entries = ListFolder(folder, &ok);
  if (!ok) RuntimeError("failed to read:" + folder);
  for (const auto& entry : entries) {
    // The length test comes first because size() - 4 would wrap around for shorter names.
    if (entry.size() < 4 || entry.compare(entry.size() - 4, 4, "_QRK") != 0) continue;
    if (FileType(folder + entry) != FILETYPE_FOLDER) continue;
    auto set = std::make_shared<TBrushDataSet>();
    set->Make(entry);
    BrushDataSets.push_back(set);
  }
  for (const auto& set : BrushDataSets) LoadBrushDataSet(set);
  return 0;
}

// A subfolder becomes a shape with one slot per dab size, and a PNG directly in the set folder
// becomes a single-image shape. Pixels are read here for checks and previews; TemplateDabs stays
// empty.
int32_t LoadBrushDataSet(const TBrushDataSetRef& set) {
  std::string dir = BrushImagesFolder() + set->name;
  bool ok = false;
  std::vector<std::string> entries = ListFolder(dir, &ok);
  if (!ok) RuntimeError("failed to read:" + dir);
  for (const auto& e : entries) {
    std::string path = dir + "/" + e;
    int32_t type = FileType(path);
    if (type == FILETYPE_FOLDER) {
      auto data = std::make_shared<TBrushData>();
      data->Make(StripExtension(e));
      data->listOrder = UnorderedListOrder;
      std::vector<std::string> files = ListFolder(path, &ok);
      if (!ok) RuntimeError("failed to read:" + path);
      for (const auto& f : files) {
        // These two entries act as flags by their mere presence; their contents are not read.
        if (f == "continous") {
          data->continousSizes = 1;
        } else if (f == "sharpen") {
          data->gammaSharpen = 1;
        } else if (ExtractExtension(f) == "png") {
          std::string image = path + "/" + f;
          TPixmapRef loaded = LoadImage(image);
          if (!UsableBrushImage(loaded)) continue;
          // An image 27 wide goes to slot 25. Of two images with equal width, the one listed later
          // wins.
          size_t slot = static_cast<size_t>(loaded->width - 2);
          if (data->templateDabsPaths.size() < slot + 1) data->templateDabsPaths.resize(slot + 1);
          data->templateDabsPaths[slot] = image;
        }
      }
      // A folder without a usable image is dropped here, since MakeSwatchPixmaps raises an error
      // when it finds no path.
      if (!data->templateDabsPaths.empty()) {
        data->MakeSwatchPixmaps();
        set->AddBrushData(data);
      }
    } else if (type == FILETYPE_FILE && ExtractExtension(e) == "png") {
      auto data = std::make_shared<TBrushData>();
      data->Make(StripExtension(e));
      data->listOrder = UnorderedListOrder;
      if (!UsableBrushImage(LoadImage(path))) continue;
      data->templateDabsPaths = {path};
      data->MakeSwatchPixmaps();
      set->AddBrushData(data);
    }
  }
  TStreamRef order = OpenReadStream(dir + "/listorder" + PresetFileExtension);
  if (order) {
    // The number advances only on a match, so stale names leave no gap: "soft", "gone", "hard"
    // gives soft 1 and hard 2. Without the file, shapes keep UnorderedListOrder.
    int32_t number = 1;
    while (!order->Eof() && !order->Failed()) {
      std::string line = order->ReadLine();
      for (auto& data : set->List)
        if (data->name == line) data->listOrder = number++;
    }
    order->Close();
  }
  // Must follow the numbering, and it fixes the List order that later saves write out.
  SortByListOrder(set->List);
  return 0;
}
