// Reading a PSD document: the records of psd_document.h from a big-endian
// stream. Only 8-bit RGB documents are accepted. Every length and count is
// checked against what encloses it before it is followed or allocated for;
// after every block the stream goes to the block's data start + its length
// (+ the format's padding), whatever was parsed of it, so a block of an odd
// kind or size never shifts what follows.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "document/packbits.h"
#include "foundation/text_format.h"
#include "psd/psd_document.h"
#include "psd/psd_file.h"
#include "raster/cpu_level.h"
#include "raster/raster_services.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The smallest layer record: rectangle, channel count, blend signature and
// key, four bytes, extra length, and in the extra data the mask and
// blending-range lengths and an empty name.
constexpr int64_t kSmallestLayerRecord = 16 + 2 + 8 + 4 + 4 + 4 + 4 + 4;
// An additional data block's signature, key and length.
constexpr int64_t kBlockHeader = 12;

// Folds an unsigned 16-bit value into the signed range. 0xFFFF becomes 65535 - 65536 = -1 and
// 0xFFFE becomes -2, the two negative channel ids handled further down.
int32_t ToSignedShort(int32_t value) {
  return (value & 0x8000) ? (value & 0xFFFF) - 0x10000 : (value & 0xFFFF);
}

// The lead byte gives the number of continuation bytes, each of which must have the form 10xxxxxx.
// Bytes 0x80 to 0xC1 and 0xF5 upwards cannot lead a character and fail at once. An empty string
// passes.
bool ValidUtf8(const std::string& text) {
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const auto c = static_cast<uint8_t>(text[i]);
    size_t extra = 0;
    if (c >= 0xC2 && c <= 0xDF)
      extra = 1;
    else if (c >= 0xE0 && c <= 0xEF)
      extra = 2;
    else if (c >= 0xF0 && c <= 0xF4)
      extra = 3;
    else if (c >= 0x80)
      return false;
    // i is below n, so the subtraction cannot wrap. The test keeps text[i + k] inside the string
    // when a character is cut off at the end.
    if (n - i - 1 < extra) return false;
    for (size_t k = 1; k <= extra; k++)
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// A layer name as stored: GIMP writes UTF-8, older writers one Latin-1 byte
// a character.
std::string DecodeName(const std::string& bytes) {
  // Plain ASCII passes here unchanged. A Latin-1 name such as the bytes 43 61 66 E9 fails, because
  // E9 asks for two more bytes, and then each byte is taken as one code point.
  if (ValidUtf8(bytes)) return bytes;
  std::string text;
  for (char c : bytes) AppendUtf8(text, static_cast<uint8_t>(c));
  return text;
}

// A counted string padded to `pad`: false when it would pass the section.
bool ReadPascalString(TStream& stream, int32_t pad, const TPSDsection& section, std::string& text) {
  if (!section.Fits(stream, 1)) return false;
  const int32_t n = stream.ReadByte();
  // The padding counts the length byte too. With pad 4 and n = 5, consumed goes from 6 to 8, so
  // five characters are read and 8 - 1 - 5 = 2 bytes skipped. An empty name still takes four
  // bytes.
  int32_t consumed = n + 1;
  if (consumed % pad != 0) consumed += pad - consumed % pad;
  if (!section.Fits(stream, consumed - 1)) return false;
  text = stream.ReadChars(n);
  stream.Skip(consumed - 1 - n);
  return !stream.Failed();
}

// Moves to a block's end: data start + length + padding, the padding never
// past the section.
bool SeekPast(TStream& stream, int64_t dataStart, int64_t length, int64_t padding,
              int64_t sectionEnd) {
  // With data at 100, length 5 and padding 1, the target is 106, but a section ending at 105 holds
  // it to 105. The inner max keeps the target from falling before the end of the data itself.
  return stream.Seek(
      std::min(dataStart + length + padding, std::max(sectionEnd, dataStart + length)));
}

// Mode 3 has no entry because the caller asks only about modes it refuses. Numbers without a name
// give null, and the caller then prints the number itself.
const char* ModeName(int32_t mode) {
  switch (mode) {
    case 0:
      return "Bitmap";
    case 1:
      return "Grayscale";
    case 2:
      return "Indexed";
    case 4:
      return "CMYK";
    case 7:
      return "Multichannel";
    case 8:
      return "Duotone";
    case 9:
      return "Lab";
    default:
      return nullptr;
  }
}

// The sides arrive as 64-bit values, so the difference of two extreme 32-bit coordinates cannot
// overflow. Empty rectangles pass, since a layer or mask may have no pixels.
bool RectangleFits(int64_t top, int64_t left, int64_t bottom, int64_t right) {
  return right - left >= 0 && bottom - top >= 0 && right - left <= PSDMaxRectangleSide &&
         bottom - top <= PSDMaxRectangleSide;
}

}  // namespace

std::string PSDLengthError(const char* where, int64_t value) {
  return std::string(where) + " length:" + std::to_string(value) + " error!";
}

// ---- header, colour mode data, resources ----

std::string TPSDheaderData::Read(TStream& stream) {
  signature = stream.ReadChars(4);
  if (stream.Failed()) return PSDUnexpectedEnd;
  if (signature != "8BPS") return "PSD header signature error!";
  // The version is judged before the other fields are read, so a large-format document gets its
  // own message instead of an error about fields that merely look wrong.
  version = ToSignedShort(stream.ReadShort());
  if (stream.Failed()) return PSDUnexpectedEnd;
  if (version == 2) return "PSD header - large document format (PSB) not supported!";
  if (version != 1) return "PSD header version error!";
  reserved = stream.ReadChars(6);
  nChannels = ToSignedShort(stream.ReadShort());
  height = stream.ReadInt();
  width = stream.ReadInt();
  depth = ToSignedShort(stream.ReadShort());
  if (stream.Failed()) return PSDUnexpectedEnd;
  // This tail closes the bracket that both messages below open, as in "(16 bits per channel; only
  // 8-bit RGB documents are read)".
  const std::string only = "; only 8-bit RGB documents are read)";
  if (depth != 8)
    return "PSD header - channel depth not supported! (" + std::to_string(depth) +
           " bits per channel" + only;
  colorMode = ToSignedShort(stream.ReadShort());
  if (stream.Failed()) return PSDUnexpectedEnd;
  if (colorMode != 3) {
    const char* mode = ModeName(colorMode);
    return "PSD header - color mode not supported! (" +
           (mode ? std::string(mode) : "mode " + std::to_string(colorMode)) + only;
  }
  // Three channels are the least an RGB image can have. The limits on count and sides set here
  // also bound the sizes that TPSDimageData::Read works out later.
  if (nChannels < 3 || nChannels > PSDMaxChannels) return "PSD header - channel count error!";
  if (width < 1 || width > PSDMaxDocumentSide || height < 1 || height > PSDMaxDocumentSide)
    return "PSD header - image size error!";
  return PSDok;
}

