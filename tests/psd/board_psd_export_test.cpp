// The board's PSD export in both layouts, read back by our reader (the
// colour documents; psd.oracle checks the greyscale ones with psd-tools):
// records and their order, pixels, masks, texts, frames, the composite, the
// hi-res companion's place and size, and a failed write that changes
// nothing.
#include "psd/board_psd_export.h"

#include <algorithm>

#include "document/border_frame.h"
#include "document/panel_element_group.h"
#include "document/test_export_texts.h"
#include "foundation/foundation_hooks.h"
#include "platform/files.h"
#include "psd/psd_test_setup.h"

namespace {

// A splines layer stand-in with a fill surface.
struct TFilledLayer : TBitmapLayer {
  std::shared_ptr<TBaseBitmapLayer> Fill;
  TBaseBitmapLayer* GetFillLayer() override { return Fill.get(); }

  // A layer named "Lines" on top of the hi-res group, with an empty fill.
  static std::shared_ptr<TFilledLayer> AddTo(const std::shared_ptr<TLayersGroup>& group) {
    auto layer = std::make_shared<TFilledLayer>();
    layer->Make(group.get());
    layer->name = "Lines";
    group->Layers->push_back(layer);
    layer->Fill = std::make_shared<TBaseBitmapLayer>();
    layer->Fill->LayersGroup = group;
    layer->Fill->format = PF_A8;
    layer->Fill->tileSize = pixmapTileSizeHires;
    layer->Fill->tileSizeFactor = 2;
    layer->Fill->MakeGrid(0);
    return layer;
  }
};

}  // namespace

class PSDExportTest : public PSDTest {
 protected:
  void SetUp() override {
    PSDTest::SetUp();
    folder = DocumentTestTempFolder() + "export/";
    CreateFolderWithParents(folder);
    board->PP->ColorPaper = TColor::Create(250, 250, 200, 1);
    savedPointerCallback = PointerShapeCallback;
    PointerShapeCallback = [this](int32_t shape) { pointerShapes.push_back(shape); };
  }
  void TearDown() override {
    for (auto& e : *board->Panels)
      if (auto* p = dynamic_cast<TPicturePanel*>(e.get())) p->TextsGroups->clear();
    PointerShapeCallback = savedPointerCallback;
    PSDTest::TearDown();
  }

  std::shared_ptr<TExportText> AddText(TPicturePanel& panel, const std::string& name, double x,
                                       double y) {
    if (panel.TextsGroups->empty()) {
      auto texts = std::make_shared<TExportTexts>();
      texts->name = "Texts";
      panel.TextsGroups->push_back(texts);
    }
    auto* texts = dynamic_cast<TExportTexts*>(panel.TextsGroups->front().get());
    auto text = std::make_shared<TExportText>();
    text->name = name;
    text->group = texts;
    text->x = x;
    text->y = y;
    texts->list->push_back(text);
    return text;
  }

  // Reads a colour document; every layer's and mask's pixels kept.
  std::string ReadBack(const std::string& path) {
    reader = TPSDfile::Make(path, 0, 0, TPSDfile::RGBA, nullptr);
    PSDLayerPixmapBuffer = PSDMaskPixmapBuffer = nullptr;
    CurrentPSDfile = reader;
    layerPixmaps.clear();
    maskPixmaps.clear();
    std::string result = reader->ReadStart();
    if (result != "ok") return result;
    for (const auto& record : reader->LayersAndMasks.Layers.Layer) {
      result = reader->ReadPixmap();
      if (result != "ok") return result;
      layerPixmaps.push_back(record->LayerPixmap);
      maskPixmaps.push_back(record->LayerMaskPixmap);
    }
    return reader->ReadEnd();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& r : reader->LayersAndMasks.Layers.Layer) names.push_back(r->layerName);
    return names;
  }
  // The pixel of record i at a document pixel; 0 outside its pixmap.
  uint32_t RecordPixel(size_t i, int32_t x, int32_t y) const {
    const TPSDlayer& r = *reader->LayersAndMasks.Layers.Layer[i];
    const TPixmapRef& p = layerPixmaps[i];
    x -= r.xLayerPixmap;
    y -= r.yLayerPixmap;
    if (!p || x < 0 || y < 0 || x >= p->width || y >= p->height) return 0;
    return p->ReadPixel(x, y);
  }

  std::string folder;
  std::vector<int32_t> pointerShapes;
  std::function<void(int32_t)> savedPointerCallback;
  TPSDfileRef reader;
  std::vector<TPixmapRef> layerPixmaps, maskPixmaps;
};

