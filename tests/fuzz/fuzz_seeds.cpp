// Writes the seed inputs of every fuzz target into <folder>/<target>/: files
// made by the program's own writers, and the fixtures (bad ones included)
// that belong to each reader. Run by scripts/fuzz.sh before fuzzing.
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/files/recent_files.h"
#include "app/settings/shortcuts_file.h"
#include "app/settings/user_configuration.h"
#include "brush_set_tree.h"
#include "brushes/other_tool_settings.h"
#include "brushes/swatches_set.h"
#include "brushes/tool_settings.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/board_texture.h"
#include "document/byte_mask_loader.h"
#include "document/chunk_io.h"
#include "document/packbits.h"
#include "document/tile_pack.h"
#include "foundation/pak_archive.h"
#include "foundation/user_folders.h"
#include "fuzz_board.h"
#include "fuzz_layers.h"
#include "fuzz_support.h"
#include "platform/image_codecs.h"
#include "psd/psd_file.h"
#include "raster/pixmap_pools.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_presets.h"
#include "vector/poses/poses_group.h"
#include "vector/splines/splines_layer.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"
#include "vector/text/text.h"
#include "vector/text/texts_group.h"
#include "widgets/base/shortcut_table.h"
#include "widgets/base/window_shape.h"

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

namespace {

// Root folder of the seeds. main sets it once, before the first seed function runs, and Write
// joins it with the target and file name, so no seed function may be called earlier.
fs::path out;

// Makes the target's folder when it is missing and replaces a file of the same name, so names must
// be unique within one target. An empty byte list still gives a file, of length 0. A failed open
// or a short write is printed to stderr and the run goes on with the next seed.
void Write(const std::string& target, const std::string& name, const TBytes& bytes) {
  fs::create_directories(out / target);
  FILE* f = std::fopen((out / target / name).c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
    std::perror(name.c_str());
  if (f) std::fclose(f);
}

// The prefix is taken by value because it is the buffer the text is appended to. No terminator or
// line end is added: the seed is exactly the prefix bytes and then the characters of text.
void WriteText(const std::string& target, const std::string& name, const std::string& text,
               TBytes prefix = {}) {
  prefix.insert(prefix.end(), text.begin(), text.end());
  Write(target, name, prefix);
}

// The file's bytes after the ones already there; false when it can't be read.
bool AppendFile(TBytes& bytes, const fs::path& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // c has to stay an int: narrowed to a byte before the comparison, a 0xFF in a binary fixture
  // could not be told from EOF and the file would be cut short there.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return true;
}

// What a writer put into a memory stream, after an optional prefix. The bank
// is read, not the stream: writers that close their stream (the presets)
// leave a closed stream that reports size 0.
TBytes Written(const std::function<void(TStream&)>& writer, TBytes prefix = {}) {
  TMemoryStream stream;
  writer(stream);
  // The bank is copied while the stream is still alive, as the reference belongs to it. The writer
  // must be done when it returns; nothing is flushed or closed for it here.
  const TBankRef& bank = stream.Bank();
  prefix.insert(prefix.end(), bank->Buf(), bank->Buf() + bank->Size());
  return prefix;
}

// Every fixture under a folder with one of the extensions, bad ones included.
void CopyFixtures(const std::string& target, const std::string& folder,
                  const std::vector<std::string>& extensions, TBytes prefix = {}) {
  const fs::path root = fs::path(QUILLORA_FIXTURES_DIR) / folder;
  // A fixture folder that does not exist is passed over quietly, so the target then has only its
  // other seeds. The check is needed because the directory iterator below throws on a missing
  // folder.
  if (!fs::exists(root)) return;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    bool wanted = false;
    // The extension is compared exactly, with its dot and its case: ".png" takes a.png and leaves
    // a.PNG.
    for (const auto& extension : extensions) wanted |= entry.path().extension() == extension;
    if (!wanted) continue;
    // Each file starts from a fresh copy of the prefix, since AppendFile adds to what is there.
    // The seed is named after the file alone, without its sub-folder, so fixture names must differ
    // across the whole tree.
    TBytes bytes = prefix;
    if (AppendFile(bytes, entry.path()))
      Write(target, "fixture_" + entry.path().filename().string(), bytes);
  }
}

// Makes a repeatable picture that mixes runs of equal bytes with changing ones, so run-length
// coders meet both. In RGBA, x / 12 counts groups of three pixels: in row 0 bytes 0 to 11 are 7,
// then byte 12 is 12 * 37 = 444, stored as 188. In row 1 the run of 7s sits at bytes 24 to 35
// instead.
TPixmapRef Pattern(int32_t width, int32_t height, int32_t format) {
  TPixmapRef p = TPixmap::Create(width, height, format);
  const int bytes = BytesPerPixel(format);
  // Each row is reached through PixelPtr and only width * bytes of it are set, so nothing here
  // depends on how far apart the rows lie in memory.
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width * bytes; x++)
      p->PixelPtr(0, y)[x] = static_cast<uint8_t>((x / (bytes * 3) + y) % 3 == 0 ? 7 : x * 37 + y);
  return p;
}

