#include "widgets/base/window_shape.h"

#include "foundation/text_format.h"
#include "foundation/user_folders.h"
#include "platform/gui_windows.h"
#include "widgets/base/decimal_text.h"

namespace {

// Window positions and sizes beyond this are no screen's.
constexpr int32_t ShapeLimit = 32767;

}  // namespace

std::string WindowShapesPath() {
  return GameCustom ? GameCustom->subPath + "windows_shapes.txt" : std::string();
}

std::shared_ptr<TWindowShape> TWindowShape::Make(const std::string& nameID, int32_t x, int32_t y,
                                                 int32_t w, int32_t h) {
  auto shape = std::make_shared<TWindowShape>();
  shape->nameID = nameID;
  shape->Set(x, y, w, h);
  shape->Load();
  return shape;
}

void TWindowShape::Set(int32_t newX, int32_t newY, int32_t newW, int32_t newH) {
  x = newX, y = newY, w = newW, h = newH;
}

bool TWindowShape::Save(TStream& stream) const {
  bool ok = stream.WriteLine(nameID);
  for (int32_t v : {x, y, w, h}) ok = stream.WriteLine(IntText(v)) && ok;
  return ok;
}

void TWindowShape::Load() {
  if (!GameCustom) return;  // no user folder yet: the defaults
  TStreamRef stream = OpenReadStream(WindowShapesPath());
  if (!stream) return;
  Load(*stream);
  stream->Close();
}

void TWindowShape::Load(TStream& stream) {
  if (stream.ReadLine() != "windows shapes") return;
  while (!stream.Eof()) {
    if (stream.ReadLine() != nameID) continue;
    int32_t values[4];
    for (int32_t& v : values) {
      // A record cut short by the end of the file is no record.
      if (stream.Eof()) return;
      v = DecimalTextToInt(stream.ReadLine());
    }
    // Only a record a window can take: a size of at least one pixel and
    // every value within what a screen can hold (reading saturates).
    for (int32_t v : values)
      if (v > ShapeLimit || v < -ShapeLimit) return;
    if (values[2] < 1 || values[3] < 1) return;
    Set(values[0], values[1], values[2], values[3]);
    saved = true;
    return;
  }
}

void TWindowShape::KeepOnScreen(const TScreenRect& clear, int32_t leastHeight) {
  if (!saved) return;
  const TScreenRect fitted = FitFrameOnScreens({x, y, w, h}, ScreenAreas(), {clear, leastHeight});
  Set(fitted.x, fitted.y, fitted.w, fitted.h);
}
