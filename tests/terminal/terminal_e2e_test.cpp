#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "window/run_program.h"

namespace yrk {
namespace {

using testing::CommandExists;
using testing::kRunEnv;
using testing::ProgramHasFrontends;
using testing::RunCapture;
using testing::ScratchDir;

// stty -a lists each setting as a word, with a '-' in front when it is off.
bool CanonicalWithEcho(const std::string& stty_output) {
  std::istringstream words(stty_output);
  std::string word;
  bool icanon = false, echo = false, off = false;
  while (words >> word) {
    icanon = icanon || word == "icanon";
    echo = echo || word == "echo";
    off = off || word == "-icanon" || word == "-echo";
  }
  return icanon && echo && !off;
}

// The board's edge: its top and bottom rows and its left and right columns
// (the board fills columns 0..59 of rows 0..24), which stay put while
// things inside the board move.
std::u32string BoardEdge(const std::vector<std::string>& lines) {
  std::u32string edge;
  for (std::size_t row = 0; row < 25; ++row) {
    std::u32string cells;
    const std::string& line = row < lines.size() ? lines[row] : std::string();
    std::size_t pos = 0;
    while (pos < line.size()) cells.push_back(DecodeUtf8(line, &pos).value_or(U'?'));
    cells.resize(80, U' ');
    if (row == 0 || row == 24) {
      edge += cells.substr(0, 60);
    } else {
      edge.push_back(cells[0]);
      edge.push_back(cells[59]);
    }
  }
  return edge;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Lines(const std::string& text);

// A tmux server of its own, so the test never touches a user's sessions.
class TmuxSession {
 public:
  TmuxSession() : tmux_("tmux -L yrk_e2e_" + std::to_string(getpid()) + " ") {}
  ~TmuxSession() {
    RunCapture(tmux_ + "kill-server");
    std::error_code ec;
    if (socket_.find("yrk_e2e_") != std::string::npos) std::filesystem::remove(socket_, ec);
  }
  bool Start(const std::string& command, int columns, int rows) {
    int status = 0;
    // No delay of its own after Esc: the program's short one is what counts.
    RunCapture(tmux_ + "-f /dev/null new-session -d -s t -x " + std::to_string(columns) + " -y " +
                   std::to_string(rows) + " \"" + command + "\"",
               &status);
    RunCapture(tmux_ + "set-option -g escape-time 0");
    socket_ = RunCapture(tmux_ + "display-message -p '#{socket_path}'");
    while (!socket_.empty() && socket_.back() == '\n') socket_.pop_back();
    return status == 0;
  }
  std::string Capture() { return RunCapture(tmux_ + "capture-pane -p -t t"); }
  void Send(const std::string& keys) { RunCapture(tmux_ + "send-keys -t t " + keys); }
  // The process id of the program the pane's shell runs.
  std::string ChildPid() {
    const std::string shell = RunCapture(tmux_ + "list-panes -t t -F '#{pane_pid}'");
    std::string pid = RunCapture("pgrep -P " + std::to_string(std::stol(shell)));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
  }
  // Polls the pane until the program has drawn something.
  bool WaitForScreen() {
    return WaitUntil([](const std::string& screen) {
      int drawn = 0;
      for (const std::string& line : Lines(screen)) drawn += line.empty() ? 0 : 1;
      return drawn >= 3;
    });
  }
  // Polls the pane until its text passes the check; false after about 30 s.
  template <typename Check>
  bool WaitUntil(Check check) {
    for (int i = 0; i < 300; ++i) {
      if (check(Capture())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // Polls the pane until it shows text; false after about 30 seconds.
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 300; ++i) {
      if (Capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  std::string tmux_;
  std::string socket_;  // removed with the server
};

// Runs program headless with its screen dump in dir; it must end with status 0.
void HeadlessDump(const std::string& program, const ScratchDir& dir, std::string* dump_text) {
  int status = 0;
  RunCapture(std::string(kRunEnv) + "timeout 120 " + program + " --frontend headless --dump-screen " +
                 dir.File("dump.txt"),
             &status);
  ASSERT_EQ(status, 0);
  std::ifstream dump_file(dir.File("dump.txt"));
  std::stringstream dump;
  dump << dump_file.rdbuf();
  *dump_text = dump.str();
}

// The terminal shows the board's edge as a headless run's screen dump does, and
// Ctrl-C ends the program cleanly with the terminal settings restored.
TEST(TerminalE2eTest, ShowsTheScreenAndRestoresTheTerminalOnCtrlC) {
  if (!CommandExists("tmux")) GTEST_SKIP() << "tmux is not installed";
  if (!ProgramHasFrontends()) GTEST_SKIP() << "the program does not take --frontend yet";
  ScratchDir dir("yrk_terminal_e2e");
  // The start-up questions answered (K)eyboard, C)olour) and the licence
  // window closed, the title board shows.
  const std::string program = std::string("'") + YRK_BINARY + "' --seed 7 --mute --keys 'K C ESC'";
  std::string dump;
  ASSERT_NO_FATAL_FAILURE(HeadlessDump(program, dir, &dump));
  std::vector<std::string> expected = Lines(dump);
  ASSERT_GE(expected.size(), 25u);
  expected.resize(25);

  TmuxSession tmux;
  // Started without any locale, as over an SSH connection that passes none:
  // the screen still shows in Unicode.
  ASSERT_TRUE(tmux.Start("env -u LANG -u LC_ALL -u LC_CTYPE " + std::string(kRunEnv) + "TERM=screen-256color " + program +
                             " --frontend terminal 2>" + dir.File("stderr.txt") +
                             "; echo YRK-EXIT=\\$?; stty -a; sleep 60",
                         90, 30));
  const std::u32string edge = BoardEdge(expected);
  ASSERT_EQ(edge.size(), 60u * 2 + 23u * 2);
  ASSERT_NE(edge[0], U' ') << "the headless screen shows no board edge";
  EXPECT_TRUE(tmux.WaitUntil([&](const std::string& screen) { return BoardEdge(Lines(screen)) == edge; }))
      << tmux.Capture();

  tmux.Send("C-c");
  ASSERT_TRUE(tmux.WaitFor("YRK-EXIT=")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("icanon")) << tmux.Capture();
  const std::string after = tmux.Capture();
  EXPECT_NE(after.find("YRK-EXIT=0"), std::string::npos) << after;
  EXPECT_TRUE(CanonicalWithEcho(after)) << after;
}

// Keys typed at the terminal (not scripted) answer the questions and close
// the licence window with Esc, and Esc does not wait long.
TEST(TerminalE2eTest, TypedKeysDriveTheProgram) {
  if (!CommandExists("tmux")) GTEST_SKIP() << "tmux is not installed";
  if (!ProgramHasFrontends()) GTEST_SKIP() << "the program does not take --frontend yet";
  ScratchDir dir("yrk_terminal_keys");
  const std::string program = std::string("'") + YRK_BINARY + "' --seed 7 --mute";
  std::string dump;
  ASSERT_NO_FATAL_FAILURE(HeadlessDump(program + " --keys 'K C ESC'", dir, &dump));
  const std::u32string edge = BoardEdge(Lines(dump));

  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(std::string(kRunEnv) + program + " --frontend terminal 2>/dev/null; sleep 60", 90, 30));
  ASSERT_TRUE(tmux.WaitForScreen()) << tmux.Capture();
  tmux.Send("K");
  tmux.Send("C");
  tmux.Send("Escape");
  EXPECT_TRUE(tmux.WaitUntil([&](const std::string& screen) { return BoardEdge(Lines(screen)) == edge; }))
      << tmux.Capture();
}

// A crash restores the terminal too, and still ends the program by the
// signal (exit status 128 + signal number).
TEST(TerminalE2eTest, FatalSignalRestoresTheTerminalAndStillKills) {
  if (!CommandExists("tmux") || !CommandExists("pgrep")) GTEST_SKIP() << "tmux or pgrep is missing";
  if (!ProgramHasFrontends()) GTEST_SKIP() << "the program does not take --frontend yet";
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(std::string(kRunEnv) + "'" + YRK_BINARY +
                             "' --seed 7 --mute --frontend terminal 2>/dev/null; echo YRK-EXIT=\\$?; stty -a; sleep 60",
                         90, 30));
  ASSERT_TRUE(tmux.WaitForScreen()) << tmux.Capture();
  const std::string pid = tmux.ChildPid();
  ASSERT_FALSE(pid.empty());
  RunCapture("kill -SEGV " + pid);
  ASSERT_TRUE(tmux.WaitFor("icanon")) << tmux.Capture();
  const std::string after = tmux.Capture();
  EXPECT_NE(after.find("YRK-EXIT=139"), std::string::npos) << after;
  EXPECT_TRUE(CanonicalWithEcho(after)) << after;
}

TEST(TerminalE2eTest, SmallTerminalAsksToBeEnlarged) {
  if (!CommandExists("tmux")) GTEST_SKIP() << "tmux is not installed";
  if (!ProgramHasFrontends()) GTEST_SKIP() << "the program does not take --frontend yet";
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(std::string(kRunEnv) + "'" + YRK_BINARY +
                             "' --seed 7 --mute --frontend terminal 2>/dev/null; echo YRK-EXIT=\\$?; sleep 60",
                         60, 20));
  ASSERT_TRUE(tmux.WaitFor("Please enlarge the terminal")) << tmux.Capture();
  tmux.Send("C-c");  // the wait for a larger terminal still ends on Ctrl-C
  ASSERT_TRUE(tmux.WaitFor("YRK-EXIT=")) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("YRK-EXIT=0"), std::string::npos) << tmux.Capture();
}

// The board editor runs in the terminal as headless: a wall put left of the
// player shows on the sidebar as the element under the cursor.
TEST(TerminalE2eTest, BoardEditorTakesTypedKeys) {
  if (!CommandExists("tmux")) GTEST_SKIP() << "tmux is not installed";
  if (!ProgramHasFrontends()) GTEST_SKIP() << "the program does not take --frontend yet";
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(std::string(kRunEnv) + "'" + YRK_BINARY +
                             "' --seed 7 --mute --edit --frontend terminal 2>/dev/null; sleep 60",
                         90, 30));
  ASSERT_TRUE(tmux.WaitForScreen()) << tmux.Capture();
  tmux.Send("K");
  tmux.Send("C");
  ASSERT_TRUE(tmux.WaitFor("Board editor")) << tmux.Capture();
  tmux.Send("2");
  tmux.Send("Left");
  tmux.Send("Space");
  EXPECT_TRUE(tmux.WaitFor("At 29,12")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor(" NORMAL")) << tmux.Capture();
}


}  // namespace
}  // namespace yrk
