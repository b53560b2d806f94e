/*
 * Works out how a virtual canvas of a supported ratio fits the real screen and keeps the result
 * for drawing. Sizes are registered first and the window scale set if need be; MakeSize then picks
 * one size and fills the full-screen and window figures, and SetCurrentModeDimensions copies one
 * of the two sets into the current fields. DrawBorderRectangles reads only those current fields.
 * The projection is separate: it holds a size and applies it to the graphics whenever that size is
 * set.
 */
#include "foundation/framework/screen_matrix.h"

#include <cmath>

#include "foundation/framework/system_queries.h"
#include "foundation/run_log.h"
#include "platform/canvas_painter.h"
#include "platform/runtime_error.h"

TScreenGraphicRef ScreenGraphic;
TProjectionMatrixRef ProjectionMatrix;
// Weak references, so the list keeps no graphic alive; expired entries stay in it until
// InitScreenMatrix clears it.
std::vector<std::weak_ptr<TScreenGraphic>> ScreenGraphicList;

namespace {

// Sizes are worked out in single precision and truncated, as the framework
// always has; a figure that cannot be an int is refused.
int32_t Int(float v) {
  // Converting a float outside the int range is undefined, hence the test before the cast. The
  // upper bound is 2^31 itself because 2147483647 has no exact float.
  if (!std::isfinite(v) || v <= -2147483648.0f || v >= 2147483648.0f) {
    RuntimeError("ScreenSize - bad matrix size!");
  }
  return static_cast<int32_t>(v);
}

}  // namespace

std::shared_ptr<TMatrixSize> TMatrixSize::Create(float ratio, int32_t height,
                                                 const std::string& subDir) {
  auto size = std::make_shared<TMatrixSize>();
  size->height = height;
  size->ratio = ratio;
  // The fraction is dropped, not rounded: 1.333 x 600 = 799.8 gives 799.
  size->width = Int(ratio * static_cast<float>(height));
  size->subDir = subDir;
  return size;
}

void TScreenGraphic::AddSupportedScreenRatio(float newRatio, int32_t newHeight,
                                             const std::string& newSubDir) {
  // Written as a negated comparison so that a NaN ratio is refused too; newRatio <= 0 would let it
  // through.
  if (!(newRatio > 0) || newHeight <= 0) RuntimeError("ScreenSize - bad matrix size!");
  MatrixSizes.push_back(TMatrixSize::Create(newRatio, newHeight, newSubDir));
}

void TScreenGraphic::MakeSize(int32_t w, int32_t h) {
  RunDebugLog->Out("SCREEN GRAPHIC");
  // One zero is enough to replace both figures: 1280 x 0 takes the desktop's width as well. If the
  // desktop cannot be queried, the zero stays and the check below raises.
  if (w == 0 || h == 0) {
    int32_t dw = 0, dh = 0;
    if (GetDesktopSize(dw, dh) == 1) w = dw, h = dh;
  }
  if (w <= 0 || h <= 0) RuntimeError("ScreenSize - no screen size!");
  if (MatrixSizes.empty()) RuntimeError("ScreenSize - Matrix not Found!");
  name = std::to_string(w) + "x" + std::to_string(h);
  fsWidth = w;
  fsHeight = h;
  fsRatio = static_cast<float>(w) / static_cast<float>(h);
  TMatrixSizeRef m = MatrixSizes.front();
  // The first match wins, so the order of registration matters: a 1920 x 1080 screen (1.78) takes
  // a 1.6 size listed ahead of an exact 16:9 one. Ratios are compared exactly, without tolerance.
  for (const auto& size : MatrixSizes) {
    if (size->ratio == fsRatio || (size->ratio == 1.6f && fsRatio > 1.5f)) {
      m = size;
      break;
    }
  }
  subDir = m->subDir;
  const float fh = static_cast<float>(fsHeight), fw = static_cast<float>(fsWidth);
  // Exact fit, no borders. With 1920 x 1200, a 1.6 size 800 high and scale 0.8, the matrix is 1280
  // x 800 and the window 1536 x 960.
  if (fsRatio == m->ratio) {
    fsMatrixWidth = fsAreaWidth = m->width;
    fsMatrixHeight = fsAreaHeight = m->height;
    wRatio = fsRatio;
    wHeight = Int(fh * wScale);
    wWidth = Int(static_cast<float>(wHeight) * wRatio);
    wMatrixWidth = wAreaWidth = fsMatrixWidth;
    wMatrixHeight = wAreaHeight = fsMatrixHeight;
  } else if (fsRatio > m->ratio) {
    // Wider screen: the play area is pillar-boxed.
    fsMatrixHeight = m->height;
    // With 1920 x 1080 and a 1.6 size 800 high, the matrix becomes 1422 x 800 and the area 1280 x
    // 800, starting at x = 71. The window keeps the size's own ratio: 1382 x 864.
    fsMatrixWidth = Int(static_cast<float>(fsMatrixHeight) * fsRatio);
    fsAreaHeight = fsMatrixHeight;
    fsAreaWidth = Int(static_cast<float>(fsAreaHeight) * m->ratio);
    fsAreaOriginX = (fsMatrixWidth - fsAreaWidth) / 2;
    wRatio = m->ratio;
    wHeight = Int(fh * wScale);
    wWidth = Int(static_cast<float>(wHeight) * wRatio);
    wMatrixHeight = m->height;
    wMatrixWidth = Int(static_cast<float>(wMatrixHeight) * wRatio);
    wAreaWidth = wMatrixWidth, wAreaHeight = wMatrixHeight;
  } else {
    // Narrower screen: the play area is letter-boxed.
    fsMatrixWidth = m->width;
    // With 1280 x 1024 and the same size, the matrix becomes 1280 x 1024 and the area 1280 x 800,
    // starting at y = 112; the window is 1024 x 640.
    fsMatrixHeight = Int(static_cast<float>(fsMatrixWidth) / fsRatio);
    fsAreaWidth = fsMatrixWidth;
    fsAreaHeight = Int(static_cast<float>(fsAreaWidth) / m->ratio);
    fsAreaOriginY = (fsMatrixHeight - fsAreaHeight) / 2;
    wRatio = m->ratio;
    wWidth = Int(fw * wScale);
    wHeight = Int(static_cast<float>(wWidth) / wRatio);
    wMatrixWidth = m->width;
    wMatrixHeight = Int(static_cast<float>(wMatrixWidth) / wRatio);
    wAreaWidth = wMatrixWidth, wAreaHeight = wMatrixHeight;
  }
  // Reached only when all figures could be worked out. The object has to be owned by a shared_ptr,
  // or the entry added here is empty; a repeated call adds another entry.
  ScreenGraphicList.push_back(weak_from_this());
  RunDebugLog->Out("fullScreen: ", fsWidth, " x ", fsHeight);
  RunDebugLog->Out("window: ", wWidth, " x ", wHeight);
  RunDebugLog->Out("fsMatrix: ", fsMatrixWidth, " x ", fsMatrixHeight);
  RunDebugLog->Out("wMatrix: ", wMatrixWidth, " x ", wMatrixHeight);
  RunDebugLog->Out("fsArea: ", fsAreaWidth, " x ", fsAreaHeight);
  RunDebugLog->Out("wArea: ", wAreaWidth, " x ", wAreaHeight);
  RunDebugLog->Out("fsAreaOrigin x:", fsAreaOriginX, " y:", fsAreaOriginY);
  RunDebugLog->Out("wAreaOrigin x:", wAreaOriginX, " y:", wAreaOriginY);
}

