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
#include "foundation/runtime_error.h"
#include "platform/embedded_registry.h"
#include "platform/files.h"

namespace {

// Stands in for the image codecs: a 1 x 1 pixmap whose pixel holds the
// encoded size, so a test can tell which copy was decoded.
TPixmapRef SizeDecoder(TStream& stream) {
  TPixmapRef p = TPixmap::Create(1, 1, PF_RGBA8888);
  p->WritePixel(0, 0, static_cast<uint32_t>(stream.Size()));
  return p;
}

uint32_t Tag(const TPixmapRef& p) { return p->ReadPixel(0, 0); }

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
    InitResourceLoaders();
    PixmapDecoder = SizeDecoder;
    embeddedSize = EmbeddedFileLength(Icon);
    ASSERT_GT(embeddedSize, 0);
  }
  void TearDown() override {
    PackRegistry.clear();
    PixmapDecoder = nullptr;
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
  EXPECT_EQ(Tag(LoadPixmapResource(Icon)), embeddedSize);
  EXPECT_EQ(Tag(LoadImageSourcePixmap(Icon)), embeddedSize);
  EXPECT_EQ(LoadStreamResource(Icon)->Size(), embeddedSize);
  // Every interface image the program names is embedded.
  for (const char* name : {"i_pointers.png", "i_spline_helpers.png", "i_tools.png", "splash.png", "about.png",
                           "thumbnail_background.png", "i_rulers_markersB.png", "p_select_pivot.png"}) {
    EXPECT_EQ(ResourceExists(std::string("data/graphics/") + name), 1) << name;
  }
}

TEST_F(ResourceLoading, FileBesideTheProgramWinsForPixmapsAndStreamsNotImages) {
  WriteBeside(Icon, "seven b");
  EXPECT_EQ(Tag(LoadPixmapResource(Icon)), 7u);
  EXPECT_EQ(LoadStreamResource(Icon)->Size(), 7);
  EXPECT_EQ(Tag(LoadImageSourcePixmap(Icon)), embeddedSize);
  // A file the executable does not embed is found beside it by every loader.
  WriteBeside("data/graphics/extra.png", "123");
  EXPECT_EQ(Tag(LoadImageSourcePixmap("data/graphics/extra.png")), 3u);
  CreateFolder("data/brushes");
  EXPECT_EQ(ResourceExists("data/brushes"), 2);
}

TEST_F(ResourceLoading, MissingResourcesRaiseTheLoadersMessages) {
  const std::string path = "data/graphics/missing.png";
  const struct {
    std::function<void()> load;
    std::string message;
  } cases[] = {{[&] { LoadPixmapResource(path); }, "Error loading pixmap:" + path},
               {[&] { LoadStreamResource(path); }, "Error loading stream " + path},
               {[&] { LoadImageSourcePixmap(path); }, "Error loading bitmap " + path}};
  for (const auto& c : cases) {
    try {
      c.load();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const TRuntimeError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // Without a decoder nothing decodes, so even the embedded copy fails cleanly.
  PixmapDecoder = nullptr;
  EXPECT_THROW(LoadPixmapResource(Icon), TRuntimeError);
}

TEST_F(ResourceLoading, RegisteredPackComesFirstAndLoadsOnFirstUse) {
  // A layout 1 archive with one item named like the icon.
  const std::string data = "packed icon bytes";
  uLongf packedSize = compressBound(data.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(data.data()),
            data.size(), 9);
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
  WriteBeside(Icon, "beside");

  auto pack = TMyPack::Create("graphics.pak");
  pack->packedFile.push_back(Icon);
  PackRegistry[PackKeyOfPath(Icon)] = pack;
  EXPECT_EQ(ResourceInPack(Icon), 1);
  EXPECT_EQ(Tag(LoadPixmapResource(Icon)), data.size());
  EXPECT_EQ(Tag(LoadImageSourcePixmap(Icon)), data.size());
  EXPECT_EQ(LoadStreamResource(Icon)->Size(), static_cast<int64_t>(data.size()));
  ASSERT_TRUE(pack->Pak);
  UnloadPack("data/graphics/");
  EXPECT_FALSE(pack->Pak);
  // A path of the pack's folder that the archive lacks falls through to the others.
  EXPECT_EQ(Tag(LoadPixmapResource("data/graphics/i_activeB.png")),
            static_cast<uint32_t>(EmbeddedFileLength("data/graphics/i_activeB.png")));

  // A damaged archive is reported, not read past.
  WriteBeside("graphics.pak", pak.substr(0, pak.size() - 4));
  UnloadPack("data/graphics/");
  EXPECT_THROW(LoadPixmapResource(Icon), TRuntimeError);
}
