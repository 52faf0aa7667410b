/*
 * Looks for mistakes in a world's source that show only when its parts are held against each
 * other: exits and passages against the boards, sent labels against the scripts that should have
 * them, tested flags and counters against the places that set them. The whole world is read first,
 * since a passage is compared with the board it leads to. Each board then goes through CheckCells,
 * CheckBoardScripts and CheckReferences, and its script facts are pooled. Flags and counters are
 * judged last, because a script on a later board may set them.
 */
#include "worldsrc/check.h"

#include <map>
#include <set>

#include "world/element_defs.h"
#include "world/model.h"
#include "worldsrc/element_names.h"
#include "worldsrc/script_check.h"
#include "worldsrc/source_reader.h"

namespace yrk::worldsrc {
namespace {

constexpr std::size_t kEngineStatLimit = 151;  // stats 0..OTHER.MAXSTATS at its default

std::string Hex2(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFF);
  return buf;
}

// Stats may stand on the border outside Cells; there they get an EDGE tile of colour 0.
Tile CellAt(const StoredBoard& board, int x, int y) {
  if (x < 1 || x > kBoardWidth || y < 1 || y > kBoardHeight) return Tile{EDGE, 0};
  return board.Cells[CellIndex(x, y)];
}

// ByName points into ByFile. Moving the struct keeps those map entries in place, but a copy would
// still point into the original. Two files may carry the same object name, hence the multimap.
struct BoardScripts {
  std::map<std::string, ScriptFacts> ByFile;  // each script file once
  std::multimap<std::string, const ScriptFacts*> ByName;
};

// The script text of each file, from the stat that carries it.
BoardScripts CheckBoardScripts(const StoredBoard& board, const BoardSource& where, Diagnostics& out) {
  BoardScripts scripts;
  for (std::size_t i = 0; i < board.Stats.size() && i < where.Stats.size(); ++i) {
    const std::string& file = where.Stats[i].ScriptFile;
    // A ScriptLen of 0 means no script and a negative one a reference to another stat, so only a
    // stat that carries the text is checked.
    if (file.empty() || board.Stats[i].Fields.ScriptLen <= 0 || scripts.ByFile.count(file) != 0) continue;
    scripts.ByFile[file] = CheckScript(board.Stats[i].Script, file, out);
  }
  for (const auto& [file, facts] : scripts.ByFile) {
    if (!facts.Name.empty()) scripts.ByName.emplace(facts.Name, &facts);
  }
  return scripts;
}

bool IsGroupTarget(const std::string& target) {
  return target == "ALL" || target == "OTHERS" || target == "SELF";
}

void CheckReferences(const BoardScripts& scripts, Diagnostics& out) {
  for (const auto& [file, facts] : scripts.ByFile) {
    for (const ScriptRef& send : facts.Sends) {
      if (send.Label == "RESTART") continue;
      if (IsGroupTarget(send.Target)) {
        // SELF looks in the sending script alone. ALL and OTHERS accept the label in any script
        // file of the board, the sender's own included, as another object may run the same file.
        bool found = send.Target == "SELF" ? facts.Labels.count(send.Label) != 0 : false;
        for (const auto& [other, f] : scripts.ByFile)
          found = found || (send.Target != "SELF" && f.Labels.count(send.Label) != 0);
        if (!found) out.Warning(file, send.Line, "no object on the board has the label " + send.Label);
        continue;
      }
      const auto [first, last] = scripts.ByName.equal_range(send.Target);
      if (first == last) {
        out.Error(file, send.Line,
                  "#SEND to " + send.Target + ", but no object of that name is on the board");
        continue;
      }
      bool found = false;
      // When several files share the name, one with the label is enough.
      for (auto it = first; it != last; ++it) found = found || it->second->Labels.count(send.Label) != 0;
      if (!found)
        out.Error(file, send.Line,
                  "label " + send.Label + " is sent to " + send.Target + ", which has no :" + send.Label);
    }
    for (const ScriptRef& bind : facts.Binds) {
      if (scripts.ByName.count(bind.Target) == 0 && !IsGroupTarget(bind.Target)) {
        out.Error(file, bind.Line,
                  "#BIND to " + bind.Target + ", but no object of that name is on the board");
      }
    }
  }
}

void CheckCells(const StoredWorld& world, std::size_t b, const BoardSource& where, Diagnostics& out) {
  const StoredBoard& board = world.Boards[b];
  const int boards = static_cast<int>(world.Boards.size());
  BoardInfo info;
  LoadBoardInfo(board.Info.data(), info);
  for (int d = 0; d < 4; ++d) {
    // Boards are numbered from 0, so with 3 boards exit 2 passes and exit 3 is reported.
    const int exit = info.Exits[static_cast<std::size_t>(d)];
    if (exit >= boards)
      out.Error(where.File, where.ExitLines[static_cast<std::size_t>(d)],
                "exit to board " + std::to_string(exit) + ", which does not exist");
  }
  bool has_player = false;
  for (const Tile& t : board.Cells) has_player = has_player || t.Element == PLAYER;
  if (!has_player) out.Error(where.File, where.TitleLine, "the board has no player");
  if (board.Stats.size() > kEngineStatLimit) {
    out.Warning(where.File, where.Stats[kEngineStatLimit].Line,
                "the board has " + std::to_string(board.Stats.size()) + " stats; the engine adds none past " +
                    std::to_string(kEngineStatLimit));
  }
  for (std::size_t i = 0; i < board.Stats.size() && i < where.Stats.size(); ++i) {
    const Stat& s = board.Stats[i].Fields;
    const Tile cell = CellAt(board, s.X, s.Y);
    const int declared = where.Stats[i].DeclaredElement;
    // Negative means that the stat named no element, so there is nothing to compare.
    if (declared >= 0 && declared != cell.Element) {
      out.Error(where.File, where.Stats[i].Line,
                "stat " + std::to_string(i) + " is a " + ElementName(declared) + " but stands on a " +
                    ElementName(cell.Element) + " cell");
    }
    if (cell.Element != PASSAGE) continue;
    // Must come before P3 is used as an index into Boards below.
    if (s.P3 >= boards) {
      out.Error(where.File, where.Stats[i].Line,
                "passage to board " + std::to_string(s.P3) + ", which does not exist");
      continue;
    }
    // A passage of colour 0x1F needs a PASSAGE cell of colour 0x1F on the board in P3. Cells are
    // searched, not stats, and a passage to its own board matches itself.
    bool matched = false;
    for (const Tile& t : world.Boards[s.P3].Cells)
      matched = matched || (t.Element == PASSAGE && t.Colour == cell.Colour);
    if (!matched) {
      out.Error(
          where.File, where.Stats[i].Line,
          "passage of colour " + Hex2(cell.Colour) + " leads to a board without a passage of that colour");
    }
  }
}

}  // namespace

