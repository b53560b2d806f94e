/*
 * Holds the arithmetic for centring rectangles and runs the fade. Init starts a fade, Manage
 * advances it on each logic tick and calls Finish at the end, Draw covers the scene in between,
 * and GetDone reports the end once. Ratio links the two sides: Manage sets it and Draw turns it
 * into the alpha of the black.
 */
#include "foundation/framework/screens.h"

#include <algorithm>

#include "foundation/framework/frame_timing.h"
#include "foundation/framework/screen_matrix.h"
#include "foundation/input_state.h"
#include "foundation/user_folders.h"
#include "platform/canvas_painter.h"

TGameArea& TGameArea::MakeScreenArea(int32_t w, int32_t h) {
  width = w;
  height = h;
  return *this;
}

TGameArea& TGameArea::Make(int32_t x, int32_t y, int32_t w, int32_t h) {
  originX = x, originY = y, width = w, height = h;
  return *this;
}

void TGameArea::CenterRectangle(int32_t& x, int32_t& y, int32_t w, int32_t h) const {
  // Each half is truncated on its own. A rectangle larger than the area starts before its origin:
  // 140 in an area of 100 gives -20.
  x = originX + width / 2 - w / 2;
  y = originY + height / 2 - h / 2;
}

int32_t TGameFade::Init(float milliseconds, int32_t out, int32_t, int32_t allowAnim,
                        int32_t startCounter) {
  if (Active != 0) return 0;
  // The upper limit is the largest float below 2^31, which keeps the cast to int in range.
  const float ms = std::clamp(milliseconds, 0.0f, 2147483520.0f);
  // A fade shorter than a tick still lasts one: the ratio divides by it.
  Length = std::max(1, static_cast<int32_t>(MsToTicks(static_cast<int32_t>(ms))));
  Counter = static_cast<float>(startCounter);
  Active = 1;
  Out = out;
  FlushInput();
  Done = 0;
  AllowAnim = allowAnim;
  FadeInAborted = 0;
  FadeCounterBeforeAbort = 0;
  SetToFullOnAbort = 1;
  Ratio = out != 0 ? 1.0f : 0.0f;
  // A fade can start partway: with Length 20 and startCounter 5, a fade-out begins at Ratio 0.75.
  if (startCounter > 0) CalcRatio();
  return 1;
}

void TGameFade::Finish() {
  // Cleared before PostFadeIn runs, so that a screen can start its next fade from there; Init
  // refuses while Active is set.
  Active = 0;
  Done = 1;
  if (Out != 0) {
    Ratio = 0;
  } else {
    if (SetToFullOnAbort != 0) Ratio = 1.0f;
    if (FadeInAborted != 0) FadeCounterBeforeAbort = Counter;
    if (GameCustom && GameCustom->CurrentTScreen) GameCustom->CurrentTScreen->PostFadeIn();
  }
  FlushInput();
}

int32_t TGameFade::Manage() {
  if (Active == 0) return 0;
  Counter += LogicDelta;
  CalcRatio();
  if (Counter >= static_cast<float>(Length)) {
    Finish();
    return 1;
  }
  return 0;
}

void TGameFade::CalcRatio() {
  const float shown =
      Length > 0 ? std::clamp(Counter / static_cast<float>(Length), 0.0f, 1.0f) : 1.0f;
  Ratio = Out != 0 ? 1.0f - shown : shown;
}

void TGameFade::Draw() {
  if (Active == 0) return;
  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(1.0f - Ratio);
  SetDrawColor(0, 0, 0);
  if (ScreenGraphic) {
    DrawRect(0, 0, static_cast<float>(ScreenGraphic->matrixWidth),
             static_cast<float>(ScreenGraphic->matrixHeight));
  } else {
    DrawRect(0, 0, static_cast<float>(GraphicsWidth()), static_cast<float>(GraphicsHeight()));
  }
  SetDrawAlpha(1.0f);
  SetDrawColor(255, 255, 255);
}

int32_t TGameFade::GetDone() {
  if (Done == 0) return 0;
  // Reading the flag clears it, so only one caller sees the end of a fade.
  Done = 0;
  return 1;
}
