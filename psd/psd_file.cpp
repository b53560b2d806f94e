/*
 * Takes one document through its reading steps over a single shared Stream: ReadStart parses from
 * the top down to the layer records, ReadPixmap continues from there, and ReadEnd finishes and
 * closes. A failing section goes through Fail, which drops the stream, so a later ReadPixmap or
 * ReadEnd returns the unexpected-end text instead of reading on.
 */
#include "psd/psd_file.h"

TPSDfileRef CurrentPSDfile;
TPixmapBufferRef PSDLayerPixmapBuffer;
TPixmapBufferRef PSDMaskPixmapBuffer;

TPSDfileRef TPSDfile::Make(const std::string& path, int32_t width, int32_t height,
                           int32_t colorMode, std::function<void(double)> progress) {
  auto file = std::make_shared<TPSDfile>();
  file->path = path;
  file->Header.width = width;
  file->Header.height = height;
  file->Header.colorMode = colorMode;
  file->Header.nChannels = colorMode == GREYSCALE ? 1 : 3;
  file->ProgressFunction = std::move(progress);
  return file;
}

std::string TPSDfile::Fail(const std::string& text) {
  if (Stream) Stream->Close();
  Stream = nullptr;
  return text;
}

std::string TPSDfile::ReadStart() {
  TStreamRef stream = OpenReadStream(path);
  if (!stream) return "TPSDfile/Read fileName:" + path + " not found!";
  return ReadStart(stream);
}

std::string TPSDfile::ReadStart(const TStreamRef& input) {
  if (!input) return "TPSDfile/Read fileName:" + path + " not found!";
  // PSD numbers are stored most significant byte first, so a stream that reads otherwise is
  // wrapped.
  Stream = input->IsBigEndian() ? input : std::make_shared<TBigEndianStream>(input);
  TStream& s = *Stream;
  // OpenPSDForImport has already read the header from its stream, so reading has to go back to 0.
  if (!s.Seek(0)) return Fail(PSDUnexpectedEnd);
  std::string result = Header.Read(s);
  if (result != PSDok) return Fail(result);
  result = ColorMode.Read(s);
  if (result != PSDok) return Fail(result);
  result = ImageResources.Read(s);
  if (result != PSDok) return Fail(result);
  result = LayersAndMasks.ReadStart(s, Header.width, Header.height);
  if (result != PSDok) return Fail(result);
  return PSDok;
}

std::string TPSDfile::ReadPixmap() {
  if (!Stream) return PSDUnexpectedEnd;
  std::string result = LayersAndMasks.Layers.ReadPixmap(*Stream, *this);
  if (result != PSDok) return Fail(result);
  return PSDok;
}

std::string TPSDfile::ReadEnd() {
  if (!Stream) return PSDUnexpectedEnd;
  std::string result = LayersAndMasks.ReadEnd(*Stream);
  if (result == PSDok) result = ImageData.Read(*Stream, *this);
  // Closes the stream on success too; the returned text is dropped so that the result survives.
  Fail("");
  return result;
}

void TPSDfile::MarkProgress(TStream& stream) {
  if (!ProgressFunction) return;
  const int64_t size = stream.Size();
  // An empty stream reports 0 instead of dividing by zero; position 50 of 200 reports 0.25.
  ProgressFunction(size > 0 ? static_cast<double>(static_cast<float>(stream.Position()) /
                                                  static_cast<float>(size))
                            : 0.0);
}
