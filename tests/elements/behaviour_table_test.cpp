// Every operation an element row names must have its procedure installed:
// a row still holding the no-op default for a named operation is listed.
#include <gtest/gtest.h>

#include <string>

#include "elements/element_table.h"

namespace yrk {
namespace {

std::string MissingOperations() {
  std::string missing;
  auto note = [&](ElementId id, std::string_view op) {
    missing += std::string(ElementDefs[id].name.Str()) + " " + std::string(op) + "\n";
  };
  for (int i = 0; i < kElementCount; ++i) {
    const auto id = static_cast<ElementId>(i);
    const ElementOperationNames& names = DefaultOperationNames(id);
    const ElementDef& def = ElementDefs[id];
    if (!names.draw.empty() && def.drawProc == DrawNone) note(id, names.draw);
    if (!names.tick.empty() && def.tickProc == TickNone) note(id, names.tick);
    if (!names.touch.empty() && def.touchProc == TouchNone) note(id, names.touch);
  }
  return missing;
}

// One operation of each group of behaviours: when one of them is missing,
// that group's installer did not run.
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

TEST(BehaviourTable, EveryNamedOperationIsInstalled) {
  InitElementDefs();
  const std::string missing = MissingOperations();
  // Every group is in now: a group missing whole is named first.
  std::string absent;
  EXPECT_TRUE(EveryGroupInstalled(absent)) << "groups not installed: " << absent;
  EXPECT_EQ(missing, "") << "rows naming an operation that has no procedure";
}

TEST(BehaviourTable, RowsWithoutANamedOperationKeepTheDefaults) {
  InitElementDefs();
  for (int i = 0; i < kElementCount; ++i) {
    const auto id = static_cast<ElementId>(i);
    const ElementOperationNames& names = DefaultOperationNames(id);
    const ElementDef& def = ElementDefs[id];
    if (names.draw.empty()) {
      EXPECT_EQ(def.drawProc, DrawNone) << def.name.Str();
    }
    if (names.tick.empty()) {
      EXPECT_EQ(def.tickProc, TickNone) << def.name.Str();
    }
    if (names.touch.empty()) {
      EXPECT_EQ(def.touchProc, TouchNone) << def.name.Str();
    }
  }
}

}  // namespace
}  // namespace yrk