void TScreenGraphic::SetCurrentModeDimensions(int32_t fullScreen) {
  // Call this after MakeSize: before it, the figures copied here are still zero.
  if (dbgFullScreen != -1) fullScreen = dbgFullScreen;
  if (fullScreen == 1) {
    width = fsWidth, height = fsHeight, ratio = fsRatio;
    matrixWidth = fsMatrixWidth, matrixHeight = fsMatrixHeight;
    areaWidth = fsAreaWidth, areaHeight = fsAreaHeight;
    areaOriginX = fsAreaOriginX, areaOriginY = fsAreaOriginY;
  } else if (fullScreen == 0) {
    width = wWidth, height = wHeight, ratio = wRatio;
    matrixWidth = wMatrixWidth, matrixHeight = wMatrixHeight;
    areaWidth = wAreaWidth, areaHeight = wAreaHeight;
    areaOriginX = wAreaOriginX, areaOriginY = wAreaOriginY;
  }
}

void TScreenGraphic::DrawBorderRectangles() {
  if (areaOriginX == 0 && areaOriginY == 0) return;
  const float ox = static_cast<float>(areaOriginX), oy = static_cast<float>(areaOriginY);
  const float mw = static_cast<float>(matrixWidth), mh = static_cast<float>(matrixHeight);
  SetDrawColor(64, 0, 0);
  // The coordinates count from the corner of the play area, so the matrix begins at -ox. For a
  // matrix 1422 wide with ox = 71, the left bar covers -71 to 0 and the right one 1280 to 1351;
  // the top and bottom bars then have no height.
  DrawRect(-ox, -oy, ox, mh);
  DrawRect(mw - 2 * ox, -oy, ox, mh);
  DrawRect(-ox, -oy, mw, oy);
  DrawRect(-ox, mh - 2 * oy, mw, oy);
  SetDrawColor(255, 255, 255);
}

std::shared_ptr<TProjectionMatrix> TProjectionMatrix::Create(float w, float h) {
  auto projection = std::make_shared<TProjectionMatrix>();
  projection->width = w;
  projection->height = h;
  // Creating a projection already changes how the current graphics draw.
  projection->Set();
  return projection;
}

void TProjectionMatrix::SetSize(float w, float h) {
  width = w;
  height = h;
  Set();
}

void TProjectionMatrix::Set() {
  SetDrawProjection(width, height);
}

std::array<float, 16> DirectXProjectionMatrix(float w, float h) {
  // Laid out for row vectors, with the translation in the last row. A pixel is 2 / w wide in clip
  // space, so the extra 1 / w and 1 / h shift the picture by half a pixel; the negative y scale
  // makes y run downwards. Neither size may be 0.
  return {2 / w,      0,         0, 0,  //
          0,          -2 / h,    0, 0,  //
          0,          0,         1, 0,  //
          -1 - 1 / w, 1 + 1 / h, 1, 1};
}

void InitScreenMatrix() {
  ScreenGraphic = nullptr;
  ProjectionMatrix = nullptr;
  ScreenGraphicList.clear();
}
