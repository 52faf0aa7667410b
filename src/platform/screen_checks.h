#pragma once
// The screen checks of one run: the DUMP and EXPECT checkpoints of its key
// script and the expected screen at its stop (--expect-screen). Expected
// files are read before the run, so a missing or malformed one refuses the
// run at once; comparisons are all made and reported together at the end.
// With update set, every expected file is written instead of compared.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/screen_dump.h"

namespace yrk {

// An expected dump larger than this is refused unread (a dump is about 10 KB).
constexpr std::size_t kMaxExpectedDumpBytes = 64 * 1024;

// Reads a dump file as expected cells; on failure *error is one line naming it.
bool ReadExpectedScreen(const std::string& path, DumpCells* cells, std::string* error);

class ScreenChecks {
 public:
  ScreenChecks(std::vector<ScreenCheckpoint> checkpoints, std::string expect_at_stop, bool update);

  // Reads every expected file (nothing when updating); false with *error set
  // for the first that cannot be read or is not a dump.
  bool Load(std::string* error);

  // Checkpoint `index` of the key script is reached: dump or compare.
  void AtCheckpoint(std::size_t index, const ScreenFrame& screen);
  // The run has stopped (or ended): the --expect-screen comparison.
  void AtStop(const ScreenFrame& screen);

  // The run is over: a checkpoint never reached counts as failed (a dump
  // as not written, an expected screen as not matched). Returns everything
  // to tell: failed comparisons with their diffs, dumps that could not be
  // written, checkpoints never reached; empty when all is well.
  std::string Finish();
  bool ComparisonFailed() const { return failed_comparisons_ > 0; }
  bool WriteFailed() const { return failed_writes_ > 0; }

 private:
  void Compare(const std::string& path, const std::string& what, const ScreenFrame& screen);
  void Write(const std::string& path, const std::string& what, const ScreenFrame& screen);

  std::vector<ScreenCheckpoint> checkpoints_;
  std::vector<bool> reached_;
  std::string expect_at_stop_;
  bool update_;
  bool stopped_ = false;
  std::map<std::string, DumpCells> expected_;
  std::string report_;
  int comparisons_ = 0;
  int failed_comparisons_ = 0;
  int failed_writes_ = 0;
};

}  // namespace yrk