// Writes the low byte first, whatever the host's order: 300 (0x12C) becomes 2C 01 00 00. The cast
// to unsigned makes the shifts of a negative value plain bit moves, so -1 gives four FF bytes.
void PutInt(TBytes& bytes, int32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// Gives a zlib stream, with zlib's header and checksum, not bare deflate data. compressBound is
// the room for the worst case; compress2 then puts the real length into size, and the resize drops
// the unused tail, which would otherwise count as packed data in the sizes stored by PakSeeds.
TBytes Deflate(const TBytes& data) {
  uLongf size = compressBound(data.size());
  TBytes packed(size);
  compress2(packed.data(), &size, data.data(), data.size(), 9);
  packed.resize(size);
  return packed;
}

void ImageSeeds() {
  for (int32_t format : {PF_RGBA8888, PF_RGB888, PF_A8}) {
    TPixmapRef p = Pattern(13, 7, format);
    const std::string name = std::to_string(format);
    Write("images", "writer_" + name + ".png",
          Written([&](TStream& s) { SavePixmapPNG(*p, s, 6); }));
    Write("images", "writer_" + name + ".jpg",
          Written([&](TStream& s) { SavePixmapJPEG(*p, s, 80); }));
  }
  // The first target gets the pictures of every listed kind; the BMP and TGA files are then given
  // again to the targets that take just that one kind.
  CopyFixtures("images", "platform", {".png", ".jpg", ".bmp", ".tga"});
  CopyFixtures("image_bmp", "platform", {".bmp"});
  CopyFixtures("image_tga", "platform", {".tga"});
}

void PackbitsSeeds() {
  TPixmapRef p = Pattern(40, 1, PF_RGBA8888);
  // The seed opens with the decoded length in bytes, low byte first: 40 pixels of 4 bytes are 160.
  // A change of the pattern's width has to be made here and in the encoder call too.
  TBytes bytes = {160, 0};
  const TBytes coded = PackBitsEncodeToArray(p->pixels, 160);
  bytes.insert(bytes.end(), coded.begin(), coded.end());
  Write("packbits", "writer_bytes", bytes);
  // Room for two units per pixel. The coder reports through length how many it used, and only
  // those go into the seed.
  std::vector<int32_t> units(80);
  int32_t length = 0;
  PackIntsEncode(reinterpret_cast<const uint32_t*>(p->pixels), 40, units.data(), length);
  // Here the leading count is in 32-bit pixels, 40, not in bytes. The units after it are copied as
  // they lie in memory, so they are in the host's byte order.
  bytes = {40, 0};
  bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(units.data()),
               reinterpret_cast<uint8_t*>(units.data() + length));
  Write("packbits", "writer_ints", bytes);
}

void PixelRecordSeeds() {
  for (int32_t format : {PF_RGBA8888, PF_A8}) {
    TPixmapRef p = Pattern(9, 5, format);
    const std::string name = std::to_string(format);
    // The first byte names the record reader for the target: 0 a single bitmap, 1 a tile, 2 a
    // pack, 3 the "memory" seed and 4 a mask. The three single-bitmap codings share 0, so that
    // byte does not tell them apart.
    Write("pixel_records", "writer_raw_" + name,
          Written([&](TStream& s) { TSDbitmap().SaveUncompressed(s, *p, 1, 2); }, {0}));
    Write("pixel_records", "writer_rle_" + name,
          Written([&](TStream& s) { TSDbitmap().SaveRLE(s, *p, 1, 2); }, {0}));
    Write("pixel_records", "writer_zlib_" + name,
          Written([&](TStream& s) { TSDbitmap().SaveZLIB(s, *p, 1, 2); }, {0}));
    Write("pixel_records", "writer_pack_" + name,
          Written(
              [&](TStream& s) {
                TSDbitmapsPack pack;
                // BeginSave and EndSave must enclose all bitmaps of a pack. The two bitmaps use
                // different codings, so one pack seed covers both.
                pack.BeginSave(s);
                pack.SaveBitmapRLE(s, *p, 0, 0);
                pack.SaveBitmapZLIB(s, *p, 1, 0);
                pack.EndSave(s);
              },
              {2}));
  }
  TPixmapRef tile = Pattern(64, 64, PF_RGBA8888);
  Write("pixel_records", "writer_tile",
        Written([&](TStream& s) { TSDbitmap().SaveRLE(s, *tile, 0, 0); }, {1}));
  TPixmapRef small = Pattern(9, 5, PF_RGBA8888);
  // Two more bytes follow the 3: 8 and 4, each one less than a side of the 9 x 5 bitmap.
  Write("pixel_records", "writer_memory",
        Written([&](TStream& s) { TSDbitmap().SaveRLE(s, *small, 0, 0); }, {3, 8, 4}));
  // Three rows of equal width: one with a short run between other values, one all zero and one all
  // ones.
  TByteMaskRows rows{{0, 3, 3, 0, 9}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}};
  Write("pixel_records", "writer_mask",
        Written([&](TStream& s) { ByteMaskLoader->SaveMask(s, rows); }, {4}));
  CopyFixtures("pixel_records", "document", {".pixm"}, {0});
}

void ChunkTreeSeeds() {
  Write("chunk_tree", "writer_page", Written([](TStream& s) {
          // The chunk writer and the objects' own Save calls write to the same stream s. What is
          // saved between Begin and End therefore lands inside that chunk, and every Begin needs
          // its End, with inner chunks closed first.
          TChunkWriter w(s);
          w.Begin("page");
          w.Begin("cvar");
          w.Int(42);
          w.Int(0);
          w.End();
          w.Begin("papa");
          TBoardParameters p;
          p.MakeDefault();
          p.Save(s);
          w.End();
          w.Begin("bote");
          TBoardTexture texture;
          texture.Save(s);
          w.End();
          w.Begin("txid");
          TBoardTextureSaveIDBuffer names;
          names.names = {"paper.png", "canvas.png"};
          names.Save(s);
          w.End();
          w.Begin("lyst");
          w.Int(1);
          w.Begin("laye");
          w.Begin("bpck");
          TSDbitmapsPack pack;
          pack.BeginSave(s);
          pack.SaveBitmapRLE(s, *Pattern(9, 5, PF_RGBA8888), 0, 0);
          pack.SaveBitmapZLIB(s, *Pattern(9, 5, PF_A8), 1, 0);
          pack.EndSave(s);
          w.End();
          w.Begin("lmsk");
          ByteMaskLoader->SaveMask(s, {{0, 3, 3, 0, 9}, {1, 1, 1, 1, 1}});
          // Four Ends follow in a row: they close "lmsk", "laye", "lyst" and "page", in that
          // order. "bpck" was closed before "lmsk" began, so the two are neighbours inside "laye".
          w.End();
          w.End();
          w.End();
          w.End();
        }));
  CopyFixtures("chunk_tree", "document", {".qlr"});
}

