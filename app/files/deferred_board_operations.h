// The work of the logic step's deferred board operations other than saving,
// loading and importing: exporting the flattened board as PNG or JPEG,
// resizing the board, pasting a dropped image through the transform tool;
// and the refresh of the parameters panel after undo or redo changed a layer
// parameter. TApplication::Logic announces and times them.
#pragma once

// The board flattened as the Export Image dialog asks, saved to
// ExportPNGPath or ExportJPEGPath, which is emptied. A failed save says so.
void ExportBoardPNG();
void ExportBoardJPEG();
// What follows an export: the tool windows back in front, the keys flushed.
void AfterExport();

// The board resized to the Resize Board dialog's size; ResizeBoardPending
// is cleared. The resize clears the history, so the board counts as changed.
void ResizeBoard();
// A transform tool at work restarts on the active layer after a resize.
void AfterResizeBoard();

// The image waiting in DroppedImagePath, once the transform tool's move is
// chosen: loaded into a new layer of the active layers group and handed to
// the transform, centred in the panel. The path is emptied (also when the
// image does not load). False while the path waits or there is none.
bool PasteDroppedImage();

// After undo or redo applied a bitmap layer's opacity, blend or clipped
// transparency, the parameters panel of the selected layer shows the value.
void RefreshParametersAfterUndo();
