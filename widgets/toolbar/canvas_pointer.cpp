/*
 * Draws the program's own pointer over the canvas and, for painting tools, the outline of the
 * brush's dab. In each frame TCustomCursor::Draw picks a picture from the selection, the tool and
 * the keys; the frame functions answer -1 to keep the last picture and set the outline flag or
 * hint mark through their references. TBrushPointerShape::Draw compares the brush shape and zoomed
 * size with those of its last image and calls MakeImage when they differ. MakeImage traces the dab
 * into the shared arena, which is rewound each time, so only the newest outline may be in use.
 */
#include "widgets/toolbar/canvas_pointer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "brushes/other_tool_settings.h"
#include "brushes/painting_colors.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/layer_mask.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "foundation/paths.h"
#include "foundation/resources.h"
#include "foundation/shortcuts.h"
#include "platform/canvas_painter.h"
#include "platform/gadgets.h"
#include "raster/pixmap_pools.h"
#include "raster/raster_services.h"
#include "tools/eye_dropper_engine.h"
#include "tools/lasso_engine.h"
#include "tools/tool_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/transform_splines_engine.h"
#include "widgets/base/interface_windows.h"

std::shared_ptr<TCustomCursor> CustomCursor;

namespace {

constexpr int32_t BusyPointer = 3;
constexpr int32_t FrameSize = 36;
constexpr int32_t KeySpace = 0x20;

// A shortcut that is not set counts as not held.
bool KeyDown(const TShortCutRef& key) {
  return key && key->IsDown();
}

// The brush whose dab the outline shows: the spline pen on splines layers,
// else the active tool when it paints or erases.
TSuperBrushTool* OutlineBrush() {
  TLayerElement* selected = SelectedElement.get();
  if (selected && ((ActiveSplinesLayer && selected == ActiveSplinesLayer.get()) ||
                   (ActiveBorderSplineLayer && selected == ActiveBorderSplineLayer.get())))
    return SplineBrushTool.get();
  TTool* tool = ActiveTool.get();
  // Only these two kinds are cast to TSuperBrushTool; for another tool the result is null, and the
  // caller then has no dab to outline.
  if (dynamic_cast<TBrushTool*>(tool) || dynamic_cast<TEraserTool*>(tool))
    return static_cast<TSuperBrushTool*>(tool);
  return nullptr;
}

// Without a board the scale is 1, so sizes computed from it stay usable.
double BoardScale() {
  return ActiveBoard ? ActiveBoard->scale : 1.0;
}

// The picture for a bitmap layer or mask; -1 keeps the last one.
int32_t BitmapToolFrame(bool& outline) {
  TTool* tool = ActiveTool.get();
  if (!tool) return -1;
  // Tested before the plain brush case: a brush painting with alpha 0 shares frame 9 with the
  // eraser, and the test below would give it frame 8.
  if ((CurrentEraserTool && tool == CurrentEraserTool.get()) ||
      (CurrentBrushTool && tool == CurrentBrushTool.get() && PrimaryColor &&
       PrimaryColor->alpha == 0.0f)) {
    outline = true;
    return 9;
  }
  if (CurrentBrushTool && tool == CurrentBrushTool.get()) {
    outline = true;
    return 8;
  }
  if (tool == BucketToolSettings.get()) return 10;
  if (tool == GradientToolSettings.get()) return 24;
  if (tool == EyeDropperToolSettings.get()) return 11;
  if (tool == LassoToolSettings.get()) {
    // Either the running engine or a held key is enough, so the sign stays while the engine's flag
    // is set even if the key is let go. Adding wins when both apply: 13 is chosen before 14.
    const bool add =
        (LassoEngine && LassoEngine->addToSelection == 1) || KeyDown(AddToSelectionShortcut);
    const bool subtract = (LassoEngine && LassoEngine->subtractFromSelection == 1) ||
                          KeyDown(SubtractFromSelectionShortcut);
    return add ? 13 : subtract ? 14 : 12;
  }
  if (tool == MagicWandToolSettings.get())
    return KeyDown(AddToSelectionShortcut) ? 21 : KeyDown(SubtractFromSelectionShortcut) ? 22 : 20;
  if (tool == BitmapTransformToolSettings.get()) {
    // An operation not named here falls through to the -1 at the end, which leaves the previous
    // picture on screen.
    const std::string& op = BitmapTransformToolSettings->operation;
    if (op == "translate") return 1;
    if (op == "rotate") return 2;
    if (op == "scale") return 3;
    if (op == "shearX") return 17;
    if (op == "shearY") return 18;
  }
  return -1;
}

// Turns the engine's current task into a frame of the hint strip; -1 means no mark. These numbers
// index SplineHelpers, not the main pointer strip.
int32_t HintMark(const TModifySplinesEngine& engine) {
  using E = TModifySplinesEngine;
  switch (engine.task) {
    case E::POINT_COMMON_EDIT:
      // Plain point editing shows a mark only while the delete key is held.
      return KeyDown(DeletePointShortcut) ? 0 : -1;
    case E::SEGMENT_DELETE:
      return 1;
    case E::SPLINE_DELETE:
      return 2;
    case E::SPLINE_COLOR_FILL:
      return 3;
    case E::SPLINE_WIDTH:
      return 4;
    case E::POINT_SIZE:
      return 5;
    case E::POINT_OPACITY:
      return 6;
    case E::SPLINE_JOIN:
      return 7;
    case E::SPLINE_CONTINUE:
      return 8;
    case E::SPLINE_MOVE:
      return 9;
    case E::SPLINE_SCALE:
      return 10;
    case E::SPLINE_ROTATE:
      return 11;
    case E::SPLINE_COPY:
      return 12;
    case E::SPLINE_COLOR:
      return 13;
    case E::POINT_TENSION:
      return 14;
    default:
      return -1;
  }
}

int32_t SplinesFrame(bool& outline, int32_t& hint) {
  TToolEngine* engine = ActiveSplinesEngine.get();
  if (!engine) return -1;
  if (engine == ModifySplinesEngine.get()) {
    // Edit mode 0 uses the brush's frame 8, with the dab outline only when a spline is drawn
    // freely as DRAW_SPLINE. In other modes the picture is frame 0 and the task shows in the hint
    // mark.
    if (ModifySplinesEngine->editMode == 0) {
      outline = ModifySplinesEngine->constructionKind == TModifySplinesEngine::DRAW_SPLINE;
      return 8;
    }
    hint = HintMark(*ModifySplinesEngine);
    return 0;
  }
  if (engine == TransformSplinesEngine.get()) {
    const std::string& op = TransformSplinesEngine->operation;
    if (op == "translate") return 1;
    if (op == "rotate") return 2;
    if (op == "scale") return 3;
    return -1;
  }
  if (EyeDropperEngine && engine == EyeDropperEngine.get()) return 11;
  return -1;
}

int32_t TransformFrame() {
  // Comes before the mode tests, so with MouseOverPanel at 0 frame 23 hides whatever TransformMode
  // says.
  if (MouseOverPanel == 0) return 23;
  if (TransformMode == "pointer") return 0;
  if (TransformMode == "translate" || TransformMode == "translate perspective frame") return 1;
  if (TransformMode == "rotate") return 2;
  if (TransformMode == "scale" || TransformMode == "scale perspective frame") return 3;
  return -1;
}

}  // namespace