// Builds two one-entry archives by hand, field by field, around the same 7-byte text. Both sizes
// of the text are stored, packed before plain, so it has to be deflated before any header is put
// together.
void PakSeeds() {
  const TBytes text = {'k', 'e', 'y', ':', '1', '\r', '\n'};
  const TBytes packed = Deflate(text);
  TBytes v1;
  PutInt(v1, PakMagic);
  PutInt(v1, PakVersion1);
  PutInt(v1, 1);
  // In this version the name fills a fixed 52 bytes padded with zeros. With the three numbers
  // after it an entry takes 64 bytes, and with the 12-byte header the packed text starts at byte
  // 76.
  TBytes name(52, 0);
  name[0] = 'a';
  v1.insert(v1.end(), name.begin(), name.end());
  PutInt(v1, 1);
  PutInt(v1, static_cast<int32_t>(packed.size()));
  PutInt(v1, static_cast<int32_t>(text.size()));
  v1.insert(v1.end(), packed.begin(), packed.end());
  Write("pak_archive", "writer_v1", v1);

  // The later version keeps its table packed as well. The table is therefore built whole and
  // deflated first, because the header holds both its packed and its plain size; the packed text
  // follows the packed table.
  TBytes table;
  PutInt(table, static_cast<int32_t>(packed.size()));
  PutInt(table, 0);
  PutInt(table, static_cast<int32_t>(text.size()));
  PutInt(table, 1);
  // Names are padded with spaces here, not with zeros as in the first archive, and have the
  // reader's own NAME_SIZE as their width.
  TBytes longName(TTableItem::NAME_SIZE, ' ');
  longName[0] = 'b';
  table.insert(table.end(), longName.begin(), longName.end());
  const TBytes packedTable = Deflate(table);
  TBytes v11;
  PutInt(v11, PakMagic);
  PutInt(v11, PakVersion11);
  PutInt(v11, 1);
  PutInt(v11, static_cast<int32_t>(packedTable.size()));
  PutInt(v11, static_cast<int32_t>(table.size()));
  v11.insert(v11.end(), packedTable.begin(), packedTable.end());
  v11.insert(v11.end(), packed.begin(), packed.end());
  Write("pak_archive", "writer_v11", v11);
  CopyFixtures("pak_archive", "foundation", {".pak"});
}

void PresetSeeds() {
  // The first byte of these seeds picks the preset reader: 0 board, 1 brush, 2 eraser, 3 texture,
  // 4 list order, 5 shape picture. The numbers must agree with the fuzz target, and they are not
  // the kind numbers used in PresetsManagerSeeds.
  Write("preset_files", "writer_board",
        Written(
            [](TStream& s) {
              TBoardParameters p;
              p.MakeDefault();
              p.SaveParameters(&s);
            },
            {0}));
  Write("preset_files", "writer_brush",
        Written(
            [](TStream& s) {
              TBrushTool tool;
              tool.SaveParameters(&s);
            },
            {1}));
  Write("preset_files", "writer_eraser",
        Written(
            [](TStream& s) {
              TEraserTool tool;
              tool.SaveParameters(&s);
            },
            {2}));
  Write("preset_files", "writer_texture",
        Written(
            [](TStream& s) {
              TBoardTexture texture;
              texture.SaveParameters(&s);
            },
            {3}));
  const std::string order = "round\r\ndropped\r\n";
  TBytes listOrder = {4};
  listOrder.insert(listOrder.end(), order.begin(), order.end());
  Write("preset_files", "writer_listorder", listOrder);
  TPixmapRef dab = Pattern(9, 9, PF_RGBA8888);
  Write("preset_files", "writer_shape",
        Written([&](TStream& s) { SavePixmapPNG(*dab, s, 6); }, {5}));
  CopyFixtures("preset_files", "document", {".txt"}, {0});
  // A hand-edited brush that once made a stroke take seconds: no spacing at
  // the largest size, the minimum spacing off (the last byte is even).
  const std::string dense = "brush\r\nbitmap:fuzz_QRK/round\r\nsize:1000\r\nspacing:0\r\n";
  // The even last byte is the line feed that ends the text, value 10. Whoever adds to this text
  // must keep an even byte at its end, or the seed no longer has the setting described above.
  TBytes hostile = {1};
  hostile.insert(hostile.end(), dense.begin(), dense.end());
  Write("preset_files", "hostile_brush", hostile);
}

// The other tools' presets and current values (first byte: the tool) and
// swatch sets, as their writers make them, with values off the defaults.
void ToolSettingsSeeds() {
  TBucketTool bucket;
  bucket.colorTolerance = 0.25;
  bucket.expandAreaInPixels = 2;
  TGradientTool gradient;
  gradient.kind = TGradientTool::RADIAL;
  TEyeDropperTool dropper;
  dropper.source = 0;
  TLassoTool lasso;
  lasso.mode = 1;
  TMagicWandTool wand;
  wand.antialiasing = 1;
  // The position in this array is the kind byte written in front of each seed, so the order is
  // part of the seed format: a new tool goes at the end, and the loop's bound of 5 must grow with
  // it.
  TTool* tools[] = {&bucket, &gradient, &dropper, &lasso, &wand};
  for (uint8_t kind = 0; kind < 5; kind++) {
    TBytes bytes = Written([&](TStream& s) { tools[kind]->SaveParameters(&s); }, {kind});
    Write("tool_presets", "writer_" + std::to_string(kind), bytes);
    Write("current_values", "writer_" + std::to_string(kind), bytes);
  }
  TSwatchesSet set;
  // The step leaves the alpha byte alone: the largest addend, 13 * 0x0A0B0C, is 0x828F9C, so the
  // colours run from 0xFF000000 to 0xFF828F9C without a carry into the top byte.
  for (int32_t i = 0; i < 14; i++) set.colors.push_back(int32_t(0xFF000000u) | i * 0x0A0B0C);
  Write("swatch_sets", "writer", Written([&](TStream& s) { set.SaveParameters(&s); }));
}

