// TPSDfile: one Photoshop document being read (the image import) or written
// (the board's PSD export), with its five sections. Reading: Make, ReadStart
// (header, colour mode data, resources, layer records), ReadPixmap once per
// layer record, ReadEnd (rest of the layer section and the composite).
// Writing: Make, AddResourceBlock, AddLayer per record, WriteStart,
// WritePixmap per record, WriteLayersEnd, WriteImageData. Every step returns
// "ok" or an error text; a failing step has closed the stream.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "psd/psd_document.h"
#include "raster/pixmap_pools.h"

// Rows of a layer's colour pixels as the file stores them, one plane per
// byte of the RGBA pixel: byte k of pixel x in row r is
// plane[k][r * pitch[k] + x]. A byte no channel fills comes from a plane of
// one repeated row (pitch 0).
struct TPSDplaneBand {
  const uint8_t* plane[4] = {};
  int64_t pitch[4] = {};
  int32_t width = 0, rows = 0;
};

// The band's pixels [x, x + w) x [y, y + h) into RGBA rows at `out`, `pitch`
// bytes apart. With `stream`, 16-byte aligned rows are written past the
// cache: for pixels that will not be read again soon.
void InterleavePlaneRows(const TPSDplaneBand& band, int32_t x, int32_t y, int32_t w, int32_t h,
                         uint8_t* out, int64_t pitch, bool stream = false);

class TPSDfile;
using TPSDfileRef = std::shared_ptr<TPSDfile>;

class TPSDfile {
 public:
  static constexpr int32_t GREYSCALE = 1;
  static constexpr int32_t RGBA = 3;
  // The rows of a band the reader decodes at once.
  static constexpr int32_t BandRows = 64;

  std::string path;
  TPSDheaderData Header;
  TPSDColorMode ColorMode;
  TPSDImageResources ImageResources;
  TPSDLayersAndMasks LayersAndMasks;
  TPSDimageData ImageData;
  TStreamRef Stream;
  std::function<void(double fraction)> ProgressFunction;

  // Row buffers the channel readers and writers reuse; the reader's planes
  // of the layer or composite being read and its band of decoded rows.
  std::vector<uint8_t> rowBuffer, packedBuffer, bandBuffer;
  std::vector<int32_t> rowCounts;
  std::vector<TPSDplane> planes;
  // When set, ReadPixmap hands a layer's colour pixels to it a band of rows
  // at a time instead of making the layer's pixmap: the record, the band
  // (still as planes) and the document row of its first row. Bands start at
  // document rows bandOrigin + k x BandRows (the first may start lower).
  std::function<void(const TPSDlayer& layer, const TPSDplaneBand& band, int32_t y)> ColourBands;
  int32_t bandOrigin = 0;

  static TPSDfileRef Make(const std::string& path, int32_t width, int32_t height, int32_t colorMode,
                          std::function<void(double)> progress);

  // ---- reading ----
  // Opens `path`; "TPSDfile/Read fileName:" + path + " not found!" when it
  // cannot be opened.
  std::string ReadStart();
  // The same over a stream the caller opened (read from its position 0).
  std::string ReadStart(const TStreamRef& stream);
  std::string ReadPixmap();
  std::string ReadEnd();

  // ---- writing (into a stream the caller gives; SavePSD makes it atomic) ----
  void AddResourceBlock(const TPSDdataContainerRef& data, const std::string& name);
  void AddLayer(const TPSDlayerRef& layer);
  std::string WriteStart(const TStreamRef& stream);
  std::string WritePixmap(const TPixmapRef& pixmap, const TPixmapRef& maskPixmap);
  std::string WriteLayersEnd();
  std::string WriteImageData(const TPixmapRef& pixmap);

  void MarkProgress(TStream& stream);
  // The stream's last write failed (or a length outgrew its field): the
  // writer's error text.
  std::string WriteError() const;

 private:
  std::string Fail(const std::string& text);
};

// The document being read or written.
extern TPSDfileRef CurrentPSDfile;
// Arenas the reader takes layer (and composite) and mask pixmaps from; null:
// ordinary pixmaps.
extern TPixmapBufferRef PSDLayerPixmapBuffer;
extern TPixmapBufferRef PSDMaskPixmapBuffer;