// ---- the dab outline ----

namespace {

// The outline of one dab, its alpha read every Step bytes from byte At:
// the box of the dab in the target is cleared row by row just ahead of the
// scan (a row is read by the row above for white neighbours), so nothing
// outside the box is touched.
template <int32_t Step, int32_t At>
void TraceDabOutline(const TPixmap& source, TPixmap& target, int32_t ox, int32_t oy) {
  const int32_t w = source.width, h = source.height;
  const auto sourceRow = [&](int32_t y) { return source.pixels + int64_t{y} * source.pitch + At; };
  const auto targetRow = [&](int32_t y) {
    return target.pixels + int64_t{oy + y} * target.pitch + int64_t{ox} * 4;
  };
  const auto clearRow = [&](int32_t y) {
    // The scan asks for row y + 1 even on the last row, so the bound is needed here.
    if (y < h) std::memset(targetRow(y), 0, 4 * size_t(w));
  };
  const auto put = [](uint8_t* p, uint8_t v) {
    p[0] = p[1] = p[2] = v;
    p[3] = 255;
  };
  // Outside the box the target is never written, so it holds no white.
  const auto whiteAt = [&](int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const uint8_t* p = targetRow(y) + int64_t{x} * 4;
    return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
  };
  clearRow(0);
  std::vector<uint8_t> edge(static_cast<size_t>(w) + 8, 0);
  // The colour turn for the border pixels of the box: 0 gives white next, 1 black. It runs on
  // through the top row, the side columns and the bottom row; inner pixels look at their
  // neighbours instead.
  int32_t t = 0;
  for (int32_t y = 0; y < h; ++y) {
    clearRow(y + 1);
    const uint8_t* row = sourceRow(y);
    uint8_t* out = targetRow(y);
    // These rows lack a neighbour above or below, so each inside pixel counts as edge. Three of
    // them in the top row come out white, black, white. This also keeps the reads of y - 1 and y +
    // 1 further down within the source.
    if (y == 0 || y == h - 1) {
      for (int32_t x = 0; x < w; ++x) {
        if (row[x * Step] <= 128) continue;
        put(out + x * 4, t == 1 ? 0 : 255);
        t ^= 1;
      }
      continue;
    }
    const uint8_t* up = sourceRow(y - 1);
    const uint8_t* down = sourceRow(y + 1);
    // Which pixels lie on the edge: inside (above 128) with a neighbour
    // below 128. Worked out for the whole row first, branch-free, since
    // nearly every pixel of a dab is either outside or deep inside.
    for (int32_t x = 1; x < w - 1; ++x) {
      // Bit 7 survives the AND only when all four neighbours are at least 128. With 255, 255, 200
      // and 90 it is 0, so the inverted value has its lowest bit set and an inside pixel gives 1.
      // With 255, 255, 200 and 130 it is 1, and the same pixel gives 0.
      const uint8_t all = row[(x - 1) * Step] & row[(x + 1) * Step] & up[x * Step] & down[x * Step];
      edge[x] = static_cast<uint8_t>((row[x * Step] > 128) & ~(all >> 7));
    }
    // The side columns have no neighbour on one side, so being inside is enough to lie on the
    // edge. They are set apart from the loop above, which would read beyond the row.
    edge[0] = row[0] > 128;
    edge[w - 1] = w > 1 && row[(w - 1) * Step] > 128;
    for (int32_t x = 0; x < w; ++x) {
      // Eight pixels at a time past the ones off the edge.
      if (x + 8 <= w) {
        uint64_t eight;
        std::memcpy(&eight, edge.data() + x, 8);
        // Eight zero bytes make one zero word whatever the byte order. Adding 7 here and 1 in the
        // loop head moves on by eight pixels.
        if (eight == 0) {
          x += 7;
          continue;
        }
      }
      if (!edge[x]) continue;
      if (x == 0 || x == w - 1) {
        put(out + x * 4, t == 1 ? 0 : 255);
        t ^= 1;
        continue;
      }
      // A pixel touching a white one, diagonally too, becomes black, otherwise white. Along a
      // level run with no white above it, the first is white, the second sees it and turns black,
      // the third sees only black and is white again. The row below has just been cleared, so no
      // white from an earlier outline is found there.
      bool white = false;
      for (int32_t dy = -1; dy <= 1 && !white; ++dy)
        for (int32_t dx = -1; dx <= 1 && !white; ++dx)
          if ((dx || dy) && whiteAt(x + dx, y + dy)) white = true;
      put(out + x * 4, white ? 0 : 255);
    }
  }
}

struct TOutlinePiece {
  int32_t x, y, w, h;
};

// The boxes that hold every pixel of a w x h outline at (ox, oy) of the
// target: bands of rows, cut across where a wide run of columns is empty.
// Each box drawn costs a call, each pixel in it a blend; these sizes keep
// both small for outlines from a few pixels to the biggest brush.
std::vector<TOutlinePiece> OutlinePieces(const TPixmap& target, int32_t ox, int32_t oy, int32_t w,
                                         int32_t h) {
  // A band is 16 rows high, and a run of 24 empty columns splits it; smaller gaps are drawn along
  // with the pixels around them.
  constexpr int32_t BandRows = 16, MinGap = 24;
  std::vector<TOutlinePiece> pieces;
  std::vector<uint8_t> used(static_cast<size_t>(w));
  for (int32_t y0 = 0; y0 < h; y0 += BandRows) {
    const int32_t rows = std::min(BandRows, h - y0);
    std::fill(used.begin(), used.end(), 0);
    for (int32_t y = y0; y < y0 + rows; ++y) {
      const uint8_t* p = target.pixels + int64_t{oy + y} * target.pitch + int64_t{ox} * 4;
      // Joins the alpha of all rows in the band, so a column is non-zero as soon as one of its
      // rows holds an outline pixel.
      for (int32_t x = 0; x < w; ++x) used[x] |= p[x * 4 + 3];
    }
    int32_t x = 0;
    while (x < w) {
      while (x < w && !used[x]) ++x;
      if (x == w) break;
      const int32_t first = x;
      int32_t last = x;
      // Grows the box until 24 empty columns follow each other or the row ends. With pixels in
      // columns 0 to 3 and 30 to 33, the 24 columns from 4 to 27 end the first box at 3, and the
      // second starts at 30. Were the second run at 20 to 23, one box would cover 0 to 23.
      for (int32_t gap = 0; x < w && gap < MinGap; ++x) {
        if (used[x]) {
          last = x;
          gap = 0;
        } else {
          ++gap;
        }
      }
      pieces.push_back({first, y0, last - first + 1, rows});
      // Goes back to just behind the box; the skip at the top of the loop then passes over the
      // gap.
      x = last + 1;
    }
  }
  return pieces;
}

}  // namespace

