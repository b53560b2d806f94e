// Writes the documents scripts/psd_oracle.sh checks with psd-tools, an
// independent reader, when QUILLORA_PSD_ORACLE_DIR names a folder: our
// writer's colour and greyscale documents (records with groups, masks and
// layers partly outside the canvas) and the board export in both layouts
// with its hi-res companion. Beside each document a manifest of what every
// record must hold (tab-separated) and PNGs of the expected pixels.
#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/files.h"
#include "platform/image_codecs.h"
#include "psd/board_psd_export.h"
#include "psd/psd_test_setup.h"

namespace {

// The seed makes the bytes the same on each run. x counts bytes, not pixels, and cells of 5 bytes
// by 3 rows take turns: one in four along a row holds random bytes, the rest a ramp. At x = 7, y =
// 2 the cell is 1 + 0 = 1, so the byte is 40 * 2 + 2 = 82. The tallest pattern here has 32 rows,
// so the ramp ends at 160 + 31 = 191 and does not wrap.
TPixmapRef Pattern(int32_t w, int32_t h, int32_t format, uint32_t seed) {
  std::mt19937 random(seed);
  TPixmapRef p = TPixmap::Create(w, h, format);
  const int32_t bytes = BytesPerPixel(format);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w * bytes; x++)
      p->PixelPtr(0, y)[x] = (x / 5 + y / 3) % 4 == 0 ? static_cast<uint8_t>(random())
                                                      : static_cast<uint8_t>(40 * (x % 5) + y);
  return p;
}

// A greyscale pixmap as written: every byte 255 - value.
TPixmapRef Inverted(const TPixmapRef& a8) {
  // Works on a copy, because the tests hand the same pixmap to the writer. One byte per pixel is
  // changed, so the argument has to be a one-byte format.
  TPixmapRef p = a8->Copy();
  for (int32_t y = 0; y < p->height; y++)
    for (int32_t x = 0; x < p->width; x++) p->PixelPtr(x, y)[0] = 255 - p->PixelPtr(x, y)[0];
  return p;
}

// Rows go out in the order of the calls, so Record has to be called in the order in which the
// layers were added to the document. The text file is closed when the object goes out of scope.
class TManifest {
 public:
  TManifest(const std::string& folder, const std::string& name) : folder_(folder), name_(name) {
    out_.open(folder + name + ".txt");
  }
  void Document(int32_t mode, const TPixmapRef& composite) {
    const std::string png = name_ + ".composite.png";
    SavePixmapPNG(*composite, folder_ + png, 1);
    out_ << "doc\t" << name_ << ".psd\t" << mode << "\t" << png << "\n";
  }
  // divider: 0 none, 1 group end, 3 group begin.
  void Record(const TPSDlayer& r, int32_t divider, const TPixmapRef& pixels, int32_t grey,
              const TPixmapRef& writtenMask) {
    // Counted for group markers too, so the number in a PNG's name is the record's place in the
    // document. In writer_rgb the masked layer is record 1 and the outside layer record 3, while 0
    // and 2 have no PNG.
    const int32_t i = count_++;
    // A dash keeps the column in place when there is no picture, so the row has the same number of
    // fields for a group marker as for a layer.
    std::string png = "-", mask = "-";
    if (pixels) {
      png = name_ + "." + std::to_string(i) + ".png";
      SavePixmapPNG(*pixels, folder_ + png, 1);
    }
    if (writtenMask) {
      mask = name_ + "." + std::to_string(i) + ".mask.png";
      SavePixmapPNG(*writtenMask, folder_ + mask, 1);
    }
    out_ << "record\t" << i << "\t" << r.opacity << "\t" << r.clipping << "\t" << r.flags << "\t"
         << r.blendMode << "\t" << r.yTop << "\t" << r.xLeft << "\t" << r.yBottom << "\t"
         << r.xRight << "\t" << divider << "\t" << png << "\t" << grey << "\t" << mask << "\t"
         << r.LayerMaskInfo.yTop << "\t" << r.LayerMaskInfo.xLeft << "\t"
         << r.LayerMaskInfo.defaultColor << "\t" << r.layerName << "\n";
  }
  void Names(const std::vector<std::string>& names) {
    for (const std::string& n : names) out_ << "name\t" << n << "\n";
  }

