// TBoard: the "page" chunk. "cvar" (the camera and the name counters, as
// float32 and int32), "papa" (the page setup), the paper texture's chunk
// ("bote") and, when there are panels, "panl" (the count, then each panel's
// own "panl" chunk).
#include <cmath>

#include "document/board.h"
#include "document/board_parameters.h"
#include "document/board_texture.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/picture_panel.h"
#include "raster/pixmap_pools.h"

// Writes a board as nested tagged chunks and reads them back through a table of handlers keyed by
// chunk tag. Save opens the outer "page" chunk itself, while Load starts inside it, with the
// payload size its caller has read. The fields in each handler must keep the order and width in
// which Save writes them. Load fills the board's own members as chunks arrive, but holds the
// shared texture in a separate object until the whole payload has passed its checks, and only then
// computes frames and fits the view.
int32_t TBoard::Save(TStream& stream) {
  TChunkWriter writer(stream);
  writer.Begin("page");
  writer.Begin(VariablesChunkSignature);
  writer.Byte(locked);
  writer.Byte(hidden);
  // The members are doubles but are stored as float32, so a large or fine value is rounded:
  // 16777217 comes back as 16777216.
  for (double v : {x, y, w, h, scale}) writer.Float(static_cast<float>(v));
  for (int32_t v : {zoom, idNamePanel, idNameLayerGroup, idNameBitmapLayer, idNameSplinesLayer,
                    idNamePose, idNamePerspective, idNameText})
    writer.Int(v);
  // Ten zero integers follow the eight counters; the handler in Load stops after the counters and
  // does not read them.
  for (int k = 0; k < 10; k++) writer.Int(0);
  writer.End();
  writer.Begin(BoardParametersChunkSignature);
  bool ok = PP->Save(stream) == 0;
  writer.End();
  writer.Begin(BoardTexture->saveSignature);
  // The call stands left of && so that the texture chunk gets its payload even when the page setup
  // failed to save.
  ok = BoardTexture->Save(stream) == 0 && ok;
  writer.End();
  if (!Panels->empty()) {
    writer.Begin("panl");
    writer.Int(static_cast<int32_t>(Panels->size()));
    for (const auto& element : *Panels)
      if (auto* panel = dynamic_cast<TPicturePanel*>(element.get())) panel->Save(writer);
    writer.End();
  }
  writer.End();
  return ok && writer.Finish() ? 0 : -1;
}

namespace {

// A texture object to read a board's texture chunk into: the installed
// textures and what the present one shows, so a failed load changes nothing.
std::shared_ptr<TBoardTexture> TextureForLoad() {
  auto texture = std::make_shared<TBoardTexture>();
  // With no texture installed yet, the new object keeps its constructed state.
  if (BoardTexture) {
    texture->TextureNames = BoardTexture->TextureNames;
    texture->activeName = BoardTexture->activeName;
    texture->scale = BoardTexture->scale;
    texture->intensity = BoardTexture->intensity;
    texture->BasePixmap = BoardTexture->BasePixmap;
    texture->PreviewTexturePixmap = BoardTexture->PreviewTexturePixmap;
    texture->TilePixmap = BoardTexture->TilePixmap;
  }
  return texture;
}

}  // namespace

int32_t TBoard::Load(TStream& stream, int32_t size) {
  TChunkReader reader(stream, "Load board");
  std::shared_ptr<TBoardTexture> texture = TextureForLoad();
  bool variablesRead = false, parametersRead = false;
  TChunkReader::THandlers handlers;
  handlers[VariablesChunkSignature] = [&](TChunkReader& r, int32_t) {
    int32_t lockedByte, hiddenByte;
    float v[5];
    if (!r.Byte(lockedByte) || !r.Byte(hiddenByte)) return -1;
    for (float& f : v)
      if (!r.Float(f)) return -1;
    bool valid = true;
    // A NaN fails this comparison too, so it is rejected along with values that are too large.
    for (float f : v) valid = valid && std::abs(f) <= MaxStoredCoordinate;
    valid = valid && v[4] >= MinStoredScale && v[4] <= MaxStoredScale;
    if (!valid || v[2] < 0 || v[3] < 0) return r.Fail("Load board error! Wrong board variables");
    locked = lockedByte;
    hidden = hiddenByte;
    x = v[0];
    y = v[1];
    w = v[2];
    h = v[3];
    scale = v[4];
    // Derived from the scale and not stored, so it has to be set again whenever a scale is read.
    ScaledPixmapTileSize = scale * pixmapTileSize;
    for (int32_t* counter : {&zoom, &idNamePanel, &idNameLayerGroup, &idNameBitmapLayer,
                             &idNameSplinesLayer, &idNamePose, &idNamePerspective, &idNameText})
      if (!r.Int(*counter)) return -1;
    variablesRead = true;
    return 1;
  };
  handlers[BoardParametersChunkSignature] = [&](TChunkReader& r, int32_t) {
    PP = std::make_shared<TBoardParameters>();
    if (PP->Load(r) != 1) return -1;
    if (PP->width < 1 || PP->height < 1) return r.Fail("Load board error! Wrong board parameters");
    InitCurrentFontSize();
    parametersRead = true;
    return 1;
  };
  handlers[texture->saveSignature] = [&](TChunkReader& r, int32_t) { return texture->Load(r); };
  handlers["panl"] = [&](TChunkReader& r, int32_t) {
    int32_t count;
    if (!r.Count(count, 8)) return -1;
    for (int32_t i = 0; i < count; i++) {
      auto panel = std::make_shared<TPicturePanel>();
      // Set before the panel loads. The lock gives null unless a shared_ptr already owns this
      // board.
      panel->Board = std::dynamic_pointer_cast<TSuperBoard>(weak_from_this().lock());
      if (panel->Load(r, 1) != 1) return -1;
      Panels->push_back(panel);
      ActivateMainWindowHook();
    }
    return 1;
  };
  if (reader.WalkPayload(size, handlers) != 1) return -1;
  // Both flags are tested after the walk, so the two required chunks may come in either order.
  if (!variablesRead) return reader.Fail("Load board error! Missing chunk:cvar");
  if (!parametersRead) return reader.Fail("Load board error! Missing chunk:papa");
  // Every failure return lies above this line. A page without a texture chunk ends up with the
  // settings copied from the present texture.
  BoardTexture = texture;
  for (const auto& element : *Panels)
    if (auto* panel = dynamic_cast<TPicturePanel*>(element.get())) panel->CalculateFrame();
  SetActiveElements();
  ZoomFit();
  return 1;
}
