// Writing a PSD document from the records of psd_document.h: 8-bit RGB
// (colour layers from RGBA pixmaps) or greyscale (monochrome layers from A8
// pixmaps), groups as section-divider records, layer masks and a resolution
// resource. Every length is written as a placeholder and patched once its
// contents are written; a length that outgrows its 32-bit field fails the
// write instead of wrapping. Channels with pixels are always PackBits.
#include <climits>
#include <cstring>

#include "document/packbits.h"
#include "platform/image_font.h"
#include "psd/psd_document.h"
#include "psd/psd_file.h"

namespace {

// Returns the position of the length field itself, not of the contents behind it; EndLength needs
// exactly that position. The placeholder is 0 except for channel lengths.
int64_t BeginLength(TStream& stream, int32_t placeholder = 0) {
  const int64_t position = stream.Position();
  stream.WriteInt(placeholder);
  return position;
}

// Patches the length at `position` with the bytes written after it.
bool EndLength(TStream& stream, int64_t position) {
  const int64_t end = stream.Position();
  // The four bytes of the field are not part of the length: a field at 100 whose contents end at
  // 120 gets 16.
  const int64_t length = end - position - 4;
  if (length > INT32_MAX) {
    stream.MarkFailed();
    return false;
  }
  // The last seek puts the stream back behind the contents. Without it the next write would land
  // on top of what was just measured.
  return stream.Seek(position) && stream.WriteInt(static_cast<int32_t>(length)) && stream.Seek(end);
}

// One byte a character: Latin-1, "?" for what it cannot hold, at most 255.
std::string ToPSDName(const std::string& name) {
  std::string bytes;
  for (uint32_t cp : Utf8ToCodePoints(name)) {
    if (bytes.size() == 255) break;
    bytes.push_back(cp <= 255 ? static_cast<char>(cp) : '?');
  }
  return bytes;
}

bool WritePascalString(TStream& stream, const std::string& bytes, int32_t pad) {
  // The length goes in a single byte. A string of 256 bytes would be written as empty here, so
  // callers pass names already cut by ToPSDName.
  const int32_t n = static_cast<int32_t>(bytes.size() & 255);
  stream.WriteByte(n);
  stream.WriteBytes(bytes.data(), n);
  // The padding counts the length byte too. With pad 4 a name of 5 bytes takes 6 and gets two
  // zeros; an empty name takes 1 and gets three.
  for (int32_t k = n + 1; k % pad != 0; k++) stream.WriteByte(0);
  return !stream.Failed();
}

// Writes the PackBits rows of one plane (`get` fills a row of w bytes) and
// records their counts.
template <class RowSource>
bool WritePackedRows(TStream& stream, TPSDfile& file, int32_t w, int32_t h, int32_t* counts,
                     RowSource get) {
  file.rowBuffer.resize(static_cast<size_t>(w));
  file.packedBuffer.resize(static_cast<size_t>(PackBitsMaxLength(w)));
  for (int32_t y = 0; y < h; y++) {
    get(y, file.rowBuffer.data());
    int32_t n = 0;
    PackBitsEncode(file.rowBuffer.data(), w, file.packedBuffer.data(), n);
    if (n > 65535) {
      stream.MarkFailed();
      return false;
    }
    counts[y] = n;
    if (!stream.WriteBytes(file.packedBuffer.data(), n)) return false;
  }
  return true;
}

// Fills a table of 16-bit counts that the caller reserved with zeros before the rows, then returns
// to the end. The table must have been reserved for the same number of counts, or the shorts would
// run into the packed rows.
bool WriteCounts(TStream& stream, int64_t tablePosition, const std::vector<int32_t>& counts) {
  const int64_t end = stream.Position();
  if (!stream.Seek(tablePosition)) return false;
  for (int32_t count : counts) stream.WriteShort(count);
  return stream.Seek(end) && !stream.Failed();
}

}  // namespace

// ---- records ----

bool TPSDheaderData::Write(TStream& stream) {
  stream.WriteChars("8BPS");
  stream.WriteShort(1);
  const uint8_t zeros[6] = {};
  stream.WriteBytes(zeros, 6);
  stream.WriteShort(nChannels);
  stream.WriteInt(height);
  stream.WriteInt(width);
  stream.WriteShort(8);
  stream.WriteShort(colorMode);
  return !stream.Failed();
}

