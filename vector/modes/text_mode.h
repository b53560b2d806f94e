// The text mode's logic step, run by the application while a text is
// selected: the text under the pen is marked, a click selects another text,
// a double click (two clicks within 350 ms) or Enter on the selected text
// opens the Text window, and a drag moves the selected text with an undo
// record before and after the move.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class TLayerElement;
class TUTextTransform;

class TTextMode {
 public:
  int32_t xMouse = 0, yMouse = 0;
  int32_t transformed = 0;
  std::shared_ptr<TUTextTransform> TextTransformStart;
  int64_t timeClicked = 0;
  // 1 from a press that selected another text until the button is up.
  int32_t selectedByPress = 0;

  // What the shell answers: the tree row and toolbox of a newly selected
  // text, and opening the Text window (the state ENTER_TEXT).
  std::function<void(TLayerElement* text)> TextSelected = [](TLayerElement*) {};
  std::function<void()> OpenTextWindow = [] {};

  // One step; enterHit is 1 when Enter was hit in this step. Returns 0.
  int32_t Logic(int32_t enterHit);
};
