/*
 * Keeps the game's messages, sounds, labels and key bindings as a table of texts that a world's
 * configuration can replace. Loading first puts the built-in defaults back into GameTexts, then
 * passes each configuration line to ApplyTextLine, which overwrites the entry whose key matches.
 * Readers then look entries up by index or GameTextId, and an index out of range gives a harmless
 * fallback. An entry set to an empty value also carries a marker byte, by which the binding
 * functions know that its key is switched off.
 */
#include "world/game_texts.h"

#include <cctype>
#include <utility>

#include "world/companion_files.h"

namespace yrk {

GameTextTable GameTexts;

namespace {

struct GameTextEntry {
  std::string_view key;
  std::string_view text;
};

// A row's position is its index in GameTexts, and a GameTextId is cast straight to that index, so
// rows must stay in the order of the ids. Row 0 is a placeholder that ValidIndex rejects, which is
// why the array has one row more than kGameTextCount.
constexpr std::array<GameTextEntry, kGameTextCount + 1> kGameTextTable{{
    {"_nil", ""},
    {"BOMB.MSG.TOUCH", "Bomb activated!"},
    {"BOMB.SND.TOUCH", "tcf+cf+c"},
    {"BOMB.SND.TICK", "t5"},
    {"BOMB.SND.TOCK", "t8"},
    {"BOMB.SND.EXPLODE", "t+++c-c-c-c-c-c"},
    {"ENERGIZER.MSG.TOUCH", "Energizer - You are invincible"},
    {"ENERGIZER.SND.SONG1", "s.-cd#e"},
    {"ENERGIZER.SND.SONG2", "s.-f+f-fd#c+c-d#ef+f-fd#c+c-d#e"},
    {"ENERGIZER.SND.SONG3", "s.-f+f-fd#c+c-d#ef+f-fd#c+c-d#e"},
    {"ENERGIZER.SND.SONG4", "s.-f+f-fd#c+c-d#e"},
    {"ENERGIZER.SND.END", "s.-c-a#gf#fd#c"},
    // The first parts end with a blank so the colour name does not run into
    // the word before it; a world's own texts are joined exactly as written.
    {"KEY.MSG.TOUCH1", "You now have the "},
    {"KEY.MSG.TOUCH2", " key."},
    {"KEY.SND.TOUCH", "t+cegcegceg+sc"},
    {"KEY.MSG.FAIL1", "You already have a "},
    {"KEY.MSG.FAIL2", " key!"},
    {"KEY.SND.FAIL", "sc-c"},
    {"DOOR.MSG.TOUCH1", "The "},
    {"DOOR.MSG.TOUCH2", " door is now open."},
    {"DOOR.SND.TOUCH", "tcgbcgb+ic"},
    {"DOOR.MSG.FAIL1", "The "},
    {"DOOR.MSG.FAIL2", " door is locked!"},
    {"DOOR.SND.FAIL", "t--gc"},
    {"AMMO.MSG.TOUCH", "Ammunition - 5 shots per container."},
    {"AMMO.SND.TOUCH", "tcc#d"},
    {"GEM.MSG.TOUCH", "Gems give you Health!"},
    {"GEM.SND.TOUCH", "t+c-gec"},
    {"TORCH.MSG.TOUCH", "Torch - used for lighting in the underground."},
    {"TORCH.SND.TOUCH", "tcase"},
    {"TORCH.SND.END", "tc-c-c"},
    {"INVISIBLE.MSG.TOUCH", "You are blocked by an invisible wall."},
    {"INVISIBLE.SND.TOUCH", "t--dc"},
    {"FOREST.MSG.TOUCH", "A path is cleared through the forest."},
    {"FOREST.SND.TOUCH", "ta"},
    {"FAKE.MSG.TOUCH", "A fake wall - secret passage!"},
    {"WATER.MSG.TOUCH", "Your way is blocked by water."},
    {"WATER.SND.TOUCH", "t+c+c"},
    {"GAMEOVER.MSG", " Game over  -  Press ESCAPE"},
    {"GAMEOVER.SND", "s.-cd#g+c-ga#+dgfg#+cf---w3c"},
    {"CANTSHOOT.MSG", "Can't shoot in this place!"},
    {"OUTOFAMMO.MSG", "You don't have any ammo!"},
    {"PLAYERSHOOT.SND", "t+c-c-c"},
    {"OBJECTSHOOT.SND", "tc-f#"},
    {"NOTDARK.MSG", "Don't need torch - room is not dark!"},
    {"OUTOFTORCHES.MSG", "You don't have any torches!"},
    {"DARKBOARD.MSG", "Room is dark - you need to light a torch!"},
    {"STATDEATH.SND", "t+c---c++++c--c"},
    {"PLAYERHURT.MSG", "Ouch!"},
    {"PLAYERHURT.SND", "t--c+c---c+d#"},
    {"DUPLICATOR.SND", "scdefg"},
    {"DUPEBLOCKED.SND", "t--g#f#"},
    {"PUSH.SND", "t--f"},
    {"RICOCHET.SND", "t9"},
    {"LOWTIMER.MSG", "Running out of time!"},
    {"LOWTIMER.SND", "i.+cfc-f+cfq.c"},
    {"BREAKABLE.SND", "t-c"},
    {"ERROR.MSG", "ERR:"},
    {"ERROR.SND", "++w3c"},
    {"CHEAT.SND", "i-g"},
    {"SCROLL.SND", "tc-c+d-d+e-e+f-f+g-g"},
    {"PASSAGE.SND", "tcegc#fg#df#ad#ga#eg#+c"},
    {"TRANSPORTER.SND", "tc+d-e+f#-g#+a#c+d"},
    {"COUNTER.HEALTH", " Health:"},
    {"COUNTER.AMMO", "   Ammo:"},
    {"COUNTER.TORCHES", "Torches:"},
    {"COUNTER.GEMS", "   Gems:"},
    {"COUNTER.SCORE", "  Score:"},
    {"COUNTER.KEYS", "   Keys:"},
    {"COUNTER.TIME", "   Time:"},
    {"KEYS.TORCH.BIND", "T"},
    {"KEYS.TORCH.LABEL", "Torch"},
    {"KEYS.SOUND.BIND", "B"},
    {"KEYS.SOUND.LABEL.ON", "Be quiet"},
    {"KEYS.SOUND.LABEL.OFF", "Be noisy"},
    {"KEYS.HELP.BIND", "H"},
    {"KEYS.HELP.LABEL", "Help"},
    {"KEYS.SAVE.BIND", "S"},
    {"KEYS.SAVE.LABEL", "Save game"},
    {"KEYS.PAUSE.BIND", "P"},
    {"KEYS.PAUSE.LABEL", "Pause"},
    {"SIDEBAR.PAUSE.MSG", "Pausing..."},
    {"SIDEBAR.TITLEPROMPT", "Pick a command:"},
    {"KEYS.CHEAT.BIND", "?"},
    {"DEFAULT.OBJECT.NAME", "Interaction"},
    {"DEFAULT.SCROLL.NAME", "Scroll"},
    {"SIDEBAR.MOVE.MSG", " Move"},
    {"SIDEBAR.SHOOT.MSG", " Shoot"},
    {"SIDEBAR.SHIFT.MSG", " Shift "},
}};

constexpr std::array<std::string_view, 8> kKeyColourNames{"Black", "Blue",   "Green",  "Cyan",
                                                          "Red",   "Purple", "Yellow", "White"};

// Further key characters are dropped. KEYS.SOUND.LABEL.OFF, the longest key in the table, has
// exactly 20, so a longer new key needs a larger limit to be matched.
constexpr std::size_t kTextKeyLen = 20;

bool ValidIndex(int index) { return index >= 1 && index <= kGameTextCount; }

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// above 127 can be.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool IsKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.'; }

// One text line: KEY = "value". The key keeps letters, digits and dots up to
// the first '='; the value runs from the next '"' to the one after it.
void ApplyTextLine(std::string_view line) {
  std::string key;
  std::size_t pos = 0;
  for (; pos < line.size() && line[pos] != '='; ++pos) {
    // Other characters are skipped, not treated as an end, so "gem.msg.touch =" with blanks around
    // it still becomes GEM.MSG.TOUCH.
    if (IsKeyChar(line[pos]) && key.size() < kTextKeyLen) key.push_back(Upper(line[pos]));
  }
  std::string_view value;
  // The search starts at the '='. In a line without one, pos is at the end, no quote is found and
  // value stays empty, so a bare key empties its entry.
  std::size_t open = line.find('"', pos);
  if (open != std::string_view::npos) {
    value = line.substr(open + 1);
    // Without a closing quote, find gives npos and the value runs to the end of the line.
    value = value.substr(0, value.find('"'));
  }
  // An unknown key matches no row and changes nothing; when a key comes twice, the later line
  // wins.
  for (int i = 1; i <= kGameTextCount; ++i) {
    if (kGameTextTable[i].key != key) continue;
    if (!value.empty()) {
      GameTexts[i].Assign(value);
    } else {
      // The order matters: Assign clears the bytes past the text, so the marker must be written
      // after it. The entry then reads as empty text but still has the marker in its first byte.
      GameTexts[i].Assign("");
      GameTexts[i].Edit().Chars[0] = kEmptiedBinding;
    }
  }
}

}  // namespace

std::string_view GameText(int index) {
  return ValidIndex(index) ? std::as_const(GameTexts)[index].View() : std::string_view();
}

std::string_view GameText(GameTextId id) { return GameText(static_cast<int>(id)); }

std::string_view GameTextKey(int index) { return ValidIndex(index) ? kGameTextTable[index].key : "_nil"; }

std::string_view GameTextDefault(int index) {
  return ValidIndex(index) ? kGameTextTable[index].text : std::string_view();
}

char GameTextBindChar(GameTextId id) {
  int index = static_cast<int>(id);
  if (!ValidIndex(index)) return kEmptiedBinding;
  // An emptied entry still holds its marker byte in the first position.
  return Upper(std::as_const(GameTexts)[index].Chars[0]);
}

bool GameTextBindMatches(GameTextId id, int key) {
  char bind = GameTextBindChar(id);
  // An emptied binding must match no key, not even one whose code equals the marker or zero.
  if (bind == kEmptiedBinding || bind == '\0') return false;
  // Checked before the cast to char, which would fold larger codes onto real keys: 340 would
  // become 84, 'T'.
  if (key < 0 || key > 255) return false;
  return Upper(static_cast<char>(key)) == bind;
}

std::string_view KeyColourName(int colour) {
  return (colour >= 0 && colour < 8) ? kKeyColourNames[static_cast<std::size_t>(colour)] : std::string_view();
}

std::string ColourMessage(GameTextId first, int colour, GameTextId second) {
  std::string out(GameText(first));
  out += KeyColourName(colour);
  out += GameText(second);
  return out;
}

void ResetGameTexts() {
  for (int i = 0; i <= kGameTextCount; ++i) {
    GameTexts[i].Assign(GameTextDefault(i));  // clears the bytes past the text too
  }
}

void LoadGameTextsFromText(std::string_view text) {
  // Resetting first keeps the texts of a previously loaded world from showing through where this
  // one sets none.
  ResetGameTexts();
  ForEachConfigLine(text, ApplyTextLine);
}

void LoadGameTexts(const std::string& cfg_path) {
  ResetGameTexts();
  // The result is ignored: when the file cannot be read, the defaults just restored stay in force.
  ForEachConfigFileLine(cfg_path, ApplyTextLine);
}

}  // namespace yrk
