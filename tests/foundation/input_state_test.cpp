/*
 * Feeds key, character and mouse events straight into the input functions and reads the resulting
 * state back through the buffered queries and Mouse. A key event changes two things, whether the
 * key is held and how many hits are pending, and reading a hit uses it up, so the order of the
 * checks matters. This state is global: the fixture resets it before a test, and the loops over
 * cases clear it again after each case. The later tests attach a window, a graphics, a projection
 * or a game object to see where the pointer position comes from, and detach it at the end because
 * SetUp does not.
 */
#include "foundation/input_state.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/foundation_module.h"
#include "foundation/framework/screen_matrix.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "platform/canvas_painter.h"
#include "platform/events.h"
#include "platform/gui_application.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"

namespace {

class InputState : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFoundationModule();
    // The module is set up first, then key state left by an earlier test is dropped. A flush also
    // asks the keyboard modifiers query when one is set, so a query left behind would bring held
    // modifiers into the next test.
    FlushKeysBuffered();
    Mouse = TMousePointer();
  }
};

}  // namespace

TEST_F(InputState, SeveralHitsReadAsOneAndAreAllConsumed) {
  InputKeyDown(65);
  InputKeyDown(65);
  EXPECT_EQ(AnyKeyHitBuffered(), 0);  // a counter of 2 is not "exactly one"
  EXPECT_EQ(FirstKeyHitBuffered(), -1);
  // One read answers 1 for the two pending presses and empties the counter, so the second read
  // finds nothing.
  EXPECT_EQ(KeyHitBuffered(65), 1);
  EXPECT_EQ(KeyHitBuffered(65), 0);
}

TEST_F(InputState, HitSurvivesTheKeyGoingUpBeforeTheStep) {
  InputKeyDown(32);
  InputKeyUp(32);
  // The release ends the held state but leaves the hit pending, so a tap shorter than one step is
  // still seen.
  EXPECT_EQ(KeyDownBuffered(32), 0);
  EXPECT_EQ(AnyKeyHitBuffered(), 1);
  // These two queries only look: the hit is still there for KeyHitBuffered on the next line.
  EXPECT_EQ(FirstKeyHitBuffered(), 32);
  EXPECT_EQ(KeyHitBuffered(32), 1);
  InputKeyDown(17);
  // Drops pending hits only. Key 17 still counts as held because no release came.
  ClearKeyHitsBuffered();
  EXPECT_EQ(KeyHitBuffered(17), 0);
  EXPECT_EQ(KeyDownBuffered(17), 1);
}

namespace {

// Positive: the key goes down; negative: it comes up.
void ApplyKeys(const std::vector<int32_t>& keys) {
  for (int32_t key : keys) {
    if (key > 0)
      InputKeyDown(key);
    else
      InputKeyUp(-key);
  }
}

// Lists the held codes in ascending order, so the expected lists in the cases below must be sorted
// the same way.
std::vector<int32_t> KeysHeld() {
  std::vector<int32_t> held;
  for (int32_t key = 0; key < 256; key++)
    if (KeyDownBuffered(key)) held.push_back(key);
  return held;
}

}  // namespace