void WindowShapeSeeds() {
  Write("window_shapes", "writer", Written([](TStream& s) {
          // The heading line comes first, then one record per window. The one shape object is
          // reused, so its nameID has to be set again before each Save.
          s.WriteLine("windows shapes");
          TWindowShape shape;
          for (const char* name :
               {"ColorsWindow", "PresetsWindow", "TreeViewWindow", "ToolsWindow"}) {
            shape.nameID = name;
            shape.Set(-20, 60, 130, 600);
            shape.Save(s);
          }
        }));
  CopyFixtures("window_shapes", "widgets/window_shapes", {".txt"});
}

// Layers, masks, groups and splines layers as the program writes them, and
// the temporary files read back from them. The first byte sizes the grid
// (0x0A: 3 x 2) and picks the kind or reader, as the targets expect.
void LayerSeeds() {
  for (uint8_t kind : {0x00, 0x40}) {
    // TFuzzLayers reads the columns from bits 0 to 2 and the rows from bits 3 to 5: 0x0A gives 1 +
    // 2 = 3 and 1 + 1 = 2. Bits 6 and 7 don't touch the grid, so 0x4A is still 3 x 2 and the upper
    // bits are free to pick a kind or reader.
    const uint8_t shape = 0x0A | kind;
    TFuzzLayers layers(shape);
    const auto& group = kind ? layers.hires : layers.colour;
    auto layer = group->AddNewBitmapLayer(0);
    // One cell of the 3 x 2 grid gets pixels, and the mask below gets another one, (0, 1), so the
    // two tile sets differ. The pattern takes its size and format from the layer, since this body
    // runs for both groups.
    auto& cell = layer->Cell(1, 1);
    cell = std::make_shared<TPixmapTile>();
    cell->MakePixmapTileFromPixmap(1, 1, Pattern(layer->tileSize, layer->tileSize, layer->format));
    layer->AddMaskLayer(0);
    auto& maskCell = layer->Mask->Cell(0, 1);
    maskCell = std::make_shared<TPixmapTile>();
    maskCell->MakePixmapTileFromPixmap(0, 1, Pattern(layer->tileSize, layer->tileSize, PF_A8));
    auto splines = std::dynamic_pointer_cast<TSplinesLayer>(group->AddNewSplinesLayer(0));
    auto spline = std::make_shared<TSpline>();
    for (double x : {3.0, 40.0, 12.0}) {
      auto p = std::make_shared<TControlPoint>();
      p->MakeControlPoint(x, x / 2, 4, 0.5);
      spline->CPoints.push_back(p);
    }
    // The spline is closed by adding its first control point again: the same object, not a copy,
    // so the first and last entries are one shared point. BoardSeeds leaves its splines open.
    spline->CPoints.push_back(spline->CPoints.front());
    splines->Splines.push_back(spline);
    // Saves one element as chunks after the byte that sizes the grid. A reader can only be tried
    // on the same grid when this byte is the one the layers were built with.
    auto saved = [](auto& element, uint8_t first) {
      return Written(
          [&](TStream& s) {
            TChunkWriter w(s);
            element.Save(w);
          },
          {first});
    };
    const std::string suffix = kind ? "_hires" : "_colour";
    Write("layers_group", "writer" + suffix, saved(*group, shape));
    Write("bitmap_layer", "writer" + suffix, saved(*layer, shape));
    Write("splines_layer", "writer" + suffix, saved(*splines, shape));
    Write("layer_mask", "writer" + suffix, saved(*layer->Mask, shape));
    // A temporary file's header and tag after the target's first byte.
    auto withHeader = [](uint8_t first, const std::string& tag) {
      // With a four-letter tag this makes 13 bytes: the target's byte, four letters, the version
      // as four bytes and the tag. The target's byte is not part of the temporary file itself.
      TBytes bytes = {first, 'q', 'l', 'w', 'p'};
      PutInt(bytes, TempFileVersion);
      bytes.insert(bytes.end(), tag.begin(), tag.end());
      return bytes;
    };
    TPixmapTileList tiles = {cell};
    // For this target the two upper bits choose the reader, not the group: 0x00 is "upt1", 0x40
    // "csma", 0x80 "rmle" and 0xC0 the clipboard. That is why 0x0A is used here and not shape,
    // whose bit 0x40 would send the hi-res seed to another reader.
    Write("temp_files", "writer_upt1" + suffix,
          Written([&](TStream& s) { SaveTilesPack(s, tiles); }, withHeader(0x0A, "upt1")));
    Write("temp_files", "writer_csma" + suffix,
          Written(
              [&](TStream& s) {
                TSDbitmapsPack pack;
                pack.BeginSave(s);
                pack.SaveBitmapRLE(s, *Pattern(20, 12, PF_A8), 0, 0);
                pack.EndSave(s);
              },
              withHeader(0x40 | 0x0A, "csma")));
    // This file holds two elements one after the other under a single header, the bitmap layer
    // first and the splines layer second.
    Write("temp_files", "writer_rmle" + suffix,
          Written(
              [&](TStream& s) {
                TChunkWriter w(s);
                layer->Save(w);
                splines->Save(w);
              },
              withHeader(0x80 | 0x0A, "rmle")));
    // The rasterising pair's files: the splines layer, then the bitmap layer.
    const uint8_t kindBit = kind ? 0x40 : 0;
    // Here bit 0x40 does tell the colour group from the hi-res one, and bit 0x80 tells the two
    // files apart: set for "rrsl", clear for "rsla". The hi-res splines file thus starts with 0x80
    // | 0x40 | 0x0A = 0xCA.
    Write("rasterize_files", "writer_rrsl" + suffix,
          Written(
              [&](TStream& s) {
                TChunkWriter w(s);
                splines->Save(w);
              },
              withHeader(0x80 | kindBit | 0x0A, "rrsl")));
    Write("rasterize_files", "writer_rsla" + suffix,
          Written(
              [&](TStream& s) {
                TChunkWriter w(s);
                layer->Save(w);
              },
              withHeader(kindBit | 0x0A, "rsla")));
    // These seed names carry no group suffix, so they are written in the colour pass only; a
    // second pass would write over them.
    if (!kind) {
      // The element operations' files: a deleted element's file after its
      // case byte, and the clipboard of a layer with its mask.
      const auto deleted = [&](uint8_t which, const char* tag, auto& element) {
        Write("element_files", std::string("writer_") + tag,
              Written(
                  [&](TStream& s) {
                    TChunkWriter w(s);
                    element.Save(w);
                  },
                  withHeader(which, tag)));
      };
      // For this target the whole first byte is a case number and does not size a grid. 4 to 7
      // must match the elementCases table further down, which gives the bad fixtures of the same
      // four tags the same numbers.
      deleted(4, "lmsk", *layer->Mask);
      deleted(5, "spla", *splines);
      deleted(6, "laye", *layer);
      deleted(7, "lygr", *group);
      // The clipboard file has no tag: the pack follows the version directly. It holds the colour
      // bitmap first and then its A8 mask, both 30 x 20.
      Write("element_files", "writer_cp",
            Written(
                [&](TStream& s) {
                  TSDbitmapsPack pack;
                  pack.BeginSave(s);
                  pack.SaveBitmapRLE(s, *Pattern(30, 20, PF_RGBA8888), 0, 0);
                  pack.SaveBitmapRLE(s, *Pattern(30, 20, PF_A8), 0, 0);
                  pack.EndSave(s);
                },
                withHeader(2, "")));
    }
    Write("temp_files", "writer_cp" + suffix,
          Written(
              [&](TStream& s) {
                TSDbitmapsPack pack;
                pack.BeginSave(s);
                pack.SaveBitmapRLE(s, *Pattern(30, 20, PF_RGBA8888), 0, 0);
                pack.SaveBitmapRLE(s, *Pattern(30, 20, PF_A8), 0, 0);
                pack.EndSave(s);
              },
              withHeader(0xC0 | 0x0A, "")));
  }
  CopyFixtures("layers_group", "document", {".qlr"}, {0x0A});
  CopyFixtures("bitmap_layer", "document", {".qlr"}, {0x0A});
  // The prefix leaves the two upper bits clear, so all these fixtures go the way of the "upt1"
  // seeds, whatever tag they carry.
  CopyFixtures("temp_files", "document", {".qlw"}, {0x0A});
  // The element operations' bad files, each after the byte of its case.
  const std::vector<std::pair<std::string, uint8_t>> elementCases = {
      {"cp_panel", 3}, {"cp_", 0}, {"lmsk", 4}, {"spla", 5}, {"laye", 6}, {"lygr", 7}, {"panl", 8}};
  for (const auto& [start, which] : elementCases) {
    const fs::path bad = fs::path(QUILLORA_FIXTURES_DIR) / "panels" / "bad";
    if (!fs::exists(bad)) break;
    for (const auto& entry : fs::directory_iterator(bad)) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 tests for a name that starts with the given text. "cp_" is also the
      // start of every "cp_panel" name, so those are left out of its turn; otherwise such a file,
      // already written with case 3, would be replaced by the same name with case 0.
      if (name.rfind(start, 0) != 0 || (start == "cp_" && name.rfind("cp_panel", 0) == 0)) continue;
      TBytes bytes = {which};
      if (AppendFile(bytes, entry.path())) Write("element_files", "fixture_" + name, bytes);
    }
  }
  // The vector fixtures serve two targets, because a splines layer can be read by itself or as a
  // member of a layers group.
  CopyFixtures("splines_layer", "vector", {".qlr"}, {0x0A});
  CopyFixtures("layers_group", "vector", {".qlr"}, {0x0A});
}