std::string TPSDColorMode::Read(TStream& stream) {
  length = stream.ReadInt();
  if (stream.Failed()) return PSDUnexpectedEnd;
  // The length is read as a signed number, so it is tested for being negative as well as for
  // passing the end of the stream. The block's contents are skipped and not kept.
  if (length < 0 || length > stream.Remaining()) return PSDLengthError("ColorMode", length);
  return stream.Skip(length) ? PSDok : PSDUnexpectedEnd;
}

std::string TPSDImageResources::Read(TStream& stream) {
  length = stream.ReadInt();
  if (stream.Failed()) return PSDUnexpectedEnd;
  if (length < 0 || length > stream.Remaining()) return PSDLengthError("ImageResources", length);
  posStart = posCurrent = stream.Position();
  if (length == 0) return PSDok;
  const TPSDsection section{posStart + length, "ImageResources", length};
  // Fewer bytes than a block header are padding.
  while (posCurrent - posStart < length && section.Fits(stream, kBlockHeader)) {
    auto block = std::make_shared<TPSDResourceBlock>();
    // The block joins the list before it is read, so after an error the list ends with the block
    // that failed, as far as it was filled in.
    ResourceBlocks.push_back(block);
    std::string result = block->Read(stream, section);
    if (result != PSDok) return result;
    posCurrent = stream.Position();
  }
  // Whatever short remainder the loop left is skipped here, so the layer section that follows is
  // read from the right place.
  return stream.Seek(section.end) ? PSDok : PSDUnexpectedEnd;
}

// Reads one block and leaves the stream at the next. The smallest block is 4 bytes of signature, 2
// of id, 2 of empty padded name and 4 of length, which is the 12 of kBlockHeader the caller tests
// for.
std::string TPSDResourceBlock::Read(TStream& stream, const TPSDsection& section) {
  signature = stream.ReadChars(4);
  if (signature != "8BIM") return "Image resource block signature error!";
  id = ToSignedShort(stream.ReadShort());
  if (!ReadPascalString(stream, 2, section, name) || !section.Fits(stream, 4))
    return section.Error();
  dataLength = stream.ReadInt();
  if (!section.Fits(stream, dataLength)) return PSDLengthError("ResourceBlock", dataLength);
  posStart = stream.Position();
  // Just three ids get a container. For other ids, and for a known id whose data is shorter than
  // its container needs, Data stays unset and the bytes are skipped without an error.
  TPSDdataContainerRef data;
  if (id == 1005) data = std::make_shared<TPSDresolutionInfo>();
  if (id == 1024) data = std::make_shared<TPSDselectedLayer>();
  if (id == 1026) data = std::make_shared<TPSDlayersGroupInformation>();
  if (data && dataLength >= data->ReadSize()) {
    data->id = id;
    data->Read(stream, dataLength);
    Data = data;
  }
  // The end is worked out from posStart and not from where the container's Read stopped. Odd data
  // is padded to even, so 7 bytes of data move the stream on by 8.
  posCurrent = posStart + dataLength;
  return SeekPast(stream, posStart, dataLength, dataLength & 1, section.end) ? PSDok
                                                                             : PSDUnexpectedEnd;
}

// ---- layer and mask information ----

std::string TPSDLayersAndMasks::ReadStart(TStream& stream, int32_t documentWidth,
                                          int32_t documentHeight) {
  length = stream.ReadInt();
  if (stream.Failed()) return PSDUnexpectedEnd;
  posStart = posCurrent = stream.Position();
  // Layers gets its position even if the section turns out empty, because ReadEnd later seeks from
  // Layers.posStart although ReadParameters was not called.
  Layers.posStart = Layers.posCurrent = posStart;
  if (length < 0 || length > stream.Remaining()) return PSDLengthError("LayersAndMasks", length);
  if (length == 0) return PSDok;
  return Layers.ReadParameters(stream, {posStart + length, "LayersAndMasks", length}, documentWidth,
                               documentHeight);
}

// Reads the layer records and works out where each channel's data lies, without reading pixels.
// ReadPixmap then fetches the layers one per call, and ReadEnd moves on to what follows them.
std::string TPSDlayers::ReadParameters(TStream& stream, const TPSDsection& section,
                                       int32_t documentWidth, int32_t documentHeight) {
  if (!section.Fits(stream, 4)) return section.Error();
  length = stream.ReadInt();
  posStart = posCurrent = stream.Position();
  if (!section.Fits(stream, length)) return PSDLengthError("Layers", length);
  if (length == 0) return PSDok;
  // From here on the records are held to the layer info's own end, which is tighter than the end
  // of the enclosing section.
  const TPSDsection layers{posStart + length, "Layers", length};
  if (!layers.Fits(stream, 2)) return layers.Error();
  // The stored count may be negative, and its size is still the number of layers: -3 means three
  // records.
  nLayers = std::abs(ToSignedShort(stream.ReadShort()));
  // A record takes at least 46 bytes, so a count of 100 needs 4600 bytes to be there. The test
  // keeps a false count from creating thousands of layer objects. The product is 64-bit.
  if (nLayers * kSmallestLayerRecord > layers.end - stream.Position())
    return "Layers count:" + std::to_string(nLayers) + " error!";
  Layer.clear();
  for (int32_t i = 0; i < nLayers; i++) {
    auto layer = std::make_shared<TPSDlayer>();
    Layer.push_back(layer);
    std::string result = layer->Read(stream, layers);
    if (result != PSDok) return result;
    // Clipping needs both the layer and the mask rectangle, so it must wait until the whole record
    // has been read.
    layer->ClipToDocument(documentWidth, documentHeight);
  }
  // The channel data follows the records, layer by layer: all of it must lie
  // inside the layer info before any of it is read.
  int64_t data = stream.Position();
  for (const auto& layer : Layer)
    for (const auto& channel : layer->Channel) {
      // The data of the channels lies end to end without gaps. If it starts at 1000 and the first
      // two lengths are 50 and 30, the channels get positions 1000 and 1050, and the next one
      // starts at 1080.
      if (channel->dataLength < 0 || data + channel->dataLength > layers.end)
        return PSDLengthError("Channel", channel->dataLength);
      channel->posData = data;
      data += channel->dataLength;
    }
  posCurrent = stream.Position();
  // This is the index of the layer the next ReadPixmap call will read.
  countLayers = 0;
  return PSDok;
}