TPixmapRef MakeDabOutline(const TPixmap& source, TPixmapBuffer& arena) {
  const int32_t w = source.width, h = source.height;
  const int32_t W = NextPowerOfTwo(w), H = NextPowerOfTwo(h);
  // Tested before the rewind, so an outline too big for the arena leaves its position as it was.
  if (arena.GetRequiredSize(W, H, PF_BGRA8888) > arena.size) return nullptr;
  // From here on the pixels of an earlier outline may be overwritten. MakeImage lets go of its old
  // image and pieces before it calls this.
  arena.ResetPosition();
  TPixmapRef target = arena.GetPixmap(W, H, PF_BGRA8888);
  if (!target || !target->pixels) return nullptr;
  // Only the dab's box is written: the margins around it are cleared once
  // here, the box itself as the trace goes.
  const int32_t ox = (W - w) / 2, oy = (H - h) / 2;
  for (int32_t y = 0; y < H; ++y) {
    uint8_t* row = target->pixels + int64_t{y} * target->pitch;
    if (y < oy || y >= oy + h) {
      std::memset(row, 0, 4 * size_t(W));
    } else {
      // A dab 20 pixels wide sits in a target 32 wide with ox = 6: this clears columns 0 to 5, the
      // next line columns 26 to 31.
      std::memset(row, 0, 4 * size_t(ox));
      std::memset(row + int64_t{ox + w} * 4, 0, 4 * size_t(W - ox - w));
    }
  }
  // A8 holds nothing but alpha, one byte a pixel. Other formats are read as four bytes a pixel
  // with alpha in the last.
  if (source.format == PF_A8)
    TraceDabOutline<1, 0>(source, *target, ox, oy);
  else
    TraceDabOutline<4, 3>(source, *target, ox, oy);
  return target;
}

