#pragma once
// A fresh block store with both pools and a cleared live board, for the
// tests of a board's stored form.
#include <gtest/gtest.h>

#include "elements/element_table.h"
#include "support/engine_fixture.h"
#include "world/model.h"

namespace yrk::testing {

class StoredBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitElementDefs();
    OpenBoardStore(true, true);
    ClearBoard(TheWorld.Board, 0x1F);
  }
  void TearDown() override { CloseBoardStore(); }
};

}  // namespace yrk::testing
