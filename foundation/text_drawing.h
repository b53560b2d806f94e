// Shadowed text, rectangle outlines and the self-drawn message box of the
// framework: the box fatal reports would use when the graphics screen is the
// only thing the user sees. The program switches that box off at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void SetTextShadow(float dx, float dy, float alpha);
// Black at TextShadowAlpha x TextAlpha offset by the shadow, then the
// current colour at TextAlpha; the blend mode comes back afterwards.
void DrawTextShadowed(float x, float y, const std::string& text, int32_t centred);
// One line after another, lineHeight apart (0: the height of "ABCXYZ"),
// each centred on x by its own width when centred.
void DrawTextLinesShadowed(float x, float y, const std::vector<std::string>& lines, int32_t centred,
                           int32_t lineHeight);
// Four lines around the w x h rectangle, each without its last pixel.
void DrawRectLines(int32_t x, int32_t y, int32_t w, int32_t h);
void FlipScreen();
// Solid blending, alpha 1, white.
void SetDefaultDrawState();
// Draws the box centred on the current graphics until a key or mouse button
// is hit. Returns at once without a current graphics, and when the program's
// event loop has ended, so it can never wait on nothing.
void ShowMessageBox(const std::string& message, int32_t width, int32_t height);
