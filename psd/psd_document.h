// The PSD document model shared by the reader and the writer: one class per
// section and record of the format (header, colour mode data, image
// resources, layer and mask information with its layer records, channels,
// layer masks, blending ranges and additional data, the composite image),
// each with the stream positions it needs. TPSDfile (psd_file.h) owns one of
// each section. Reading in psd_reader.cpp, writing in psd_writer.cpp.
//
// Reading trusts nothing: every length is checked against the section that
// encloses it before anything is read or allocated, and every step returns
// "ok" or the program's error text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixmap.h"
#include "platform/stream.h"

class TPSDfile;
class TPSDlayer;
using TPSDlayerRef = std::shared_ptr<TPSDlayer>;

inline constexpr const char* PSDok = "ok";
inline constexpr const char* PSDUnexpectedEnd = "Unexpected end of file!";
// The largest document side read or written, and the largest layer or mask
// rectangle side read.
inline constexpr int32_t PSDMaxDocumentSide = 30000;
inline constexpr int64_t PSDMaxRectangleSide = 300000;
inline constexpr int32_t PSDMaxChannels = 56;

// Where + " length:" + value + " error!".
std::string PSDLengthError(const char* where, int64_t value);

// A section being read: its end in the stream, and the error a read that
// would pass that end gives (its name and stated length).
struct TPSDsection {
  int64_t end = 0;
  const char* where = "";
  int64_t length = 0;

  std::string Error() const { return PSDLengthError(where, length); }
  bool Fits(const TStream& stream, int64_t bytes) const {
    return bytes >= 0 && stream.Position() + bytes <= end;
  }
};

// Base of the parsed resource and additional-data kinds.
class TPSDdataContainer {
 public:
  int32_t id = 0;   // resource id; 0 for additional data
  std::string key;  // additional-data key; "" for resources

  virtual ~TPSDdataContainer() = default;
  // Bytes Read consumes; a block shorter than that is left unparsed.
  virtual int32_t ReadSize() const = 0;
  // Reads the kind's fields; the caller has checked that ReadSize() bytes
  // are there and moves past the block afterwards.
  virtual void Read(TStream& stream, int32_t length) = 0;
  virtual bool Write(TStream& stream) = 0;
};
using TPSDdataContainerRef = std::shared_ptr<TPSDdataContainer>;

// Resource 1005.
class TPSDresolutionInfo : public TPSDdataContainer {
 public:
  int32_t hDPI = 0, hUnknown = 0, hResUnit = 0, widthUnit = 0;
  int32_t vDPI = 0, vUnknown = 0, vResUnit = 0, heightUnit = 0;

  static std::shared_ptr<TPSDresolutionInfo> Make(int32_t dpi, int32_t unitCode,
                                                  int32_t resolutionUnit);
  int32_t ReadSize() const override { return 16; }
  void Read(TStream& stream, int32_t length) override;
  bool Write(TStream& stream) override;
};

// Resource 1024 (read only: nothing writes one).
class TPSDselectedLayer : public TPSDdataContainer {
 public:
  int32_t selectedLayerId = 0;

  int32_t ReadSize() const override { return 2; }
  void Read(TStream& stream, int32_t length) override;
  bool Write(TStream&) override { return false; }
};

// Resource 1026: one group id per layer record.
class TPSDlayersGroupInformation : public TPSDdataContainer {
 public:
  std::vector<int32_t> layersGroupID;

  static std::shared_ptr<TPSDlayersGroupInformation> Make(size_t layers);
  int32_t ReadSize() const override { return 0; }
  void Read(TStream& stream, int32_t length) override;
  bool Write(TStream& stream) override;
};

// Additional data "lsct": 1 or 2 ends a group in file order (the group's
// named record), 3 begins one (the "</Layer set>" marker).
class TPSDsectionDivider : public TPSDdataContainer {
 public:
  int32_t _type = 0;
  std::string signature, blendModeKey;

  static std::shared_ptr<TPSDsectionDivider> Make(int32_t type);
  int32_t ReadSize() const override { return 4; }
  void Read(TStream& stream, int32_t length) override;
  bool Write(TStream& stream) override;
};

