/*
 * Builds a hard round brush from antialiased discs, derives softer ones from it and writes their
 * dabs as PNG files. MakeDefaultRoundBrushes drives it: MakeRoundBrushData draws one disc per
 * template size, a TRoundDabConstructor reworks copies of that brush, and SaveBrushDataImages
 * stores each result under the brush image folder.
 */
#include "app/startup/default_round_brushes.h"

#include <vector>

#include "brushes/brush_data.h"
#include "foundation/fatal_error.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/image_codecs.h"

namespace {

// Gives 54 sizes in rising order, 29 + 8 + 9 + 8 from the four loops; the ranges do not overlap,
// so no size comes twice.
std::vector<int32_t> TemplateSizes() {
  std::vector<int32_t> sizes;
  for (int32_t s = 1; s <= 29; s++) sizes.push_back(s);
  for (int32_t s = 30; s <= 58; s += 4) sizes.push_back(s);
  for (int32_t s = 60; s <= 140; s += 10) sizes.push_back(s);
  for (int32_t s = 150; s <= 500; s += 50) sizes.push_back(s);
  return sizes;
}

// Samples per pixel side: finer for the small discs, whose edge is most of
// them.
int32_t SamplesFor(int32_t size) {
  return size < 60 ? 8 : size < 150 ? 6 : 4;
}

// A black disc of the diameter centred in a (diameter + 2) square, its
// alpha the share of each pixel's samples inside the circle.
TPixmapRef DiscPixmap(int32_t diameter) {
  const int32_t side = diameter + 2;
  const int32_t n = SamplesFor(diameter);
  TPixmapRef disc = TPixmap::Create(side, side, PF_RGBA8888);
  disc->ClearPixels(0);
  const double centre = side / 2.0, r2 = diameter * diameter / 4.0;
  for (int32_t y = 0; y < side; y++) {
    for (int32_t x = 0; x < side; x++) {
      int32_t inside = 0;
      for (int32_t sy = 0; sy < n; sy++) {
        const double dy = y + (sy + 0.5) / n - centre;
        for (int32_t sx = 0; sx < n; sx++) {
          const double dx = x + (sx + 0.5) / n - centre;
          if (dx * dx + dy * dy <= r2) inside++;
        }
      }
      // Adding half of n * n rounds to the nearest value instead of down. For diameter 1, 52 of
      // the centre pixel's 64 samples fall inside, giving (13260 + 32) / 64 = 207.
      disc->PixelPtr(x, y)[3] = static_cast<uint8_t>((inside * 255 + n * n / 2) / (n * n));
    }
  }
  return disc;
}

}  // namespace

std::shared_ptr<TBrushData> MakeRoundBrushData(const std::string& name) {
  auto brush = std::make_shared<TBrushData>();
  brush->Make(name);
  for (int32_t size : TemplateSizes()) brush->AddTemplateDab(DiscPixmap(size), size);
  return brush;
}

int32_t MakeDefaultRoundBrushes() {
  TBrushDataRef hard = MakeRoundBrushData("RoundH100");
  int32_t result = SaveBrushDataImages(hard, "common_QRK");
  TRoundDabConstructor constructor;
  constructor.Make(hard, 50);
  for (const auto& [range, name] :
       {std::pair{0.15, "RoundH85"}, std::pair{0.5, "RoundH50"}, std::pair{1.0, "RoundH0"}}) {
    // Copied from the hard brush each time, not from the softer one before. The name must be set
    // before saving, since it names both the folder and the files.
    TBrushDataRef soft = hard->Copy(0);
    soft->opacityRange = range;
    soft->name = name;
    constructor.SetBrushData(soft);
    constructor.ModifyBrushData();
    // A failed file marks the result but does not stop the brushes after it.
    if (SaveBrushDataImages(soft, "common_QRK") != 0) result = -1;
  }
  return result;
}

int32_t SaveBrushDataImages(const std::shared_ptr<TBrushData>& brush,
                            const std::string& setFolder) {
  int32_t dabs = 0;
  for (const TBrushDabRef& dab : brush->TemplateDabs)
    if (dab && dab->Pixmap) dabs++;
  // Counts as success: the caller gets 0 though no folder or file is made.
  if (dabs < 2) return 0;
  const std::string folder = GameCustom->pathBrushImages + setFolder + "/" + brush->name + "/";
  if (FileType(folder) != FILETYPE_FOLDER && !CreateFolder(folder))
    FatalErrorReport("Cannot create shared profiles folder " + folder, 1);
  int32_t result = 0;
  for (const TBrushDabRef& dab : brush->TemplateDabs) {
    if (!dab || !dab->Pixmap) continue;
    // Black with the coverage as alpha: the loader takes a brush image's
    // alpha as its dab.
    TPixmapRef image = dab->Pixmap->Convert(PF_RGBA8888);
    for (int32_t y = 0; y < image->height; y++) {
      uint8_t* p = image->PixelPtr(0, y);
      for (int32_t x = 0; x < image->width; x++, p += 4) p[0] = p[1] = p[2] = 0;
    }
    // The cast keeps decimals out of the name, as in "RoundH100_30.png"; two sizes with the same
    // whole part would share one file.
    const std::string path =
        folder + brush->name + "_" + std::to_string(static_cast<int32_t>(dab->size)) + ".png";
    if (!SavePixmapPNG(*image, path, 5)) result = -1;
  }
  return result;
}