std::string TPSDlayer::Read(TStream& stream, const TPSDsection& section) {
  // The rectangle takes 16 bytes and the channel count 2.
  if (!section.Fits(stream, 18)) return section.Error();
  yTop = stream.ReadInt();
  xLeft = stream.ReadInt();
  yBottom = stream.ReadInt();
  xRight = stream.ReadInt();
  if (!RectangleFits(yTop, xLeft, yBottom, xRight)) return "Layer rectangle error!";
  nChannels = ToSignedShort(stream.ReadShort());
  if (nChannels < 0 || nChannels > PSDMaxChannels)
    return "Layer channels count:" + std::to_string(nChannels) + " error!";
  // Each channel entry is a 2-byte id and a 4-byte length. The 16 bytes after the entries are the
  // signature, the blend key, four single bytes and the extra length. Four channels therefore need
  // 40 bytes.
  if (!section.Fits(stream, 6 * int64_t{nChannels} + 16)) return section.Error();
  Channel.clear();
  for (int32_t i = 0; i < nChannels; i++) {
    auto channel = std::make_shared<TPSDchannel>();
    channel->id = ToSignedShort(stream.ReadShort());
    channel->dataLength = stream.ReadInt();
    Channel.push_back(channel);
  }
  blendModeSignature = stream.ReadChars(4);
  if (blendModeSignature != "8BIM") return "Layer blend mode signature error!";
  blendMode = stream.ReadChars(4);
  opacity = stream.ReadByte();
  clipping = stream.ReadByte();
  flags = stream.ReadByte();
  filler = stream.ReadByte();
  lengthExtra = stream.ReadInt();
  posStart = stream.Position();
  if (stream.Failed()) return PSDUnexpectedEnd;
  if (!section.Fits(stream, lengthExtra)) return PSDLengthError("LayerExtra", lengthExtra);
  // The mask, the blending ranges, the name and the additional blocks are all held to this inner
  // section, so a wrong length in one of them cannot reach into the next layer's record.
  const TPSDsection extra{posStart + lengthExtra, "LayerExtra", lengthExtra};
  std::string result = LayerMaskInfo.Read(stream, extra);
  if (result != PSDok) return result;
  result = BlendingRanges.Read(stream, extra);
  if (result != PSDok) return result;
  std::string bytes;
  if (!ReadPascalString(stream, 4, extra, bytes)) return extra.Error();
  layerName = DecodeName(bytes);
  AdditionalLayerDatas.clear();
  while (stream.Position() - posStart < lengthExtra && extra.Fits(stream, kBlockHeader)) {
    auto block = std::make_shared<TPSDadditionalLayerData>();
    AdditionalLayerDatas.push_back(block);
    result = block->Read(stream, extra);
    if (result != PSDok) return result;
  }
  posCurrent = extra.end;
  // The next record begins at the end of the extra data, even if a few bytes too short for a block
  // header were left over.
  return stream.Seek(extra.end) ? PSDok : PSDUnexpectedEnd;
}

// Intersects the layer and mask rectangles with the document to get the parts that receive
// pixmaps. A layer from -10 to 50 in a document 40 wide gets x = 0 and w = 40, and ReadPixmap
// later skips the first 10 stored columns.
void TPSDlayer::ClipToDocument(int32_t documentWidth, int32_t documentHeight) {
  auto clip = [&](int64_t top, int64_t left, int64_t bottom, int64_t right, int32_t& x, int32_t& y,
                  int32_t& w, int32_t& h) {
    const int64_t x0 = std::max<int64_t>(left, 0), y0 = std::max<int64_t>(top, 0);
    const int64_t x1 = std::min<int64_t>(right, documentWidth);
    const int64_t y1 = std::min<int64_t>(bottom, documentHeight);
    // Layers wholly outside the document and empty ones come out as all zeros. ReadPlaneStart sees
    // the zero size and reports no rows to decode.
    if (x1 <= x0 || y1 <= y0) {
      x = y = w = h = 0;
      return;
    }
    x = static_cast<int32_t>(x0);
    y = static_cast<int32_t>(y0);
    w = static_cast<int32_t>(x1 - x0);
    h = static_cast<int32_t>(y1 - y0);
  };
  clip(yTop, xLeft, yBottom, xRight, xLayerPixmap, yLayerPixmap, wLayerPixmap, hLayerPixmap);
  clip(LayerMaskInfo.yTop, LayerMaskInfo.xLeft, LayerMaskInfo.yBottom, LayerMaskInfo.xRight,
       xLayerMaskPixmap, yLayerMaskPixmap, wLayerMaskPixmap, hLayerMaskPixmap);
}

