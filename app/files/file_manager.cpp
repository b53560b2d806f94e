#include "app/files/file_manager.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/files/block_streams.h"
#include "app/files/board_activation.h"
#include "app/files/pending_file_operations.h"
#include "app/loop/loop_callbacks.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/board_texture.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/picture_panel.h"
#include "foundation/foundation_hooks.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "psd/psd_import.h"
#include "raster/pixmap_utilities.h"
#include "raster/start_up_limits.h"
#include "vector/text/font_lists.h"

std::shared_ptr<TFileManager> FileManager;

namespace {

constexpr int32_t FlatImageInts = 50;

// The file name without folder and extension.
std::string BoardName(const std::string& path) {
  return StripExtension(StripFolder(path));
}

// Boards saved or opened as templates keep no path.
std::string BoardPath(const std::string& path) {
  return ExtractExtension(path) == TemplateFileExtension ? std::string() : path;
}

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

int32_t Fail(const std::string& text) {
  LoadErrorMessage = text;
  return -1;
}

void ShowLoadingProgress(int64_t position, int64_t size) {
  const auto percent =
      static_cast<int32_t>(static_cast<float>(position) * 100.0f / static_cast<float>(size));
  SetStatusTextLeft("Loading... " + std::to_string(percent) + " %");
}

std::string TooBigMessage() {
  return "The image is too big! Maximum supported size for witdh or height is " +
         std::to_string(PanelMaxSize) + " pixels!";
}

// Drops a board whose load failed; nothing of it stays.
void DiscardActiveBoard() {
  if (!ActiveBoard) return;
  TBoardRef board = ActiveBoard;
  ActiveBoard = nullptr;
  board->DeleteData();
  board->DeleteNodes();
}

// Every active-element global and SelectedElement, as ClearActiveElements
// lists them.
struct TActiveElementsState {
  TLayerElementRef selected;
  std::shared_ptr<TSuperPanel> panel;
  std::shared_ptr<TLayersGroup> layersGroup;
  TLayerElementRef layer;
  std::shared_ptr<TBitmapLayer> bitmapLayer, splinesLayer, borderSplineLayer;
  std::shared_ptr<TMask> mask;
  TLayerElementRef textsGroup, text, posesGroup, pose, perspectivesGroup, perspective;

  static TActiveElementsState Save() {
    return {SelectedElement,         ActivePanel,        ActiveLayersGroup,       ActiveLayer,
            ActiveBitmapLayer,       ActiveSplinesLayer, ActiveBorderSplineLayer, ActiveMask,
            ActiveTextsGroup,        ActiveText,         ActivePosesGroup,        ActivePose,
            ActivePerspectivesGroup, ActivePerspective};
  }
  void Restore() const {
    SelectedElement = selected;
    ActivePanel = panel;
    ActiveLayersGroup = layersGroup;
    ActiveLayer = layer;
    ActiveBitmapLayer = bitmapLayer;
    ActiveSplinesLayer = splinesLayer;
    ActiveBorderSplineLayer = borderSplineLayer;
    ActiveMask = mask;
    ActiveTextsGroup = textsGroup;
    ActiveText = text;
    ActivePosesGroup = posesGroup;
    ActivePose = pose;
    ActivePerspectivesGroup = perspectivesGroup;
    ActivePerspective = perspective;
  }
};

// The open board set aside while a file becomes a new board in ActiveBoard:
// a file that fails to load must cost the user nothing, so the open board is
// closed only once the new one stands. Its selection is cleared meanwhile so
// that selecting in the new board leaves the open board's layers alone; what
// the new board's load changes of the program's state for the open one (the
// camera's tile size, the paper texture a page that loaded installed, names
// added to the font table) is given back with it.
class TBoardSetAside {
 public:
  TBoardSetAside()
      : board(ActiveBoard),
        selection(TActiveElementsState::Save()),
        tileSize(ScaledPixmapTileSize),
        texture(BoardTexture),
        fontNames(FontNameSaveIDs.names) {
    ClearActiveElements();
    ActiveBoard = nullptr;
  }
  TBoardSetAside(const TBoardSetAside&) = delete;
  TBoardSetAside& operator=(const TBoardSetAside&) = delete;
  // An exception out of the load leaves the open board where it was.
  ~TBoardSetAside() {
    if (!settled) PutBack();
  }

  // The new board failed: it goes, and the open board is back as it was.
  void GiveBack() {
    DiscardActiveBoard();
    PutBack();
  }

  // The new board in ActiveBoard takes the open board's place, keeping the
  // selection and camera its load gave it.
  void Replace() {
    const TBoardRef made = ActiveBoard;
    const TActiveElementsState madeSelection = TActiveElementsState::Save();
    const double madeTileSize = ScaledPixmapTileSize;
    settled = true;
    ActiveBoard = board;
    if (ActiveBoard) CloseActiveBoard();
    ActiveBoard = made;
    madeSelection.Restore();
    ScaledPixmapTileSize = madeTileSize;
    OpenActiveBoard();
  }

