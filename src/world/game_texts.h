#pragma once
// The 88 customisable game texts: messages, sound strings, sidebar labels, key
// bindings and default window titles. Users read an entry at the moment of use
// (never cache it): a world load replaces the table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/pstring.h"

namespace yrk {

// Entry numbers 1..88; each name is the key with its dots dropped
// (KEY.MSG.TOUCH1 -> KeyMsgTouch1).
enum class GameTextId : int {
  BombMsgTouch = 1,
  BombSndTouch = 2,
  BombSndTick = 3,
  BombSndTock = 4,
  BombSndExplode = 5,
  EnergizerMsgTouch = 6,
  EnergizerSndSong1 = 7,
  EnergizerSndSong2 = 8,
  EnergizerSndSong3 = 9,
  EnergizerSndSong4 = 10,
  EnergizerSndEnd = 11,
  KeyMsgTouch1 = 12,
  KeyMsgTouch2 = 13,
  KeySndTouch = 14,
  KeyMsgFail1 = 15,
  KeyMsgFail2 = 16,
  KeySndFail = 17,
  DoorMsgTouch1 = 18,
  DoorMsgTouch2 = 19,
  DoorSndTouch = 20,
  DoorMsgFail1 = 21,
  DoorMsgFail2 = 22,
  DoorSndFail = 23,
  AmmoMsgTouch = 24,
  AmmoSndTouch = 25,
  GemMsgTouch = 26,
  GemSndTouch = 27,
  TorchMsgTouch = 28,
  TorchSndTouch = 29,
  TorchSndEnd = 30,
  InvisibleMsgTouch = 31,
  InvisibleSndTouch = 32,
  ForestMsgTouch = 33,
  ForestSndTouch = 34,
  FakeMsgTouch = 35,
  WaterMsgTouch = 36,
  WaterSndTouch = 37,
  GameOverMsg = 38,
  GameOverSnd = 39,
  CantShootMsg = 40,
  OutOfAmmoMsg = 41,
  PlayerShootSnd = 42,
  ObjectShootSnd = 43,
  NotDarkMsg = 44,
  OutOfTorchesMsg = 45,
  DarkBoardMsg = 46,
  StatDeathSnd = 47,
  PlayerHurtMsg = 48,
  PlayerHurtSnd = 49,
  DuplicatorSnd = 50,
  DupeBlockedSnd = 51,
  PushSnd = 52,
  RicochetSnd = 53,
  LowTimerMsg = 54,
  LowTimerSnd = 55,
  BreakableSnd = 56,
  ErrorMsg = 57,
  ErrorSnd = 58,
  CheatSnd = 59,
  ScrollSnd = 60,
  PassageSnd = 61,
  TransporterSnd = 62,
  CounterHealth = 63,
  CounterAmmo = 64,
  CounterTorches = 65,
  CounterGems = 66,
  CounterScore = 67,
  CounterKeys = 68,
  CounterTime = 69,
  KeysTorchBind = 70,
  KeysTorchLabel = 71,
  KeysSoundBind = 72,
  KeysSoundLabelOn = 73,
  KeysSoundLabelOff = 74,
  KeysHelpBind = 75,
  KeysHelpLabel = 76,
  KeysSaveBind = 77,
  KeysSaveLabel = 78,
  KeysPauseBind = 79,
  KeysPauseLabel = 80,
  SidebarPauseMsg = 81,
  SidebarTitlePrompt = 82,
  KeysCheatBind = 83,
  DefaultObjectName = 84,
  DefaultScrollName = 85,
  SidebarMoveMsg = 86,
  SidebarShootMsg = 87,
  SidebarShiftMsg = 88,
};

constexpr int kGameTextCount = 88;
constexpr std::size_t kGameTextLen = 80;
// First character of a binding emptied by the customisation file: matches no key.
constexpr char kEmptiedBinding = '\x01';

// The table, entries [1..88]; entry 0 is unused. Written only by
// ResetGameTexts and LoadGameTexts (and tests). Every write counts as a
// change of the table (its edition grows), so a reader that keeps what it
// drew from the texts (the sidebar refresh) needs only compare the edition.
class GameTextTable {
 public:
  using Text = PString<kGameTextLen>;

  // An entry of the table as a writer holds it: it reads as the text, and
  // every write through it counts as a change.
  class Entry {
   public:
    Entry(Text& text, std::uint64_t& edition) : text_(text), edition_(edition) {}
    Entry& operator=(std::string_view value) {
      Assign(value);
      return *this;
    }
    void Assign(std::string_view value) { Edit().Assign(value); }
    // The stored form itself, for a write of its own.
    Text& Edit() {
      ++edition_;
      return text_;
    }
    const Text& Read() const { return text_; }
    std::string_view View() const { return text_.View(); }
    std::size_t Size() const { return text_.Size(); }
    bool Empty() const { return text_.Empty(); }

   private:
    Text& text_;
    std::uint64_t& edition_;
  };

  const Text& operator[](std::size_t index) const { return entries_[index]; }
  Entry operator[](std::size_t index) { return Entry(entries_[index], edition_); }
  std::uint64_t Edition() const { return edition_; }

 private:
  std::array<Text, kGameTextCount + 1> entries_{};
  std::uint64_t edition_ = 0;
};
extern GameTextTable GameTexts;

// The current text of an entry (empty for an index outside 1..88).
std::string_view GameText(GameTextId id);
std::string_view GameText(int index);

// The key ("KEY.MSG.TOUCH1") of entry 1..88; "_nil" otherwise.
std::string_view GameTextKey(int index);
// The built-in default of entry 1..88; empty otherwise.
std::string_view GameTextDefault(int index);

// A binding entry's key character: the first character position, upper-cased.
// kEmptiedBinding for an emptied binding; '\0' if the entry never had text.
char GameTextBindChar(GameTextId id);
// True when key (a character code) equals the binding, both upper-cased.
// An emptied binding matches nothing.
bool GameTextBindMatches(GameTextId id, int key);

// Colour name of key/door colour 0..7 ("Black" .. "White"); empty otherwise.
std::string_view KeyColourName(int colour);
// first + colour name + second, as the key and door messages are built.
std::string ColourMessage(GameTextId first, int colour, GameTextId second);

// Every entry := its default.
void ResetGameTexts();
// Resets, then applies the text lines of the customisation file at cfg_path.
// An empty path or a file that cannot be opened leaves the defaults.
void LoadGameTexts(const std::string& cfg_path);
// The same from text already in memory (lines separated by CR/LF or LF).
void LoadGameTextsFromText(std::string_view text);

}  // namespace yrk