std::string TPSDLayerMaskInfo::Read(TStream& stream, const TPSDsection& section) {
  if (!section.Fits(stream, 4)) return section.Error();
  length = stream.ReadInt();
  // A length of zero means the layer has no mask, and the fields keep the values they had.
  if (length == 0) return PSDok;
  const std::string error = "LayerMaskInfo length:" + std::to_string(length) + " error!";
  // Twenty bytes hold the rectangle, the default colour, the flags and two bytes of padding, so no
  // shorter block can be valid.
  if (length < 20 || !section.Fits(stream, length)) return error;
  const int64_t start = stream.Position();
  yTop = stream.ReadInt();
  xLeft = stream.ReadInt();
  yBottom = stream.ReadInt();
  xRight = stream.ReadInt();
  defaultColor = stream.ReadByte();
  flags = stream.ReadByte();
  if (length == 20) padding = ToSignedShort(stream.ReadShort());
  // The second set of flags, background and rectangle adds 18 bytes to the first 18, which gives
  // 36. For lengths from 21 to 35 the bytes after the flags are passed over by the closing seek.
  if (length >= 36) {
    realFlags = stream.ReadByte();
    realUserMaskBackground = stream.ReadByte();
    yRealTop = stream.ReadInt();
    xRealLeft = stream.ReadInt();
    yRealBottom = stream.ReadInt();
    xRealRight = stream.ReadInt();
  }
  // ReadPlaneStart takes the size of the mask plane from this rectangle, so its sides must be
  // neither negative nor beyond the limit.
  if (!RectangleFits(yTop, xLeft, yBottom, xRight)) return "LayerMaskInfo rectangle error!";
  return stream.Seek(start + length) ? PSDok : PSDUnexpectedEnd;
}

std::string TPSDblendingRanges::Read(TStream& stream, const TPSDsection& section) {
  if (!section.Fits(stream, 4)) return section.Error();
  length = stream.ReadInt();
  if (!section.Fits(stream, length)) return PSDLengthError("BlendingRanges", length);
  if (length == 0) return PSDok;
  posStart = stream.Position();
  // n counts 4-byte values, while pairs counts source and destination together. A length of 44
  // gives n = 11 and 5 pairs, and the last four bytes are passed by the seek below.
  n = length / 4;
  const int32_t pairs = length / 8;
  ChannelSourceRange.assign(static_cast<size_t>(pairs), 0);
  ChannelDestinationRange.assign(static_cast<size_t>(pairs), 0);
  for (int32_t i = 0; i < pairs; i++) {
    ChannelSourceRange[static_cast<size_t>(i)] = stream.ReadInt();
    ChannelDestinationRange[static_cast<size_t>(i)] = stream.ReadInt();
  }
  posCurrent = posStart + length;
  return stream.Seek(posCurrent) ? PSDok : PSDUnexpectedEnd;
}

// Serves both the blocks in a layer's extra data and those at the end of the layer and mask
// section. The caller's section sets the bounds.
std::string TPSDadditionalLayerData::Read(TStream& stream, const TPSDsection& section) {
  signature = stream.ReadChars(4);
  if (signature != "8BIM") return "Additional layer data signature error!";
  key = stream.ReadChars(4);
  dataLength = stream.ReadInt();
  if (stream.Failed()) return PSDUnexpectedEnd;
  if (!section.Fits(stream, dataLength)) return PSDLengthError("AdditionalLayerData", dataLength);
  posStart = stream.Position();
  if (key == "lsct") {
    auto divider = std::make_shared<TPSDsectionDivider>();
    // A divider block that is too short is skipped like an unknown key. Data stays null, and
    // SectionDividerType passes over the block.
    if (dataLength >= divider->ReadSize()) {
      divider->key = key;
      divider->Read(stream, dataLength);
      Data = divider;
    }
  }
  posCurrent = posStart + dataLength;
  return SeekPast(stream, posStart, dataLength, dataLength & 1, section.end) ? PSDok
                                                                             : PSDUnexpectedEnd;
}

std::string TPSDglobalLayerMaskInfo::Read(TStream& stream, const TPSDsection& section) {
  length = stream.ReadInt();
  posStart = stream.Position();
  // Colour space, components, opacity and kind take 13 bytes.
  if (length == 0) return PSDok;
  if (length < 13 || !section.Fits(stream, length))
    return PSDLengthError("GlobalLayerMaskInfo", length);
  overlayColorSpace = ToSignedShort(stream.ReadShort());
  // The colour components take eight bytes. The first four are read only to move past them, and
  // the last four are kept.
  stream.ReadInt();
  colorBytesComponents = stream.ReadInt();
  opacity = ToSignedShort(stream.ReadShort());
  kind = stream.ReadByte();
  posCurrent = posStart + length;
  return stream.Seek(posCurrent) ? PSDok : PSDUnexpectedEnd;
}

// Goes to the end of the layer info however many layers ReadPixmap has read, so the caller may
// stop early or read no pixels at all.
std::string TPSDlayers::ReadEnd(TStream& stream) {
  return stream.Seek(posStart + length) ? PSDok : PSDUnexpectedEnd;
}

// Completes the section that ReadStart began. The global mask information lies behind the channel
// data, so Layers.ReadEnd must move the stream there first.
std::string TPSDLayersAndMasks::ReadEnd(TStream& stream) {
  std::string result = Layers.ReadEnd(stream);
  if (result != PSDok) return result;
  const TPSDsection section{posStart + length, "LayersAndMasks", length};
  auto atEnd = [&] { return stream.Position() - posStart >= length; };
  // Fewer bytes than a length (or a block header) are padding.
  if (!atEnd() && section.Fits(stream, 4)) {
    result = GlobalLayermaskInfo.Read(stream, section);
    if (result != PSDok) return result;
  }
  while (!atEnd() && section.Fits(stream, kBlockHeader)) {
    auto block = std::make_shared<TPSDadditionalLayerData>();
    DataBlocks.push_back(block);
    result = block->Read(stream, section);
    if (result != PSDok) return result;
  }
  posCurrent = section.end;
  return stream.Seek(section.end) ? PSDok : PSDUnexpectedEnd;
}

// ---- pixels ----