int32_t TBrushPointerShape::Draw(double x, double y) {
  TSuperBrushTool* brush = OutlineBrush();
  double size = brush ? brush->sizeDefault : 0.0;
  std::shared_ptr<TBrushData> shape = brush ? brush->BrushData : nullptr;
  const double scale = BoardScale();
  size *= scale;
  // The size kept is that of the last rebuild, not of the last frame, so small steps add up: from
  // 30.0, a size of 30.06 keeps the image and 30.12 makes a new one.
  if (shape != BrushData || std::fabs(size - brushSize) > 0.1) {
    MakeImage(brush);
    // Stored even when MakeImage produced nothing, so a failed attempt is not repeated in every
    // frame, only after the shape or size changes.
    BrushData = shape;
    brushSize = size;
  }
  if (!Image) return 0;
  // Above scale 1 the dab was traced at its own size and is enlarged only here. Below 1 MakeImage
  // has already traced it smaller, and scaling again would shrink it twice.
  if (scale > 1.01) SetDrawScale(static_cast<float>(scale), static_cast<float>(scale));
  // A turned view samples each piece on its own grid, which can move a
  // pixel on a seam: there the whole outline is drawn.
  if (ViewRotation % 360 != 0) {
    MirroredDrawImage(Image, static_cast<float>(x), static_cast<float>(y), 0);
  } else {
    // All pieces are drawn at the same point; their handles put each one in its place.
    for (const std::shared_ptr<TImage>& piece : Pieces)
      MirroredDrawImage(piece, static_cast<float>(x), static_cast<float>(y), 0);
  }
  // The draw scale is shared state: left as it was, it would also enlarge the pointer picture
  // drawn next.
  SetDrawScale(1, 1);
  return 0;
}

