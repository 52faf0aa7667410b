// Runs arbitrary bytes as object scripts and a function file on a small
// board for a number of turns. Input: segments separated by 0xFF; the first
// is F.OBJ (run by #RUN F), the others are the scripts of up to six objects.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/object_files.h"
#include "board/primitives.h"
#include "elements/element_table.h"
#include "game/world_load.h"
#include "platform/platform.h"
#include "script/interpreter.h"
#include "script/interpreter_functions.h"
#include "script/script_hooks.h"
#include "store/store.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/world_params.h"

using namespace yrk;

namespace {

// Virtual time that jumps to every deadline, no devices, and one key for
// each poll of the controls: Esc and Enter in turn. So every text window
// ends at its first poll, every other one accepting its first line (which
// chooses it when it is a link), and no prompt ever waits.
class AnsweringPlatform final : public Platform {
 public:
  void Present(const ScreenFrame&) override {}
  std::uint64_t NowUs() override { return now_us_; }
  TimeOfDay WallClock() override { return {}; }
  void WaitUntil(std::uint64_t deadline_us) override { now_us_ = std::max(now_us_, deadline_us); }
  // A poll reads keys until none is left: one key, then none.
  std::optional<KeyPress> PollKey() override {
    now_us_ += kPollStepUs;
    if (key_given_) {
      key_given_ = false;
      return std::nullopt;
    }
    key_given_ = true;
    enter_ = !enter_;
    return KeyPress{.Code = enter_ ? kKeyEnter : kKeyEscape, .Shift = 0};
  }
  std::uint8_t ShiftState() override { return 0; }
  StickReading ReadStick() override { return {}; }
  PointerReading ReadPointer() override { return {}; }
  void SetKeyRepeat(int, int) override {}
  void Speaker(std::uint32_t, std::uint64_t) override {}
  void SetTickHandler(std::function<void()>) override {}
  bool CloseRequested() override { return false; }
  std::string Name() const override { return "answering"; }

 private:
  static constexpr std::uint64_t kPollStepUs = 1000;
  std::uint64_t now_us_ = 0;
  bool key_given_ = false;
  bool enter_ = true;
};

void StartOnce() {
  static std::unique_ptr<Platform> platform;
  if (platform) return;
  platform = std::make_unique<AnsweringPlatform>();
  SetCurrentPlatform(platform.get());
  ScreenSelectWriter(ScreenWriterKind::kColourDirect);
  char dir_template[] = "/tmp/yrk_script_run_fuzz_XXXXXX";
  if (mkdtemp(dir_template) == nullptr || chdir(dir_template) != 0) std::abort();
  SetBlockStoreConfig({});
  BlockStoreInit(false, false);
  AllocateIoBuffer();
}

void BuildBoard(int objects) {
  ReleaseBoardScripts();
  ResetWorldSettings();
  ResetGameTexts();
  ResetWorldParameters();
  InitElementDefs();
  ResetScriptHooks();
  TheWorld.Info = WorldInfo{};
  TheWorld.Info.Flags.fill(' ');
  TheWorld.BoardCount = 0;
  TheWorld.Info.CurrentBoard = 0;
  ClearBoard();
  Board& board = TheWorld.Board;
  for (int x = 5; x <= 15; ++x) board.Tiles[x][5] = Tile{SOLID, 0x0E};
  board.Tiles[12][8] = Tile{BOULDER, 0x07};
  board.Tiles[13][9] = Tile{GEM, 0x0B};
  for (int i = 0; i < objects; ++i) {
    Stat templ;
    templ.P1 = 2;
    AddStat(8 + 3 * i, 7 + i % 3, OBJECT, 0x0F, 1, templ);
  }
  // Board 0 is stored, so that a #BOARD can switch to it.
  PackBoard();
  UnpackBoard(0);
}

void GiveScript(int index, const std::string& text) {
  if (index > TheWorld.Board.StatCount || text.empty()) return;
  Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(index)];
  const std::size_t len = std::min<std::size_t>(text.size(), 20000);
  stat.Script = ScriptText::Copy(text.data(), len);
  stat.ScriptLen = static_cast<std::int16_t>(len);
  stat.ScriptPos = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartOnce();
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && parts.size() < 7) {
      parts.emplace_back();
    } else {
      parts.back().push_back(static_cast<char>(data[i]));
    }
  }
  if (std::FILE* f = std::fopen("F.OBJ", "wb")) {
    std::fwrite(parts[0].data(), 1, parts[0].size(), f);
    std::fclose(f);
  }
  ForgetObjectScriptName();
  BuildBoard(static_cast<int>(parts.size()) - 1);
  for (std::size_t i = 1; i < parts.size(); ++i) GiveScript(static_cast<int>(i), parts[i]);
  for (int turn = 0; turn < 30; ++turn) {
    for (int i = 1; i <= TheWorld.Board.StatCount; ++i) {
      const Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(i)];
      if (stat.X < 1 || stat.X > kBoardWidth || stat.Y < 1 || stat.Y > kBoardHeight) continue;
      Play.CurrentStatTicked = static_cast<std::int16_t>(i);
      ElementDefs[TheWorld.Board.Tiles[stat.X][stat.Y].Element].tickProc(i);
      i = Play.CurrentStatTicked;
    }
    if (turn % 10 == 0) SendLabel(0, "ALL:TOUCH", false);
  }
  ReleaseBoardScripts();
  return 0;
}