namespace {

// Rows decoded per pass over a layer's planes: the planes of a band are
// decoded side by side and interleaved into the pixmap once, so the pixmap
// is written in one pass while the band stays in the cache.
constexpr int64_t kBandRows = TPSDfile::BandRows;

// Reads rows [y0, y1) of a plane and decodes each into `rowAt(y)` (its
// columns from skipX on, `n` bytes); a null row is only checked.
template <class RowAt>
std::string DecodeRows(TStream& stream, TPSDfile& file, TPSDplane& plane, int64_t y0, int64_t y1,
                       int64_t skipX, int64_t n, RowAt rowAt) {
  // A plane's rows must be asked for in order, because plane.next only moves forward: each call's
  // y0 has to be the y1 of the call before. Both buffers belong to the file and are reused from
  // call to call.
  const int64_t w = plane.width;
  int64_t bytes = 0;
  if (plane.compression == 0) {
    bytes = w * (y1 - y0);
  } else {
    for (int64_t y = y0; y < y1; y++) bytes += plane.counts[y];
  }
  file.packedBuffer.resize(static_cast<size_t>(std::max<int64_t>(bytes, 1)));
  // The planes take turns band by band, so the stream usually stands in another plane's data. Each
  // call seeks to its own plane.next and then moves it past the bytes just read.
  if (!stream.Seek(plane.next) || !stream.ReadBytes(file.packedBuffer.data(), bytes))
    return PSDUnexpectedEnd;
  plane.next += bytes;
  const uint8_t* packed = file.packedBuffer.data();
  // A row the pixmap takes whole is decoded in place.
  const bool whole = skipX == 0 && n == w;
  file.rowBuffer.resize(static_cast<size_t>(std::max<int64_t>(w, 1)));
  for (int64_t y = y0; y < y1; y++) {
    uint8_t* out = rowAt(y);
    if (plane.compression == 0) {
      if (out) std::memcpy(out, packed + skipX, static_cast<size_t>(n));
      packed += w;
      continue;
    }
    const int32_t count = plane.counts[y];
    // A row that is unwanted or only partly wanted is unpacked into the scratch row. Unwanted rows
    // go through the decoder too, so damaged data is reported even where it would not be visible.
    uint8_t* row = out && whole ? out : file.rowBuffer.data();
    if (!PackBitsDecodeRow(packed, count, row, static_cast<int32_t>(w)))
      return "PackBits row error!";
    if (out && !whole) std::memcpy(out, row + skipX, static_cast<size_t>(n));
    packed += count;
  }
  return PSDok;
}

// Row r's pixels [x, x + n) of the band into n RGBA pixels at `out`.
template <bool stream>
void InterleavePlaneRow(const TPSDplaneBand& band, int32_t r, int32_t x, int32_t n, uint8_t* out) {
  const uint8_t* planes[4];
  // A pitch of 0 makes every r yield the same row. DecodeColourPlanes uses this to supply a
  // constant plane from a single row.
  for (int k = 0; k < 4; k++) planes[k] = band.plane[k] + r * band.pitch[k] + x;
  int32_t i = 0;
#if defined(__SSE2__)
  // The level is tested at run time. If it is lower, i stays 0 and the plain loop below does the
  // whole row.
  if (CpuLevel() >= CPU_LEVEL_SSE2)
    for (; i + 16 <= n; i += 16) {
      const auto load = [i](const uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      };
      const __m128i red = load(planes[0]), green = load(planes[1]);
      const __m128i blue = load(planes[2]), alpha = load(planes[3]);
      // The first step pairs bytes into r0 g0 r1 g1 and b0 a0 b1 a1. The second joins those pairs
      // as 16-bit units into r0 g0 b0 a0 r1 g1 b1 a1. Each of the four results holds four pixels,
      // so 16 pixels fill 64 bytes.
      const __m128i rgLo = _mm_unpacklo_epi8(red, green), rgHi = _mm_unpackhi_epi8(red, green);
      const __m128i baLo = _mm_unpacklo_epi8(blue, alpha), baHi = _mm_unpackhi_epi8(blue, alpha);
      const __m128i quads[4] = {_mm_unpacklo_epi16(rgLo, baLo), _mm_unpackhi_epi16(rgLo, baLo),
                                _mm_unpacklo_epi16(rgHi, baHi), _mm_unpackhi_epi16(rgHi, baHi)};
      __m128i* at = reinterpret_cast<__m128i*>(out + 4 * i);
      for (int q = 0; q < 4; q++) {
        if constexpr (stream)
          _mm_stream_si128(at + q, quads[q]);
        else
          _mm_storeu_si128(at + q, quads[q]);
      }
    }
#endif
  // Handles the pixels left over from the blocks of 16. With n = 35 the vector loop does 32 and
  // this loop the last three.
  for (; i < n; i++)
    for (int k = 0; k < 4; k++) out[4 * i + k] = planes[k][i];
}

}  // namespace

void InterleavePlaneRows(const TPSDplaneBand& band, int32_t x, int32_t y, int32_t w, int32_t h,
                         uint8_t* out, int64_t pitch, bool stream) {
#if defined(__SSE2__)
  // Streaming stores require 16-byte aligned addresses. If the first row and the pitch are both
  // multiples of 16, every row start is too. Otherwise the ordinary stores below write the same
  // bytes.
  if (stream && reinterpret_cast<uintptr_t>(out) % 16 == 0 && pitch % 16 == 0) {
    for (int32_t r = 0; r < h; r++) InterleavePlaneRow<true>(band, y + r, x, w, out + r * pitch);
    // Later plain loads and stores see the streamed bytes in order.
    _mm_sfence();
    return;
  }
#endif
  for (int32_t r = 0; r < h; r++) InterleavePlaneRow<false>(band, y + r, x, w, out + r * pitch);
}

