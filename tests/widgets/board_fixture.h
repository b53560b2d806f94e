// The vector tests' board, user folder and fonts, started and stopped by a
// widget test's own set-up.
#pragma once

#include "vector/vector_test_setup.h"

class TBoardFixture : public VectorTest {
 public:
  using VectorTest::board;
  using VectorTest::folder;
  using VectorTest::Paint;
  using VectorTest::responder;
  void Start() { SetUp(); }
  void Stop() { TearDown(); }
  void TestBody() override {}
};
