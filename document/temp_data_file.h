// Temporary data files: the pixel data of undo records and the element
// clipboard, kept in the user's temporary folder under a running number (or
// "cp") + "." + TempFileExtension. Every file opens with TempFileSignature
// and TempFileVersion; an undo record's file then holds its 4-character tag.
// A file that could not be written whole is deleted, so a record never reads
// a torn one.
#pragma once

#include <functional>
#include <string>

#include "platform/stream.h"

std::string TempDataFilePath(const std::string& saveName);

// The next running name ("0", "1", ...); TempFileCounter counts up.
std::string TakeTempFileName();

// Header, the tag when not empty, then what body writes. False, with no file
// left behind, when body or any write fails. A file of that name is replaced
// only by a complete new one when `keepOldUntilDone` (the clipboard, which
// outlives the run's undo files); undo files get new names and are written
// straight, unsynced: nothing needs them after the program ends.
// `sizeHint`, the bytes body will likely write, lets a straight write build
// the file in memory without regrowing it.
bool WriteTempDataFile(const std::string& saveName, const std::string& tag,
                       const std::function<bool(TStream&)>& body, bool keepOldUntilDone = false,
                       int64_t sizeHint = 0);

// The file opened after its header and tag (when not empty): null after the
// message box "Stream=null for <who>!" when it cannot be opened, or
// "Wrong signature for <who>!" when its signature, version or tag differ.
TStreamRef OpenTempDataFile(const std::string& saveName, const std::string& tag,
                            const std::string& who);

void DeleteTempDataFile(const std::string& saveName);

// The message box of a failed write: "Save Undo Data error for <who>!".
void ReportTempFileWriteError(const std::string& who);
