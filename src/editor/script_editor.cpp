/*
 * Edits script text as a vector of lines on the full screen and hands the result back to a stat.
 * EditStatScript splits a stat's text into lines, lets EditScriptLines change them and stores the
 * joined text in a new block. EditScriptLines loops: clamp, draw, read a key, act. The helpers
 * share one ScriptView that refers to the caller's lines, so edits land there at once and leaving
 * does not undo them. They index the cursor's line without a check, so KeepInView must run before
 * the next key is handled, and the vector must keep at least one line.
 */
#include "editor/script_editor.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "board/object_files.h"
#include "board/sidebar.h"
#include "editor/editor_keys.h"
#include "editor/field_prompts.h"
#include "editor/script_marks.h"
#include "platform/platform.h"
#include "video/video.h"
#include "world/atomic_file.h"
#include "world/file_places.h"
#include "world/model.h"

namespace yrk {
namespace {

constexpr int kFirstRow = 1;
constexpr int kRows = 23;  // screen rows 1..23 hold lines; 0 the title, 24 the keys
constexpr std::uint8_t kTextColour = 0x1F;
constexpr std::uint8_t kBarColour = 0x70;
constexpr std::size_t kLineMax = 254;  // a stored line with its carriage return is 255 bytes
constexpr std::size_t kFileBytesMax = 1 << 20;

struct ScriptView {
  std::vector<std::string>& Lines;
  int Line = 0;    // 0-based
  int Column = 0;  // 0-based, may equal the line's length
  int Top = 0;     // first line shown
  bool Insert = true;
  std::vector<std::string> Cut;  // lines cut, pasted together
  std::string Notice;
  std::vector<ScriptMark> Marks;  // the checker's findings, by line
};

constexpr std::uint8_t kErrorColour = 0x4F;
constexpr std::uint8_t kWarningColour = 0x6F;

// Marks count lines from 1 and the view from 0, so index 2 matches a mark whose Line is 3. The
// first match wins; null means no mark.
const ScriptMark* MarkOn(const ScriptView& view, int index) {
  for (const ScriptMark& mark : view.Marks) {
    if (mark.Line == index + 1) return &mark;
  }
  return nullptr;
}

// The old marks go first, so a null checker leaves none. LinesToScript drops only empty lines at
// the end, so the line numbers found still fit the view.
void CheckLines(ScriptView& view) {
  view.Marks.clear();
  if (CheckEditedScript != nullptr) view.Marks = CheckEditedScript(LinesToScript(view.Lines));
}

void Put(int x, int y, std::uint8_t colour, std::string_view text) {
  ScreenWrite(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), colour, text);
}

// Also cuts text longer than width; the blanks wipe what the row showed before.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

void Draw(const ScriptView& view, const std::string& title) {
  // The finding on the cursor's line is told on the title bar.
  const ScriptMark* here = MarkOn(view, view.Line);
  // A notice hides the finding until the next key clears it.
  const std::string told = !view.Notice.empty() ? view.Notice : here != nullptr ? here->Message : "";
  Put(0, 0, kBarColour,
      Padded(" " + title + "   line " + std::to_string(view.Line + 1) + "/" +
                 std::to_string(view.Lines.size()) + (view.Insert ? "  insert" : "  overwrite") + "  " + told,
             kScreenColumns));
  // Long lines scroll sideways with the cursor.
  const int shift = std::max(0, view.Column - (kScreenColumns - 2));
  for (int row = 0; row < kRows; ++row) {
    const int index = view.Top + row;
    std::string text;
    if (index < static_cast<int>(view.Lines.size())) {
      const std::string& line = view.Lines[static_cast<std::size_t>(index)];
      if (index == view.Line && static_cast<int>(line.size()) > shift)
        text = line.substr(static_cast<std::size_t>(shift));
      else if (index != view.Line)
        text = line;
    }
    const ScriptMark* mark = MarkOn(view, index);
    const std::uint8_t colour = mark == nullptr ? kTextColour : mark->Error ? kErrorColour : kWarningColour;
    Put(0, kFirstRow + row, colour, Padded(text, kScreenColumns));
  }
  Put(0, 24, kBarColour,
      Padded(" Ins mode  F5 cut line  F6 paste  F7 load .OBJ  F8 save .OBJ  Esc done", kScreenColumns));
  const int cursor_row = view.Line - view.Top + kFirstRow;
  const std::string& line = view.Lines[static_cast<std::size_t>(view.Line)];
  const char under =
      view.Column < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(view.Column)] : ' ';
  // The shift keeps x at kScreenColumns - 2 or less: on 80 columns, column 100 gives shift 22 and
  // x 78.
  Put(view.Column - shift, cursor_row, 0x71, std::string_view(&under, 1));
}

