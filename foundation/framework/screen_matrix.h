// The game framework's resolution independence: a game draws on a fixed
// virtual canvas (the matrix) of one of several supported aspect ratios. The
// screen graphic works out, for full screen and for a window, the real size,
// the matrix that covers it at the screen's own aspect ratio and the centred
// play area of the matrix's ratio; the projection maps the matrix onto the
// graphics. Used by the game object's graphics set-up and the mouse.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMatrixSize {
 public:
  int32_t height = 0;
  int32_t width = 0;
  float ratio = 0;     // width / height
  std::string subDir;  // a folder for graphics of this ratio
  // width = Int(ratio x height).
  static std::shared_ptr<TMatrixSize> Create(float ratio, int32_t height,
                                             const std::string& subDir);
};
using TMatrixSizeRef = std::shared_ptr<TMatrixSize>;

class TScreenGraphic : public std::enable_shared_from_this<TScreenGraphic> {
 public:
  std::string name;  // width + "x" + height of the screen
  // The current mode: copied from the full-screen or the window figures.
  int32_t width = 0, height = 0;
  float ratio = 0;
  int32_t matrixWidth = 0, matrixHeight = 0;
  int32_t areaWidth = 0, areaHeight = 0;
  int32_t areaOriginX = 0, areaOriginY = 0;
  // Full screen.
  int32_t fsWidth = 0, fsHeight = 0;
  int32_t fsMatrixWidth = 0, fsMatrixHeight = 0;
  float fsRatio = 0;
  int32_t fsAreaWidth = 0, fsAreaHeight = 0;
  int32_t fsAreaOriginX = 0, fsAreaOriginY = 0;
  // Window.
  int32_t wWidth = 0, wHeight = 0;
  float wScale = 0.8f;  // window size as a share of the screen
  int32_t wMatrixWidth = 0, wMatrixHeight = 0;
  float wRatio = 0;
  int32_t wAreaWidth = 0, wAreaHeight = 0;
  int32_t wAreaOriginX = 0, wAreaOriginY = 0;  // always 0: a window needs no borders
  std::vector<TMatrixSizeRef> MatrixSizes;     // supported ratios, preferred first
  std::string subDir;                          // of the chosen matrix
  int32_t dbgFullScreen = -1;                  // 0/1 force the window or full-screen figures

  virtual ~TScreenGraphic() = default;
  // Refuses a ratio or height of 0 or less: "ScreenSize - bad matrix size!".
  virtual void AddSupportedScreenRatio(float ratio, int32_t height, const std::string& subDir);
  // All full-screen and window figures for a screen of w x h (0: the
  // desktop's size). The matrix is the first size of the screen's exact
  // ratio, or of ratio 1.6 for a screen wider than 1.5, else the first one.
  // Raises "ScreenSize - Matrix not Found!" without sizes and "ScreenSize -
  // no screen size!" without a size to work from.
  virtual void MakeSize(int32_t w, int32_t h);
  // 1 full screen, 0 window (dbgFullScreen overrides); others change nothing.
  virtual void SetCurrentModeDimensions(int32_t fullScreen);
  virtual void SetWindowScaleSize(float scale) { wScale = scale; }
  // Dark red bars over what lies outside the play area.
  virtual void DrawBorderRectangles();
};
using TScreenGraphicRef = std::shared_ptr<TScreenGraphic>;

class TProjectionMatrix {
 public:
  float width = 0, height = 0;  // the matrix size
  static std::shared_ptr<TProjectionMatrix> Create(float width, float height);
  virtual ~TProjectionMatrix() = default;
  virtual void SetSize(float width, float height);
  // Maps the matrix onto the current graphics (the ortho projection of the
  // OpenGL driver; our painter applies it whatever driver is named).
  virtual void Set();
};
using TProjectionMatrixRef = std::shared_ptr<TProjectionMatrix>;

// The row-major 4 x 4 projection the Direct3D drivers used for a matrix of
// width x height (kept as a value: there is no Direct3D here).
std::array<float, 16> DirectXProjectionMatrix(float width, float height);

extern TScreenGraphicRef ScreenGraphic;
extern TProjectionMatrixRef ProjectionMatrix;
// Every screen graphic MakeSize ran on.
extern std::vector<std::weak_ptr<TScreenGraphic>> ScreenGraphicList;

void InitScreenMatrix();
