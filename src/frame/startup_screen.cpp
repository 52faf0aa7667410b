// The start-up options screen: the start-up file, the accessibility
// questions, the game controller and the display mode.
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "frame/startup_options.h"
#include "input/input.h"
#include "platform/platform.h"
#include "video/console.h"
#include "video/video.h"
#include "world/companion_files.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk {

namespace {

constexpr std::uint8_t kScreenAttr = 0x07;
constexpr std::uint8_t kHeaderAttr = 0x1F;    // white on blue
constexpr std::uint8_t kQuestionAttr = 0x0B;  // light cyan
constexpr std::uint8_t kLightGreen = 0x0A;
constexpr int kHeaderRows = 4;  // the questions scroll below the header

void DrawHeader() {
  Console.TextAttr = kScreenAttr;
  ConsoleWindow(1, 1, kScreenColumns, kScreenRows);
  ConsoleClearScreen();
  const std::string rule(kScreenColumns, static_cast<char>(0xCD));
  ScreenWrite(0, 0, kHeaderAttr, rule);
  const std::string_view title = "yrk  -  start-up options";
  std::string middle(kScreenColumns, ' ');
  middle.replace((kScreenColumns - title.size()) / 2, title.size(), title);
  ScreenWrite(0, 1, kHeaderAttr, middle);
  ScreenWrite(0, 2, kHeaderAttr, rule);
  ConsoleWindow(1, kHeaderRows + 1, kScreenColumns, kScreenRows);
}

// Waits for one of the letters (or Esc); returns it upper-cased. The end of
// the program counts as Esc.
int AskLetters(std::string_view question, std::string_view letters) {
  ConsoleTextColour(kQuestionAttr);
  if (ConsoleWhereX() != 1) ConsoleWriteLine("");
  ConsoleWrite(question);
  ConsoleWrite(" ");
  for (;;) {
    const std::optional<KeyPress> key = ConsoleReadKey();
    const int code = key ? std::toupper(key->Code & 0xFF) : kKeyEscape;
    if (code == kKeyEscape) {
      ConsoleWriteLine("");
      return kKeyEscape;
    }
    if (code != 0 && letters.find(static_cast<char>(code)) != std::string_view::npos) {
      ConsoleWriteLine(std::string(1, static_cast<char>(code)));
      return code;
    }
  }
}

void AskAccessibility(StartupOptionSet& options) {
  options.NeuromotorAssist = AskLetters("  Neuromotor Assist:  Y)es N)o ?", "YN") == 'Y';
  options.VisualSound = AskLetters("  Sound Style:  S)ounds V)isual+Sounds ?", "SV") == 'V';
  options.KeyShapes = AskLetters("  Keys and Doors:  D)istinct  G)eneric ?", "DG") == 'D';
}

void SettleOptions(const StartupFileLines& lines) {
  StartupOptionSet options;
  int speed = kStartupSpeedDefault;
  if (lines[1] == "ACCESSIBLE") {
    if (lines[2].empty()) {
      AskAccessibility(options);
    } else {
      for (int i = 2; i < kStartupFileLines; ++i) ApplyStartupWord(lines[i], options, speed);
    }
  }
  Session.StartupOptions = options;
  Play.TickSpeed = static_cast<std::uint8_t>(speed - 5);
}

bool AskMachineQuestions() {
  ConsoleTextColour(kScreenAttr);
  if (!AskController(Session.StartupOptions.SkipToTitle)) return false;
  ConsoleTextColour(kLightGreen);
  return ScreenAskMode(Session.StartupOptions.SkipToTitle);
}

}  // namespace

StartupFileLines ReadCurrentStartupFile() {
  // Any letter case, as a DOS file system matches names.
  const std::string path = FindCompanionFile("", "kelpoyrk", ".cfg");
  return path.empty() ? StartupFileLines{} : ReadStartupFile(path);
}

void RunStartupOptions(const std::optional<StartupFileLines>& given) {
  const StartupFileLines lines = given ? *given : ReadCurrentStartupFile();
  if (!lines[0].empty()) Session.StartupWorldName = lines[0];
  DrawHeader();
  DetectControllers();
  SettleOptions(lines);
  if (!AskMachineQuestions()) Session.QuitRequested = true;
  // The whole screen again, also after Esc: the shutdown clears the console
  // window, and that must be the whole screen.
  Console.TextAttr = kScreenAttr;
  ConsoleWindow(1, 1, kScreenColumns, kScreenRows);
}

}  // namespace yrk