// A board as the program writes it: two panels with colour and hi-res
// groups, a mask, a splines layer and the frames; and each panel reader's
// files made from it (the panel's own chunk, its frame, the clipboard and a
// shape undo record's file), and the hostile pages.
void BoardSeeds() {
  // Makes its board the active one and, at the end of this function, deletes the board's data and
  // resets the undo manager. Everything taken from the board, panels included, must be written out
  // before that.
  TFuzzBoard fuzz;
  for (double x : {20.0, 340.0}) {
    auto panel = fuzz.board->AddPanel(x, 30, 300, 200, 0);
    auto colour = panel->AddLayersGroup(0, 0);
    auto layer = colour->AddNewBitmapLayer(0);
    auto& cell = layer->Cell(2, 2);
    cell = std::make_shared<TPixmapTile>();
    cell->MakePixmapTileFromPixmap(2, 2, Pattern(layer->tileSize, layer->tileSize, layer->format));
    layer->AddMaskLayer(0);
    auto hires = panel->AddLayersGroup(0, 1);
    auto splines = std::dynamic_pointer_cast<TSplinesLayer>(hires->AddNewSplinesLayer(0));
    auto spline = std::make_shared<TSpline>();
    for (double px : {3.0, 40.0, 12.0}) {
      auto p = std::make_shared<TControlPoint>();
      p->MakeControlPoint(px, px / 2, 4, 0.5);
      spline->CPoints.push_back(p);
    }
    splines->Splines.push_back(spline);
  }
  Write("board", "writer", Written([&](TStream& s) { fuzz.board->Save(s); }));
  // The panel seeds are all made from the first of the two panels. The cast is needed to reach
  // BorderSplineLayer, which belongs to the picture panel.
  auto panel = std::dynamic_pointer_cast<TPicturePanel>(fuzz.board->Panels->front());
  auto chunk = [&](TBytes prefix) {
    return Written(
        [&](TStream& s) {
          TChunkWriter w(s);
          panel->Save(w);
        },
        std::move(prefix));
  };
  Write("panel", "writer", chunk({}));
  Write("border_layer", "writer", Written([&](TStream& s) {
          TChunkWriter w(s);
          panel->BorderSplineLayer->Save(w);
        }));
  // Unlike in LayerSeeds, no choosing byte comes first: these seeds begin with the temporary
  // file's own header. The clipboard seed has the panel chunk right after it, the shape seed has
  // "pats" in between.
  TBytes header = {'q', 'l', 'w', 'p'};
  PutInt(header, TempFileVersion);
  Write("panel_clipboard", "writer", chunk(header));
  TBytes shape = header;
  shape.insert(shape.end(), {'p', 'a', 't', 's'});
  Write("panel_shape", "writer", chunk(shape));
  CopyFixtures("board", "document", {".page"});
  CopyFixtures("panel", "document", {".panl"});
}