bool TPSDResourceBlock::Write(TStream& stream) {
  stream.WriteChars("8BIM");
  stream.WriteShort(id);
  WritePascalString(stream, ToPSDName(name), 2);
  const int64_t position = BeginLength(stream);
  if (Data) Data->Write(stream);
  if (!EndLength(stream, position)) return false;
  // Contents of odd length get a zero byte that the length leaves out, because EndLength has
  // already run: 5 bytes are recorded as 5 and take 6. The length of the enclosing section,
  // measured by position, does include it.
  if ((stream.Position() - position - 4) & 1) stream.WriteByte(0);
  return !stream.Failed();
}

bool TPSDImageResources::Write(TStream& stream) {
  const int64_t position = BeginLength(stream);
  for (const auto& block : ResourceBlocks) block->Write(stream);
  return EndLength(stream, position);
}

bool TPSDLayerMaskInfo::Write(TStream& stream) {
  stream.WriteInt(length);
  if (length == 0) return !stream.Failed();
  stream.WriteInt(yTop);
  stream.WriteInt(xLeft);
  stream.WriteInt(yBottom);
  stream.WriteInt(xRight);
  stream.WriteByte(defaultColor);
  stream.WriteByte(flags);
  // The length is written first from the field, not measured, so it has to match what follows:
  // rectangle 16, colour and flags 2, padding 2 make 20; with 36 the padding is dropped and 18
  // bytes of real values follow.
  if (length == 20) stream.WriteShort(padding);
  if (length == 36) {
    stream.WriteByte(realFlags);
    stream.WriteByte(realUserMaskBackground);
    stream.WriteInt(yRealTop);
    stream.WriteInt(xRealLeft);
    stream.WriteInt(yRealBottom);
    stream.WriteInt(xRealRight);
  }
  return !stream.Failed();
}

void TPSDLayerMaskInfo::SetParameters(const TPSDlayer& layer) {
  if (layer.wLayerMaskPixmap <= 0) {
    length = 0;
    return;
  }
  length = 20;
  yTop = layer.yLayerMaskPixmap;
  xLeft = layer.xLayerMaskPixmap;
  yBottom = yTop + layer.hLayerMaskPixmap;
  xRight = xLeft + layer.wLayerMaskPixmap;
  defaultColor = 0;
  flags = 0;
}

bool TPSDadditionalLayerData::Write(TStream& stream) {
  stream.WriteChars("8BIM");
  stream.WriteChars(key);
  const int64_t position = BeginLength(stream);
  if (Data) Data->Write(stream);
  if (!EndLength(stream, position)) return false;
  if ((stream.Position() - position - 4) & 1) stream.WriteByte(0);
  return !stream.Failed();
}

TPSDlayerRef TPSDlayer::Make(int32_t format, int32_t x, int32_t y, int32_t w, int32_t h,
                             int32_t xMask, int32_t yMask, int32_t wMask, int32_t hMask) {
  auto layer = std::make_shared<TPSDlayer>();
  layer->xLayerPixmap = x;
  layer->yLayerPixmap = y;
  layer->wLayerPixmap = w;
  layer->hLayerPixmap = h;
  layer->xLayerMaskPixmap = xMask;
  layer->yLayerMaskPixmap = yMask;
  layer->wLayerMaskPixmap = wMask;
  layer->hLayerMaskPixmap = hMask;
  auto add = [&](int32_t id) {
    auto channel = std::make_shared<TPSDchannel>();
    channel->id = id;
    // Two bytes is the size of a channel without pixels: the compression code alone, which
    // WriteBitmap writes when there is no pixmap.
    channel->dataLength = 2;
    layer->Channel.push_back(channel);
  };
  if (w > 0) {
    layer->xLeft = x;
    layer->yTop = y;
    layer->xRight = x + w;
    layer->yBottom = y + h;
    // Alpha comes first, then grey or red, green, blue, and a mask last. An A8 layer with a mask
    // thus gets -1, 0, -2 and three channels.
    for (int32_t id :
         format == PF_A8 ? std::vector<int32_t>{-1, 0} : std::vector<int32_t>{-1, 0, 1, 2})
      add(id);
  }
  if (wMask > 0) add(-2);
  // Write puts out this count and then loops over Channel, so the two must agree; a channel added
  // later needs the count set again.
  layer->nChannels = static_cast<int32_t>(layer->Channel.size());
  return layer;
}