 private:
  void PutBack() {
    settled = true;
    ActiveBoard = board;
    selection.Restore();
    ScaledPixmapTileSize = tileSize;
    BoardTexture = texture;
    FontNameSaveIDs.names = fontNames;
  }

  const TBoardRef board;
  const TActiveElementsState selection;
  const double tileSize;
  const std::shared_ptr<TBoardTexture> texture;
  const std::vector<std::string> fontNames;
  bool settled = false;
};

}  // namespace

bool TFileManager::SaveHeader(TStream& stream) {
  TChunkWriter writer(stream);
  writer.Begin(HeaderChunkSignature);
  writer.Int(ActiveBoard && ActiveBoard->PP ? ActiveBoard->PP->width : 0);
  writer.Int(ActiveBoard && ActiveBoard->PP ? ActiveBoard->PP->height : 0);
  writer.End();
  return writer.Finish();
}

bool TFileManager::SaveFlatImage(TStream& stream) {
  TChunkWriter writer(stream);
  writer.Begin(FlatImageChunkSignature);
  for (int32_t i = 0; i < FlatImageInts; i++) writer.Int(0);
  writer.End();
  return writer.Finish();
}

bool TFileManager::SaveMiscData(TStream& stream) {
  TChunkWriter writer(stream);
  writer.Begin(MiscDataChunkSignature);
  writer.Begin("fnsb");
  const bool names = FontNameSaveIDs.Save(stream);
  writer.End();
  writer.End();
  return names && writer.Finish();
}

bool TFileManager::WriteBoardFile(TStream& stream) {
  if (dynamic_cast<TFileStream*>(&stream)) {
    TWriteBehindStream behind(stream);
    const bool ok = WriteChunks(behind);
    const bool flushed = behind.Flush();
    if (!flushed) stream.MarkFailed();
    return flushed && ok;
  }
  return WriteChunks(stream);
}

bool TFileManager::WriteChunks(TStream& stream) {
  bool ok = stream.WriteChars(BoardFileSignature);
  ok = stream.WriteInt(BoardFileVersion) && ok;
  ok = SaveHeader(stream) && ok;
  ok = SaveFlatImage(stream) && ok;
  ok = SaveMiscData(stream) && ok;
  return ActiveBoard->Save(stream) == 0 && ok;
}

int32_t TFileManager::SaveFile(const std::string& path) {
  if (!ActiveBoard) return -1;
  if (path.empty() ||
      !SaveFileAtomically(path, [this](TStream& stream) { return WriteBoardFile(stream); })) {
    Notify("File can not be created!");
    return -1;
  }
  ActiveBoard->path = BoardPath(path);
  ActiveBoard->name = BoardName(path);
  return 1;
}

int32_t TFileManager::LoadMiscData(TStream& stream, int32_t size) {
  const int64_t start = stream.Position();
  int64_t remaining = size;
  // Fewer bytes than a sub-chunk's head end the walk; the total check below
  // reports them.
  while (remaining >= 8) {
    const std::string tag = stream.ReadChars(4);
    const int32_t n = stream.ReadInt();
    if (stream.Failed() || n < 0 || n > remaining - 8)
      return Fail("Load misc data error! ChunkSize error for signature:" + tag);
    const int64_t s = stream.Position();
    if (tag == "fnsb") {
      TChunkReader reader(stream, "Load misc data");
      if (FontNameSaveIDs.Load(reader) != 1 || stream.Position() - s > n)
        return Fail("Load misc data error! Wrong chunkSize for signature:fnsb");
    } else {
      DebugLine("Load misc data unknown signature:" + tag);
      stream.Seek(s + n);
    }
    if (stream.Position() - s != n)
      return Fail("Load misc data error! Wrong chunkSize for signature:" + tag);
    remaining -= n + 8;
  }
  const int64_t read = stream.Position() - start;
  if (read != size)
    return Fail("Load misc data error! Wrong size:" + std::to_string(read) +
                " (saved:" + std::to_string(size) + ")");
  return 1;
}

int32_t TFileManager::Load(TStream& stream) {
  if (dynamic_cast<TFileStream*>(&stream)) {
    TReadAheadStream ahead(stream);
    const int32_t result = ReadChunks(ahead);
    if (!ahead.HandBack() || ahead.Failed()) stream.MarkFailed();
    return result;
  }
  return ReadChunks(stream);
}