// Documents of our PSD writer: a group with a masked layer, a plain layer
// partly outside the canvas, and the composite.
void PSDSeeds() {
  // Variant 0 has just the group with its masked layer; variant 1 adds the plain layer, so one
  // file ends with the group's end marker and the other with a real layer.
  for (int32_t variant = 0; variant < 2; variant++) {
    auto file = TPSDfile::Make("seed.psd", 40, 24, TPSDfile::RGBA, nullptr);
    auto masked = TPSDlayer::Make(PF_RGBA8888, 4, 2, 20, 12, 4, 2, 20, 12);
    masked->SetParameters(200, 1, "mul ", "Masked", 1, 0);
    // On the 40 x 24 canvas this 60 x 20 layer starts at -8, 10 and ends at 52, 30, so it passes
    // the left, right and bottom edges. Its name ends in the single byte E9, which is not valid
    // UTF-8 by itself.
    auto outside = TPSDlayer::Make(PF_RGBA8888, -8, 10, 60, 20, 0, 0, 0, 0);
    outside->SetParameters(255, 0, "norm", "Outside \xE9", 0, 1);
    file->AddLayer(TPSDlayer::MakeBeginGroupLayer());
    file->AddLayer(masked);
    file->AddLayer(TPSDlayer::MakeEndGroupLayer("Group", 255));
    if (variant == 1) file->AddLayer(outside);
    // The PSD writer keeps hold of a shared stream between its calls, so Written, which lends a
    // plain reference to a local one, does not fit here.
    auto stream = std::make_shared<TMemoryStream>();
    file->AddResourceBlock(TPSDresolutionInfo::Make(300, 1, 1), "");
    file->WriteStart(stream);
    // One WritePixmap call is due per added layer, in the order of the AddLayer calls. The group's
    // begin and end markers have no pixels but still take their turn with null; leaving one out
    // would shift the pixels to the wrong layer.
    file->WritePixmap(nullptr, nullptr);
    file->WritePixmap(Pattern(20, 12, PF_RGBA8888), Pattern(20, 12, PF_A8));
    file->WritePixmap(nullptr, nullptr);
    if (variant == 1) file->WritePixmap(Pattern(60, 20, PF_RGBA8888), nullptr);
    file->WriteLayersEnd();
    // The composite comes after the layers have been ended and has the size of the canvas, not of
    // a layer.
    file->WriteImageData(Pattern(40, 24, PF_RGBA8888));
    const TBankRef& bank = stream->Bank();
    Write("psd_reader", "writer_" + std::to_string(variant) + ".psd",
          TBytes(bank->Buf(), bank->Buf() + stream->Size()));
  }
  CopyFixtures("psd_reader", "psd", {".psd"});
}

