// The .HI file, the list window and the new-entry name box.
#include "game/high_scores.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "board/draw.h"
#include "board/sidebar.h"
#include "input/input.h"
#include "video/video.h"
#include "world/atomic_file.h"
#include "world/companion_files.h"
#include "world/file_places.h"
#include "world/layout.h"
#include "world/model.h"
#include "world/save_messages.h"

namespace yrk {

HighScoreList HighScores;

namespace {

constexpr std::string_view kExtension = ".HI";
constexpr std::string_view kNewEntryName = "-- You! --";
constexpr std::uint8_t kBoxColour = 0x4F;      // white on red
constexpr std::uint8_t kNameTextColour = 0x4E; // yellow on red
constexpr int kBoxColumn = 3;
constexpr int kBoxTopRow = 18;
constexpr int kPromptRow = 19;
constexpr int kReasonRow = 21;
constexpr std::size_t kBoxTextWidth = 43;  // centred, stays inside the frame
constexpr int kNameColumn = 10;
constexpr int kNameRow = 22;
constexpr int kNameWidth = 34;
constexpr std::string_view kPrompt = "Congratulations!  Enter your name:";

// The world name as a file name part: nothing that leaves the directory.
bool SafeBaseName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

std::string WorldName() { return TheWorld.Info.Name.Str(); }

// The text window's frame rows, drawn in the box's own colour.
std::array<std::string, 6> BoxRows() {
  const std::string rule(45, '\xCD');
  const std::string top = "\xC6\xD1" + rule + "\xD1\xB5";
  const std::string bottom = "\xC6\xCF" + rule + "\xCF\xB5";
  const std::string separator = " \xC6" + rule + "\xB5 ";
  const std::string text_row = " \xB3" + std::string(45, ' ') + "\xB3 ";
  return {top, text_row, separator, text_row, text_row, bottom};
}

// The red box over the board, its text rows empty.
void DrawBox() {
  const std::array<std::string, 6> rows = BoxRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ScreenWrite(kBoxColumn, static_cast<std::uint8_t>(kBoxTopRow + i), kBoxColour, rows[i]);
  }
}

// A text centred in the box on row y.
void BoxLine(int y, std::string_view text) {
  const int column = (50 - static_cast<int>(text.size())) / 2 + 4;
  ScreenWrite(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(y), kBoxColour, text);
}

// The board cells under the box.
void RedrawUnderBox() {
  for (std::int16_t y = 19; y <= 24; ++y) {
    for (std::int16_t x = 4; x <= 54; ++x) DrawTile(x, y);
  }
}

// Asks for the new entry's name in the red box over the board, then puts the
// board cells under the box back.
void AskEntryName(PString<kLineEditCapacity>& name) {
  DrawBox();
  BoxLine(kPromptRow, kPrompt);
  name = "";
  LineEdit(kNameColumn, kNameRow, kBoxColour, kNameTextColour, kNameWidth, kLineEditAny, name);
  RedrawUnderBox();
}

// A faithful copy ignored a list that could not be written, so the player
// believed the new entry kept. The box tells him why, until a key is pressed.
void TellListNotSaved(int error) {
  DrawBox();
  BoxLine(kPromptRow, FitText("Could not save ", WorldName() + std::string(kExtension), ":", kBoxTextWidth));
  BoxLine(kReasonRow, FitText("", FileErrorReason(error), "", kBoxTextWidth));
  WaitForKeyCode();
  RedrawUnderBox();
}

}  // namespace

void ClearHighScores(HighScoreList& list) {
  for (HighScoreEntry& entry : list) entry = HighScoreEntry{};
}

// A faithful copy reads the file as one record and does not check the read; a
// file of another length is read here entry by entry, as far as it goes.
void DecodeHighScores(const std::uint8_t* bytes, std::size_t len, HighScoreList& list) {
  ClearHighScores(list);
  if (bytes == nullptr) return;
  for (int i = 1; i <= kHighScoreCount; ++i) {
    const std::size_t at = static_cast<std::size_t>(i - 1) * kHighScoreEntryBytes;
    if (len < at + kHighScoreEntryBytes) break;
    list[static_cast<std::size_t>(i)].Name.Load(bytes + at);
    list[static_cast<std::size_t>(i)].Score = GetInt16(bytes + at + 51);
  }
}