TEST_F(PSDExportTest, OneLayerSetPerPanel) {
  auto panel = AddPanel(100, 100, 200, 150);
  panel->name = "P";
  panel->Color = std::make_shared<TColor>(TColor::Create(0, 0, 255, 1));
  auto group = Group(*panel);
  group->name = "G";
  group->opacity = 0.5;
  auto ink = group->AddNewBitmapLayer(0);
  ink->name = "Ink";
  ink->blend = 1;
  ink->opacity = 0.6;
  auto hidden = group->AddNewBitmapLayer(0);
  hidden->name = "Hidden";
  hidden->hidden = 1;
  const int32_t gx = static_cast<int32_t>(panel->xBitmapGridFloat);
  const int32_t gy = static_cast<int32_t>(panel->yBitmapGridFloat);
  // A red square at page (150, 130); a mask hiding its top-left corner.
  Paint(*ink, 150 - gx, 130 - gy, 20, 20, 0xFF0000FFu);
  ink->AddMaskLayer(0);
  Paint(*ink->Mask, 150 - gx, 130 - gy, 5, 5, 255);
  auto text = AddText(*panel, "Caption", 300, 200);
  panel->UpdateCompositeTiles(nullptr, 0);
  ASSERT_EQ(board->ContainHiresLayers(), 0);

  const std::string path = folder + "panels.psd";
  // No hi-res layers: the colour document alone, whatever is asked.
  ASSERT_EQ(SavePSD(*board, path, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(FileType(folder + "panels_HIRES.psd"), FILETYPE_NONE);
  ASSERT_EQ(ReadBack(path), "ok");
  const std::vector<std::string> expected = {
      "Background", "P - Background", "</Layer set>", "Ink",       "Hidden",
      "P - G",      "</Layer set>",   "Caption",      "P - Texts", "P - Border"};
  EXPECT_EQ(Names(), expected);
  const auto& records = reader->LayersAndMasks.Layers.Layer;
  EXPECT_EQ(RecordPixel(0, 900, 700), 0xFFC8FAFAu);  // paper
  EXPECT_EQ(RecordPixel(1, 150, 120), 0xFFFF0000u);  // panel colour inside the panel
  EXPECT_EQ(RecordPixel(3, 160, 140), 0xFF0000FFu);
  EXPECT_EQ(records[3]->blendMode, "mul ");
  EXPECT_EQ(records[3]->opacity, 153);
  EXPECT_EQ(records[3]->LayerMaskInfo.length, 20);
  ASSERT_TRUE(maskPixmaps[3]);
  EXPECT_EQ(maskPixmaps[3]->ReadPixel(150 - records[3]->xLayerMaskPixmap,
                                      130 - records[3]->yLayerMaskPixmap),
            0u);  // 255 stored: hidden, written 0
  EXPECT_EQ(maskPixmaps[3]->ReadPixel(160 - records[3]->xLayerMaskPixmap,
                                      140 - records[3]->yLayerMaskPixmap),
            255u);
  EXPECT_EQ(records[4]->flags & 2, 2);
  EXPECT_EQ(records[5]->blendMode, "pass");
  EXPECT_EQ(records[5]->opacity, 127);
  // The text centred on its place: 10 x 4 at (300, 200) -> (295, 198).
  EXPECT_EQ(records[7]->xLeft, 295);
  EXPECT_EQ(records[7]->yTop, 198);
  EXPECT_EQ(RecordPixel(7, 296, 199), 0xFF112233u);
  EXPECT_EQ(text->factors, (std::vector<double>{1.0, 1.0}));
  // The composite is the flattened page.
  TPixmapRef page = board->MakeFlattenedPixmap(nullptr, 0, -1, -1);
  for (int32_t y = 0; y < 800; y += 7)
    for (int32_t x = 0; x < 1000; x += 7)
      ASSERT_EQ(reader->ImageData.Pixmap->ReadPixel(x, y), page->ReadPixel(x, y) | 0xFF000000u);
  EXPECT_EQ(pointerShapes.back(), 0);

  // skipHidden leaves the hidden layer out.
  ASSERT_EQ(SavePSD(*board, path, 1, 0, 1, 0, 0), 0);
  ASSERT_EQ(ReadBack(path), "ok");
  EXPECT_EQ(Names().size(), expected.size() - 1);
}

// Two groups of three layers, two texts and a frame: 16 records after the
// document background. A hidden panel, layers group or texts group is
// written like a visible one unless hidden elements are skipped; then the
// hidden panel leaves nothing. The panel background and the layers are cut
// to the panel's frame.
TEST_F(PSDExportTest, PerPanelRecordsOfHiddenContainersAndTheFrameCut) {
  TPSDTestFrame::cutOutside = true;
  auto panel = AddPanel(100, 100, 200, 150);
  panel->name = "P";
  panel->Color = std::make_shared<TColor>(TColor::Create(0, 0, 255, 1));
  auto second = panel->AddLayersGroup(0, 0);
  Group(*panel, 0)->name = "G1";
  second->name = "G2";
  std::shared_ptr<TBitmapLayer> first;
  for (const auto& group : {Group(*panel, 0), second})
    for (int32_t i = 0; i < 3; i++) {
      auto layer = group->AddNewBitmapLayer(0);
      layer->name = group->name + "L";
      if (!first) first = layer;
    }
  // Green over the panel's whole tile grid, its outside included.
  Paint(*first, 0, 0, panel->nTilesX * 64, panel->nTilesY * 64, 0xFF00FF00u);
  AddText(*panel, "T1", 150, 150);
  AddText(*panel, "T2", 200, 150);
  panel->UpdateCompositeTiles(nullptr, 0);

  const std::string path = folder + "hidden.psd";
  ASSERT_EQ(SavePSD(*board, path, 0, 0, 1, 0, 0), 0);
  ASSERT_EQ(ReadBack(path), "ok");
  const std::vector<std::string> visible = Names();
  ASSERT_EQ(visible.size(), 1u + 16u);
  EXPECT_EQ(std::count(visible.begin(), visible.end(), std::string("</Layer set>")), 3);
  // After the panel background and the first group's start record comes the
  // first group's first layer.
  const size_t layerRecord = 3;
  ASSERT_EQ(visible[layerRecord], "G1L");
  const int32_t gx = static_cast<int32_t>(panel->xBitmapGridFloat);
  const int32_t gy = static_cast<int32_t>(panel->yBitmapGridFloat);
  ASSERT_LT(gx, 100);
  ASSERT_LT(gy, 100);
  EXPECT_EQ(RecordPixel(1, 150, 120), 0xFFFF0000u);  // panel colour inside
  EXPECT_EQ(RecordPixel(1, gx, gy) >> 24, 0u);       // none outside the frame
  EXPECT_EQ(RecordPixel(1, 299, 249), 0xFFFF0000u);
  EXPECT_EQ(RecordPixel(1, 300, 249) >> 24, 0u);
  EXPECT_EQ(RecordPixel(layerRecord, 150, 120), 0xFF00FF00u);
  EXPECT_EQ(RecordPixel(layerRecord, gx, gy) >> 24, 0u);
  EXPECT_EQ(RecordPixel(layerRecord, 100, 250) >> 24, 0u);

  panel->hidden = 1;
  second->hidden = 1;
  panel->TextsGroups->front()->hidden = 1;
  ASSERT_EQ(SavePSD(*board, path, 0, 0, 1, 0, 0), 0);
  ASSERT_EQ(ReadBack(path), "ok");
  EXPECT_EQ(Names(), visible);
  for (const auto& record : reader->LayersAndMasks.Layers.Layer)
    EXPECT_EQ(record->flags & 2, 0) << record->layerName;
  EXPECT_EQ(RecordPixel(1, 150, 120), 0xFFFF0000u);
  EXPECT_EQ(RecordPixel(layerRecord, 150, 120), 0xFF00FF00u);

  ASSERT_EQ(SavePSD(*board, path, 1, 0, 1, 0, 0), 0);
  ASSERT_EQ(ReadBack(path), "ok");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background"}));
}

TEST_F(PSDExportTest, TheHiresCompanionAndItsTexts) {
  auto panel = AddPanel(100, 100, 200, 150);
  auto hires = panel->AddLayersGroup(0, 1);
  hires->name = "Inks";
  auto filled = TFilledLayer::AddTo(hires);
  Paint(*filled, 10, 10, 40, 40, 255);
  Paint(*filled->Fill, 20, 20, 10, 10, 255);
  auto text = AddText(*panel, "Caption", 300, 200);
  panel->UpdateCompositeTiles(nullptr, 0);
  ASSERT_EQ(board->ContainHiresLayers(), 1);
  board->PP->dpi = 150;

  const std::string path = folder + "hires.psd";
  ASSERT_EQ(SavePSD(*board, path, 0, 0, 1, 0, 1), 0);
  const std::string companion = folder + "hires_HIRES.psd";
  ASSERT_EQ(FileType(companion), FILETYPE_FILE);
  TStreamRef in = OpenReadStream(companion);
  TBigEndianStream header(in);
  TPSDheaderData data;
  EXPECT_EQ(data.Read(header),
            "PSD header - color mode not supported! (Grayscale; only 8-bit RGB documents are "
            "read)");
  EXPECT_EQ(data.width, 2000);
  EXPECT_EQ(data.height, 1600);
  EXPECT_EQ(data.nChannels, 1);
  // The texts were rendered at double size from copies, never resized.
  EXPECT_EQ(text->factors, (std::vector<double>{1.0, 1.0, 2.0, 2.0, 2.0}));
  // The colour document leaves the hi-res group out unless asked.
  ASSERT_EQ(ReadBack(path), "ok");
  for (const std::string& name : Names()) EXPECT_NE(name, "Lines");
  ASSERT_EQ(SavePSD(*board, path, 0, 0, 1, 1, 0), 0);
  ASSERT_EQ(ReadBack(path), "ok");
  const std::vector<std::string> names = Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), std::string("Lines")), 1);
}

