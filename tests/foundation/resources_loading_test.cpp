// Resource loaders: the pack key of a path, and where each loader finds a
// resource — a registered pack, a file beside the program, the embedded
// copy — in its own order. The tests run in an empty temporary folder, which
// stands for the program folder without a "data" folder.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "foundation/resources.h"
#include "platform/embedded_registry.h"
#include "platform/files.h"
#include "platform/gui_application.h"
#include "platform/image_codecs.h"
#include "platform/runtime_error.h"

namespace {

// A PNG of w x 1 pixels: the width tells a test which copy was loaded (the
// embedded interface images are all wider than 11).
std::string PngOfWidth(int32_t w) {
  TPixmapRef p = TPixmap::Create(w, 1, PF_RGBA8888);
  p->ClearPixels(0xFF00FF00u);
  auto stream = std::make_shared<TMemoryStream>();
  EXPECT_TRUE(SavePixmapPNG(*p, *stream, 6));
  return std::string(reinterpret_cast<const char*>(stream->Bank()->Buf()),
                     static_cast<size_t>(stream->Size()));
}

const char* const Icon = "data/graphics/i_active.png";

class ResourceLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    saved = cwd;
    char pattern[] = "/tmp/quillora-resources-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    ASSERT_EQ(chdir(root.c_str()), 0);
    EnsureGuiApplication();
    InitResourceLoaders();
    embeddedSize = EmbeddedFileLength(Icon);
    ASSERT_GT(embeddedSize, 0);
  }
  void TearDown() override {
    PackRegistry.clear();
    ASSERT_EQ(chdir(saved.c_str()), 0);
    DeleteFolder(root, true);
  }
  void WriteBeside(const std::string& path, const std::string& bytes) {
    CreateFolderWithParents(ExtractFolder(path));
    TStreamRef s = OpenWriteStream(path);
    ASSERT_TRUE(s);
    s->WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    s->Close();
  }
  std::string saved, root;
  int64_t embeddedSize = 0;
};

}  // namespace

TEST(ResourcePackKey, FolderWithLanguageAndResolutionFoldersRemoved) {
  const struct {
    const char* path;
    const char* key;
  } cases[] = {{"a/German/b.png", "a/"},
               {"a/b/c.png", "a/b/"},
               {"a/English/x/English/c.png", "a/x/"},
               {"data/graphics/English/title.png", "data/graphics/"},
               {"data/graphics/title.png", "data/graphics/"},
               {"title.png", "/"},
               {"a\\1280x960\\b.png", "a/"}};
  for (const auto& c : cases) EXPECT_EQ(PackKeyOfPath(c.path), c.key) << c.path;
}

TEST_F(ResourceLoading, EmbeddedCopiesServeWhenNoDataFolderExists) {
  EXPECT_EQ(FileType("data"), 0);
  EXPECT_EQ(ResourceExists(Icon), 1);
  EXPECT_EQ(ResourceExists("data/fonts/verdana.ttf"), 1);
  EXPECT_EQ(ResourceExists("data/graphics/none.png"), 0);
  EXPECT_EQ(LoadPixmapResource(Icon)->width, 24);
  EXPECT_EQ(LoadImageResource(Icon, 1, -1)->width, 24);
  EXPECT_EQ(LoadStreamResource(Icon)->Size(), embeddedSize);
  TImageRef pointers = LoadAnimImageResource("data/graphics/i_pointers.png", 36, 36, 0, 32, 0, -1);
  EXPECT_EQ(pointers->FrameCount(), 32);
  EXPECT_EQ(pointers->width, 36);
  // Every interface image the program names is embedded.
  for (const char* name :
       {"i_pointers.png", "i_spline_helpers.png", "i_tools.png", "splash.png", "about.png",
        "thumbnail_background.png", "i_rulers_markersB.png", "p_select_pivot.png"}) {
    EXPECT_EQ(ResourceExists(std::string("data/graphics/") + name), 1) << name;
  }
}

TEST_F(ResourceLoading, FileBesideTheProgramWinsForPixmapsAndStreamsNotImages) {
  const std::string beside = PngOfWidth(7);
  WriteBeside(Icon, beside);
  EXPECT_EQ(LoadPixmapResource(Icon)->width, 7);
  EXPECT_EQ(LoadStreamResource(Icon)->Size(), static_cast<int64_t>(beside.size()));
  EXPECT_EQ(LoadImageResource(Icon, 0, -1)->width, 24);
  EXPECT_EQ(LoadAnimImageResource(Icon, 12, 12, 0, 2, 0, -1)->FrameCount(), 2);
  // A file the executable does not embed is found beside it by every loader.
  WriteBeside("data/graphics/extra.png", PngOfWidth(3));
  EXPECT_EQ(LoadImageResource("data/graphics/extra.png", 0, -1)->width, 3);
  EXPECT_EQ(LoadAnimImageResource("data/graphics/extra.png", 1, 1, 1, 2, 0, -1)->FrameCount(), 2);
  CreateFolder("data/brushes");
  EXPECT_EQ(ResourceExists("data/brushes"), 2);
}