class TPSDheaderData {
 public:
  std::string signature = "8BPS";
  int32_t version = 1;
  std::string reserved;
  int32_t nChannels = 3;
  int32_t height = 0, width = 0;
  int32_t depth = 8;
  int32_t colorMode = 3;

  std::string Read(TStream& stream);
  bool Write(TStream& stream);
};

class TPSDColorMode {
 public:
  int32_t length = 0;

  std::string Read(TStream& stream);
};

class TPSDResourceBlock {
 public:
  std::string signature = "8BIM";
  int32_t id = 0;
  std::string name;
  int32_t dataLength = 0;
  TPSDdataContainerRef Data;
  int64_t posStart = 0, posCurrent = 0;

  std::string Read(TStream& stream, const TPSDsection& section);
  bool Write(TStream& stream);
};

class TPSDImageResources {
 public:
  int32_t length = 0;
  std::vector<std::shared_ptr<TPSDResourceBlock>> ResourceBlocks;
  int64_t posStart = 0, posCurrent = 0;

  void AddResourceBlock(const TPSDdataContainerRef& data, const std::string& name);
  std::string Read(TStream& stream);
  bool Write(TStream& stream);
};

// A plane of rows as stored (a layer channel or a composite channel), which
// the reader decodes a band of rows at a time: raw (compression 0) or
// PackBits with each row's byte count.
struct TPSDplane {
  int32_t compression = 0;
  int64_t width = 0, height = 0;
  int64_t next = 0;  // where its next unread row starts
  const int32_t* counts = nullptr;
  std::vector<int32_t> ownCounts;
};

class TPSDchannel {
 public:
  int32_t id = 0;  // 0 red (grey), 1 green, 2 blue, -1 transparency, -2 layer mask
  int32_t dataLength = 0;
  int32_t compression = 0;  // 0 raw, 1 PackBits
  int64_t byteCounterBitmapData = 0;
  int64_t posDataLength = 0;  // writer: where the data length is patched
  int64_t posData = 0;        // reader: where the channel's data starts

  // Checks the channel's compression and lengths and reads its row counts;
  // `hasRows` tells whether it holds a pixel plane to decode (a colour or
  // layer mask channel inside the document).
  std::string ReadPlaneStart(TStream& stream, const TPSDlayer& layer, TPSDplane& plane,
                             bool& hasRows);
  std::string WriteBitmap(TStream& stream, TPSDlayer& layer, TPSDfile& file);
};

class TPSDLayerMaskInfo {
 public:
  int32_t length = 0;
  int32_t yTop = 0, xLeft = 0, yBottom = 0, xRight = 0;
  int32_t defaultColor = 0, flags = 0;
  int32_t padding = 0;
  int32_t realFlags = 0, realUserMaskBackground = 0;
  int32_t yRealTop = 0, xRealLeft = 0, yRealBottom = 0, xRealRight = 0;

  std::string Read(TStream& stream, const TPSDsection& section);
  bool Write(TStream& stream);
  void SetParameters(const TPSDlayer& layer);
};

class TPSDblendingRanges {
 public:
  int32_t length = 0;
  std::vector<int32_t> ChannelSourceRange, ChannelDestinationRange;
  int32_t n = 0;
  int64_t posStart = 0, posCurrent = 0;

  std::string Read(TStream& stream, const TPSDsection& section);
  void SetParameters(const TPSDlayer&) { length = 0; }
};

class TPSDadditionalLayerData {
 public:
  std::string signature = "8BIM";
  std::string key;
  int32_t dataLength = 0;
  TPSDdataContainerRef Data;
  int64_t posStart = 0, posCurrent = 0;

  std::string Read(TStream& stream, const TPSDsection& section);
  bool Write(TStream& stream);
};

