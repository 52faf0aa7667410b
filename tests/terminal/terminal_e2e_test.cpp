#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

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

// A tmux server of its own, so the test never touches a user's sessions.
class TmuxSession {
 public:
  TmuxSession() : tmux_("tmux -L yrk_e2e_" + std::to_string(getpid()) + " ") {}
  ~TmuxSession() { RunCapture(tmux_ + "kill-server"); }
  bool Start(const std::string& command, int columns, int rows) {
    int status = 0;
    RunCapture(tmux_ + "-f /dev/null new-session -d -s t -x " + std::to_string(columns) + " -y " +
                   std::to_string(rows) + " \"" + command + "\"",
               &status);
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
  // Polls the pane until the program has drawn most of its 25 rows.
  bool WaitForScreen() {
    for (int i = 0; i < 300; ++i) {
      int drawn = 0;
      for (const std::string& line : Lines(Capture())) drawn += line.empty() ? 0 : 1;
      if (drawn >= 20) return true;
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
};

// The terminal shows the same 25 lines as a headless run's screen dump, and
// Ctrl-C ends the program cleanly with the terminal settings restored.
TEST(TerminalE2eTest, ShowsTheScreenAndRestoresTheTerminalOnCtrlC) {
  if (!CommandExists("tmux")) GTEST_SKIP() << "tmux is not installed";
  if (!ProgramHasFrontends()) GTEST_SKIP() << "the program does not take --frontend yet";
  ScratchDir dir("yrk_terminal_e2e");
  const std::string program = std::string("'") + YRK_BINARY + "' --seed 7 --mute";
  int status = 0;
  RunCapture(std::string(kRunEnv) + "timeout 120 " + program + " --frontend headless --dump-screen " +
                 dir.File("dump.txt"),
             &status);
  ASSERT_EQ(status, 0);
  std::ifstream dump_file(dir.File("dump.txt"));
  std::stringstream dump;
  dump << dump_file.rdbuf();
  std::vector<std::string> expected = Lines(dump.str());
  ASSERT_GE(expected.size(), 25u);
  expected.resize(25);
  ASSERT_FALSE(expected[0].empty()) << "the headless screen has no wall on its top row";

  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(std::string(kRunEnv) + "TERM=screen-256color " + program +
                             " --frontend terminal 2>" + dir.File("stderr.txt") +
                             "; echo YRK-EXIT=\\$?; stty -a; sleep 60",
                         90, 30));
  ASSERT_TRUE(tmux.WaitFor(expected[0])) << tmux.Capture();
  std::vector<std::string> shown = Lines(tmux.Capture());
  ASSERT_GE(shown.size(), 25u);
  shown.resize(25);
  EXPECT_EQ(shown, expected);

  tmux.Send("C-c");
  ASSERT_TRUE(tmux.WaitFor("YRK-EXIT=")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("icanon")) << tmux.Capture();
  const std::string after = tmux.Capture();
  EXPECT_NE(after.find("YRK-EXIT=0"), std::string::npos) << after;
  EXPECT_TRUE(CanonicalWithEcho(after)) << after;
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

}  // namespace
}  // namespace yrk
