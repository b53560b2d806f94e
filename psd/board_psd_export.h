// The board's PSD export: a colour document (RGB) and, for boards with
// monochrome hi-res layers, a greyscale companion at twice the size, in one
// of two layouts: one set of layer groups per panel (board_psd_export.cpp)
// or the panels united layer by layer (board_psd_export_united.cpp). The
// document model cannot call upward into psd/, so these are functions of
// the board rather than its methods. No command calls them yet.
#pragma once

#include <cstdint>
#include <string>

#include "platform/stream.h"

class TBoard;

// Writes path (ending in a 4-character extension) and, with hiresFile, the
// companion path minus that extension + "_HIRES.psd"; each document is
// written atomically. 0, or -1 when a document was not written completely
// (the reason goes to the run log). Never raises; the pointer, the selection
// and the function trace are back as they were on every exit. A board
// without hi-res layers writes the colour document alone.
int32_t SavePSD(TBoard& board, const std::string& path, int32_t skipHidden, int32_t unitePanels,
                int32_t colourFile, int32_t hiresInColour, int32_t hiresFile);

// The four layouts: records, WriteStart into `stream`, pixels and
// WriteLayersEnd of CurrentPSDfile; "ok" or the writer's error text.
std::string SavePSDnormal(TBoard& board, const TStreamRef& stream, int32_t skipHidden,
                          int32_t hiresInColour);
std::string SavePSDnormalHires(TBoard& board, const TStreamRef& stream, int32_t skipHidden);
std::string SavePSDunitePanels(TBoard& board, const TStreamRef& stream, int32_t skipHidden);
std::string SavePSDunitePanelsHires(TBoard& board, const TStreamRef& stream, int32_t skipHidden);