TEST_F(ResourceLoading, MissingResourcesRaiseTheLoadersMessages) {
  const std::string path = "data/graphics/missing.png";
  const struct {
    std::function<void()> load;
    std::string message;
  } cases[] = {
      {[&] { LoadPixmapResource(path); }, "Error loading pixmap:" + path},
      {[&] { LoadStreamResource(path); }, "Error loading stream " + path},
      {[&] { LoadImageResource(path, 0, -1); }, "Error loading bitmap " + path},
      {[&] { LoadAnimImageResource(path, 8, 8, 0, 1, 0, -1); }, "Error loading bitmap " + path},
      // More frames than the strip holds is no image either.
      {[&] { LoadAnimImageResource(Icon, 24, 24, 0, 2, 0, -1); },
       "Error loading bitmap " + std::string(Icon)},
      {[&] { LoadTiledImageResource(path); }, "Error loading pixmap:" + path}};
  for (const auto& c : cases) {
    try {
      c.load();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const TRuntimeError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // A file beside the program that is no image: pixmaps fall back to the
  // embedded copy rather than fail.
  WriteBeside(Icon, "not a png");
  EXPECT_EQ(LoadPixmapResource(Icon)->width, 24);
}

TEST_F(ResourceLoading, RegisteredPackComesFirstAndLoadsOnFirstUse) {
  // A layout 1 archive with one item named like the icon.
  const std::string data = PngOfWidth(5);
  uLongf packedSize = compressBound(data.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(data.data()), data.size(), 9);
  packed.resize(packedSize);
  std::string pak;
  auto put = [&](int32_t v) {
    for (int i = 0; i < 4; ++i) pak += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  };
  put(PakMagic);
  put(PakVersion1);
  put(1);
  std::string name = Icon;
  name.resize(52, '\0');
  pak += name;
  put(2);
  put(static_cast<int32_t>(packed.size()));
  put(static_cast<int32_t>(data.size()));
  pak += packed;
  WriteBeside("graphics.pak", pak);
  WriteBeside(Icon, PngOfWidth(7));

  auto pack = TMyPack::Create("graphics.pak");
  pack->packedFile.push_back(Icon);
  PackRegistry[PackKeyOfPath(Icon)] = pack;
  EXPECT_EQ(ResourceInPack(Icon), 1);
  EXPECT_EQ(LoadPixmapResource(Icon)->width, 5);
  EXPECT_EQ(LoadImageResource(Icon, 0, -1)->width, 5);
  EXPECT_EQ(LoadAnimImageResource(Icon, 1, 1, 0, 5, 0, -1)->FrameCount(), 5);
  EXPECT_EQ(LoadStreamResource(Icon)->Size(), static_cast<int64_t>(data.size()));
  ASSERT_TRUE(pack->Pak);
  UnloadPack("data/graphics/");
  EXPECT_FALSE(pack->Pak);
  // A path of the pack's folder that the archive lacks falls through to the others.
  EXPECT_EQ(LoadPixmapResource("data/graphics/i_activeB.png")->width, 18);

  // A damaged archive is reported, not read past.
  WriteBeside("graphics.pak", pak.substr(0, pak.size() - 4));
  UnloadPack("data/graphics/");
  EXPECT_THROW(LoadPixmapResource(Icon), TRuntimeError);
}

TEST_F(ResourceLoading, TiledImagesAreCutInto512PixelParts) {
  TPixmapRef big = TPixmap::Create(1100, 600, PF_RGBA8888);
  big->ClearPixels(0xFF336699u);
  ASSERT_TRUE(SavePixmapPNG(*big, "big.png", 1));
  TComposedImageRef composed = LoadTiledImageResource("big.png");
  EXPECT_EQ(composed->width, 1100);
  EXPECT_EQ(composed->height, 600);
  const int expect[6][4] = {{0, 0, 512, 512},    {0, 512, 512, 88},  {512, 0, 512, 512},
                            {512, 512, 512, 88}, {1024, 0, 76, 512}, {1024, 512, 76, 88}};
  ASSERT_EQ(composed->ImagePart.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const TImagePartRef& part = composed->ImagePart[i];
    EXPECT_EQ(part->x, expect[i][0]);
    EXPECT_EQ(part->y, expect[i][1]);
    EXPECT_EQ(part->image->width, expect[i][2]);
    EXPECT_EQ(part->image->height, expect[i][3]);
  }
}