// Poses groups, texts groups (in the test font), pose presets and font
// names as the program writes them, and their fixtures.
void VectorSeeds() {
  // A shape of 0 gives the smallest grid, 1 x 1. Only the panel is used here, as the parent of the
  // poses and texts groups.
  TFuzzLayers layers(0);
  auto poses = std::make_shared<TPosesGroup>();
  poses->Make(layers.panel.get());
  auto pose = std::make_shared<TPose>();
  pose->Make();
  pose->name = "Figure";
  // Each row is two coordinates, the id and the parent's id. Joint 0 is the root, marked by parent
  // -1; 1 hangs on 0, and both 2 and 3 hang on 1.
  const int32_t joints[][4] = {{100, 100, 0, -1}, {0, -40, 1, 0}, {30, 0, 2, 1}, {-30, 0, 3, 1}};
  for (const auto& j : joints) {
    TJoint* joint = pose->AddJoint(j[0], j[1], 10, 0);
    joint->id = j[2];
    joint->parentID = j[3];
  }
  // Joint 2 names joint 3 as its opposite; position and id agree because the ids follow the order
  // of adding. All ids are filled in before SetJointsLinks is called.
  pose->Joints[2]->opposingID = 3;
  pose->SetJointsLinks(0);
  Write("pose_preset", "writer", Written([&](TStream& s) { WritePosePreset(*pose, s); }));
  // The preset seed is made from the free pose; the group gets a copy of it. They are separate
  // objects, which is why both need their own clean-up below.
  auto placed = pose->Copy(poses.get(), nullptr);
  placed->scaleBoard = 1;
  poses->Poses->push_back(placed);
  auto saved = [](auto& element) {
    return Written([&](TStream& s) {
      TChunkWriter w(s);
      element.Save(w);
    });
  };
  Write("poses_group", "writer", saved(*poses));
  // The font folder, the list of fonts and the current font are globals and must be in place
  // before the text is made and set. The font is asked for by its bare file name, so the folder
  // has to come first.
  GameCustom->pathFonts = std::string(QUILLORA_FIXTURES_DIR) + "/vector/fonts/";
  AvailableFonts.push_back(TIFont::Make("qboxes.ttf", DefaultFontSize, 0, 0));
  CurrentTextFont = AvailableFonts.front();
  auto texts = std::make_shared<TTextsGroup>();
  texts->Make(layers.panel.get());
  auto text = std::make_shared<TText>();
  text->Make(texts.get(), 10, 20);
  text->scaleBoard = 1;
  CurrentFontSize = 16;
  text->SetText(u"AB\nT A", PanelBuffer.get());
  PanelBuffer->ResetPosition();
  texts->Texts->push_back(text);
  Write("texts_group", "writer", saved(*texts));
  // FontNameSaveIDs is a global too, so what it writes rests on the state left by the lines above,
  // not on an object made here.
  Write("font_names", "writer", Written([](TStream& s) { FontNameSaveIDs.Save(s); }));
  // The two groups were never added to the panel's LayersGroups, and TFuzzLayers deletes only its
  // own colour and hi-res groups, so these are released by hand while the panel still exists.
  texts->DeleteData();
  poses->DeleteData();
  pose->DeleteData();
  CopyFixtures("poses_group", "vector", {".pogr"});
  CopyFixtures("texts_group", "vector", {".txgr"});
  CopyFixtures("pose_preset", "vector", {".pos"});
  CopyFixtures("font_file", "vector/fonts", {".ttf"});
}

// The presets manager: names for each of its name paths (first byte the
// path, second the kind), and the files "Load..." brings (first byte the
// kind) as each kind's writer makes them, with the manager's fixtures.
void PresetsManagerSeeds() {
  // The two names on path 5 lead out of their folder to files that TFuzzPresetsManager really
  // makes: from imports/, "../sentinel/Pen.txt" is a sentinel file and "../user/tools/Ink.txt" a
  // brush preset. The other entries mix plain names with ones holding dots, a separator, a leading
  // space or 65 letters.
  const std::vector<std::pair<TBytes, std::string>> names = {{{0, 0}, "Fine liner"},
                                                             {{0, 1}, "Ink"},
                                                             {{0, 2}, "../Sea"},
                                                             {{0, 3}, "a..b"},
                                                             {{0, 4}, " x"},
                                                             {{1, 0}, "Pen wide"},
                                                             {{1, 0}, "Eraser"},
                                                             {{2, 2}, "dynamic"},
                                                             {{3, 4}, "Page"},
                                                             {{4, 0}, "Soft"},
                                                             {{4, 3}, "Running"},
                                                             {{4, 2}, ".hidden"},
                                                             {{5, 0}, "../sentinel/Pen.txt"},
                                                             {{5, 1}, "../user/tools/Ink.txt"},
                                                             {{0, 0}, std::string(65, 'w')}};
  // Seeds are numbered by their place in the table, so an entry put in the middle renames all
  // those after it.
  int n = 0;
  for (const auto& [prefix, name] : names)
    WriteText("preset_names", "name_" + std::to_string(n++), name, prefix);
  // The kind byte runs 0 brush, 1 eraser, 2 swatches, 3 pose, 4 board, the same numbers as the
  // second byte of the name seeds above.
  Write("preset_import", "writer_brush",
        Written([](TStream& s) { TBrushTool().SaveParameters(&s); }, {0}));
  Write("preset_import", "writer_eraser",
        Written([](TStream& s) { TEraserTool().SaveParameters(&s); }, {1}));
  Write("preset_import", "writer_swatches",
        Written(
            [](TStream& s) {
              TSwatchesSet set;
              set.colors.assign(12, int32_t(0xFF204080u));
              set.SaveParameters(&s);
            },
            {2}));
  Write("preset_import", "writer_pose",
        Written(
            [](TStream& s) {
              TPose pose;
              pose.Make();
              pose.AddJoint(10, 10, 5, 0)->id = 0;
              pose.SetJointsLinks(0);
              WritePosePreset(pose, s);
            },
            {3}));
  Write("preset_import", "writer_board",
        Written(
            [](TStream& s) {
              TBoardParameters p;
              p.MakeDefault();
              p.SaveParameters(&s);
            },
            {4}));
  // The kind is chosen by extension alone: every .txt fixture is offered as a brush, every .pos as
  // a pose.
  CopyFixtures("preset_import", "presets_manager", {".txt"}, {0});
  CopyFixtures("preset_import", "presets_manager", {".pos"}, {3});
}

}  // namespace

