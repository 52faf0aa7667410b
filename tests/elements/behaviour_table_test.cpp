// Every group of behaviours is bound into the rows of its elements, and rows
// without a behaviour keep the no-op defaults.
#include <gtest/gtest.h>

#include <string>

#include "elements/element_table.h"

namespace yrk {
namespace {

// One operation of each group of behaviours: when one of them is missing,
// that group is not bound.
bool EveryGroupInstalled(std::string& absent) {
  struct Group {
    const char* group;
    bool installed;
  } groups[] = {
      {"player", ElementDefs[PLAYER].tickProc != TickNone},
      {"items", ElementDefs[AMMO].touchProc != TouchNone},
      {"creatures", ElementDefs[LION].tickProc != TickNone},
      {"objects", ElementDefs[OBJECT].tickProc != TickNone},
  };
  for (const Group& g : groups) {
    if (!g.installed) absent += std::string(absent.empty() ? "" : ", ") + g.group;
  }
  return absent.empty();
}

TEST(BehaviourTable, EveryGroupIsBound) {
  InitElementDefs();
  std::string absent;
  EXPECT_TRUE(EveryGroupInstalled(absent)) << "groups not installed: " << absent;
}

TEST(BehaviourTable, RowsWithoutANamedOperationKeepTheDefaults) {
  InitElementDefs();
  for (int i = 0; i < kElementCount; ++i) {
    const auto id = static_cast<ElementId>(i);
    const ElementDef& def = ElementDefs[id];
    // A row without a stat has no tick; a row without a glyph rule no draw.
    if (def.cycle < 0) {
      EXPECT_EQ(def.tickProc, TickNone) << def.name.Str();
    }
    if (!def.hasDrawProc) {
      EXPECT_EQ(def.drawProc, DrawNone) << def.name.Str();
    }
  }
}

}  // namespace
}  // namespace yrk