 private:
  std::string folder_, name_;
  std::ofstream out_;
  int32_t count_ = 0;
};

}  // namespace

class PSDOracleDocuments : public PSDTest {};

TEST_F(PSDOracleDocuments, Write) {
  const char* dir = std::getenv("QUILLORA_PSD_ORACLE_DIR");
  if (!dir) GTEST_SKIP() << "run by scripts/psd_oracle.sh";
  std::string folder = dir;
  if (folder.back() != '/') folder += '/';

  // ---- our writer: colour ----
  {
    TManifest manifest(folder, "writer_rgb");
    auto file = TPSDfile::Make(folder + "writer_rgb.psd", 48, 32, TPSDfile::RGBA, nullptr);
    file->AddResourceBlock(TPSDresolutionInfo::Make(300, 1, 1), "");
    // The begin marker is added before the group's content and the end marker after it; the end
    // marker carries the group's name and opacity. The manifest rows below repeat this order with
    // dividers 3, 0 and 1.
    auto begin = TPSDlayer::MakeBeginGroupLayer();
    auto masked = TPSDlayer::Make(PF_RGBA8888, 4, 3, 20, 12, 4, 3, 20, 12);
    masked->SetParameters(200, 1, "mul ", "Masked caf\xC3\xA9", 1, 0);
    auto end = TPSDlayer::MakeEndGroupLayer("Group", 180);
    // On the 48 x 32 canvas this layer spans columns 30 to 60 and rows -5 to 15, so it passes the
    // right and the top edge. The four zeros are the empty mask rectangle.
    auto outside = TPSDlayer::Make(PF_RGBA8888, 30, -5, 30, 20, 0, 0, 0, 0);
    outside->SetParameters(255, 0, "scrn", "Outside", 0, 1);
    for (auto& r : {begin, masked, end, outside}) file->AddLayer(r);
    auto stream = std::make_shared<TMemoryStream>();
    ASSERT_EQ(file->WriteStart(stream), "ok");
    // Each pixmap has its own seed, so that one written in another's place shows up as different
    // pixels.
    TPixmapRef pixels = Pattern(20, 12, PF_RGBA8888, 1), mask = Pattern(20, 12, PF_A8, 2);
    TPixmapRef outsidePixels = Pattern(30, 20, PF_RGBA8888, 3);
    TPixmapRef composite = Pattern(48, 32, PF_RGBA8888, 4);
    // One WritePixmap call per added record, in the same order, between WriteStart and
    // WriteLayersEnd; the composite comes last. Group markers take their turn with null pixmaps,
    // otherwise the pixels of later layers would be matched with the wrong record.
    ASSERT_EQ(file->WritePixmap(nullptr, nullptr), "ok");
    ASSERT_EQ(file->WritePixmap(pixels, mask), "ok");
    ASSERT_EQ(file->WritePixmap(nullptr, nullptr), "ok");
    ASSERT_EQ(file->WritePixmap(outsidePixels, nullptr), "ok");
    ASSERT_EQ(file->WriteLayersEnd(), "ok");
    ASSERT_EQ(file->WriteImageData(composite), "ok");
    TStreamRef out = OpenWriteStream(folder + "writer_rgb.psd");
    out->WriteBytes(stream->Bank()->Buf(), stream->Size());
    out->Close();
    manifest.Document(3, composite);
    manifest.Record(*begin, 3, nullptr, 0, nullptr);
    // The writer was given the mask as the program holds it, and the document stores 255 - value,
    // so the manifest expects the inverted copy. Colour pixels are expected unchanged.
    manifest.Record(*masked, 0, pixels, 0, Inverted(mask));
    manifest.Record(*end, 1, nullptr, 0, nullptr);
    manifest.Record(*outside, 0, outsidePixels, 0, nullptr);
  }
  // ---- our writer: greyscale ----
  {
    TManifest manifest(folder, "writer_grey");
    auto file = TPSDfile::Make(folder + "writer_grey.psd", 40, 24, TPSDfile::GREYSCALE, nullptr);
    auto fill = TPSDlayer::Make(PF_A8, 0, 0, 40, 24, 0, 0, 0, 0);
    // The manifest's grey column has to agree with this: 255 for the fill and 0 for the ink layer,
    // which does not set it.
    fill->colorForGreyscale = 255;
    fill->SetParameters(255, 0, "norm", "Ink FILL", 0, 0);
    auto ink = TPSDlayer::Make(PF_A8, 2, 2, 30, 16, 2, 2, 30, 16);
    ink->SetParameters(255, 0, "norm", "Ink", 0, 0);
    file->AddLayer(fill);
    file->AddLayer(ink);
    auto stream = std::make_shared<TMemoryStream>();
    ASSERT_EQ(file->WriteStart(stream), "ok");
    TPixmapRef fillPixels = Pattern(40, 24, PF_A8, 5), inkPixels = Pattern(30, 16, PF_A8, 6);
    TPixmapRef inkMask = Pattern(30, 16, PF_A8, 7), composite = Pattern(40, 24, PF_A8, 8);
    ASSERT_EQ(file->WritePixmap(fillPixels, nullptr), "ok");
    ASSERT_EQ(file->WritePixmap(inkPixels, inkMask), "ok");
    ASSERT_EQ(file->WriteLayersEnd(), "ok");
    ASSERT_EQ(file->WriteImageData(composite), "ok");
    TStreamRef out = OpenWriteStream(folder + "writer_grey.psd");
    out->WriteBytes(stream->Bank()->Buf(), stream->Size());
    out->Close();
    // In the greyscale document the composite and the mask are expected inverted, while the
    // layers' own pixels are expected as they were passed to the writer.
    manifest.Document(1, Inverted(composite));
    manifest.Record(*fill, 0, fillPixels, 255, nullptr);
    manifest.Record(*ink, 0, inkPixels, 0, Inverted(inkMask));
  }
  // ---- the board export, both layouts, with the hi-res companion ----
  auto panel = AddPanel(100, 100, 300, 200);
  panel->name = "P";
  panel->Color = std::make_shared<TColor>(TColor::Create(0, 0, 255, 1));
  auto layer = Group(*panel)->AddNewBitmapLayer(0);
  Paint(*layer, 150, 120, 40, 30, 0xFF2080F0u);
  auto hires = panel->AddLayersGroup(0, 1);
  hires->name = "Inks";
  auto ink = hires->AddNewBitmapLayer(0);
  Paint(*ink, 300, 260, 80, 50, 255);
  ink->AddMaskLayer(0);
  Paint(*ink->Mask, 300, 260, 20, 20, 255);
  auto second = AddPanel(350, 250, 200, 200);
  auto secondLayer = Group(*second)->AddNewBitmapLayer(0);
  Paint(*secondLayer, 100, 100, 60, 60, 0xFF00C000u);
  // Comes after all the painting and before the loop, which exports and flattens what these panels
  // hold.
  for (auto& p : {panel, second}) p->UpdateCompositeTiles(nullptr, 0);
  for (int32_t united = 0; united <= 1; united++) {
    const std::string name = united ? "export_united" : "export_panels";
    // One call writes the colour document and its companion, whose name ends in _HIRES. Both
    // manifests get a document row and no record rows, so for the exports they describe the
    // composite alone.
    ASSERT_EQ(SavePSD(*board, folder + name + ".psd", 0, united, 1, 1, 1), 0);
    {
      TManifest manifest(folder, name);
      manifest.Document(3, board->MakeFlattenedPixmap(nullptr, 0, -1, -1)->Copy());
    }
    TManifest manifest(folder, name + "_HIRES");
    manifest.Document(1, Inverted(board->MakeFlattenedPixmapHires(nullptr)->Copy()));
  }
}