// Returns 0 on success and failure alike; whether an outline exists is told by Image alone.
int32_t TBrushPointerShape::MakeImage(TSuperBrushTool* brush) {
  ++rebuilds;
  Brush = brush;
  // Dropped before anything can fail, so each early return leaves nothing to draw rather than an
  // outdated outline.
  Image = nullptr;
  Pieces.clear();
  if (!brush || !brush->BrushData || !BrushPointerBuffer) return 0;
  const double scale = BoardScale();
  TPixmapRef source = MakeBrushPointerPixmap(*brush, scale < 0.99 ? scale : 1.0);
  if (!source || !source->pixels || source->width < 1 || source->height < 1) return 0;
  TPixmapRef target = MakeDabOutline(*source, *BrushPointerBuffer);
  if (!target) return 0;
  // Only the dab's box of the centred outline holds pixels: the image covers
  // that box, its handle where the whole pixmap's centre lies, so it draws
  // the same picture without copying and blending the empty margins.
  const int32_t ox = (target->width - source->width) / 2;
  const int32_t oy = (target->height - source->height) / 2;
  // The centre of the whole target, counted from the corner of the box: for a dab 20 wide in a
  // target 32 wide, 16 - 6 = 10.
  const float xHandle = static_cast<float>(target->width / 2 - ox);
  const float yHandle = static_cast<float>(target->height / 2 - oy);
  Image = TImage::Create(target->Window(ox, oy, source->width, source->height), 0);
  if (!Image) return 0;
  Image->SetHandle(xHandle, yHandle);
  for (const TOutlinePiece& p : OutlinePieces(*target, ox, oy, source->width, source->height)) {
    TImageRef piece = TImage::Create(target->Window(ox + p.x, oy + p.y, p.w, p.h), 0);
    if (!piece) continue;
    // Moved back by the piece's own offset: with a handle of 10, a piece starting at column 8 gets
    // 2, so its first column lands where column 8 of Image would.
    piece->SetHandle(xHandle - static_cast<float>(p.x), yHandle - static_cast<float>(p.y));
    Pieces.push_back(piece);
  }
  return 0;
}

// ---- the pointer ----

std::shared_ptr<TCustomCursor> TCustomCursor::Make() {
  auto cursor = std::make_shared<TCustomCursor>();
  cursor->Image =
      LoadAnimImageResource(GraphicsPath + "i_pointers.png", FrameSize, FrameSize, 0, 32, 0, -1);
  cursor->SplineHelpers = LoadAnimImageResource(GraphicsPath + "i_spline_helpers.png", FrameSize,
                                                FrameSize, 0, 16, 0, -1);
  // The handle goes to the middle of a frame, so pictures turn and mirror about the mouse
  // position. A strip that did not load stays null, and Draw leaves it out.
  if (cursor->Image) cursor->Image->MidHandle();
  if (cursor->SplineHelpers) cursor->SplineHelpers->MidHandle();
  cursor->pointerType = 0;
  return cursor;
}

// Acts only on a change and never during the busy shape, so Draw can call it in each frame that
// has no selection.
int32_t TCustomCursor::SetSystemPointer() {
  if (pointerType == BusyPointer || systemPointer == 1) return 0;
  if (Canvas) Canvas->SetPointerHidden(false);
  systemPointer = 1;
  return 0;
}

// Must have run before Draw shows anything: while systemPointer is 1, Draw stops early.
int32_t TCustomCursor::SetCustomPointer() {
  if (pointerType == BusyPointer || systemPointer == 0) return 0;
  if (Canvas) Canvas->SetPointerHidden(true);
  systemPointer = 0;
  return 0;
}

