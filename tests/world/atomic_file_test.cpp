// Replacing files: complete writes replace, failed writes at any step keep
// the old file and leave no temporary file behind.
#include "world/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/world_save.h"
#include "world/world_file_fixture.h"

namespace yrk::testing {
namespace {

namespace fs = std::filesystem;

// Returns the bare names in a directory, sorted because directory_iterator promises no order.
// Comparing the result with a one-name list therefore fails on any leftover file, whatever it is
// called.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/yrk_atomic_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The fault is set apart from any AtomicFile, so it outlives the test body. Clearing it here
    // covers a test that an ASSERT ended early; otherwise the next test would start with the fault
    // still on.
    SetAtomicFault(AtomicFault::kNone);
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string dir_;
};

TEST_F(AtomicFileTest, WritesANewFileAndReplacesAnOldOne) {
  const std::string path = dir_ + "/OUTPUT.TXT";
  const Bytes first = Text("first version\r");
  ASSERT_TRUE(WriteFileAtomically(path, first.data(), first.size()));
  EXPECT_EQ(ReadBytes(path), first);
  const Bytes second = Text("second, longer version\r");
  ASSERT_TRUE(WriteFileAtomically(path, second.data(), second.size()));
  EXPECT_EQ(ReadBytes(path), second);
  // A null pointer with size 0 is a valid write: it replaces the file with an empty one instead of
  // leaving the second version.
  ASSERT_TRUE(WriteFileAtomically(path, nullptr, 0));
  EXPECT_EQ(ReadBytes(path), Bytes{});
  EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"OUTPUT.TXT"});
}

TEST_F(AtomicFileTest, FailureAtAnyStepKeepsTheOldFile) {
  const struct {
    const char* what;
    AtomicFault fault;
    // Bytes let through before a write fails. With 10000 bytes to write in parts of 4000 and 6000,
    // 5000 fails 1000 bytes into the second part, and 9999 holds back just the final byte.
    std::size_t after_bytes;
    int error;  // the system's reason, which the caller gets back
  } cases[] = {
      {"create", AtomicFault::kFailOpen, 0, EACCES},
      {"first byte", AtomicFault::kFailWrite, 0, ENOSPC},
      {"middle", AtomicFault::kFailWrite, 5000, EDQUOT},
      {"last byte", AtomicFault::kFailWrite, 9999, ENOSPC},
      {"flush", AtomicFault::kFailSync, 0, EIO},
      {"rename", AtomicFault::kFailRename, 0, EROFS},
  };
  const std::string path = dir_ + "/KEEP.HI";
  const Bytes old = Text("the old list");
  ASSERT_TRUE(WriteFileAtomically(path, old.data(), old.size()));
  const Bytes next(10000, 0x5A);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set once for two attempts: the fault stays on after it strikes, so WriteFileAtomically below
    // must fail with the same error.
    SetAtomicFault(c.fault, c.after_bytes, c.error);
    // Written in two parts, as a caller streaming a file would.
    AtomicFile file;
    const bool opened = AtomicFileOpen(file, path);
    if (opened) {
      // The results of both writes are ignored on purpose. A failed write has to be remembered in
      // the file, so that the commit refuses to replace the old one.
      AtomicFileWrite(file, next.data(), 4000);
      AtomicFileWrite(file, next.data() + 4000, next.size() - 4000);
    }
    // When the open itself fails, the commit is skipped and Error must already hold the reason.
    EXPECT_FALSE(opened && AtomicFileCommit(file));
    EXPECT_EQ(file.Error, c.error);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"KEEP.HI"}) << "no temporary file left";
    int error = 0;
    EXPECT_FALSE(WriteFileAtomically(path, next.data(), next.size(), &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ReadBytes(path), old);
  }
  // A real failure of the system gives its own reason.
  int error = 0;
  SetAtomicFault(AtomicFault::kNone);
  EXPECT_FALSE(WriteFileAtomically(dir_ + "/missing/KEEP.HI", next.data(), next.size(), &error));
  EXPECT_EQ(error, ENOENT);
  SetAtomicFault(AtomicFault::kNone);
  // The same path takes a normal write after all the failures, so none of them left anything that
  // blocks a later one.
  EXPECT_TRUE(WriteFileAtomically(path, next.data(), next.size()));
  EXPECT_EQ(ReadBytes(path), next);
}