// The shell's own files: board files (the fixtures, bad ones included), the
// settings followed by "CURV" and the current values, the shortcuts file and
// a recent-files list, each as the program writes it.
void ShellSeeds() {
  CopyFixtures("board_file", "app", {".qlr"});
  TBytes settings = Written([](TStream& s) { WriteSettings(s); });
  // The marker stands directly between the two parts, with no line end of its own, and lets one
  // input carry two files. The hostile seed below is built the same way, with its numbers far out
  // or negative.
  const std::string marker = "CURV";
  settings.insert(settings.end(), marker.begin(), marker.end());
  const TBytes current = Written([](TStream& s) { WriteCurrentValues(s); });
  settings.insert(settings.end(), current.begin(), current.end());
  Write("user_configuration", "writer", settings);
  const std::string hostile =
      "use brush spacing min factor:0\r\nCURVcurrent values\r\npanel frame line width:99999\r\n"
      "quick straight line brush size:-1\r\nsmoothing:7\r\n";
  WriteText("user_configuration", "hostile", hostile);
  // The table has to be made before WriteShortcuts, which takes only a stream and so has nothing
  // else to write from.
  MakeShortcutTable();
  Write("shortcuts", "writer", Written([](TStream& s) { WriteShortcuts(s); }));
  Write("recent_files", "writer", Written([](TStream& s) {
          s.WriteLine("<recent files>");
          s.WriteLine("/tmp");
          s.WriteLine("/etc/hostname");
        }));
  // Typed names and temporary folders: separators, dots, control bytes, a
  // name cut inside a UTF-8 sequence, and folders that cannot be used.
  const std::string names[] = {
      "page",     "..", "./a/../b", "a\\b\x01\x7f", std::string(199, 'x') + "\xC3\xA9\xC3\xA9",
      "  .hidden"};
  // The long name is 199 letters and two 2-byte characters, 203 bytes in all. A cut after 200
  // bytes keeps the C3 of the first one and loses its A9.
  for (size_t i = 0; i < std::size(names); ++i)
    WriteText("typed_names", "name" + std::to_string(i), names[i]);
  const std::string folders[] = {
      "/", "", "..", "C:\\Temp\\x", std::string(10000, 'a'), "/proc", "quillora-tmp", "a/../../b"};
  // Each folder is written as a one-line settings part, and the marker ends the seed with nothing
  // behind it, so the part with the current values is empty.
  for (size_t i = 0; i < std::size(folders); ++i)
    WriteText("user_configuration", "tmpdir" + std::to_string(i),
              "tmpDir:" + folders[i] + "\r\nCURV");
  // Two commands claim the same key, E, which the shortcuts reader has to settle.
  const std::string clash = "quillora configuration file\r\n---\r\nbrush:E\r\nbrush editor:E\r\n";
  WriteText("shortcuts", "clash", clash);
}

// The Brush Images Manager's imports: pictures a user could pick, and set
// trees (brush_set_tree.h) with pictures, order files, a sub-folder of sizes
// and links out of the tree.
void BrushManagerSeeds() {
  for (int32_t format : {PF_RGBA8888, PF_RGB888, PF_A8, PF_I8}) {
    TPixmapRef picture = Pattern(24, 17, format);
    Write("brush_image_import", "picture_" + std::to_string(format) + ".png",
          Written([&](TStream& s) { SavePixmapPNG(*picture, s, 5); }));
  }
  CopyFixtures("brush_image_import", "brush_images_manager", {".png"});
  using namespace brush_set_tree;
  // After the first byte comes a list of operations with their operands. PICTURE_OP takes two, and
  // ORDER_OP takes a length and that many bytes: the 6 counts "b", CR, LF, "a", CR, LF and must be
  // changed along with them.
  const TBytes plain = {0, PICTURE_OP, 0,    9,    PICTURE_OP, 1,    20,  ORDER_OP,
                        6, 'b',        '\r', '\n', 'a',        '\r', '\n'};
  // FOLDER_OP goes into a sub-folder and UP_OP leaves it, so the first two pictures and the file
  // lie inside and the last picture is back at the top.
  const TBytes sizes = {0,       FOLDER_OP, 3, PICTURE_OP, 8,     10,         PICTURE_OP, 9, 20,
                        FILE_OP, 6,         0, 0,          UP_OP, PICTURE_OP, 2,          30};
  // One link is made at the top and one inside folder 4. There is no closing UP_OP: a list may end
  // while still in a sub-folder.
  const TBytes links = {0, PICTURE_OP, 0, 9, LINK_OP, 3, 0, FOLDER_OP, 4, LINK_OP, 5, 3};
  // This and the next seed build the same one-picture tree and differ only in the first byte, 1
  // against 2, where the others have 0.
  const TBytes holder = {1, PICTURE_OP, 0, 9};
  const TBytes loaded = {2, PICTURE_OP, 0, 9};
  const TBytes file = {0, FILE_OP, 1, 0, 0, PICTURE_OP, 2, 12};
  Write("brush_set_import", "plain", plain);
  Write("brush_set_import", "sizes", sizes);
  Write("brush_set_import", "links", links);
  Write("brush_set_import", "holder", holder);
  Write("brush_set_import", "loaded", loaded);
  Write("brush_set_import", "empty_file", file);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
    return 2;
  }
  // The modules are set up before any writer is used. TFuzzLayers and TFuzzBoard each call this
  // again the first time they are made, so it has to bear repeated calls.
  InitFuzzModules();
  out = argv[1];
  // The seed functions share the program's globals: VectorSeeds, for one, leaves its fonts in
  // place, and ShellSeeds later writes settings and current values from whatever state it finds.
  // Changing this order can therefore change the bytes of later seeds.
  ImageSeeds();
  BrushManagerSeeds();
  PackbitsSeeds();
  PixelRecordSeeds();
  ChunkTreeSeeds();
  PakSeeds();
  PresetSeeds();
  ToolSettingsSeeds();
  WindowShapeSeeds();
  LayerSeeds();
  BoardSeeds();
  PSDSeeds();
  VectorSeeds();
  PresetsManagerSeeds();
  ShellSeeds();
  return 0;
}