// Rebuilds at once, without the comparison of shape and size that TBrushPointerShape::Draw makes
// first.
int32_t TCustomCursor::UpdateBrushPointerShape(TSuperBrushTool* brush) {
  return BrushPointerShape->MakeImage(brush);
}

int32_t TCustomCursor::SkipBrushPointerShapeDraw() {
  return 0;
}

int32_t TCustomCursor::Draw() {
  if (pointerType == BusyPointer) return 0;
  TLayerElement* selected = SelectedElement.get();
  // With nothing selected the system pointer comes back. Draw itself never hides it again; that
  // takes a call of SetCustomPointer.
  if (!selected) {
    SetSystemPointer();
    return 0;
  }
  if (systemPointer == 1) return 0;
  // Set only after the early returns, so the reset at the end is reached whenever the rotation was
  // changed.
  SetDrawRotation(static_cast<float>(ViewRotation));
  // The hint mark is chosen anew each time, unlike frame, which keeps its value when no rule
  // applies.
  frameSplineHelpers = -1;

  const bool hidden = selected->hidden != 0 || GetParentsHidden(selected) != 0;
  // selected is not null here, so an active element that is unset cannot match it.
  const bool active = selected == ActivePanel.get() || selected == ActivePose.get() ||
                      selected == ActivePerspective.get() || selected == ActiveText.get();
  // Only the four kinds above show the locked picture; a locked bitmap or splines layer goes on to
  // its tool's picture.
  const bool locked = active && selected->locked != 0;
  const bool splines = (ActiveSplinesLayer && selected == ActiveSplinesLayer.get()) ||
                       (ActiveBorderSplineLayer && selected == ActiveBorderSplineLayer.get());
  const bool bitmap = !splines && ((ActiveBitmapLayer && selected == ActiveBitmapLayer.get()) ||
                                   (ActiveMask && selected == ActiveMask.get()));
  bool outline = false;
  int32_t chosen = -1;
  // The first match wins. Panning or a held space bar beats everything, and an element both hidden
  // and locked shows 16, not 15. Since only the bitmap and splines branches can ask for the
  // outline, it disappears in all the other cases.
  if (ViewToolMode == "pan" || KeyDownFlags[KeySpace] != 0)
    chosen = 4;
  else if (SelectFromSceneActive == 1)
    chosen = 7;
  else if (hidden)
    chosen = 16;
  else if (locked)
    chosen = 15;
  else if (bitmap)
    chosen = BitmapToolFrame(outline);
  else if (splines)
    chosen = SplinesFrame(outline, frameSplineHelpers);
  else if (ActiveText && selected == ActiveText.get())
    chosen = 0;
  else if (selected == ActivePanel.get() || selected == ActivePose.get() ||
           selected == ActivePerspective.get())
    chosen = TransformFrame();
  // With -1 the picture of the frame before stays.
  if (chosen >= 0) frame = chosen;

  const float mx = static_cast<float>(Mouse.xP), my = static_cast<float>(Mouse.yP);
  // Drawn ahead of the pointer picture, so that one lies on top. For splines the skip test is not
  // asked at all.
  if (outline && (splines || SkipBrushPointerShapeDraw() == 0)) BrushPointerShape->Draw(mx, my);
  if (Image && frame >= 0 && frame < Image->FrameCount()) MirroredDrawImage(Image, mx, my, frame);
  if (frameSplineHelpers >= 0 && SplineHelpers &&
      frameSplineHelpers < SplineHelpers->FrameCount()) {
    // Turns the mark's offset of 24 right and 30 down with the view: at 0 degrees it is (24, 30),
    // at 90 about (-30, 24). The mark thus keeps its place beside the turned pointer.
    const double r = ViewRotation * std::numbers::pi / 180.0;
    const int32_t dx = static_cast<int32_t>(24 * std::cos(r) - 30 * std::sin(r));
    const int32_t dy = static_cast<int32_t>(24 * std::sin(r) + 30 * std::cos(r));
    MirroredDrawImage(SplineHelpers, mx + static_cast<float>(dx), my + static_cast<float>(dy),
                      frameSplineHelpers);
  }
  // Back to no rotation, or whatever is drawn after the pointer would be turned too.
  SetDrawRotation(0);
  return 0;
}