void TPSDlayer::SetParameters(int32_t opacityByte, int32_t clippingByte,
                              const std::string& blendKey, const std::string& name,
                              int32_t lockTransparency, int32_t hidden) {
  opacity = opacityByte & 255;
  clipping = clippingByte & 255;
  blendMode = blendKey;
  layerName = name;
  if (lockTransparency == 1) flags |= 1;
  if (hidden == 1) flags |= 2;
  LayerMaskInfo.SetParameters(*this);
  BlendingRanges.SetParameters(*this);
}

void TPSDlayer::SetGroupLayer(const std::string& name, int32_t groupOpacity) {
  layerName = name;
  blendMode = "pass";
  opacity = groupOpacity & 255;
  flags = 56;
  // A group record gets four channels without pixels, in greyscale documents too. They are
  // appended, so call this on a fresh layer; a second call would leave eight.
  for (int32_t id : {-1, 0, 1, 2}) {
    auto channel = std::make_shared<TPSDchannel>();
    channel->id = id;
    channel->dataLength = 2;
    Channel.push_back(channel);
  }
  nChannels = static_cast<int32_t>(Channel.size());
  LayerMaskInfo.SetParameters(*this);
  BlendingRanges.SetParameters(*this);
}

void TPSDlayer::AddAdditionalLayerData(const TPSDdataContainerRef& data) {
  auto block = std::make_shared<TPSDadditionalLayerData>();
  block->Data = data;
  block->key = data->key;
  AdditionalLayerDatas.push_back(block);
}

TPSDlayerRef TPSDlayer::MakeBeginGroupLayer() {
  auto layer = std::make_shared<TPSDlayer>();
  // The begin record has a fixed name and full opacity; the group's own name and opacity travel in
  // the end record.
  layer->SetGroupLayer("</Layer set>", 255);
  layer->AddAdditionalLayerData(TPSDsectionDivider::Make(3));
  return layer;
}

TPSDlayerRef TPSDlayer::MakeEndGroupLayer(const std::string& name, int32_t groupOpacity) {
  auto layer = std::make_shared<TPSDlayer>();
  layer->SetGroupLayer(name, groupOpacity);
  layer->AddAdditionalLayerData(TPSDsectionDivider::Make(1));
  return layer;
}

bool TPSDlayer::Write(TStream& stream) {
  stream.WriteInt(yTop);
  stream.WriteInt(xLeft);
  stream.WriteInt(yBottom);
  stream.WriteInt(xRight);
  stream.WriteShort(nChannels);
  for (const auto& channel : Channel) {
    stream.WriteShort(channel->id);
    // Remembers where this channel's length sits, because the pixels follow after the records of
    // all layers; WriteBitmap comes back here to patch it.
    channel->posDataLength = BeginLength(stream, channel->dataLength);
  }
  stream.WriteChars("8BIM");
  // The key must fill exactly four bytes, or the fields after it would shift; a key of another
  // size falls back to norm.
  stream.WriteChars(blendMode.size() == 4 ? blendMode : std::string("norm"));
  stream.WriteByte(opacity);
  stream.WriteByte(clipping);
  stream.WriteByte(flags);
  stream.WriteByte(filler);
  const int64_t position = BeginLength(stream);
  LayerMaskInfo.Write(stream);
  // The blending ranges are put out as an empty block, a zero length with nothing behind it.
  stream.WriteInt(0);
  WritePascalString(stream, ToPSDName(layerName), 4);
  for (const auto& block : AdditionalLayerDatas) block->Write(stream);
  return EndLength(stream, position);
}

void TPSDlayers::AddLayer(const TPSDlayerRef& layer) {
  Layer.push_back(layer);
  nLayers = static_cast<int32_t>(Layer.size());
}

// ---- pixels ----