int32_t TFileManager::ReadChunks(TStream& stream) {
  if (stream.ReadChars(4) != BoardFileSignature) return Fail("Wrong format!");
  stream.ReadInt();  // the version: any is read
  if (stream.Failed()) return Fail("Wrong format!");
  const int64_t fileSize = stream.Size();
  int64_t remaining = fileSize - stream.Position();
  int32_t pages = 0;
  while (remaining > 0) {
    if (remaining < 8) return Fail("Load file error! Unexpected end of data");
    const std::string tag = stream.ReadChars(4);
    const int32_t size = stream.ReadInt();
    if (size < 0 || size > remaining - 8)
      return Fail("Load file error! ChunkSize error for signature:" + tag);
    const int64_t start = stream.Position();
    ShowLoadingProgress(start, fileSize);
    if (tag == MiscDataChunkSignature) {
      if (LoadMiscData(stream, size) != 1) return -1;
    } else if (tag == "page") {
      // A file holds one board.
      if (++pages > 1 || !ActiveBoard)
        return Fail("Load file error! Wrong chunkSize for signature:page");
      if (ActiveBoard->Load(stream, size) != 1) return -1;
    } else {
      // "head" and "flat" hold nothing the board needs.
      if (tag != HeaderChunkSignature && tag != FlatImageChunkSignature)
        DebugLine("Load file unknown signature:" + tag);
      stream.Seek(start + size);
    }
    if (stream.Position() - start != size)
      return Fail("Load file error! Wrong chunkSize for signature:" + tag);
    remaining -= static_cast<int64_t>(size) + 8;
  }
  if (pages == 0) return Fail("Load file error! Wrong chunkSize for signature:page");
  return 1;
}

int32_t TFileManager::LoadFile(const std::string& path) {
  TStreamRef stream = OpenReadStream(path);
  if (!stream) {
    Notify("File can not be opened!");
    return -1;
  }
  if (stream->ReadChars(4) != BoardFileSignature) {
    stream->Close();
    Notify("Wrong format!");
    return -1;
  }
  stream->Seek(0);
  TBoardSetAside open;
  auto board = std::make_shared<TBoard>();
  board->path = BoardPath(path);
  board->name = BoardName(path);
  ActiveBoard = board;
  BeginFontsLoad();
  const int32_t result = Load(*stream);
  stream->Close();
  if (result != 1) {
    open.GiveBack();
    Notify(LoadErrorMessage.empty() ? std::string("Load file error!") : LoadErrorMessage);
    LoadErrorMessage.clear();
    return -1;
  }
  open.Replace();
  if (MissingFontSubstituted == 1)
    Notify("Some of the fonts were missing and they were substituted with an available font!");
  return 1;
}

namespace {

// A new board of the image's size with the image as its one panel.
void OpenImageBoard(const std::string& path, const TPixmapRef& pixmap) {
  TBoardSetAside open;
  auto parameters = std::make_shared<TBoardParameters>();
  parameters->MakeForSize(pixmap->width, pixmap->height);
  auto board = std::make_shared<TBoard>();
  ActiveBoard = board;
  board->Make(parameters);
  // No path: the first Save asks where to write the board.
  board->path.clear();
  board->name = BoardName(path);
  auto panel = board->MakePanelFromPixmap(board->x, board->y, board->w, board->h, pixmap, 0, 0, 0);
  if (panel->BorderSplineLayer) panel->BorderSplineLayer->hidden = 1;
  ChangeSelectedElementHook(panel.get());
  open.Replace();
  panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES);
}

}  // namespace

int32_t TFileManager::ImportPSD(const std::string& path) {
  std::string message;
  // The progress text goes once the import is over, before any message.
  const auto refuse = [&message] {
    SetStatusTextLeft("");
    Notify(message);
    return -1;
  };
  // A refused document leaves the open board as it was.
  TPSDfileRef file = OpenPSDForImport(path, nullptr, PanelMaxSize, ShowPSDImportProgress, message);
  if (!file) return refuse();
  TBoardSetAside open;
  TBoardRef board = MakeBoardFromPSD(*file, message);
  if (!board) {
    open.GiveBack();
    return refuse();
  }
  // No path, as for the other images: the first Save asks where to write.
  board->path.clear();
  open.Replace();
  SetStatusTextLeft("");
  return 1;
}

int32_t TFileManager::ImportImage(const std::string& path) {
  std::string extension = LowerCase(ExtractExtension(path));
  if (extension == "jpeg") extension = "jpg";
  if (extension == "psd") return ImportPSD(path);
  if (extension != "png" && extension != "jpg" && extension != "bmp" && extension != "tga")
    return 0;
  int32_t width = 0, height = 0;
  if (!ReadImageSize(path, width, height)) {
    Notify("Load image error!");
    return -1;
  }
  if (width > PanelMaxSize || height > PanelMaxSize) {
    Notify(TooBigMessage());
    return -1;
  }
  TPixmapRef pixmap = LoadPixmap(path);
  if (!pixmap || !pixmap->pixels || pixmap->width < 1 || pixmap->height < 1) {
    Notify("Load image error!");
    return -1;
  }
  if (pixmap->format == PF_RGB888) {
    TPixmapRef rgba = TPixmap::Create(pixmap->width, pixmap->height, PF_RGBA8888);
    if (!rgba->pixels) {
      Notify("Load image error!");
      return -1;
    }
    ConvertRGBtoRGBApixmap(pixmap, rgba);
    pixmap = rgba;
  }
  OpenImageBoard(path, pixmap);
  return 1;
}
