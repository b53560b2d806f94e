/*
 * Turns one image of the textures folder into an alpha mask, scales it and cuts it into the
 * preview and the tiles. LoadParameters lists the folder, applies the saved order and choice and
 * ends in InitTexture, which settles on a usable image and has UpdateTexture build the pixels.
 * activeName and scale also tell UpdateTexture what the tiles currently show, so they must not run
 * ahead of the pixels. Load sets just these values, and InitTexture has to follow it to rebuild
 * the tiles.
 */
#include "document/board_texture.h"

#include <cmath>
#include <cstring>

#include "brushes/pixel_helpers.h"
#include "document/chunk_io.h"
#include "foundation/foundation_hooks.h"
#include "foundation/preset_folders.h"
#include "foundation/preset_text.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "raster/alpha_transforms.h"
#include "raster/blend_entry_points.h"
#include "raster/pixmap_pools.h"
#include "raster/stroke_compositor.h"

std::shared_ptr<TBoardTexture> BoardTexture;

namespace {

TPixmapRef ClearedA8(int32_t side) {
  TPixmapRef p = TPixmap::Create(side, side, PF_A8);
  if (p->pixels) p->ClearPixels(0);
  return p;
}

// Fills the target from the source starting at (x0, y0), repeating the source
// where it ends, so a small texture still covers every tile.
void FillRepeated(const TPixmap& source, const TPixmapRef& target, int32_t x0, int32_t y0) {
  if (!target || !target->pixels || source.width <= 0 || source.height <= 0) return;
  for (int32_t y = 0; y < target->height; y++) {
    // The modulo wraps the source: with a source 100 wide, a tile starting at x0 = 128 begins at
    // source column 28.
    const uint8_t* row = source.PixelPtr(0, (y0 + y) % source.height);
    uint8_t* out = target->PixelPtr(0, y);
    for (int32_t x = 0; x < target->width; x++) out[x] = row[(x0 + x) % source.width];
  }
}

double Clamp(double v, double lo, double hi) {
  if (!(v >= lo)) return lo;  // NaN too
  return v > hi ? hi : v;
}

}  // namespace

// The pixmaps are made once and later refilled in place, so a tile handed out by GetTilePixmap
// changes along with the texture.
TBoardTexture::TBoardTexture() {
  PreviewTexturePixmap = ClearedA8(TexturePreviewSize);
  for (auto& column : TilePixmap)
    for (auto& tile : column) tile = ClearedA8(pixmapTileSize);
}

std::string TBoardTexture::PresetPath() const {
  return BoardTexturesFolder() + name + PresetFileExtension;
}

bool TBoardTexture::HasTextureNamed(const std::string& imageName) const {
  for (const auto& t : TextureNames)
    if (t->name == imageName) return true;
  return false;
}

// Leaves activeName and scale alone; the callers clear activeName themselves.
void TBoardTexture::ClearTexture() {
  BasePixmap = nullptr;
  if (PreviewTexturePixmap && PreviewTexturePixmap->pixels) PreviewTexturePixmap->ClearPixels(0);
  for (auto& column : TilePixmap)
    for (auto& tile : column)
      if (tile && tile->pixels) tile->ClearPixels(0);
}

// Reads the image only when the name changes; a new scale alone works from the kept BasePixmap, so
// repeated scaling does not add up losses.
bool TBoardTexture::UpdateTexture(const std::string& imageName, double newScale) {
  if (imageName != activeName) {
    TPixmapRef image =
        HasTextureNamed(imageName) ? LoadPixmap(BoardTexturesFolder() + imageName) : nullptr;
    if (image && image->pixels && image->format != PF_RGB888) image = image->Convert(PF_RGB888);
    if (!image || !image->pixels) {
      ClearTexture();
      activeName.clear();
      SetStatusTextLeft("Paper texture could not be read: " + imageName);
      return false;
    }
    BasePixmap = InvertGreyToAlpha(image, nullptr);
  }
  // activeName still holds the previous name here. Setting it earlier would leave the old tiles in
  // place when a new image comes with an unchanged scale.
  if (BasePixmap && (newScale != scale || imageName != activeName)) {
    // Has to come first, as it sets the widthOut and heightOut that size the scratch pixmap.
    AlphaTransform->PrepareScale(BasePixmap->width, BasePixmap->height, newScale, newScale);
    TPixmapRef scratch =
        PanelBuffer->GetPixmap(AlphaTransform->widthOut, AlphaTransform->heightOut, PF_A8);
    if (scratch && scratch->pixels) scratch->ClearPixels(0);
    TPixmapRef scaled = AlphaTransform->BilinearScale(BasePixmap, newScale, newScale, scratch);
    if (scaled && scaled->pixels) {
      FillRepeated(*scaled, PreviewTexturePixmap, 0, 0);
      for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++)
          FillRepeated(*scaled, TilePixmap[i][j], i * pixmapTileSize, j * pixmapTileSize);
    }
    // Reset only after the copies above, since scaled may lie in the scratch pixmap.
    PanelBuffer->ResetPosition();
  }
  activeName = imageName;
  scale = newScale;
  return true;
}