std::string TPSDchannel::WriteBitmap(TStream& stream, TPSDlayer& layer, TPSDfile& file) {
  // The compression code counts towards the channel length, so measuring starts before it. Ten
  // rows packed to 20 bytes each give 2 + 20 + 200 = 222.
  const int64_t start = stream.Position();
  const TPixmapRef& source = id == -2 ? layer.LayerMaskPixmap : layer.LayerPixmap;
  const bool colourChannel = id >= -1 && id <= 2;
  // An absent pixmap or an id outside -2 to 2 yields an empty channel, so the file still has the
  // data its record promised.
  if (!source || (!colourChannel && id != -2)) {
    compression = 0;
    stream.WriteShort(0);
  } else {
    compression = 1;
    stream.WriteShort(1);
    const TPixmap& p = *source;
    const int64_t table = stream.Position();
    std::vector<int32_t> counts(static_cast<size_t>(p.height), 0);
    for (int32_t y = 0; y < p.height; y++) stream.WriteShort(0);
    bool written;
    if (p.format == PF_A8) {
      // An A8 layer carries its shape in alpha, and one grey value is used for every pixel of
      // channel 0. The mask is inverted on the way out: 255 becomes 0.
      const int32_t grey = layer.colorForGreyscale & 255;
      written = WritePackedRows(stream, file, p.width, p.height, counts.data(),
                                [&](int32_t y, uint8_t* row) {
                                  const uint8_t* s = p.PixelPtr(0, y);
                                  for (int32_t x = 0; x < p.width; x++)
                                    row[x] = id == -1   ? s[x]
                                             : id == -2 ? static_cast<uint8_t>(255 - s[x])
                                                        : static_cast<uint8_t>(grey);
                                });
    } else {
      // Offset into the four RGBA bytes: id 1 reads byte 1, green, while alpha and mask both read
      // byte 3. Unlike the A8 case the mask is not inverted here.
      const int32_t byte = id == -1 ? 3 : id == -2 ? 3 : id;
      written = WritePackedRows(stream, file, p.width, p.height, counts.data(),
                                [&](int32_t y, uint8_t* row) {
                                  const uint8_t* s = p.PixelPtr(0, y) + byte;
                                  for (int32_t x = 0; x < p.width; x++) row[x] = s[4 * x];
                                });
    }
    if (!written || !WriteCounts(stream, table, counts)) return file.WriteError();
  }
  const int64_t end = stream.Position();
  if (end - start > INT32_MAX) return file.WriteError();
  dataLength = static_cast<int32_t>(end - start);
  if (!stream.Seek(posDataLength) || !stream.WriteInt(dataLength) || !stream.Seek(end))
    return file.WriteError();
  return PSDok;
}

std::string TPSDimageData::Write(TStream& stream, TPSDfile& file) {
  const TPixmap& p = *Pixmap;
  compression = 1;
  stream.WriteShort(1);
  const int32_t channels = p.format == PF_A8 ? 1 : 3;
  // One compression code and one count table serve all planes, unlike layers, where each channel
  // has its own. Three planes of 100 rows reserve 300 counts, 600 bytes.
  const int64_t table = stream.Position();
  std::vector<int32_t> counts(static_cast<size_t>(channels) * p.height, 0);
  for (size_t i = 0; i < counts.size(); i++) stream.WriteShort(0);
  for (int32_t c = 0; c < channels; c++) {
    const bool written = WritePackedRows(stream, file, p.width, p.height,
                                         counts.data() + static_cast<size_t>(c) * p.height,
                                         [&](int32_t y, uint8_t* row) {
                                           const uint8_t* s = p.PixelPtr(0, y);
                                           if (p.format == PF_A8) {
                                             // An untouched pixel, 0, becomes 255, which is white
                                             // in a greyscale document.
                                             for (int32_t x = 0; x < p.width; x++)
                                               row[x] = static_cast<uint8_t>(255 - s[x]);
                                           } else {
                                             for (int32_t x = 0; x < p.width; x++)
                                               row[x] = s[4 * x + c];
                                           }
                                         });
    if (!written) return file.WriteError();
    file.MarkProgress(stream);
  }
  if (!WriteCounts(stream, table, counts)) return file.WriteError();
  return PSDok;
}

// ---- the writing sequence ----

void TPSDfile::AddResourceBlock(const TPSDdataContainerRef& data, const std::string& name) {
  ImageResources.AddResourceBlock(data, name);
}

void TPSDImageResources::AddResourceBlock(const TPSDdataContainerRef& data,
                                          const std::string& name) {
  auto block = std::make_shared<TPSDResourceBlock>();
  block->Data = data;
  block->id = data->id;
  block->name = name;
  ResourceBlocks.push_back(block);
}

void TPSDfile::AddLayer(const TPSDlayerRef& layer) {
  LayersAndMasks.Layers.AddLayer(layer);
}

std::string TPSDfile::WriteError() const {
  return "TPSDfile/Write fileName:" + path + " write error!";
}