std::array<std::uint8_t, kHighScoreFileBytes> EncodeHighScores(const HighScoreList& list) {
  std::array<std::uint8_t, kHighScoreFileBytes> bytes{};
  for (int i = 1; i <= kHighScoreCount; ++i) {
    std::uint8_t* at = bytes.data() + static_cast<std::size_t>(i - 1) * kHighScoreEntryBytes;
    list[static_cast<std::size_t>(i)].Name.Store(at);
    PutInt16(at + 51, list[static_cast<std::size_t>(i)].Score);
  }
  return bytes;
}

int HighScorePosition(const HighScoreList& list, std::int16_t score) {
  if (score < 1) return 0;
  for (int i = 1; i <= kHighScoreCount; ++i) {
    if (list[static_cast<std::size_t>(i)].Score <= score) return i;
  }
  return 0;
}

int BuildHighScoreLines(TextWindow& window, const HighScoreList& list, int entry) {
  TextWindowClear(window);
  TextWindowAppend(window, "Score  Name");
  TextWindowAppend(window, "-----  ----------------------------------");
  int entry_line = 0;
  for (int i = 1; i <= kHighScoreCount; ++i) {
    const HighScoreEntry& e = list[static_cast<std::size_t>(i)];
    if (e.Name.Empty() || e.Score <= 0) continue;
    std::string score = std::to_string(e.Score);
    if (score.size() < 5) score.insert(0, 5 - score.size(), ' ');
    TextWindowAppend(window, score + "  " + e.Name.Str());
    if (i == entry) entry_line = window.LineCount;
  }
  return entry_line;
}

void LoadHighScores() {
  ClearHighScores(HighScores);
  const std::string name = WorldName();
  if (!SafeBaseName(name)) return;
  const std::string path = FindWorldCompanion(name, kExtension);
  if (path.empty()) return;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;
  std::array<std::uint8_t, kHighScoreFileBytes> bytes{};
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  DecodeHighScores(bytes.data(), got, HighScores);
}

bool SaveHighScores(int* error) {
  int ignored = 0;
  if (error == nullptr) error = &ignored;
  const std::string name = WorldName();
  if (!SafeBaseName(name)) {
    *error = EINVAL;
    return false;
  }
  // A faithful copy creates the file in place; it is replaced only once the new
  // one is complete. An existing file spelt in another case is the one replaced.
  std::string path = FindCompanionFile(WritableDirectory(), name, kExtension);
  if (path.empty()) path = WritableFilePath(name + std::string(kExtension));
  if (path.empty()) {
    *error = 0;  // no folder can be written
    return false;
  }
  const auto bytes = EncodeHighScores(HighScores);
  return WriteFileAtomically(path, bytes.data(), bytes.size(), error);
}

void ShowHighScores() {
  TextWindow window;
  BuildHighScoreLines(window, HighScores);
  if (window.LineCount > 2) {
    window.Title = "High scores for " + WorldName();
    TextWindowOpen(window);
    TextWindowSelect(window, kTextWindowViewFile);
    TextWindowClose(window);
  }
  TextWindowFree(window);
}

void HighScoreAdd(std::int16_t score) {
  const int pos = HighScorePosition(HighScores, score);
  if (pos == 0) return;
  for (int i = kHighScoreCount; i > pos; --i) {
    HighScores[static_cast<std::size_t>(i)] = HighScores[static_cast<std::size_t>(i - 1)];
  }
  HighScoreEntry& entry = HighScores[static_cast<std::size_t>(pos)];
  entry.Name = kNewEntryName;
  entry.Score = score;

  TextWindow window;
  const int line = BuildHighScoreLines(window, HighScores, pos);
  // A faithful copy makes the entry's number the current line, which the two
  // heading lines and any unnamed entries above put off the new entry; the
  // marker stands on the entry's own line.
  if (line > 0) window.LinePos = static_cast<std::int16_t>(line);
  window.Title = "New high score for " + WorldName();
  TextWindowOpen(window);
  TextWindowDraw(window, false);

  PString<kLineEditCapacity> name;
  AskEntryName(name);
  entry.Name = name.View();

  int error = 0;
  if (!SaveHighScores(&error)) TellListNotSaved(error);
  TextWindowClose(window);
  DrawAllTiles();
  TextWindowFree(window);
}

}  // namespace yrk