void CheckWorldSource(const SourceFiles& files, Diagnostics& out) {
  StoredWorld world;
  WorldSource where;
  if (!ReadWorldSource(files, world, where, out)) return;
  std::set<std::string> flags_set, counters_set;
  // Holds copies, since the facts of each board go away with scripts at the end of the loop body.
  std::vector<ScriptFacts> all;
  for (std::size_t b = 0; b < world.Boards.size(); ++b) {
    CheckCells(world, b, where.Boards[b], out);
    const BoardScripts scripts = CheckBoardScripts(world.Boards[b], where.Boards[b], out);
    CheckReferences(scripts, out);
    for (const auto& [file, facts] : scripts.ByFile) {
      flags_set.insert(facts.FlagsSet.begin(), facts.FlagsSet.end());
      counters_set.insert(facts.CountersSet.begin(), facts.CountersSet.end());
      all.push_back(facts);
    }
  }
  // Flags already set in the world's stored info count as set, even if no script sets them.
  for (const std::string& flag : FlagNames(world.Info.data() + kFlagsOffset)) flags_set.insert(flag);
  WorldInfo info;
  LoadWorldInfo(world.Info.data(), info);
  for (const ScriptFacts& facts : all) {
    for (const ScriptRef& test : facts.FlagsTested) {
      if (flags_set.count(test.Label) == 0)
        out.Warning(facts.File, test.Line, "flag " + test.Label + " is tested but never set");
    }
    // A world counter that starts at 0 and no script changes always reads 0.
    for (const ScriptRef& read : facts.CountersRead) {
      if (counters_set.count(read.Label) == 0 &&
          info.WorldParams[static_cast<std::size_t>(WorldCounterIndex(read.Label))] == 0) {
        out.Warning(facts.File, read.Line, "counter " + read.Label + " is tested but never set");
      }
    }
  }
}

}  // namespace yrk::worldsrc