TEST_F(PSDExportTest, UnitedPanels) {
  // Three panels with 1, 3 and 2 visible groups; the second overlaps the
  // first.
  TPSDTestFrame::cutOutside = true;
  auto a = AddPanel(50, 50, 200, 200);
  auto b = AddPanel(200, 100, 200, 200);
  auto c = AddPanel(600, 400, 150, 150);
  b->AddLayersGroup(0, 0)->name = "B2";
  b->AddLayersGroup(0, 0)->name = "B3";
  c->AddLayersGroup(0, 0)->name = "C2";
  Group(*a)->name = "A1";
  Group(*b)->name = "B1";
  Group(*c)->name = "C1";
  auto aLayer = Group(*a)->AddNewBitmapLayer(0);
  auto bLayer = Group(*b)->AddNewBitmapLayer(0);
  Paint(*aLayer, 0, 0, 448, 448, 0xFF00FF00u);  // green over all of A's grid
  const int32_t bx = static_cast<int32_t>(b->xBitmapGridFloat);
  const int32_t by = static_cast<int32_t>(b->yBitmapGridFloat);
  Paint(*bLayer, 220 - bx, 150 - by, 10, 10, 0xFFFF0000u);
  // The third panel's groups are empty and its colour fully transparent.
  c->Color = std::make_shared<TColor>(TColor::Create(255, 0, 0, 0));
  a->Color = std::make_shared<TColor>(TColor::Create(0, 0, 255, 1));
  // A hidden panel over a corner of the first, and a text of the first panel
  // lying where the second one covers it.
  auto hidden = AddPanel(60, 200, 60, 40);
  hidden->hidden = 1;
  hidden->Color = std::make_shared<TColor>(TColor::Create(255, 0, 0, 1));
  AddText(*a, "Caption", 240, 180);
  for (auto& p : {a, b, c, hidden}) p->UpdateCompositeTiles(nullptr, 0);

  const std::string path = folder + "united.psd";
  ASSERT_EQ(SavePSD(*board, path, 0, 1, 1, 0, 0), 0);
  ASSERT_EQ(ReadBack(path), "ok");
  const std::vector<std::string> expected = {"Background", "A1", "B2", "B3", "Texts", "Frames"};
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(RecordPixel(1, 100, 100), 0xFF00FF00u);
  // Under the second panel the first one's layer is cleared; the second's
  // content is whole.
  EXPECT_EQ(RecordPixel(1, 240, 180) >> 24, 0u);
  EXPECT_EQ(RecordPixel(1, 225, 155), 0xFFFF0000u);
  EXPECT_EQ(RecordPixel(1, 190, 180), 0xFF00FF00u);
  // The hidden panel clears what lies under it too.
  EXPECT_EQ(RecordPixel(1, 80, 220) >> 24, 0u);
  EXPECT_EQ(RecordPixel(1, 80, 190), 0xFF00FF00u);
  // The third panel's empty groups add nothing to any merged layer.
  for (size_t record : {1, 2, 3}) EXPECT_EQ(RecordPixel(record, 650, 450) >> 24, 0u) << record;
  // The text is whole although the second panel covers its place:
  // 10 x 4 at (240, 180) -> (235, 178).
  for (int32_t x : {235, 240, 244}) EXPECT_EQ(RecordPixel(4, x, 179), 0xFF112233u) << x;
  // The background: the first panel's colour inside it (the hidden panel's
  // colour not shown) and the paper under the transparent third panel.
  EXPECT_EQ(RecordPixel(0, 100, 100), 0xFFFF0000u);
  EXPECT_EQ(RecordPixel(0, 80, 220), 0xFFFF0000u);
  EXPECT_EQ(RecordPixel(0, 650, 450), 0xFFC8FAFAu);
  EXPECT_EQ(RecordPixel(0, 900, 700), 0xFFC8FAFAu);
}

