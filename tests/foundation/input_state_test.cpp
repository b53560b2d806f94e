#include "foundation/input_state.h"

#include <gtest/gtest.h>

#include "foundation/foundation_module.h"

namespace {

class InputState : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFoundationModule();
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
  EXPECT_EQ(KeyHitBuffered(65), 1);
  EXPECT_EQ(KeyHitBuffered(65), 0);
}

TEST_F(InputState, HitSurvivesTheKeyGoingUpBeforeTheStep) {
  InputKeyDown(32);
  InputKeyUp(32);
  EXPECT_EQ(KeyDownBuffered(32), 0);
  EXPECT_EQ(AnyKeyHitBuffered(), 1);
  EXPECT_EQ(FirstKeyHitBuffered(), 32);
  EXPECT_EQ(KeyHitBuffered(32), 1);
  InputKeyDown(17);
  ClearKeyHitsBuffered();
  EXPECT_EQ(KeyHitBuffered(17), 0);
  EXPECT_EQ(KeyDownBuffered(17), 1);
}

TEST_F(InputState, KeyCodesOutsideTheTablesAreIgnored) {
  for (int key : {-1, 256, 100000}) {
    InputKeyDown(key);
    InputKeyUp(key);
    EXPECT_EQ(KeyHitBuffered(key), 0);
    EXPECT_EQ(KeyDownBuffered(key), 0);
  }
  EXPECT_EQ(AnyKeyHitBuffered(), 0);
}

TEST_F(InputState, CharacterQueueHoldsAtMost256) {
  for (int i = 0; i < 257; ++i) InputCharacter(1000 + i);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(GetCharBuffered(), 1000 + i);
  EXPECT_EQ(GetCharBuffered(), 0);
  // The ring keeps working past its first lap.
  InputCharacter('a');
  EXPECT_EQ(CharQueue[256 % 256], 'a');
  EXPECT_EQ(GetCharBuffered(), 'a');
  FlushKeysBuffered();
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
  EXPECT_EQ(Mouse.z, 80);
}