class TPSDlayer {
 public:
  int32_t yTop = 0, xLeft = 0, yBottom = 0, xRight = 0;
  int32_t nChannels = 0;
  std::vector<std::shared_ptr<TPSDchannel>> Channel;
  std::string blendModeSignature = "8BIM";
  std::string blendMode = "norm";
  int32_t opacity = 255, clipping = 0, flags = 0, filler = 0;
  int32_t lengthExtra = 0;
  TPSDLayerMaskInfo LayerMaskInfo;
  TPSDblendingRanges BlendingRanges;
  // UTF-8 here; in the file one byte a character (see psd_reader.cpp).
  std::string layerName;
  std::vector<std::shared_ptr<TPSDadditionalLayerData>> AdditionalLayerDatas;
  // The pixels once read (reader: the rectangles clipped to the document)
  // or the pixels to write (writer: the record's rectangles).
  TPixmapRef LayerPixmap;
  int32_t xLayerPixmap = 0, yLayerPixmap = 0, wLayerPixmap = 0, hLayerPixmap = 0;
  TPixmapRef LayerMaskPixmap;
  int32_t xLayerMaskPixmap = 0, yLayerMaskPixmap = 0, wLayerMaskPixmap = 0, hLayerMaskPixmap = 0;
  int32_t colorForGreyscale = 0;
  int64_t posStart = 0, posCurrent = 0;

  // A record for writing: format PF_RGBA8888 (channels -1, 0, 1, 2) or PF_A8
  // (-1, 0), plus -2 when the mask place is not empty.
  static TPSDlayerRef Make(int32_t format, int32_t x, int32_t y, int32_t w, int32_t h,
                           int32_t xMask, int32_t yMask, int32_t wMask, int32_t hMask);
  void SetParameters(int32_t opacity, int32_t clipping, const std::string& blendKey,
                     const std::string& name, int32_t lockTransparency, int32_t hidden);
  void AddAdditionalLayerData(const TPSDdataContainerRef& data);
  static TPSDlayerRef MakeBeginGroupLayer();
  static TPSDlayerRef MakeEndGroupLayer(const std::string& name, int32_t opacity);
  void SetGroupLayer(const std::string& name, int32_t opacity);
  int32_t IsBeginGroupLayer() const;
  int32_t IsEndGroupLayer() const;
  bool HasChannel(int32_t channelId) const;

  std::string Read(TStream& stream, const TPSDsection& section);
  // The pixmap places: the rectangles clipped to the document (0 x 0 when
  // nothing of one lies on it).
  void ClipToDocument(int32_t documentWidth, int32_t documentHeight);
  bool Write(TStream& stream);

 private:
  int32_t SectionDividerType() const;
};

class TPSDlayers {
 public:
  int32_t length = 0;
  int32_t nLayers = 0;
  std::vector<TPSDlayerRef> Layer;
  int32_t countLayers = 0;
  int64_t posStart = 0, posCurrent = 0;

  void AddLayer(const TPSDlayerRef& layer);
  std::string ReadParameters(TStream& stream, const TPSDsection& section, int32_t documentWidth,
                             int32_t documentHeight);
  std::string ReadPixmap(TStream& stream, TPSDfile& file);
  std::string ReadEnd(TStream& stream);
};

class TPSDglobalLayerMaskInfo {
 public:
  int32_t length = 0;
  int32_t overlayColorSpace = 0, colorBytesComponents = 0, opacity = 0, kind = 0;
  int64_t posStart = 0, posCurrent = 0;

  std::string Read(TStream& stream, const TPSDsection& section);
};

class TPSDLayersAndMasks {
 public:
  int32_t length = 0;
  TPSDlayers Layers;
  TPSDglobalLayerMaskInfo GlobalLayermaskInfo;
  std::vector<std::shared_ptr<TPSDadditionalLayerData>> DataBlocks;
  int64_t posStart = 0, posCurrent = 0;

  std::string ReadStart(TStream& stream, int32_t documentWidth, int32_t documentHeight);
  std::string ReadEnd(TStream& stream);
};

class TPSDimageData {
 public:
  int32_t compression = 0;
  TPixmapRef Pixmap;
  int64_t imageDataLength = 0;
  int64_t byteCounterBitmapData = 0;

  std::string Read(TStream& stream, TPSDfile& file);
  std::string Write(TStream& stream, TPSDfile& file);
};

// Layer blend mode id of a PSD blend key; every key outside the table is 0.
int32_t PSDBlendKeyToBlendMode(const std::string& key);
// The key of a layer blend mode id; "" for ids no layer holds.
std::string BlendModeToPSDBlendKey(int32_t mode);
// The resolution resource's unit code of a board unit (0 pixel 3, 1 cm 2,
// 2 inch 1, else 0).
int32_t BoardUnitToPSDUnit(int32_t unit);