TPixmapRef TBoardTexture::GetTilePixmap(int32_t column, int32_t row) const {
  // % keeps the sign in C++, so 3 is added: column -1 gives 2, and the pattern runs on across
  // zero.
  int32_t c = ((column % 3) + 3) % 3, r = ((row % 3) + 3) % 3;
  return TilePixmap[c][r];
}

void TBoardTexture::UpdatePreviewPixmap(const TPixmapRef& preview) {
  if (!preview || !preview->pixels || preview->format != PF_RGBA8888) return;
  int32_t c = static_cast<int32_t>(intensity * 255);
  // PreviewTexturePixmap is TexturePreviewSize on each side, so reading further would leave its
  // rows.
  int32_t w = std::min(preview->width, TexturePreviewSize),
          h = std::min(preview->height, TexturePreviewSize);
  TPixmapRef coverage = PanelBuffer->GetPixmap(w, h, PF_A8);
  TPixmapRef white = PanelBuffer->GetPixmap(w, h, PF_RGBA8888);
  if (coverage && coverage->pixels && white && white->pixels) {
    coverage->ClearPixels(255);
    // Coverage starts full and loses the texture's mask, weighted by the intensity. What remains
    // becomes the alpha of white pasted over black, so stronger texture shows darker.
    for (int32_t y = 0; y < h; y++)
      SubtractMaskFromCoverage(coverage->PixelPtr(0, y), PreviewTexturePixmap->PixelPtr(0, y), c,
                               w);
    for (int32_t y = 0; y < h; y++) {
      uint8_t* out = white->PixelPtr(0, y);
      const uint8_t* a = coverage->PixelPtr(0, y);
      for (int32_t x = 0; x < w; x++) {
        out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = 255;
        out[4 * x + 3] = a[x];
      }
    }
    preview->ClearPixels(0xFF000000u);
    PixmapsWriter->SetPixmapOnPixmap(preview, 0, 0, white, 0, 0);
    PixmapsWriter->AlphaPaste();
  }
  PanelBuffer->ResetPosition();
}

// Ten zero integers follow the values; Load reads and drops the same number, so both counts must
// change together.
int32_t TBoardTexture::Save(TStream& stream) {
  bool ok = stream.WriteString(activeName);
  ok = stream.WriteDouble(scale) && ok;
  ok = stream.WriteDouble(intensity) && ok;
  for (int i = 0; i < 10; i++) ok = stream.WriteInt(0) && ok;
  return ok ? 0 : -1;
}

// Reads into locals first, so a short payload leaves the object unchanged. Scale and intensity are
// taken as stored; InitTexture limits them.
int32_t TBoardTexture::Load(TChunkReader& reader) {
  std::string storedName;
  double storedScale, storedIntensity;
  if (!reader.String(storedName) || !reader.Double(storedScale) || !reader.Double(storedIntensity))
    return -1;
  int32_t reserved;
  for (int i = 0; i < 10; i++)
    if (!reader.Int(reserved)) return -1;
  activeName = HasTextureNamed(storedName) ? storedName : "";
  scale = storedScale;
  intensity = storedIntensity;
  return 1;
}

