// The canvas view and the view settings the board reads: the canvas size,
// rotation and flips, the zoom steps, the guide and grid switches, the panel
// toolbox's transform choices, the selection outline's colours, the named
// colours the board draws with, and the mirrored overlay drawing every
// screen-space overlay goes through. The shell keeps them current (the
// frame's set-up, the View menu, "current.txt"); the values here are those
// of a fresh start.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/color.h"
#include "platform/canvas_painter.h"

// ---- the canvas view ----
// Canvas size in pixels (0 x 0 until a canvas exists).
extern int32_t CanvasWidth;
extern int32_t CanvasHeight;
// Rotation of the view about the canvas centre, degrees.
extern int32_t ViewRotation;
// 1 while the view is flipped left-right / top-bottom.
extern int32_t ViewFlippedHorizontally;
extern int32_t ViewFlippedVertically;
// -1 while flipped, else 1: multiplies the drawing scale of board content.
extern float ViewMirrorFactorX;
extern float ViewMirrorFactorY;
// Half the canvas width and height, set at the start of each frame.
extern int32_t ViewCenterX;
extern int32_t ViewCenterY;

// View zoom percentages, smallest first.
inline constexpr std::array<int32_t, 9> ZoomSteps = {12, 18, 25, 35, 50, 75, 100, 200, 400};

// ---- view settings ----
extern int32_t ShowBoardAreasFrames;      // trim and safe area outlines
extern int32_t ShowBoardGuidesForPanels;  // the page's panel layout rows and columns
extern int32_t ShowPanelsGuides;          // lines along the other panels' edges
extern int32_t ShowPanelsOuterFrame;      // each panel's frame grown by the panel spacing
extern int32_t ShowGrid;
extern int32_t GridCellWidth, GridCellHeight;  // page pixels
extern int32_t GridUnit;                       // the cells shown in 0 pixel, 1 cm, 2 inch
extern TColorRef GridColor;                    // its alpha is the grid's opacity
extern int32_t SnapEnabled;
extern int32_t ShowHelpersAlways;  // the active panel's helpers whatever is selected
extern int32_t ShowPanelsNames;    // every panel's name but the active one's
extern int32_t ShowRuleOfThirds, ShowDiagonalMethod;
extern int32_t ShowSelectionLine;
// The colours the selection outline swings between.
extern TColorRef SelectionLineColor1, SelectionLineColor2;
// 1 while the selected mask is shown tinted over its panel (the mask
// parameters panel's switch; the tint is MaskOverlayColor).
extern int32_t ColorizeMask;
// The drag of the current canvas mode, 0 when none runs.
extern int32_t ModeOperation;
// "pan" while the toolbar's Move tool is on, else "none".
extern std::string ViewToolMode;

// ---- the panel toolbox and new panels ----
// Reference point of panel transforms: 1 top-left, 2 top-right,
// 3 bottom-right, 4 bottom-left, 5 centre.
extern int32_t PanelHandlePoint;
// 1: a panel transform changes the frame / the content.
extern int32_t PanelTransformFrame;
extern int32_t PanelTransformContent;
// The transform the panel, pose, text and perspective modes apply:
// "translate", "scale", "rotate", "pointer", "shearX", "shearY",
// "translate perspective frame", "scale perspective frame" or "none".
extern std::string TransformMode;
// Set by the panel mode for the canvas pointer: the pointer lies inside the
// active panel's frame (or the Pointer transform is chosen); the
// select-from-scene key is held.
extern int32_t MouseOverPanel;
extern int32_t SelectFromSceneActive;
// Packed colour of new panels ("panel background color").
extern int32_t PanelBackgroundColor;

// ---- named colours ----
extern TColorRef ColorDarkGray;             // 69, 69, 69: the active panel's outline
extern TColorRef ColorRed;                  // 195, 0, 0: the snap marker
extern TColorRef WorkspaceBackgroundColor;  // 128, 128, 128: the canvas around the board

// Makes the colour objects above; once.
void InitViewState();

// ---- mirrored overlay drawing ----
// Overlays drawn in screen space (tool markers, rulers, guides, splines,
// poses, frames) go through these instead of the canvas painter's plain calls:
// when the view is flipped they mirror their coordinates about the canvas
// centre by hand, as the view transform mirrors the board, so an overlay
// stays on what it marks. Colour, alpha, blend and line width are the
// painter's current ones.
// Flipped horizontally each x becomes 2 x ViewCenterX - x (vertically the
// same with y); the last pixel is drawn.
void MirroredDrawLine(float x1, float y1, float x2, float y2);
void MirroredPlot(float x, float y);
// A box mirrors as a whole: x becomes 2 x ViewCenterX - x - w.
void MirroredDrawOval(float x, float y, float w, float h);
void MirroredDrawRect(float x, float y, float w, float h);
// Only the handle's position is mirrored; the image keeps its orientation.
void MirroredDrawImage(const TImageRef& image, float x, float y, int frame);
// The four edges through MirroredDrawLine.
void MirroredDrawRectOutline(float x, float y, float w, float h);
