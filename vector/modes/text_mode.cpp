/*
 * Selects, opens and drags texts with the pen, or the mouse when there is no digitizer. A press or
 * Enter over another text selects it; over the active one, Enter or a second quick press opens the
 * text window. Holding the button on the active text moves it, with a snapshot from the start that
 * is stored or dropped at the end.
 */
#include "vector/modes/text_mode.h"

#include "brushes/digitizer.h"
#include "document/active_elements.h"
#include "document/document_hooks.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "platform/system.h"
#include "vector/modes/mode_helpers.h"
#include "vector/text/text.h"
#include "vector/text/text_transform_record.h"
#include "vector/text/texts_group.h"

namespace {

constexpr int32_t IDLE = 0, MOVING = 1;
constexpr int64_t kDoubleClickMs = 350;

}  // namespace

int32_t TTextMode::Logic(int32_t enterHit) {
  auto* group = dynamic_cast<TTextsGroup*>(ActiveTextsGroup.get());
  if (!group) return 0;
  const double penX = Digitazer ? Digitazer->x : Mouse.xP;
  const double penY = Digitazer ? Digitazer->y : Mouse.yP;
  const int32_t x = static_cast<int32_t>(penX), y = static_cast<int32_t>(penY);
  // The search rests during a drag, so a fast pointer that leaves the text does not change
  // TextMouseOver.
  if (ModeOperation == IDLE) group->GetTextMouseOver(x, y);
  if ((Mouse.h1 == 1 || enterHit == 1) && TextMouseOver) {
    if (TextMouseOver == ActiveText) {
      const int64_t previous = timeClicked;
      timeClicked = Millisecs();
      // Presses at 1000 and 1300 ms open the window; 1000 and 1400 do not, but 1400 then counts as
      // the first of a new pair. The press that selects a text leaves timeClicked alone.
      if (timeClicked - previous < kDoubleClickMs || enterHit == 1) {
        ModeOperation = IDLE;
        OpenTextWindow();
        return 0;
      }
    } else {
      ChangeSelectedElementHook(TextMouseOver.get());
      TextSelected(ActiveText.get());
      selectedByPress = Mouse.h1 == 1 ? 1 : 0;
    }
  }
  // The press that selected a text does not drag it.
  if (Mouse.b1 != 1) selectedByPress = 0;
  auto* text = dynamic_cast<TText*>(ActiveText.get());
  if (ModeOperation == IDLE && text && TextMouseOver.get() == text && Mouse.b1 == 1 &&
      selectedByPress == 0) {
    xMouse = x;
    yMouse = y;
    TextTransformStart = TUTextTransform::Make(*text);
    ModeOperation = MOVING;
  } else if (ModeOperation == MOVING) {
    if (Mouse.b1 == 1 && text) {
      const int32_t dx = x - xMouse, dy = y - yMouse;
      if (dx != 0 || dy != 0) transformed = 1;
      xMouse = x;
      yMouse = y;
      text->x += dx;
      text->y += dy;
      text->UpdatePositionInsidePanel();
    } else {
      // Reached on release or when the active text is gone; a press without movement leaves no
      // record.
      if (transformed == 1 && text) {
        StoreDragRecords(TextTransformStart, TUTextTransform::Make(*text));
        transformed = 0;
      } else if (TextTransformStart) {
        TextTransformStart->DeleteData();
      }
      TextTransformStart = nullptr;
      ModeOperation = IDLE;
    }
  }
  return 0;
}
