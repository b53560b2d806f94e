// What the PSD tests share: the board tests' set-up (an active board, the
// model's selection callbacks, scripted message boxes) with a panel frame
// that can cut an outside area and draw a line, the import run over bytes in
// memory, and pixel readers of an imported layer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/board_test_setup.h"
#include "platform/stream.h"
#include "psd/psd_file.h"
#include "psd/psd_import.h"

// A frame whose outside area and line tiles the test chooses: with
// cutOutside, the outside of the panel's rectangle (A8, 255 outside; boards
// at scale 1 only), and a line tile (all 255) in column lineColumn.
struct TPSDTestFrame : TTestFrame {
  static inline bool cutOutside = false;
  static inline int32_t lineColumn = -1;

  TPixmapRef GetOutsideAreaTilePixmapAforComposite(int32_t column, int32_t row,
                                                   int32_t mode) override {
    TSuperPanel* panel = GetPanel();
    if (!cutOutside || !panel) return nullptr;
    const int32_t side = mode == 1 ? 128 : 64, f = mode == 1 ? 2 : 1;
    TPixmapRef tile = TPixmap::Create(side, side, PF_A8);
    bool any = false;
    for (int32_t y = 0; y < side; y++)
      for (int32_t x = 0; x < side; x++) {
        const double px = panel->xBitmapGridFloat + (column * side + x) / double(f);
        const double py = panel->yBitmapGridFloat + (row * side + y) / double(f);
        const bool outside = px < panel->x || py < panel->y || px >= panel->x + panel->w ||
                             py >= panel->y + panel->h;
        tile->PixelPtr(x, y)[0] = outside ? 255 : 0;
        any = any || outside;
      }
    return any ? tile : nullptr;
  }
  TPixmapRef GetLineTilePixmap(int32_t column, int32_t, const TPixmapRef& destination) override {
    if (column != lineColumn || !destination) return nullptr;
    ClearPixmap(destination, 0xFFFFFFFFu);
    return destination;
  }
};

class PSDTest : public BoardTest {
 protected:
  void SetUp() override {
    if (!ElementKindRegistered(BorderSplineLayerSignature))
      RegisterElementKind(BorderSplineLayerSignature,
                          [] { return std::make_shared<TPSDTestFrame>(); });
    TPSDTestFrame::cutOutside = false;
    TPSDTestFrame::lineColumn = -1;
    BoardTest::SetUp();
  }

  static TStreamRef StreamOf(const std::vector<uint8_t>& bytes) {
    auto stream = std::make_shared<TMemoryStream>();
    stream->WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream->Seek(0);
    return stream;
  }
  static std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (TStreamRef s = OpenReadStream(path)) {
      bytes.resize(static_cast<size_t>(s->Size()));
      s->ReadBytes(bytes.data(), s->Size());
    }
    return bytes;
  }
  // The whole import; the new board (ActiveBoard) or null with the message.
  TBoardRef Import(const std::vector<uint8_t>& bytes, std::string& message,
                   int32_t maxSize = 6400) {
    message.clear();
    file = OpenPSDForImport("in/test.psd", StreamOf(bytes), maxSize, nullptr, message);
    if (!file) return nullptr;
    imported = MakeBoardFromPSD(*file, message);
    return imported;
  }
  void TearDown() override {
    if (imported && imported != ActiveBoard) imported->DeleteData();
    imported = nullptr;
    file = nullptr;
    CurrentPSDfile = nullptr;
    BoardTest::TearDown();
  }

  static std::shared_ptr<TPicturePanel> OnlyPanel(const TBoard& b) {
    return std::dynamic_pointer_cast<TPicturePanel>(b.Panels->front());
  }
  static std::vector<std::shared_ptr<TBitmapLayer>> Layers(const TBoard& b) {
    std::vector<std::shared_ptr<TBitmapLayer>> layers;
    for (const auto& e : *Group(*OnlyPanel(b))->Layers)
      layers.push_back(std::dynamic_pointer_cast<TBitmapLayer>(e));
    return layers;
  }
  // The layer's pixel (RGBA packed r | g << 8 | b << 16 | a << 24) at a
  // document pixel; 0 where it has no tile.
  static uint32_t DocumentPixel(const TBoard& b, const TBaseBitmapLayer& layer, int32_t x,
                                int32_t y) {
    const TPicturePanel& panel = *OnlyPanel(b);
    const int32_t gx = static_cast<int32_t>((panel.xBitmapGridFloat - b.x) / b.scale);
    const int32_t gy = static_cast<int32_t>((panel.yBitmapGridFloat - b.y) / b.scale);
    const int32_t px = (x - gx) * layer.tileSizeFactor, py = (y - gy) * layer.tileSizeFactor;
    TPixmapTile* tile = layer.TileAt(px / layer.tileSize, py / layer.tileSize);
    if (!tile || !tile->Pixmap) return 0;
    return tile->Pixmap->ReadPixel(px % layer.tileSize, py % layer.tileSize);
  }

  TPSDfileRef file;
  TBoardRef imported;
};