void KeepInView(ScriptView& view) {
  const int count = static_cast<int>(view.Lines.size());
  view.Line = std::clamp(view.Line, 0, count - 1);
  const int length = static_cast<int>(view.Lines[static_cast<std::size_t>(view.Line)].size());
  view.Column = std::clamp(view.Column, 0, length);
  if (view.Line < view.Top) view.Top = view.Line;
  if (view.Line >= view.Top + kRows) view.Top = view.Line - kRows + 1;
}

std::string& CurrentLine(ScriptView& view) { return view.Lines[static_cast<std::size_t>(view.Line)]; }

// Overwrite mode at the line's end inserts, so the line grows there too. Replacing a character
// works even on a full line.
void TypeCharacter(ScriptView& view, char c) {
  std::string& line = CurrentLine(view);
  const auto at = static_cast<std::size_t>(view.Column);
  if (!view.Insert && at < line.size()) {
    line[at] = c;
  } else if (line.size() < kLineMax) {
    line.insert(at, 1, c);
  } else {
    view.Notice = "Line full";
    return;
  }
  ++view.Column;
}

void SplitLine(ScriptView& view) {
  std::string& line = CurrentLine(view);
  std::string rest = line.substr(static_cast<std::size_t>(view.Column));
  line.resize(static_cast<std::size_t>(view.Column));
  // The insert may move the vector's storage, so the line reference must not be used after it.
  view.Lines.insert(view.Lines.begin() + view.Line + 1, std::move(rest));
  ++view.Line;
  view.Column = 0;
}

// Joins line (0-based) with the one after it, when the two fit in one.
void JoinWithNext(ScriptView& view, int line) {
  if (line + 1 >= static_cast<int>(view.Lines.size())) return;
  std::string& first = view.Lines[static_cast<std::size_t>(line)];
  const std::string& second = view.Lines[static_cast<std::size_t>(line + 1)];
  // 200 and 54 characters fit, 200 and 55 do not. A refusal leaves both lines alone, which
  // Backspace notices by the unchanged line count.
  if (first.size() + second.size() > kLineMax) {
    view.Notice = "Joined line too long";
    return;
  }
  first += second;
  view.Lines.erase(view.Lines.begin() + line + 1);
}

void Backspace(ScriptView& view) {
  if (view.Column > 0) {
    CurrentLine(view).erase(static_cast<std::size_t>(view.Column - 1), 1);
    --view.Column;
  } else if (view.Line > 0) {
    // The upper line's length is taken before the join, as it is where the cursor belongs
    // afterwards: "abc" and "def" give column 3.
    const int column = static_cast<int>(view.Lines[static_cast<std::size_t>(view.Line - 1)].size());
    const std::size_t before = view.Lines.size();
    JoinWithNext(view, view.Line - 1);
    if (view.Lines.size() < before) {
      --view.Line;
      view.Column = column;
    }
  }
}

void Delete(ScriptView& view) {
  std::string& line = CurrentLine(view);
  if (view.Column < static_cast<int>(line.size())) {
    line.erase(static_cast<std::size_t>(view.Column), 1);
  } else {
    JoinWithNext(view, view.Line);
  }
}

// F5 cuts the line into the cut buffer (lines cut one after the other are
// kept together); F6 pastes the buffer above the cursor's line.
void CutLine(ScriptView& view, bool continuing) {
  if (!continuing) view.Cut.clear();
  view.Cut.push_back(CurrentLine(view));
  // The only line is emptied, not erased, so that one line remains. Erasing the last of several
  // leaves Line one past the end until KeepInView runs.
  if (view.Lines.size() == 1) {
    view.Lines[0].clear();
  } else {
    view.Lines.erase(view.Lines.begin() + view.Line);
  }
  view.Column = 0;
}

