// TFileManager: the native board file and image import. A board file is
// "brql", the version 1 and a sequence of chunks: "head" (the page size),
// "flat" (reserved), "mida" (the font-name table in its "fnsb" sub-chunk)
// and the board's own "page" chunk. Templates have the same content; a board
// saved or opened as a template keeps no path, so the next Save asks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/stream.h"

class TFileManager {
 public:
  virtual ~TFileManager() = default;
  // Writes ActiveBoard to path atomically: 1, or -1 with "File can not be
  // created!" shown and the board, its path and the old file untouched.
  virtual int32_t SaveFile(const std::string& path);
  // Replaces ActiveBoard by the board in the file: 1, or -1 with the reason
  // shown. The file is read into a new board and the open board is closed
  // only when that succeeded; on failure the open board, its selection, undo
  // history, path and modified flag stay as they were.
  virtual int32_t LoadFile(const std::string& path);
  // Replaces ActiveBoard by a new board holding the image as its one panel:
  // 1, or -1 with the reason shown and the open board kept. Other extensions
  // do nothing (0).
  virtual int32_t ImportImage(const std::string& path);
  // A PSD document as a new board of one panel with its layers; a document
  // that fails, before or while its pixels are read, keeps the open board.
  // The progress text shown while it reads is cleared at the end, whatever
  // the outcome.
  virtual int32_t ImportPSD(const std::string& path);
  // The whole file from the stream's start into ActiveBoard: 1, or -1 with
  // LoadErrorMessage set.
  virtual int32_t Load(TStream& stream);
  // One whole chunk each; false when a write failed.
  virtual bool SaveHeader(TStream& stream);
  virtual bool SaveFlatImage(TStream& stream);
  virtual bool SaveMiscData(TStream& stream);
  // The payload of a "mida" chunk of the given size: 1, or -1 with
  // LoadErrorMessage set.
  virtual int32_t LoadMiscData(TStream& stream, int32_t size);
  // The whole file for ActiveBoard; false when a write failed.
  virtual bool WriteBoardFile(TStream& stream);

 private:
  // Load's and WriteBoardFile's work on the stream they read or write; a
  // file is wrapped in a block stream first (app/files/block_streams.h).
  int32_t ReadChunks(TStream& stream);
  bool WriteChunks(TStream& stream);
};

extern std::shared_ptr<TFileManager> FileManager;

// The extensions of board files and board templates.
inline constexpr const char* NativeFileExtension = "qlr";
inline constexpr const char* TemplateFileExtension = "qlt";
// The filter of the requester that picks an image to open as a new board.
inline constexpr const char* ImageImportFilter = "Image file:psd,png,jpg,tga,bmp";
