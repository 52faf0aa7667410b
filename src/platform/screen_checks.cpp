/*
 * Takes the screen checks of a run from loading to report. Load fills expected_, keyed by path,
 * and has to come before the first comparison. AtCheckpoint and AtStop then pass each screen to
 * Compare or Write, which stop nothing on failure but add to the counters and to report_. Finish
 * counts the checkpoints still open and hands the collected text to the caller.
 */
#include "platform/screen_checks.h"

#include <cstdio>
#include <fstream>
#include <utility>

#include "platform/screen_diff.h"

namespace yrk {
namespace {

// Script time as seconds with hundredths, as scripts count it.
std::string ScriptTime(std::uint64_t at_us) {
  char text[40];
  // Hundredths are cut, not rounded: 1239999 us gives "1.23 s".
  std::snprintf(text, sizeof text, "%llu.%02llu s", static_cast<unsigned long long>(at_us / 1000000),
                static_cast<unsigned long long>(at_us / 10000 % 100));
  return text;
}

std::string CheckpointName(const ScreenCheckpoint& point) {
  return std::string(point.Kind == CheckpointKind::kDump ? "DUMP:" : "EXPECT:") + point.Path + " at " +
         ScriptTime(point.AtUs);
}

}  // namespace

bool ReadExpectedScreen(const std::string& path, DumpCells* cells, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  // One byte more than the limit, so that a file that is too large shows itself by filling the
  // buffer.
  std::string text(kMaxExpectedDumpBytes + 1, '\0');
  if (in) in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets both the fail and the end-of-file state, so only a failure
  // without end of file (such as a failed open) is an error here.
  if (!in && !in.eof()) {
    *error = "the expected screen " + path + " cannot be read (--update-expected writes it)";
    return false;
  }
  if (static_cast<std::size_t>(in.gcount()) > kMaxExpectedDumpBytes) {
    *error = "the expected screen " + path + " is not a screen dump: it is too large";
    return false;
  }
  // Without this cut the unread zero bytes would count as text after the last attribute row and
  // the dump would be refused.
  text.resize(static_cast<std::size_t>(in.gcount()));
  std::string why;
  const std::optional<DumpCells> parsed = ParseScreenDump(text, &why);
  if (!parsed) {
    *error = "the expected screen " + path + " is not a screen dump: " + why;
    return false;
  }
  *cells = *parsed;
  return true;
}

// reached_ takes its size from the checkpoints_ member, not from the moved-from parameter; this
// needs checkpoints_ to stay declared before reached_ in the class.
ScreenChecks::ScreenChecks(std::vector<ScreenCheckpoint> checkpoints, std::string expect_at_stop, bool update)
    : checkpoints_(std::move(checkpoints)),
      reached_(checkpoints_.size(), false),
      expect_at_stop_(std::move(expect_at_stop)),
      update_(update) {}

bool ScreenChecks::Load(std::string* error) {
  if (update_) return true;
  std::vector<std::string> paths;
  for (const ScreenCheckpoint& point : checkpoints_)
    if (point.Kind == CheckpointKind::kExpect) paths.push_back(point.Path);
  if (!expect_at_stop_.empty()) paths.push_back(expect_at_stop_);
  for (const std::string& path : paths) {
    // Several checks may name the same file; it is read once.
    if (expected_.count(path) != 0) continue;
    DumpCells cells{};
    if (!ReadExpectedScreen(path, &cells, error)) return false;
    expected_[path] = cells;
  }
  return true;
}

void ScreenChecks::AtCheckpoint(std::size_t index, const ScreenFrame& screen) {
  // Each checkpoint counts once, with the first screen given for it; repeats and indexes out of
  // range are ignored.
  if (index >= checkpoints_.size() || reached_[index]) return;
  reached_[index] = true;
  const ScreenCheckpoint& point = checkpoints_[index];
  // When updating, an EXPECT checkpoint is written just like a DUMP.
  if (point.Kind == CheckpointKind::kDump || update_) {
    Write(point.Path, CheckpointName(point), screen);
  } else {
    Compare(point.Path, CheckpointName(point), screen);
  }
}

void ScreenChecks::AtStop(const ScreenFrame& screen) {
  if (stopped_ || expect_at_stop_.empty()) return;
  stopped_ = true;
  const std::string what = "--expect-screen " + expect_at_stop_ + " at the stop";
  if (update_) {
    Write(expect_at_stop_, what, screen);
  } else {
    Compare(expect_at_stop_, what, screen);
  }
}

void ScreenChecks::Compare(const std::string& path, const std::string& what, const ScreenFrame& screen) {
  ++comparisons_;
  const auto found = expected_.find(path);
  if (found == expected_.end()) return;  // Load() was not called: nothing to compare with
  const int rows = CountDifferingRows(found->second, screen.Cells);
  if (rows == 0) return;
  ++failed_comparisons_;
  report_ += "yrk: " + what + ": the screen differs from " + path + " in " + std::to_string(rows) +
             (rows == 1 ? " row\n" : " rows\n") + FormatScreenDiff(found->second, screen.Cells);
}

void ScreenChecks::Write(const std::string& path, const std::string& what, const ScreenFrame& screen) {
  std::string error;
  if (WriteScreenDump(screen, path, &error)) return;
  ++failed_writes_;
  report_ += "yrk: " + what + ": " + error + "\n";
}

std::string ScreenChecks::Finish() {
  for (std::size_t i = 0; i < checkpoints_.size(); ++i) {
    if (reached_[i]) continue;
    // Marked so that a second call does not count it as failed again.
    reached_[i] = true;
    const ScreenCheckpoint& point = checkpoints_[i];
    // When updating, an EXPECT checkpoint would have been written, so missing it counts as a
    // failed write and not as a failed comparison.
    const bool comparison = point.Kind == CheckpointKind::kExpect && !update_;
    ++(comparison ? failed_comparisons_ : failed_writes_);
    comparisons_ += comparison ? 1 : 0;
    report_ += "yrk: " + CheckpointName(point) + " was not reached: the run ended before it\n";
  }
  // Stands after the loop so that both totals include the checkpoints never reached.
  if (failed_comparisons_ > 0) {
    report_ += "yrk: " + std::to_string(failed_comparisons_) + " of " + std::to_string(comparisons_) +
               " screen comparisons failed\n";
  }
  std::string out;
  // Leaves report_ empty, so the diffs are handed out once; the counters stay for ComparisonFailed
  // and WriteFailed.
  out.swap(report_);
  return out;
}

}  // namespace yrk