// Line stays, so the cursor ends on the first pasted line. The buffer is kept and can be pasted
// again.
void PasteLines(ScriptView& view) {
  view.Lines.insert(view.Lines.begin() + view.Line, view.Cut.begin(), view.Cut.end());
  view.Column = 0;
}

std::string ObjectFileName(std::string_view name) {
  std::string upper(name.substr(0, kObjectNameLen));
  // toupper is undefined for negative values, hence the step through unsigned char.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper + ".OBJ";
}

void LoadFile(ScriptView& view) {
  const auto name = AskLine("Load .OBJ file:", "", static_cast<int>(kObjectNameLen));
  if (!name || name->empty()) return;
  const std::string path = FindObjectFile(WorldDirectory(), *name);
  std::ifstream in(path, std::ios::binary);
  if (path.empty() || !in) {
    view.Notice = "No file " + ObjectFileName(*name);
    return;
  }
  // One byte more than the limit is read, which tells a file of exactly the limit from a larger
  // one.
  std::string bytes(kFileBytesMax + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kFileBytesMax) {
    view.Notice = "File too large";
    return;
  }
  std::string text(kObjectScriptMaxLen, '\0');
  const std::size_t len = AppendObjectLines(bytes, text.data(), 0, 0);
  text.resize(len);
  // Replaces the whole script, while the cut buffer stays, so lines cut before can be pasted into
  // the loaded text.
  view.Lines = ScriptToLines(text);
  view.Line = view.Column = view.Top = 0;
  view.Notice = "Loaded " + ObjectFileName(*name);
}

void SaveFile(ScriptView& view) {
  const auto name = AskLine("Save .OBJ file:", "", static_cast<int>(kObjectNameLen));
  if (!name || name->empty()) return;
  const std::string file = ObjectFileName(*name);
  // The first slash, backslash or dot must be the dot of ".OBJ". DOOR.OBJ has it at 4 of 8 and
  // passes; A.B.OBJ has one at 1, not 3, and is refused.
  if (file.find_first_of("/\\.") != file.size() - 4) {
    view.Notice = "Bad file name";
    return;
  }
  std::string text;
  // Written straight from the lines, so empty lines at the end are saved too, unlike in
  // LinesToScript.
  for (const std::string& line : view.Lines) text += line + "\r\n";
  const std::string path = WritableFilePath(file);
  const bool written =
      WriteFileAtomically(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  view.Notice = written ? "Saved " + file : "Not saved: " + file;
}

}  // namespace

// A carriage return ends a line rather than separating two: "a\rb" and "a\rb\r" both give a and b.
// Empty text gives one empty line, so the result is never empty.
std::vector<std::string> ScriptToLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\r') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

// Puts a carriage return after the last line kept as well, so "a\rb" comes back as "a\rb\r". Lines
// that are all empty give empty text.
std::string LinesToScript(const std::vector<std::string>& lines) {
  std::size_t last = lines.size();
  while (last > 0 && lines[last - 1].empty()) --last;  // no trailing empty lines
  std::string text;
  for (std::size_t i = 0; i < last; ++i) text += lines[i] + "\r";
  return text;
}