namespace {

// Decodes the colour planes (targets 0-3, the byte of the pixel each fills;
// -1 only checked) band by band: stored rows [0, height) are document rows
// from `top`, and those inside the pixmap's rows (document rows from
// pixmapTop, `width` columns) are kept, their columns from skipX on. A byte
// no plane fills takes `missing[target]`. Bands start at document rows
// bandOrigin + k x kBandRows. The kept rows of each band go to `out` when it
// is given, else to `bands` (the band, the pixmap row of its first row).
std::string DecodeColourPlanes(TStream& stream, TPSDfile& file, std::vector<TPSDplane*>& planes,
                               const std::vector<int32_t>& targets, int64_t height, int64_t top,
                               int64_t skipX, int64_t width, const uint8_t missing[4],
                               const TPixmap* out, int64_t pixmapTop, int64_t pixmapHeight,
                               int64_t bandOrigin,
                               const std::function<void(const TPSDplaneBand&, int64_t)>& bands) {
  const int64_t n = width;
  // The last plane of a target wins, as if each were written in turn.
  int32_t source[4] = {-1, -1, -1, -1};
  // With targets 0, 1, 2, 0 the last plane replaces the first as the source of byte 0. The first
  // plane is still decoded, but only as a check.
  for (size_t i = 0; i < planes.size(); i++)
    if (targets[i] >= 0) source[targets[i]] = static_cast<int32_t>(i);
  // The buffer holds four planes of kBandRows rows each, followed by four single rows for constant
  // values, which explains the 4 * kBandRows + 4 rows of n bytes.
  file.bandBuffer.resize(static_cast<size_t>(n * (4 * kBandRows + 4)));
  uint8_t* constant = file.bandBuffer.data() + 4 * n * kBandRows;
  for (int k = 0; k < 4; k++)
    if (source[k] < 0) std::memset(constant + k * n, missing[k], static_cast<size_t>(n));
  for (int64_t y0 = 0; y0 < height;) {
    // The phase is how far the row lies into its band, and the second modulo keeps it positive
    // above the origin. If kBandRows were 64, with origin 0 and top -10, the phase would be 54 and
    // the first pass would take 10 rows, so the next starts at document row 0.
    const int64_t phase = ((top + y0 - bandOrigin) % kBandRows + kBandRows) % kBandRows;
    const int64_t y1 = std::min(height, y0 + kBandRows - phase);
    for (size_t i = 0; i < planes.size(); i++) {
      const int32_t k = targets[i];
      // Only the plane chosen as the source of its target may write to the band. For the others
      // the row function returns null and DecodeRows just checks the data.
      const bool kept = k >= 0 && source[k] == static_cast<int32_t>(i);
      uint8_t* band = file.bandBuffer.data() + (k >= 0 ? k : 0) * n * kBandRows;
      std::string result =
          DecodeRows(stream, file, *planes[i], y0, y1, skipX, n,
                     [&](int64_t y) -> uint8_t* { return kept ? band + (y - y0) * n : nullptr; });
      if (result != PSDok) return result;
    }
    // Converts the band's stored rows to pixmap rows and cuts them to the pixmap. A band wholly
    // above or below it gives end <= first: it has been decoded and checked, but nothing is passed
    // on.
    const int64_t first = std::max<int64_t>(top + y0 - pixmapTop, 0);
    const int64_t end = std::min<int64_t>(top + y1 - pixmapTop, pixmapHeight);
    if (end > first) {
      // The band's kept rows, from stored row `first + pixmapTop - top`.
      TPSDplaneBand kept;
      // Counts the rows of this band that lie above the pixmap. With top = -10, pixmapTop = 0 and
      // a first band starting at stored row 0 and reaching into the pixmap, first is 0 and skip is
      // 10.
      const int64_t skip = first + pixmapTop - top - y0;
      for (int k = 0; k < 4; k++) {
        kept.plane[k] = source[k] < 0 ? constant + k * n
                                      : file.bandBuffer.data() + k * n * kBandRows + skip * n;
        kept.pitch[k] = source[k] < 0 ? 0 : n;
      }
      kept.width = static_cast<int32_t>(n);
      kept.rows = static_cast<int32_t>(end - first);
      if (out) {
        InterleavePlaneRows(kept, 0, 0, kept.width, kept.rows,
                            out->PixelPtr(0, static_cast<int32_t>(first)), out->pitch);
      } else {
        // The band points into file.bandBuffer, which the next pass overwrites, so the callback
        // must use or copy the rows before it returns.
        bands(kept, first);
      }
    }
    y0 = y1;
  }
  return PSDok;
}

// Reads h row counts into `counts`; their sum in `sum`.
bool ReadRowCounts(TStream& stream, std::vector<int32_t>& counts, int64_t rows, int64_t& sum) {
  // Callers first check that two bytes per row are there, which bounds this allocation. The counts
  // are packed lengths and so do not go through ToSignedShort. A failed read shows only in the
  // return value, after the loop.
  counts.resize(static_cast<size_t>(rows));
  sum = 0;
  for (int64_t i = 0; i < rows; i++) {
    counts[static_cast<size_t>(i)] = stream.ReadShort();
    sum += counts[static_cast<size_t>(i)];
  }
  return !stream.Failed();
}

// Takes the pixmap from the arena if there is one, or else allocates it. Colour and mask pixmaps
// are taken from different arenas, so one layer can hold both. Callers must test both the
// reference and its pixels for null.
TPixmapRef TakePixmap(const TPixmapBufferRef& arena, int32_t w, int32_t h, int32_t format) {
  if (arena) {
    TPixmapRef pixmap = arena->GetPixmap(w, h, format);
    arena->ResetPosition();
    return pixmap;
  }
  return AllocatePixmap(w, h, format, 4);
}

// Ids 0 to 2 are red, green and blue, and -1 is transparency. The layer mask, -2, is handled apart
// because it has its own rectangle.
bool IsColourChannel(int32_t id) {
  return id >= -1 && id <= 2;
}

}  // namespace