// Starts the sequence: add all layers and resources first, then call this, WritePixmap once a
// layer in the order of AddLayer, WriteLayersEnd and WriteImageData. The records of all layers go
// out here, before any pixels.
std::string TPSDfile::WriteStart(const TStreamRef& output) {
  if (Header.width > PSDMaxDocumentSide || Header.height > PSDMaxDocumentSide || Header.width < 1 ||
      Header.height < 1)
    return "TPSDfile/Write size error!";
  TPSDlayers& layers = LayersAndMasks.Layers;
  AddResourceBlock(TPSDlayersGroupInformation::Make(layers.Layer.size()), "");
  if (!output) return "TPSDfile/Write fileName:" + path + " can not be created!";
  Stream = output->IsBigEndian() ? output : std::make_shared<TBigEndianStream>(output);
  TStream& s = *Stream;
  Header.Write(s);
  s.WriteInt(0);
  ImageResources.Write(s);
  // Two nested lengths stay open from here, the section and the layer part inside it, until
  // WriteLayersEnd patches them.
  LayersAndMasks.posStart = BeginLength(s);
  layers.posStart = BeginLength(s);
  s.WriteShort(layers.nLayers);
  for (const auto& layer : layers.Layer) layer->Write(s);
  layers.countLayers = 0;
  if (s.Failed()) return Fail(WriteError());
  return PSDok;
}

std::string TPSDfile::WritePixmap(const TPixmapRef& pixmap, const TPixmapRef& maskPixmap) {
  TPSDlayers& layers = LayersAndMasks.Layers;
  // A call without an open stream or past the last layer writes nothing and still reports success.
  if (!Stream || layers.countLayers >= static_cast<int32_t>(layers.Layer.size())) return PSDok;
  TPSDlayer& layer = *layers.Layer[static_cast<size_t>(layers.countLayers)];
  // A null pixmap passes the size test, so group records and layers without pixels can go through
  // with their two-byte channels.
  auto sized = [](const TPixmapRef& p, int32_t w, int32_t h) {
    return !p || (p->width == w && p->height == h);
  };
  if (!sized(pixmap, layer.xRight - layer.xLeft, layer.yBottom - layer.yTop) ||
      !sized(maskPixmap, layer.LayerMaskInfo.xRight - layer.LayerMaskInfo.xLeft,
             layer.LayerMaskInfo.yBottom - layer.LayerMaskInfo.yTop))
    return Fail("TPSDfile/WritePixmap size error!");
  // Lent to the layer just for the loop, since WriteBitmap looks for them there; clearing them
  // afterwards drops these references to the pixels.
  layer.LayerPixmap = pixmap;
  layer.LayerMaskPixmap = maskPixmap;
  for (const auto& channel : layer.Channel) {
    std::string result = channel->WriteBitmap(*Stream, layer, *this);
    if (result != PSDok) return Fail(result);
    MarkProgress(*Stream);
  }
  layer.LayerPixmap = nullptr;
  layer.LayerMaskPixmap = nullptr;
  layers.countLayers++;
  return PSDok;
}

std::string TPSDfile::WriteLayersEnd() {
  if (!Stream) return Fail(WriteError());
  TStream& s = *Stream;
  TPSDlayers& layers = LayersAndMasks.Layers;
  // This padding comes before EndLength and so is counted, unlike that of the blocks: 1001 bytes
  // become 1002, and the outer length, with the inner field's 4 bytes, 1006.
  if ((s.Position() - layers.posStart - 4) & 1) s.WriteByte(0);
  if (!EndLength(s, layers.posStart) || !EndLength(s, LayersAndMasks.posStart))
    return Fail(WriteError());
  return PSDok;
}

std::string TPSDfile::WriteImageData(const TPixmapRef& pixmap) {
  if (!Stream) return Fail(WriteError());
  // RGBA and A8 go out as they are, other formats are converted first. The plane count follows
  // from this format, so the header's channel count and colour mode have to match it.
  TPixmapRef image = pixmap;
  if (image && image->format != PF_RGBA8888 && image->format != PF_A8)
    image = image->Convert(PF_RGBA8888);
  if (!image || image->width != Header.width || image->height != Header.height)
    return Fail("TPSDfile/Write size error!");
  ImageData.Pixmap = image;
  std::string result = ImageData.Write(*Stream, *this);
  ImageData.Pixmap = nullptr;
  if (result != PSDok) return Fail(result);
  // Flush must come before the stream is let go. Afterwards WriteLayersEnd or another
  // WriteImageData fails, as Stream is null.
  const bool flushed = Stream->Flush() && !Stream->Failed();
  Stream = nullptr;
  return flushed ? PSDok : WriteError();
}
