// The settings file as the program uses it: read from $XDG_CONFIG_HOME,
// overridden by the command line, reported when bad, written by
// --write-settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace yrk {
namespace {

namespace fs = std::filesystem;

// A settings folder of the test's own, in force while the object lives.
class SettingsFolder {
 public:
  SettingsFolder() {
    // mkdtemp overwrites the X's in place with the name it chose, so it needs a writable string of
    // its own.
    std::string pattern = (fs::temp_directory_path() / "yrk-settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Kept apart from old_ because a variable set to an empty text is not the same as one that is
    // not set, and the destructor restores either state. The value is copied before setenv, which
    // may invalidate the pointer from getenv.
    had_old_ = old != nullptr;
    if (had_old_) old_ = old;
    // This changes the environment of the whole test process, and the programs it starts inherit
    // it.
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~SettingsFolder() {
    had_old_ ? setenv("XDG_CONFIG_HOME", old_.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    fs::remove_all(path_, ec);
  }
  std::string File() const { return (path_ / "yrk" / "yrk.conf").string(); }
  void Write(const std::string& text) const {
    // The constructor makes only the outer folder, so a test that never calls Write runs with no
    // settings file at all.
    fs::create_directories(path_ / "yrk");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program starts.
    std::ofstream(File(), std::ios::binary) << text;
  }
  std::string Read() const {
    std::ifstream in(File(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path path_;
  bool had_old_ = false;
  std::string old_;
};

// The width recorded in a PNG's header (big-endian, bytes 16..19).
std::uint32_t PngWidth(const std::string& png) {
  // Signature, chunk length and chunk type take 16 bytes, and width and height 8 more. Anything
  // shorter gives 0, which matches no expected width.
  if (png.size() < 24) return 0;
  std::uint32_t width = 0;
  // For 656 the bytes are 00 00 02 90: 2 * 256 + 144. Without the cast to unsigned, a char such as
  // 0x90 could be negative and set all the higher bits.
  for (int i = 16; i < 20; ++i)
    width = (width << 8) | static_cast<std::uint8_t>(png[static_cast<std::size_t>(i)]);
  return width;
}

// The font decides the screenshot's width (80 cells of 8 or 9 pixels and
// the border), so it shows which setting was in force.
TEST(SettingsE2eTest, TheFileSetsWhatTheCommandLineDoesNotOverride) {
  struct Case {
    const char* Name;
    std::string File;  // "" = no settings file
    std::vector<std::string> Args;
    std::uint32_t Width;
  };
  // The border adds 16 pixels in all: 80 * 8 + 16 = 656 and 80 * 9 + 16 = 736.
  const Case cases[] = {
      {"defaults", "", {}, 656},
      {"file", "font = 'vga9'\n", {}, 736},
      {"command line over file", "font = 'vga9'\n", {"--font", "ega"}, 656},
      {"command line only", "", {"--font", "vga9"}, 736},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so one case's file cannot reach the next.
    SettingsFolder folder;
    if (!c.File.empty()) folder.Write(c.File);
    std::vector<std::string> args{"--keys", "ESC", "--screenshot", "s.png"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const test::HeadlessRun run = test::RunHeadless(args);
    ASSERT_EQ(run.ExitStatus, 0) << c.Name << ": " << run.Stderr;
    ASSERT_TRUE(run.Files.count("s.png")) << c.Name << ": " << run.Stderr;
    EXPECT_EQ(PngWidth(run.Files.at("s.png")), c.Width) << c.Name;
    EXPECT_EQ(run.Stderr, "") << c.Name;
  }
}

TEST(SettingsE2eTest, ABadSettingIsReportedWithFileAndLineAndTheRunGoesOn) {
  SettingsFolder folder;
  folder.Write("font = 'vga9'\nvolume = 'loud'\n");
  const test::HeadlessRun run = test::RunHeadless({"--keys", "ESC", "--screenshot", "s.png"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_NE(run.Stderr.find("yrk: " + folder.File() + ":2: volume is a whole number from 0 to 100"),
            std::string::npos)
      << run.Stderr;
  ASSERT_TRUE(run.Files.count("s.png"));
  EXPECT_EQ(PngWidth(run.Files.at("s.png")), 736u) << "the good line still applies";
}

TEST(SettingsE2eTest, WriteSettingsWritesTheSettingsInForce) {
  SettingsFolder folder;
  // The three lines cover a value that is kept, one that --no-mute overrides and a name the
  // program does not know, which must not be written back.
  folder.Write("volume = 20\nmute = true\nbogus = 3\n");
  const test::HeadlessRun run = test::RunProgramRaw({"--write-settings", "--aspect", "square", "--no-mute"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_NE(run.Stdout.find(folder.File()), std::string::npos) << run.Stdout;
  const std::string text = folder.Read();
  // The newlines on both sides make each entry match a whole line, so "volume = 20" would not
  // match "volume = 200". scale, speaker_filter and key_repeat were given nowhere, so their
  // defaults must be written too.
  for (const char* line : {"\nvolume = 20\n", "\nmute = false\n", "\naspect = 'square'\n", "\nscale = 0\n",
                           "\nspeaker_filter = false\n", "\nkey_repeat = 'game'\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  EXPECT_EQ(text.find("bogus"), std::string::npos);
}

}  // namespace
}  // namespace yrk

namespace yrk {
namespace {

std::string ReadWorldFile(const char* name) {
  std::ifstream in(fs::path(YRK_DEMO_DIR) / name, std::ios::binary);  // the packed demo and its companions
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// --record-audio keeps the square wave itself: the volume and the filter
// shape only what the listener hears.
TEST(SettingsE2eTest, RecordingIsTheSameWaveWhateverTheVolumeAndFilter) {
  std::vector<std::pair<std::string, std::string>> files = {{"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}};
  for (const char* name : {"DEFAULT.YRK", "DEFAULT.CFG", "DEFAULT.HLP"})
    files.emplace_back(name, ReadWorldFile(name));
  // Seed, keys and files are the same for each recording, so only the extra options can make a
  // difference.
  auto record = [&](std::vector<std::string> extra) {
    std::vector<std::string> args{
        "DEFAULT",        "--seed", "3", "--keys", "P WAIT:50 RIGHT WAIT:20 RIGHT WAIT:20 T WAIT:50",
        "--record-audio", "a.wav"};
    args.insert(args.end(), extra.begin(), extra.end());
    const test::HeadlessRun run = test::RunHeadless(args, files);
    EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
    return run.Files.count("a.wav") ? run.Files.at("a.wav") : std::string();
  };
  const std::string plain = record({});
  // A plain WAV header is 44 bytes. More than that is needed here, or two missing recordings would
  // compare equal as empty strings.
  ASSERT_GT(plain.size(), 44u);
  // A non-zero byte after the header shows that there was sound; two silent recordings would match
  // whatever the volume did.
  EXPECT_NE(plain.find_first_not_of('\0', 44), std::string::npos) << "the run made no sound";
  // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files.
  EXPECT_TRUE(record({"--volume", "5", "--speaker-filter"}) == plain);
}

}  // namespace
}  // namespace yrk