int32_t TBoardTexture::SaveParameters(TStream* stream) {
  TPresetWriter w;
  w.Line("board textures");
  w.Line(PresetDashes);
  for (const auto& t : TextureNames) w.Key("img", t->name);
  w.Line(PresetDashes);
  w.Key("active", activeName);
  // Stored as whole percent with the fraction cut, 1.25 as 125; LoadParameters divides by 100
  // again.
  w.Key("scale", static_cast<int32_t>(scale * 100));
  w.Key("intensity", static_cast<int32_t>(intensity * 100));
  if (!stream) return w.SaveFile(PresetPath()) ? 1 : -1;
  bool ok = w.WriteTo(*stream);
  ok = stream->Close() && ok;
  return ok ? 1 : -1;
}

// The folder decides which textures exist; the preset text only orders them and picks the active
// one. If the folder cannot be read, the former list stays.
int32_t TBoardTexture::LoadParameters(TStream* stream) {
  std::string folder = BoardTexturesFolder();
  bool ok = false;
  std::vector<std::string> entries = ListFolder(folder, &ok);
  if (!ok) {
    SetStatusTextLeft("failed To read:" + folder);
    return 0;
  }
  TextureNames.clear();
  for (const auto& e : entries) {
    int32_t w, h;
    if (ExtractExtension(e) != "png" || !ReadImageSize(folder + e, w, h)) continue;
    auto entry = std::make_shared<TBoardTextureName>();
    entry->Make(e);
    TextureNames.push_back(entry);
  }
  TStreamRef own;
  if (!stream) {
    own = OpenReadStream(PresetPath());
    if (!own) return 0;
    // The heading is checked just for the preset file opened here; a stream passed in is read from
    // where it stands.
    if (own->ReadLine() != "board textures") {
      own->Close();
      return 0;
    }
    stream = own.get();
  }
  int32_t imgLines = 0;
  for (const TPresetEntry& e : ReadPresetEntries(*stream)) {
    if (e.key == "active") {
      if (HasTextureNamed(e.value)) activeName = e.value;
    } else if (e.key == "scale") {
      scale = TextToInt(e.value) / 100.0;
    } else if (e.key == "intensity") {
      intensity = TextToInt(e.value) / 100.0;
    } else if (e.key == "img") {
      // The line's position becomes the sort key. Names no longer in the folder still advance the
      // counter, which leaves harmless gaps.
      for (auto& t : TextureNames)
        if (t->name == e.value) t->listOrder = imgLines;
      imgLines++;
    }
  }
  stream->Close();
  // Sorted before InitTexture, which falls back to the first entry.
  SortByListOrder(TextureNames);
  InitTexture();
  return 0;
}

void TBoardTexture::InitTexture() {
  std::string wanted = activeName;
  // The file is checked again because it may have vanished since the folder was listed.
  if (wanted.empty() || !HasTextureNamed(wanted) ||
      FileType(BoardTexturesFolder() + wanted) != FILETYPE_FILE) {
    if (TextureNames.empty()) {
      // No texture installed: the paper stays plain.
      ClearTexture();
      activeName.clear();
      SetStatusTextLeft("No paper textures found in " + BoardTexturesFolder());
      return;
    }
    wanted = TextureNames.front()->name;
  }
  double wantedScale = Clamp(scale, 0.5, 2.0);
  intensity = Clamp(intensity, 0.0, 1.0);
  // Emptying the name and scale makes UpdateTexture see a change and rebuild even for the same
  // image; the wanted values were copied out before.
  activeName.clear();
  scale = 0;
  UpdateTexture(wanted, wantedScale);
}

// Success is 1 here, unlike the 0 of TBoardTexture::Save.
int32_t TBoardTextureSaveIDBuffer::Save(TStream& stream) {
  bool ok = stream.WriteInt(static_cast<int32_t>(names.size()));
  for (const auto& n : names) ok = stream.WriteString(n) && ok;
  return ok ? 1 : -1;
}

int32_t TBoardTextureSaveIDBuffer::Load(TChunkReader& reader) {
  int32_t count;
  if (!reader.Count(count, 4)) return -1;
  // Collected aside, so names stays as it was if a string cannot be read.
  std::vector<std::string> loaded;
  for (int32_t i = 0; i < count; i++) {
    std::string n;
    if (!reader.String(n)) return -1;
    loaded.push_back(n);
  }
  names = std::move(loaded);
  return 1;
}