TEST_F(PSDExportTest, AFailedWriteChangesNothing) {
  auto panel = AddPanel(100, 100, 200, 150);
  panel->UpdateCompositeTiles(nullptr, 0);
  const std::string kept = folder + "kept/";
  CreateFolderWithParents(kept);
  const std::string path = kept + "old.psd";
  {
    TStreamRef out = OpenWriteStream(path);
    out->WriteChars("old content");
    out->Close();
  }
  Selection->SelectAllBitmapArea(panel.get());
  auto selected = [] {
    int32_t n = 0;
    for (const auto& column : Selection->Tiles)
      for (const auto& tile : column) n += tile != nullptr;
    return n;
  };
  const int32_t selectedBefore = selected();
  ASSERT_GT(selectedBefore, 0);
  // A write that fails half-way (a page too large for the format) and a
  // folder that does not exist.
  board->PP->width = 30001;
  EXPECT_EQ(SavePSD(*board, path, 0, 0, 1, 0, 0), -1);
  board->PP->width = 1000;
  EXPECT_EQ(SavePSD(*board, folder + "missing/new.psd", 0, 0, 1, 0, 0), -1);
  TStreamRef in = OpenReadStream(path);
  EXPECT_EQ(in->ReadChars(11), "old content");
  EXPECT_EQ(ListFolder(kept).size(), 1u);
  EXPECT_EQ(FileType(folder + "missing"), FILETYPE_NONE);
  EXPECT_EQ(pointerShapes.back(), 0);
  EXPECT_EQ(selected(), selectedBefore);
  for (const auto& slot : panel->AllGridTiles) EXPECT_FALSE(slot->Pixmap);
}

