/*
 * Draws shadowed text and outlines, and builds from them a modal message box with its own loop of
 * drawing, flipping and waiting. Shadow offset and opacity are shared state that later text calls
 * read, and the text colour is whatever draw colour is current. While the box is up it passes key
 * and mouse events to the input state itself, and it clears that state before and after.
 */
#include "foundation/text_drawing.h"

#include "foundation/fatal_error.h"
#include "foundation/input_state.h"
#include "foundation/text_lines.h"
#include "platform/canvas_painter.h"
#include "platform/events.h"

void SetTextShadow(float dx, float dy, float alpha) {
  TextShadowX = dx;
  TextShadowY = dy;
  TextShadowAlpha = alpha;
}

void DrawTextShadowed(float x, float y, const std::string& text, int32_t centred) {
  if (centred != 0) x -= static_cast<float>(TextWidth(text) / 2);
  const int blend = GetDrawBlend();
  int r = 255, g = 255, b = 255;
  // Read before the shadow turns the colour black, so the text can get it back. Alpha is not
  // saved: it is left at TextAlpha.
  GetDrawColor(r, g, b);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawColor(0, 0, 0);
  // The shadow fades along with the text: 0.5 for both gives 0.25.
  SetDrawAlpha(TextShadowAlpha * TextAlpha);
  DrawText(text, x + TextShadowX, y + TextShadowY);
  SetDrawColor(r, g, b);
  SetDrawAlpha(TextAlpha);
  DrawText(text, x, y);
  SetDrawBlend(blend);
}

void DrawTextLinesShadowed(float x, float y, const std::vector<std::string>& lines, int32_t centred,
                           int32_t lineHeight) {
  const int32_t step = lineHeight != 0 ? lineHeight : TextHeight("ABCXYZ");
  for (const std::string& line : lines) {
    DrawTextShadowed(x, y, line, centred);
    y += static_cast<float>(step);
  }
}

void DrawRectLines(int32_t x, int32_t y, int32_t w, int32_t h) {
  const float l = static_cast<float>(x), t = static_cast<float>(y);
  // The far edges are inclusive: x = 10 and w = 5 cover columns 10 to 14. Each line starts on the
  // pixel the previous one left out.
  const float r = static_cast<float>(x + w - 1), b = static_cast<float>(y + h - 1);
  DrawLine(l, t, r, t, false);
  DrawLine(r, t, r, b, false);
  DrawLine(r, b, l, b, false);
  DrawLine(l, b, l, t, false);
}

void FlipScreen() {
  FlipGraphics();
}

void SetDefaultDrawState() {
  SetDrawBlend(BLEND_SOLID);
  SetDrawAlpha(1.0f);
  SetDrawColor(255, 255, 255);
}

namespace {

bool AnyHit() {
  bool hit = false;
  // Runs through all codes without stopping at the first hit, because each query consumes its
  // key's hit.
  for (int32_t k = 0; k < 256; ++k) {
    if (KeyHitBuffered(k) != 0) hit = true;
  }
  return hit || Mouse.h1 + Mouse.h2 + Mouse.h3 > 0;
}

}  // namespace

void ShowMessageBox(const std::string& message, int32_t width, int32_t height) {
  if (!CurrentGraphics()) return;
  SetDefaultDrawState();
  SetImageFont(nullptr);
  // The 20 leaves a margin of 10 on each side of the centred text.
  const std::vector<std::string> lines = WordWrapLines(
      SplitLines(message), width - 20, [](const std::string& s) { return TextWidth(s); });
  // Drops earlier hits, which would otherwise close the box at once.
  FlushInput();
  Mouse.ClearMouseHit();
  for (;;) {
    const int32_t sw = GraphicsWidth(), sh = GraphicsHeight();
    const int32_t bx = (sw - width) / 2, by = (sh - height) / 2;
    SetDrawColor(0, 0, 0);
    DrawRect(static_cast<float>(bx + 4), static_cast<float>(by + 4), static_cast<float>(width),
             static_cast<float>(height));
    SetDrawColor(150, 150, 150);
    DrawRect(static_cast<float>(bx), static_cast<float>(by), static_cast<float>(width),
             static_cast<float>(height));
    SetDrawColor(220, 220, 200);
    DrawRectLines(bx, by, width, height);
    SetDrawColor(0, 220, 220);
    SetTextShadow(1.0f, 1.0f, TextShadowAlpha);
    DrawTextLinesShadowed(static_cast<float>(sw / 2), static_cast<float>(by + 10), lines, 1, 0);
    SetDrawColor(0, 220, 0);
    DrawTextShadowed(static_cast<float>(sw / 2),
                     static_cast<float>(by + height - TextHeight("ABCXYZ") - 10), "<press any key>",
                     1);
    FlipScreen();
    if (AnyHit()) break;
    // The box reads the input itself: nothing else runs while it waits.
    TEventRef event = WaitEvent();
    if (!event) break;
    if (event->id == EVENT_KEY_DOWN) InputKeyDown(event->data);
    if (event->id == EVENT_MOUSE_DOWN) InputMouseDown(event->data);
    if (AnyHit()) break;
  }
  // Leaves the draw colour white, not as the caller had it.
  SetDrawColor(255, 255, 255);
  FlushInput();
  Mouse.ClearMouseHit();
}