// Checks a channel's lengths and sets up its plane without decoding any row. PSDok with hasRows
// false means there is nothing to decode: the channel is empty, of an id that is not used, or
// outside the document.
std::string TPSDchannel::ReadPlaneStart(TStream& stream, const TPSDlayer& layer, TPSDplane& plane,
                                        bool& hasRows) {
  hasRows = false;
  byteCounterBitmapData = 0;
  if (dataLength == 0) return PSDok;
  if (dataLength < 2) return "Channel data length error!";
  if (!stream.Seek(posData)) return PSDUnexpectedEnd;
  compression = stream.ReadShort();
  if (stream.Failed()) return PSDUnexpectedEnd;
  byteCounterBitmapData = 2;
  // A channel holding nothing but its compression field has no pixels, so it is accepted before
  // the compression value is judged.
  if (dataLength == 2) return PSDok;
  if (compression == 2 || compression == 3) return "ZIP compression not supported!";
  if (compression > 1) return "Compression id error!";
  const bool colour = IsColourChannel(id);
  if (!colour && id != -2) return PSDok;
  const TPSDLayerMaskInfo& m = layer.LayerMaskInfo;
  // The size comes from the full rectangle and not the clipped one, since the stored rows include
  // the parts outside the document.
  const int64_t w = colour ? int64_t{layer.xRight} - layer.xLeft : int64_t{m.xRight} - m.xLeft;
  const int64_t h = colour ? int64_t{layer.yBottom} - layer.yTop : int64_t{m.yBottom} - m.yTop;
  plane.compression = compression;
  plane.width = w;
  plane.height = h;
  plane.counts = nullptr;
  if (compression == 0) {
    // Raw data needs the 2-byte compression field and one byte a pixel, so 10 x 4 pixels need 42
    // bytes. Spare bytes after the pixels are accepted.
    if (2 + w * h > dataLength) return "Channel data length error!";
    byteCounterBitmapData += w * h;
  } else {
    int64_t sum = 0;
    // The table of counts is checked before it is read, and the rows it promises afterwards. Four
    // rows with counts 12, 12, 8 and 8 need 2 + 8 + 40 = 50 bytes.
    if (2 + 2 * h > dataLength) return "Channel data length error!";
    if (!ReadRowCounts(stream, plane.ownCounts, h, sum)) return PSDUnexpectedEnd;
    byteCounterBitmapData += 2 * h;
    if (2 + 2 * h + sum > dataLength) return "Channel data length error!";
    byteCounterBitmapData += sum;
    plane.counts = plane.ownCounts.data();
  }
  // The stream now stands at the first row, behind the row counts if there are any. DecodeRows
  // starts from this position.
  plane.next = stream.Position();
  const int32_t cw = colour ? layer.wLayerPixmap : layer.wLayerMaskPixmap;
  const int32_t ch = colour ? layer.hLayerPixmap : layer.hLayerMaskPixmap;
  hasRows = cw > 0 && ch > 0;
  return PSDok;
}

// Reads the pixels of one layer per call, the one countLayers points at, and does nothing once all
// are read. Earlier layers keep their own pixmap references.
std::string TPSDlayers::ReadPixmap(TStream& stream, TPSDfile& file) {
  if (countLayers >= static_cast<int32_t>(Layer.size())) return PSDok;
  TPSDlayer& layer = *Layer[static_cast<size_t>(countLayers)];
  layer.LayerPixmap = nullptr;
  layer.LayerMaskPixmap = nullptr;
  // Every channel's lengths are checked, in order, before any row is
  // decoded; a channel that fails them fails the layer once the channels
  // before it have been decoded.
  file.planes.resize(layer.Channel.size());
  std::vector<TPSDplane*> colour, mask;
  std::vector<int32_t> targets;
  std::string refused = PSDok;
  for (size_t i = 0; i < layer.Channel.size(); i++) {
    TPSDchannel& channel = *layer.Channel[i];
    bool hasRows = false;
    refused = channel.ReadPlaneStart(stream, layer, file.planes[i], hasRows);
    if (refused != PSDok) break;
    file.MarkProgress(stream);
    if (!hasRows) continue;
    if (channel.id == -2) {
      mask.push_back(&file.planes[i]);
    } else {
      colour.push_back(&file.planes[i]);
      targets.push_back(channel.id == -1 ? 3 : channel.id);
    }
  }
  if (!colour.empty()) {
    // If the file has a ColourBands callback, the colour rows go to it band by band and
    // LayerPixmap stays null. The mask gets a pixmap either way.
    const bool banded = file.ColourBands != nullptr;
    if (!banded) {
      TPixmapRef& out = layer.LayerPixmap;
      out = TakePixmap(PSDLayerPixmapBuffer, layer.wLayerPixmap, layer.hLayerPixmap, PF_RGBA8888);
      if (!out || !out->pixels) {
        out = nullptr;
        return "PSD layer pixmap allocation error!";
      }
    }
    // Bytes no channel with pixels fills are clear (alpha 255 without a
    // transparency channel).
    const uint8_t missing[4] = {0, 0, 0, uint8_t(!layer.HasChannel(-1) ? 255 : 0)};
    std::function<void(const TPSDplaneBand&, int64_t)> bands;
    if (banded)
      bands = [&](const TPSDplaneBand& band, int64_t y) {
        file.ColourBands(layer, band, static_cast<int32_t>(layer.yLayerPixmap + y));
      };
    // All colour planes of a layer share its rectangle, so the height of the first serves for all.
    // The difference xLayerPixmap - xLeft is the number of stored columns left of the document.
    std::string result =
        DecodeColourPlanes(stream, file, colour, targets, colour[0]->height, layer.yTop,
                           layer.xLayerPixmap - layer.xLeft, layer.wLayerPixmap, missing,
                           banded ? nullptr : layer.LayerPixmap.get(), layer.yLayerPixmap,
                           layer.hLayerPixmap, file.bandOrigin, bands);
    if (result != PSDok) return result;
  }
  for (TPSDplane* plane : mask) {
    if (!layer.LayerMaskPixmap) {
      layer.LayerMaskPixmap =
          TakePixmap(PSDMaskPixmapBuffer, layer.wLayerMaskPixmap, layer.hLayerMaskPixmap, PF_A8);
      if (!layer.LayerMaskPixmap || !layer.LayerMaskPixmap->pixels) {
        layer.LayerMaskPixmap = nullptr;
        return "PSD layer pixmap allocation error!";
      }
    }
    const TPixmap& out = *layer.LayerMaskPixmap;
    const int64_t top = layer.LayerMaskInfo.yTop, pixmapTop = layer.yLayerMaskPixmap;
    // Mask bands are counted from stored row 0 and not from bandOrigin, since here they only limit
    // how much is read at a time.
    for (int64_t y0 = 0; y0 < plane->height; y0 += kBandRows) {
      std::string result = DecodeRows(
          stream, file, *plane, y0, std::min(plane->height, y0 + kBandRows),
          layer.xLayerMaskPixmap - layer.LayerMaskInfo.xLeft, out.width,
          [&](int64_t y) -> uint8_t* {
            // Rows of the mask above or below its pixmap get null, so DecodeRows checks them
            // without storing anything.
            const int64_t py = top + y - pixmapTop;
            return py < 0 || py >= out.height ? nullptr : out.PixelPtr(0, static_cast<int32_t>(py));
          });
      if (result != PSDok) return result;
    }
  }
  // The refusal is returned before countLayers moves on, so the index still names the layer that
  // failed.
  if (refused != PSDok) return refused;
  file.MarkProgress(stream);
  countLayers++;
  return PSDok;
}