// The greyscale companion's records, as the writer holds them after the
// export: a splines layer with a fill gives the white fill below its black
// lines, both of the layer's name, at twice the panel's place; texts are
// doubled; the united layout's fill layer comes first.
TEST_F(PSDExportTest, GreyscaleRecords) {
  auto panel = AddPanel(100, 100, 200, 150);
  panel->name = "P";
  auto hires = panel->AddLayersGroup(0, 1);
  hires->name = "Inks";
  auto filled = TFilledLayer::AddTo(hires);
  Paint(*filled->Fill, 20, 20, 10, 10, 255);
  AddText(*panel, "Caption", 300, 200);
  panel->UpdateCompositeTiles(nullptr, 0);

  ASSERT_EQ(SavePSD(*board, folder + "grey.psd", 0, 0, 1, 0, 1), 0);
  auto names = [] {
    std::vector<std::string> n;
    for (const auto& r : CurrentPSDfile->LayersAndMasks.Layers.Layer) n.push_back(r->layerName);
    return n;
  };
  EXPECT_EQ(names(),
            (std::vector<std::string>{"</Layer set>", "Lines", "Lines", "P - Inks", "</Layer set>",
                                      "Caption", "P - Texts", "P - Border"}));
  const auto& records = CurrentPSDfile->LayersAndMasks.Layers.Layer;
  EXPECT_EQ(records[1]->colorForGreyscale, 255);
  EXPECT_EQ(records[2]->colorForGreyscale, 0);
  const int32_t px = static_cast<int32_t>((panel->xBitmapGrid - board->x) / board->scale * 2.0);
  EXPECT_EQ(records[2]->xLeft, px);
  EXPECT_EQ(records[2]->xRight - records[2]->xLeft, panel->nTilesX * 128);
  EXPECT_EQ(records[5]->xRight - records[5]->xLeft, 20);  // the 10 x 4 text doubled
  EXPECT_EQ(records[5]->xLeft, 600 - 10);
  EXPECT_EQ(CurrentPSDfile->Header.width, 2000);

  ASSERT_EQ(SavePSD(*board, folder + "grey.psd", 0, 1, 1, 0, 1), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Inks FILL", "Inks", "Texts", "Frames"}));
  EXPECT_EQ(CurrentPSDfile->LayersAndMasks.Layers.Layer[0]->colorForGreyscale, 255);
  // Without a visible text or frame there is neither a texts layer nor a
  // "Frames" layer.
  panel->TextsGroups->clear();
  panel->BorderSplineLayer->hidden = 1;
  ASSERT_EQ(SavePSD(*board, folder + "grey.psd", 0, 1, 1, 0, 1), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Inks FILL", "Inks"}));
}
