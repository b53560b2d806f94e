// The PSD path of the image import: a layered 8-bit RGB document opened as
// a new board of one panel holding one layers group, every layer record
// with pixels a bitmap layer of it (with its mask and settings). Groups of
// the document are not rebuilt: their marker records are skipped.
//
// The shell's import command calls OpenPSDForImport first: a missing,
// refused, cut or lying file fails there with the message to show. Then, with
// the open board set aside, MakeBoardFromPSD reads the pixels layer by layer
// and makes the new board the ActiveBoard; only when that succeeded does the
// shell close the board it set aside and open the new one (OpenActiveBoard).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/stream.h"
#include "psd/psd_file.h"

class TBaseBitmapLayer;
class TBoard;
class TMask;

// Opens the document (from `stream` when given, else from `path`), checks
// its header (sides up to panelMaxSize) and reads its layer records, with the
// import's scratch arenas (PanelBuffer for layers, TransformBuffer for
// masks). Null, with the user message in `message`, on failure.
TPSDfileRef OpenPSDForImport(const std::string& path, const TStreamRef& stream,
                             int32_t panelMaxSize, std::function<void(double)> progress,
                             std::string& message);

// The new board from an opened document: ActiveBoard, its path the
// document's with the native extension, the panel selected and composited.
// Null, with the message, when reading the pixels fails (ActiveBoard is then
// null).
std::shared_ptr<TBoard> MakeBoardFromPSD(TPSDfile& file, std::string& message);

// Fills the mask from a PSD layer mask as TMask::PastePSDmaskPixmap does and
// leaves it as SetOneColorPixmapsAndDeleteEmptyTiles then would, judging each
// cell from the mask pixmap first: a cell that would end empty gets no tile,
// a one-value one the shared pixmap of its value, and only the others a tile
// of their own, written once, inverted as it is copied.
void PastePSDmaskAsCompactTiles(TMask& mask, const TPixmapRef& pixmap, int32_t x, int32_t y,
                                int32_t defaultValue);

// Pastes a band of an RGBA layer's pixels at (x, y) on the board into new
// tiles of the empty cells it covers, leaving what
// CoverPastePixmapAsCompactTiles leaves for the same pixels interleaved into
// a pixmap: each cell is judged from the planes, and a wholly covered cell's
// tile is interleaved straight from them. The one-colour pixmaps stay shared
// with the layer's next bands (a layer pasted in bands shares them as one
// paste would); the caller empties SharedOneColorPixmaps after the layer.
void PastePSDplaneBandAsCompactTiles(TBaseBitmapLayer& layer, const TPSDplaneBand& band, double x,
                                     double y);