std::string TPSDimageData::Read(TStream& stream, TPSDfile& file) {
  byteCounterBitmapData = 0;
  compression = stream.ReadShort();
  if (stream.Failed()) return PSDUnexpectedEnd;
  // The composite is the last part of the document, so everything left in the stream counts as its
  // data. The size checks below demand an exact match, unlike those for layer channels.
  imageDataLength = stream.Remaining();
  if (compression == 2 || compression == 3) return "ZIP compression not supported!";
  if (compression > 1) return "Compression id error!";
  const int32_t w = file.Header.width, h = file.Header.height, channels = file.Header.nChannels;
  const std::string lengthError = "Image data byteCounterBitmapData<>imageDataLength error!";
  // The sizes are checked against the bytes there before the pixmap is made.
  file.planes.assign(static_cast<size_t>(channels), TPSDplane());
  if (compression == 0) {
    if (int64_t{channels} * w * h != imageDataLength) return lengthError;
    for (int32_t c = 0; c < channels; c++)
      file.planes[static_cast<size_t>(c)].next = stream.Position() + int64_t{c} * w * h;
    byteCounterBitmapData = imageDataLength;
  } else {
    // The row counts of all channels stand together ahead of the first packed row, so one table of
    // channels * h entries is read and then shared out.
    const int64_t rows = int64_t{channels} * h;
    if (2 * rows > imageDataLength) return lengthError;
    int64_t sum = 0;
    if (!ReadRowCounts(stream, file.rowCounts, rows, sum)) return PSDUnexpectedEnd;
    if (2 * rows + sum != imageDataLength) return lengthError;
    // Two bytes of PackBits expand to at most 128.
    for (int32_t count : file.rowCounts)
      if (int64_t{count} * 64 < w) return "PackBits row error!";
    int64_t next = stream.Position();
    for (int32_t c = 0; c < channels; c++) {
      TPSDplane& plane = file.planes[static_cast<size_t>(c)];
      // Each plane points at its share of file.rowCounts, which must keep its size until decoding
      // ends. With h = 2 and counts 5, 6, 7, 8, the second channel starts 11 bytes after the
      // first.
      plane.counts = file.rowCounts.data() + int64_t{c} * h;
      plane.next = next;
      for (int32_t y = 0; y < h; y++) next += plane.counts[y];
    }
    byteCounterBitmapData = 2 * rows + sum;
    file.MarkProgress(stream);
  }
  Pixmap = TakePixmap(PSDLayerPixmapBuffer, w, h, PF_RGBA8888);
  if (!Pixmap || !Pixmap->pixels) {
    Pixmap = nullptr;
    return "PSD composite pixmap allocation error!";
  }
  std::vector<TPSDplane*> planes;
  std::vector<int32_t> targets;
  for (int32_t c = 0; c < channels; c++) {
    TPSDplane& plane = file.planes[static_cast<size_t>(c)];
    plane.compression = compression;
    plane.width = w;
    plane.height = h;
    planes.push_back(&plane);
    // The first four channels fill red, green, blue and alpha. Further ones get -1 and are decoded
    // only as a check.
    targets.push_back(c <= 3 ? c : -1);
  }
  // The header guarantees three channels, so only the alpha entry can come into use: an image
  // without a fourth channel becomes opaque.
  const uint8_t opaque[4] = {255, 255, 255, 255};
  std::string result = DecodeColourPlanes(stream, file, planes, targets, h, 0, 0, w, opaque,
                                          Pixmap.get(), 0, h, 0, {});
  if (result != PSDok) return result;
  file.MarkProgress(stream);
  return byteCounterBitmapData == imageDataLength ? PSDok : lengthError;
}

// ---- group markers ----

int32_t TPSDlayer::SectionDividerType() const {
  // The first block holding a divider decides, and later ones are not looked at. Layers without
  // one give 0, which neither group test accepts.
  for (const auto& block : AdditionalLayerDatas)
    if (auto* divider = dynamic_cast<TPSDsectionDivider*>(block->Data.get())) return divider->_type;
  return 0;
}

// Records run from the bottom layer to the top, so the type 3 marker comes before the layers of
// its group. A layer that holds a pixmap counts as an ordinary layer whatever its blocks say.
int32_t TPSDlayer::IsBeginGroupLayer() const {
  if (LayerPixmap || LayerMaskPixmap) return 0;
  return SectionDividerType() == 3 ? 1 : 0;
}

// Types 1 and 2 are an open and a closed folder. Their record follows the group's layers and so
// ends the group in reading order.
int32_t TPSDlayer::IsEndGroupLayer() const {
  if (LayerPixmap || LayerMaskPixmap) return 0;
  const int32_t type = SectionDividerType();
  return type == 1 || type == 2 ? 1 : 0;
}

// Looks at the channel records and not at their data. A transparency channel listed without pixels
// still counts, so ReadPixmap fills alpha with 0 and not 255 for such a layer.
bool TPSDlayer::HasChannel(int32_t channelId) const {
  for (const auto& channel : Channel)
    if (channel->id == channelId) return true;
  return false;
}