bool EditScriptLines(std::vector<std::string>& lines, const std::string& title) {
  if (lines.empty()) lines.emplace_back();
  // Copied after the empty case is filled in, so that added line does not count as a change.
  // Typing something and removing it again also returns false.
  const std::vector<std::string> before = lines;
  ScriptView view{lines, 0, 0, 0, true, {}, {}, {}};
  bool cutting = false;
  CheckLines(view);
  for (;;) {
    KeepInView(view);
    Draw(view, title);
    const EditorKey key = ReadEditorKey(nullptr);
    view.Notice.clear();
    if (key.Closing || key.Code == kKeyEscape) break;
    // Another key between two cuts ends the run: F5 F5 keeps both lines, F5 Down F5 only the
    // second.
    const bool was_cutting = cutting;
    cutting = false;
    switch (key.Code) {
      case kKeyUp:
        --view.Line;
        break;
      case kKeyDown:
        ++view.Line;
        break;
      case kKeyLeft:
        --view.Column;
        break;
      case kKeyRight:
        ++view.Column;
        break;
      case kKeyHome:
        view.Column = 0;
        break;
      case kKeyEnd:
        view.Column = static_cast<int>(CurrentLine(view).size());
        break;
      case kKeyPageUp:
        view.Line -= kRows;
        view.Top = std::max(0, view.Top - kRows);
        break;
      case kKeyPageDown:
        view.Line += kRows;
        break;
      case kKeyInsert:
        view.Insert = !view.Insert;
        break;
      case kKeyEnter:
        SplitLine(view);
        break;
      case kKeyBackspace:
        Backspace(view);
        break;
      case kKeyDelete:
        Delete(view);
        break;
      case kKeyF5:
        CutLine(view, was_cutting);
        cutting = true;
        break;
      case kKeyF6:
        PasteLines(view);
        break;
      case kKeyF7:
        LoadFile(view);
        break;
      case kKeyF8:
        SaveFile(view);
        break;
      default:
        if (key.Code >= 32 && key.Code < 127) TypeCharacter(view, static_cast<char>(key.Code));
        break;
    }
    // Skips the check for the codes from Home to PgDn. A key that changes text must have its code
    // outside that range, or the marks go stale.
    if (key.Code < kKeyHome || key.Code > kKeyPageDown) CheckLines(view);
  }
  return lines != before;
}

bool EditStatScript(int index, std::string& notice) {
  Board& board = TheWorld.Board;
  if (index < 0 || index > board.StatCount) return false;
  Stat& stat = board.Stats[static_cast<std::size_t>(index)];
  // A script of length 0 counts as none, so stats without text are not taken for sharers.
  const ScriptText old_block = stat.ScriptLen > 0 ? stat.Script : nullptr;
  std::vector<int> sharers;
  if (old_block != nullptr) {
    for (int i = 0; i <= board.StatCount; ++i) {
      if (i != index && board.Stats[static_cast<std::size_t>(i)].Script == old_block) sharers.push_back(i);
    }
  }
  bool for_all = false;
  if (!sharers.empty()) {
    for_all = SidebarAskYesNo("Shared: edit all? ");
    if (!for_all) notice = "Private copy made";
  }
  std::string text =
      old_block != nullptr ? std::string(old_block.get(), static_cast<std::size_t>(stat.ScriptLen)) : "";
  std::vector<std::string> lines = ScriptToLines(text);
  const std::string title = sharers.empty()
                                ? "Script of stat " + std::to_string(index)
                                : "Script shared by " + std::to_string(sharers.size() + 1) + " stats";
  const bool edited = EditScriptLines(lines, title);
  // Unchanged text still goes on when a private copy was asked for, since the stat has yet to
  // leave the shared block; the result is then true.
  if (!edited && (for_all || sharers.empty())) return false;
  const std::string new_text = LinesToScript(lines);
  // Tested before a stat is touched, so a refusal leaves the old script in place, though the edit
  // is lost.
  if (new_text.size() > kObjectScriptMaxLen) {
    notice = "Script too long: at most " + std::to_string(kObjectScriptMaxLen) + " bytes";
    return false;
  }
  // One block serves all the owners, so stats edited together go on sharing and are found as
  // sharers next time.
  const ScriptText block = ScriptText::Copy(new_text);
  const auto len = static_cast<std::int16_t>(new_text.size());
  std::vector<int> owners = {index};
  if (for_all) owners.insert(owners.end(), sharers.begin(), sharers.end());
  // The old text goes once no stat holds it any more.
  for (const int owner : owners) {
    Stat& s = board.Stats[static_cast<std::size_t>(owner)];
    s.Script = block;
    s.ScriptLen = len;
    // A position in the old text means nothing in the new one, so the script starts over.
    s.ScriptPos = 0;
  }
  return true;
}

}  // namespace yrk
