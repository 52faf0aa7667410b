// A game recorded in the terminal (under tmux) and in the window (under
// Xvfb), with keys typed at irregular real-time intervals and no --seed,
// plays back headless, and in the front-end it was recorded in, to the same
// final screen and the same saved game.
#include <gtest/gtest.h>

#include <functional>

#include "demo/demo_support.h"

namespace yrk {
namespace {

using demo_test::DemoDir;
using demo_test::IrregularPause;
using demo_test::ReadFile;
using testing::CommandExists;
using testing::RunCapture;

// Plays rec.demo headless where the recording stopped; its screen and save
// must be the recorded run's.
void ExpectPlaybackMatches(const DemoDir& dir) {
  const std::string recorded_save = ReadFile(dir.File("SAVED.SAV"));
  ASSERT_FALSE(recorded_save.empty());
  std::filesystem::rename(dir.File("SAVED.SAV"), dir.File("recorded.SAV"));
  int status = -1;
  const std::string out =
      dir.Run("--headless --play-demo rec.demo --linger 0 --dump-screen play.txt", &status);
  ASSERT_EQ(status, 0) << out;
  const std::string recorded_screen = ReadFile(dir.File("rec.txt"));
  ASSERT_FALSE(recorded_screen.empty());
  EXPECT_EQ(ReadFile(dir.File("play.txt")), recorded_screen) << ReadFile(dir.File("rec.demo"));
  EXPECT_EQ(ReadFile(dir.File("SAVED.SAV")), recorded_save);
}

// Plays rec.demo back through run (a front-end), which writes again.txt;
// the screen and save must be the recorded ones.
void ExpectFrontendPlaybackMatches(const DemoDir& dir, const std::function<void()>& run) {
  const std::string recorded_save = ReadFile(dir.File("recorded.SAV"));
  std::filesystem::remove(dir.File("SAVED.SAV"));
  run();
  ASSERT_TRUE(dir.WaitForFile("again.txt"));
  EXPECT_EQ(ReadFile(dir.File("again.txt")), ReadFile(dir.File("rec.txt")));
  EXPECT_EQ(ReadFile(dir.File("SAVED.SAV")), recorded_save);
}

// Into the courtyard among its creatures and objects, a walk, and the save
// key; send(key) types one key (the front-end's name for it).
void PlayAndSave(const DemoDir& dir, const std::function<void(const std::string&)>& send,
                 const std::function<bool()>& wait_playing) {
  IrregularPause pause;
  send("p");
  ASSERT_TRUE(wait_playing());
  for (const char* key : {"Down", "Right", "Right", "Up", "Left", "Down", "Down", "Right"}) {
    pause();
    send(key);
  }
  pause();
  send("s");
  pause();
  send("Return");
  ASSERT_TRUE(dir.WaitForFile("SAVED.SAV"));
  pause();
}

TEST(DemoFrontendsE2eTest, TerminalRecordingPlaysBackHeadlessAndInTheTerminal) {
  if (!CommandExists("tmux")) GTEST_SKIP() << "tmux is not installed";
  DemoDir dir("yrk_demo_tmux");
  const std::string tmux = "tmux -L yrk_demo_" + std::to_string(getpid()) + " ";
  const std::string program =
      std::string(testing::kRunEnv) + "'" + YRK_BINARY +
      "' --frontend terminal --mute --record-demo rec.demo --dump-screen rec.txt DEFAULT";
  RunCapture(tmux + "-f /dev/null new-session -d -s t -x 100 -y 30 \"cd '" + dir.File("") + "' && " +
             program + "; echo \\$? > exit.txt; sleep 60\"");
  RunCapture(tmux + "set-option -g escape-time 0");
  const auto screen_shows = [&](const std::string& text) {
    for (int i = 0; i < 300; ++i) {
      if (RunCapture(tmux + "capture-pane -p -t t").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  const bool titled = screen_shows("High Sco");
  if (titled) {
    PlayAndSave(
        dir,
        [&](const std::string& key) {
          RunCapture(tmux + "send-keys -t t " + (key == "Return" ? "Enter" : key));
        },
        [&] { return screen_shows("Health"); });
    RunCapture(tmux + "send-keys -t t C-c");
  }
  const bool exited = dir.WaitForFile("exit.txt");
  RunCapture(tmux + "kill-server");
  ASSERT_TRUE(titled) << "the title screen never showed";
  ASSERT_TRUE(exited);
  EXPECT_EQ(ReadFile(dir.File("exit.txt")), "0\n");
  ExpectPlaybackMatches(dir);
  // The terminal plays it back alike, and stops by itself.
  ExpectFrontendPlaybackMatches(dir, [&] {
    RunCapture(
        tmux + "-f /dev/null new-session -d -s t -x 100 -y 30 \"cd '" + dir.File("") + "' && " +
        testing::kRunEnv + "'" + YRK_BINARY +
        "' --frontend terminal --mute --play-demo rec.demo --linger 0 --dump-screen again.txt; sleep 60\"");
  });
  RunCapture(tmux + "kill-server");
}

TEST(DemoFrontendsE2eTest, WindowRecordingPlaysBackHeadlessAndInTheWindow) {
  if (!CommandExists("xvfb-run") || !CommandExists("xdotool"))
    GTEST_SKIP() << "xvfb-run or xdotool is missing";
  DemoDir dir("yrk_demo_window");
  // The keys come from a script inside the X server's session; the test
  // paces it through files: go.N written by the test, key sent, done.N back.
  const std::string script = dir.File("drive.sh");
  demo_test::WriteFile(script, R"SH(#!/bin/sh
cd "$1"
SDL_AUDIODRIVER=dummy "$2" --frontend window --mute --scale 1 --record-demo rec.demo --dump-screen rec.txt DEFAULT &
pid=$!
wid=$(xdotool search --sync --onlyvisible --name '^yrk$' | head -n 1)
xdotool mousemove --window "$wid" 20 20
n=0
while [ ! -f stop ]; do
  if [ -f "go.$n" ]; then
    xdotool windowfocus "$wid" 2>/dev/null
    xdotool key "$(cat go.$n)"
    touch "done.$n"
    n=$((n + 1))
  fi
  sleep 0.01
done
kill -TERM $pid
wait $pid
echo $? > exit.txt
)SH");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::thread session([&] {
    RunCapture(std::string(testing::kRunEnv) + "timeout 180 xvfb-run -a sh '" + script + "' '" +
               dir.File("") + "' '" + YRK_BINARY + "'");
  });
  int sent = 0;
  const auto send = [&](const std::string& key) {
    demo_test::WriteFile(dir.File("go." + std::to_string(sent)), key);
    dir.WaitForFile("done." + std::to_string(sent));
    ++sent;
  };
  // Keys typed before the title shows wait in the buffer, and the recording
  // takes them as the game does; the save written shows they all arrived.
  PlayAndSave(dir, send, [] { return true; });
  demo_test::WriteFile(dir.File("stop"), "");
  session.join();
  ASSERT_TRUE(dir.WaitForFile("exit.txt"));
  EXPECT_EQ(ReadFile(dir.File("exit.txt")), "0\n");
  ExpectPlaybackMatches(dir);
  // The window plays it back alike, and stops by itself.
  ExpectFrontendPlaybackMatches(dir, [&] {
    RunCapture("cd '" + dir.File("") + "' && " + testing::kRunEnv +
               "SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a '" + YRK_BINARY +
               "' --frontend window --mute --play-demo rec.demo --linger 0 --dump-screen again.txt");
  });
}

}  // namespace
}  // namespace yrk