// The modifiers are noted at the moment the key goes down and stay with its hit. In the first case
// Ctrl (162) and E are both up again before the read, yet the hit still reports MODIFIER_CONTROL.
// In the last case the second press of E comes after Ctrl went up and replaces the note with 0.
TEST_F(InputState, AHitKeepsTheModifiersHeldWhenItsKeyWentDown) {
  struct TCase {
    const char* name;
    std::vector<int32_t> keys;
    int32_t modifiers;  // of E's hit
  } cases[] = {
      {"Ctrl+E let go before the step", {162, 'E', -'E', -162}, MODIFIER_CONTROL},
      {"Ctrl let go first", {162, 'E', -162, -'E'}, MODIFIER_CONTROL},
      {"right Shift and left Alt", {161, 164, 'E'}, MODIFIER_SHIFT | MODIFIER_ALT},
      {"Ctrl after the key", {'E', 162}, 0},
      {"the last press counts", {162, 'E', -162, 'E'}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ApplyKeys(c.keys);
    // Has to come before KeyHitBuffered, which consumes the hit and its modifiers with it.
    EXPECT_EQ(KeyHitModifiersBuffered('E'), c.modifiers);
    EXPECT_EQ(KeyHitBuffered('E'), 1);
    EXPECT_EQ(KeyHitModifiersBuffered('E'), 0);  // no hit pending any more
    // SetUp runs once per test, not per case. The modifier keys leave hits of their own, and some
    // cases end with keys still down, so both tables are emptied here.
    ClearKeyHitsBuffered();
    KeyDownFlags.fill(0);
  }
  // A code below the table answers 0.
  EXPECT_EQ(KeyHitModifiersBuffered(-1), 0);
}

// InputEventModifiers brings the held modifier keys in line with the bits a press carries. A bit
// with neither of its keys held sets the left key, a bit already met by one key changes nothing,
// and a missing bit lets go the keys held for it. Other keys, such as 'A' in the third case, stay
// as they are.
TEST_F(InputState, APointerPressSetsAndLetsGoTheModifiersItCarries) {
  struct TCase {
    std::vector<int32_t> before;
    int32_t mods;  // the press's
    std::vector<int32_t> after;
  } cases[] = {
      {{}, MODIFIER_CONTROL, {162}},  // no key event told of it: the left one
      {{163}, MODIFIER_CONTROL, {163}},
      {{162, 160, 'A'}, 0, {'A'}},
      {{161, 165}, MODIFIER_SHIFT, {161}},  // Alt was let go elsewhere
      {{}, MODIFIER_SHIFT | MODIFIER_ALT | MODIFIER_SYSTEM, {160, 164}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.mods);
    ApplyKeys(c.before);
    // Copied after ApplyKeys, whose key presses count as hits themselves. The comparison below
    // then shows only what InputEventModifiers did.
    const std::array<int32_t, 256> hits = KeyHitCounts;
    InputEventModifiers(c.mods);
    EXPECT_EQ(KeysHeld(), c.after);
    EXPECT_EQ(KeyHitCounts, hits);  // held, not pressed
    ClearKeyHitsBuffered();
    KeyDownFlags.fill(0);
  }
}

// A modifier a press found held, with no key event to say which of its two
// keys it is, is let go by the release of either: after it a plain E is no
// chord.
TEST_F(InputState, AModifierTakenFromAPressIsLetGoByEitherKey) {
  const struct {
    int32_t bit, left, right;
  } modifiers[] = {
      {MODIFIER_SHIFT, 160, 161}, {MODIFIER_CONTROL, 162, 163}, {MODIFIER_ALT, 164, 165}};
  for (const auto& m : modifiers) {
    // The modifier is stored under its left key, so the pass with the right key is the telling
    // one: the release of 163 has to clear 162.
    for (const int32_t key : {m.left, m.right}) {
      SCOPED_TRACE(key);
      InputEventModifiers(m.bit);
      EXPECT_EQ(HeldModifiers(), m.bit);
      InputKeyUp(key);
      EXPECT_EQ(HeldModifiers(), 0);
      ApplyKeys({'E', -'E'});
      EXPECT_EQ(KeyHitModifiersBuffered('E'), 0);
      // Checks the whole table, so a modifier left under the other key would show here as well.
      EXPECT_EQ(KeysHeld(), std::vector<int32_t>{});
      ClearKeyHitsBuffered();
    }
  }
}

// The keys around such a modifier, and one the window system says is held
// at a flush: a key that goes down is known by its side from then on, so
// the held one is the other.
TEST_F(InputState, AModifierHeldWithoutAKeyEventMeetsTheKeys) {
  // In the first case Ctrl is held with its side unknown. When 162 goes down, the key held before
  // must be 163, and that one remains after 162 is let go. In the fifth case 160 is a Shift key
  // and says nothing about the side of Ctrl, so the release of 163 still ends it.
  struct TCase {
    const char* name;
    int32_t mods;
    bool flushed;  // held through a flush, not taken from a press
    std::vector<int32_t> keys;
    std::vector<int32_t> held;
  } cases[] = {
      {"right held, left pressed and let go", MODIFIER_CONTROL, false, {162, -162}, {163}},
      {"then the right let go", MODIFIER_CONTROL, false, {162, -162, -163}, {}},
      {"left held, right pressed and let go", MODIFIER_CONTROL, false, {163, -163}, {162}},
      {"a key of each side let go", MODIFIER_CONTROL, false, {163, -162, -163}, {}},
      {"another modifier stays", MODIFIER_CONTROL, false, {160, -163}, {160}},
      {"an unknown side through a flush", MODIFIER_CONTROL, true, {-163}, {}},
      {"the left through a flush", MODIFIER_ALT, true, {-164}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.flushed) {
      // FlushKeysBuffered asks this query which modifiers are held, so it must be set before the
      // flush.
      SetKeyboardModifiersQuery([&c] { return c.mods; });
      FlushKeysBuffered();
      // The query refers to c, which ends with this test. Left in place, it would be called by the
      // flush in the next SetUp.
      SetKeyboardModifiersQuery(nullptr);
    } else {
      InputEventModifiers(c.mods);
    }
    ApplyKeys(c.keys);
    EXPECT_EQ(KeysHeld(), c.held);
    ClearKeyHitsBuffered();
    KeyDownFlags.fill(0);
  }
}

TEST_F(InputState, KeyCodesOutsideTheTablesAreIgnored) {
  // The tables hold codes 0 to 255, so -1 and 256 are the nearest codes outside them.
  for (int key : {-1, 256, 100000}) {
    InputKeyDown(key);
    InputKeyUp(key);
    EXPECT_EQ(KeyHitBuffered(key), 0);
    EXPECT_EQ(KeyDownBuffered(key), 0);
  }
  EXPECT_EQ(AnyKeyHitBuffered(), 0);
}

TEST_F(InputState, CharacterQueueHoldsAtMost256) {
  // The ring takes 1000 to 1255. The 257th character, 1256, is dropped and does not push out the
  // oldest one.
  for (int i = 0; i < 257; ++i) InputCharacter(1000 + i);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(GetCharBuffered(), 1000 + i);
  // 0 is the answer of an empty queue.
  EXPECT_EQ(GetCharBuffered(), 0);
  // The ring keeps working past its first lap.
  InputCharacter('a');
  // After 256 characters the write position is back at slot 0, so the next one lands there.
  EXPECT_EQ(CharQueue[256 % 256], 'a');
  EXPECT_EQ(GetCharBuffered(), 'a');
  FlushKeysBuffered();
  // A flush puts both positions back to 0 and does not merely make them equal.
  EXPECT_EQ(CharQueueHead, 0);
  EXPECT_EQ(CharQueueTail, 0);
}

TEST_F(InputState, PressClearsTheHitsOfEveryButtonFirst) {
  InputMouseDown(2);
  InputMouseDown(1);  // while the right button is held
  EXPECT_EQ(Mouse.h2, 0);
  EXPECT_EQ(Mouse.h1, 1);
  EXPECT_EQ(Mouse.b2, 1);
  EXPECT_EQ(Mouse.mb, 2);
  EXPECT_EQ(Mouse.mh, 1);
  InputMouseUp(2);
  EXPECT_EQ(Mouse.mb, 1);
  InputMouseDown(4);  // not a button we know
  EXPECT_EQ(Mouse.mh, 1);
  // This read answers 1 and leaves the four fields summed below at 0, so it has to come first.
  EXPECT_EQ(Mouse.GetMh(1), 1);
  EXPECT_EQ(Mouse.h1 + Mouse.h2 + Mouse.h3 + Mouse.mh, 0);
  FlushMouse();
  EXPECT_EQ(Mouse.GetMb(), 0);
  EXPECT_EQ(Mouse.b1, 0);
}

TEST_F(InputState, MoveAndWheel) {
  InputMouseMove(12, -3);
  EXPECT_EQ(Mouse.x, 12);
  EXPECT_EQ(Mouse.yP, -3.0f);
  InputMouseWheel(120);
  InputMouseWheel(-40);
  // Wheel movements add up with their sign: 120 - 40 = 80.
  EXPECT_EQ(Mouse.z, 80);
}

TEST_F(InputState, ManageCopiesTheClientPositionOnlyWhileActive) {
  Mouse.x = 5;
  Mouse.y = -7;
  EXPECT_EQ(Mouse.Manage(), 1);
  EXPECT_EQ(Mouse.xP, 5.0f);
  EXPECT_EQ(Mouse.yP, -7.0f);
  // From here Manage answers 0 and leaves the last copied position, 5, although the client
  // position moves on to 9.
  Mouse.Off();
  Mouse.x = 9;
  EXPECT_EQ(Mouse.Manage(), 0);
  EXPECT_EQ(Mouse.xP, 5.0f);
}

TEST_F(InputState, PositionRoundTripsThroughTheSystemPointer) {
  EnsureGuiApplication();
  TGadgetRef window = CreateWindow("w", 100, 80, 200, 150, nullptr, WINDOW_TITLEBAR);
  window->Show();
  ProcessToolkitEvents();
  PointerClientArea = window;
  Mouse.SetPosition(30, 40);
  EXPECT_EQ(Mouse.xP, 30.0f);
  EXPECT_EQ(Mouse.yP, 40.0f);
  int32_t ox = 0, oy = 0, px = 0, py = 0;
  ASSERT_TRUE(GetClientOrigin(window.get(), ox, oy));
  ASSERT_TRUE(GetPointerPosition(px, py));
  // The system pointer is in screen coordinates. The title bar moves the client area away from the
  // 100, 80 given to CreateWindow, so the real origin is asked for and subtracted.
  EXPECT_EQ(px - ox, 30);
  EXPECT_EQ(py - oy, 40);

  // Cleared so that 30 and 40 can only come back from the system pointer.
  Mouse.x = Mouse.y = 0;
  Mouse.UpdateCoords();
  EXPECT_EQ(Mouse.x, 30);
  EXPECT_EQ(Mouse.y, 40);

  // A window that is gone leaves the position as it was.
  window->Free();
  window.reset();
  ProcessToolkitEvents();
  // PointerClientArea has not been reset yet, and 1 differs from the pointer's real position, so
  // an update from the freed window would show.
  Mouse.x = 1;
  Mouse.UpdateCoords();
  EXPECT_EQ(Mouse.x, 1);
  PointerClientArea.reset();
}

TEST_F(InputState, DrawPlotsThePointerUnlessReleased) {
  EnsureGuiApplication();
  PointerClientArea.reset();
  MovePointer(3, 2);
  TGraphicsRef graphics = CreateOffscreenGraphics(8, 8);
  SetGraphics(graphics);
  SetDrawColor(255, 0, 0);
  Mouse.Draw();
  EXPECT_EQ(Mouse.x, 3);
  EXPECT_EQ(Mouse.y, 2);
  TPixmapRef shot = GrabGraphicsPixmap();
  // Pixel (3, 2): two rows of pitch bytes, then three pixels of four bytes.
  const uint8_t* at = shot->pixels + 2 * shot->pitch + 3 * 4;
  EXPECT_EQ(at[0], 255);
  EXPECT_EQ(at[1], 0);

  ClearGraphics();
  ReleaseMode = 1;
  Mouse.Draw();
  // Put back right after the call because the flag is global and would stop later tests from
  // plotting.
  ReleaseMode = 0;
  shot = GrabGraphicsPixmap();
  EXPECT_EQ(shot->pixels[2 * shot->pitch + 3 * 4], 0);
  SetGraphics(nullptr);
}

TEST_F(InputState, ProjectionMapsThePointerBothWays) {
  TGraphicsRef graphics = CreateOffscreenGraphics(800, 533);
  SetGraphics(graphics);
  ProjectionMatrix = std::make_shared<TProjectionMatrix>();
  ProjectionMatrix->width = 600;
  ProjectionMatrix->height = 400;
  Mouse.x = 400;
  Mouse.y = 266;
  Mouse.Manage();
  // Client to drawing space: 400 x 600 / 800 = 300, and 266 x 400 / 533 = 199.6, hence the
  // tolerance on the next line.
  EXPECT_FLOAT_EQ(Mouse.xP, 300);
  EXPECT_NEAR(Mouse.yP, 200, 0.5);
  Mouse.SetPosition(300, 200);
  // The way back: 300 x 800 / 600 = 400, and 200 x 533 / 400 = 266.5.
  EXPECT_EQ(Mouse.x, 400);
  EXPECT_EQ(Mouse.y, 266);  // 266.5 truncated
  // The drawing position keeps the value asked for and is not worked out again from the truncated
  // client position.
  EXPECT_EQ(Mouse.xP, 300);
  // Without a current graphics the client area is drawing space.
  SetGraphics(TGraphicsRef());
  Mouse.Manage();
  EXPECT_EQ(Mouse.xP, 400);
  // The projection was still set during the last check, so it takes a current graphics for it to
  // count.
  ProjectionMatrix = nullptr;
}

TEST_F(InputState, FullScreenGameKeepsItsOwnPointerPosition) {
  EnsureGuiApplication();
  PointerClientArea.reset();
  MovePointer(3, 2);
  GameCustom = std::make_shared<TGameCustom>();
  GameCustom->fullScreen = 1;
  // 7 differs from the system pointer's 3, which shows whether Draw fetched the system position.
  Mouse.x = Mouse.y = 7;
  Mouse.Draw();
  EXPECT_EQ(Mouse.x, 7);
  GameCustom->fullScreen = 0;
  Mouse.Draw();
  EXPECT_EQ(Mouse.x, 3);
  GameCustom = nullptr;
}