// Pieces gathered into one write, more of them than one system call takes
// and some empty, give the bytes of one write each; a fault anywhere in them
// fails the file as it would piece by piece.
TEST_F(AtomicFileTest, GatheredPiecesWriteTheirBytesInOrder) {
  const std::string path = dir_ + "/PIECES.YRK";
  Bytes all;
  std::vector<Bytes> parts;
  // Sizes run 0 to 6, so every seventh piece is empty, and the fill byte wraps at 256. The total
  // is 428 * 21 + 0 + 1 + 2 + 3 = 8994 bytes.
  for (int i = 0; i < 3000; ++i)
    parts.emplace_back(static_cast<std::size_t>(i % 7), static_cast<std::uint8_t>(i));
  std::vector<iovec> pieces;
  for (Bytes& part : parts) {
    // Each entry points into its part's own buffer, so parts must stay alive and unresized while
    // pieces is in use.
    pieces.push_back({part.data(), part.size()});
    all.insert(all.end(), part.begin(), part.end());
  }
  AtomicFile file;
  ASSERT_TRUE(AtomicFileOpen(file, path));
  ASSERT_TRUE(AtomicFileWrite(file, pieces));
  EXPECT_EQ(file.Written, all.size());
  ASSERT_TRUE(AtomicFileCommit(file));
  EXPECT_EQ(ReadBytes(path), all);

  // With 8994 bytes in all, the fault strikes after 0, 1, 4497 and 8993 bytes.
  for (const std::size_t after : {std::size_t{0}, std::size_t{1}, all.size() / 2, all.size() - 1}) {
    SCOPED_TRACE(after);
    SetAtomicFault(AtomicFault::kFailWrite, after, ENOSPC);
    // The same AtomicFile is opened again after a commit and after failed ones. Opening must
    // restart Written at zero, since it is compared with this pass's count alone.
    ASSERT_TRUE(AtomicFileOpen(file, path));
    EXPECT_FALSE(AtomicFileWrite(file, pieces));
    EXPECT_EQ(file.Written, after) << "what fits before the fault is written";
    EXPECT_FALSE(AtomicFileCommit(file));
    EXPECT_EQ(file.Error, ENOSPC);
    SetAtomicFault(AtomicFault::kNone);
    EXPECT_EQ(ReadBytes(path), all);
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"PIECES.YRK"});
  }
}

TEST_F(AtomicFileTest, AbortKeepsTheOldFileAndMissingDirectoryCannotBeOpened) {
  const std::string path = dir_ + "/KEEP.SAV";
  const Bytes old = Text("old");
  ASSERT_TRUE(WriteFileAtomically(path, old.data(), old.size()));
  AtomicFile file;
  ASSERT_TRUE(AtomicFileOpen(file, path));
  AtomicFileWrite(file, old.data(), old.size());
  AtomicFileAbort(file);
  EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"KEEP.SAV"});

  EXPECT_FALSE(AtomicFileOpen(file, dir_ + "/missing/KEEP.SAV"));
  // An empty path and one ending in a slash name no file to replace, so both must be refused at
  // open.
  EXPECT_FALSE(AtomicFileOpen(file, ""));
  EXPECT_FALSE(AtomicFileOpen(file, dir_ + "/"));
  EXPECT_FALSE(AtomicFileCommit(file)) << "a file never opened commits nothing";
}

TEST_F(WorldFileTest, SaveThatFailsToWriteKeepsThePreviousSaveAndTheGame) {
  BuildWorld(2);
  ASSERT_TRUE(SaveWorld("KEEP", ".SAV"));
  const Bytes old = ReadBytes(Path("KEEP.SAV"));
  // Board and score now differ from the saved ones, so a save that got through would change the
  // bytes on disk.
  SwitchBoard(1);
  TheWorld.Info.Score = 999;
  // Nothing is rebuilt between passes: each one saves the game as the previous failed save left
  // it.
  for (const std::size_t after : {std::size_t{0}, std::size_t{100}, std::size_t{512}, old.size() - 1}) {
    SCOPED_TRACE(after);
    SetAtomicFault(AtomicFault::kFailWrite, after);
    EXPECT_FALSE(SaveWorld("KEEP", ".SAV"));
    SetAtomicFault(AtomicFault::kNone);
    EXPECT_EQ(ReadBytes(Path("KEEP.SAV")), old);
    EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
    EXPECT_EQ(TheWorld.Board.Name.View(), "Board 1") << "the board is live again";
    EXPECT_EQ(TheWorld.Info.Score, 999);
  }
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir_)) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"KEEP.SAV"});
  // The game can still be saved after four failures, and the new bytes differ because the changed
  // board and score are now in them.
  ASSERT_TRUE(SaveWorld("KEEP", ".SAV"));
  EXPECT_NE(ReadBytes(Path("KEEP.SAV")), old);
}

}  // namespace
}  // namespace yrk::testing
