// The changing figures of the play sidebar: time, counters, the torch bar,
// the keys row, the sound key's label and the debug memory figures.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>
#include <utility>

#include "board/sidebar.h"
#include "board/sidebar_inputs.h"
#include "board/sidebar_internal.h"
#include "sound/sound.h"
#include "store/store.h"
#include "video/video.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk {

namespace {

constexpr std::size_t kSoundLabelWidth = 15;  // columns 65..79 of row 15

void Write(int x, int y, std::uint8_t attribute, std::string_view text) {
  ScreenWrite(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), attribute, text);
}

// GameTexts read in place: a refresh looks at nine of them.
std::string_view Text(GameTextId id) {
  return std::as_const(GameTexts)[static_cast<std::size_t>(id)].View();
}
bool Shown(GameTextId label) { return !Text(label).empty(); }

// A text a refresh keeps: held in place, so taking and comparing figures
// (on every counter command) allocates nothing. Long enough for any game
// text behind a blank.
struct HeldText {
  // A whole number of eight-byte words, for the comparison below.
  std::array<char, (kGameTextLen + 16 + 7) / 8 * 8> chars{};
  std::size_t size = 0;
  void clear() { size = 0; }
  void assign(std::string_view text) {
    size = 0;
    append(text);
  }
  void append(std::string_view text) {
    const std::size_t n = std::min(text.size(), chars.size() - size);
    std::copy_n(text.data(), n, chars.data() + size);
    size += n;
  }
  // Game text id after the first lead characters, copied at the full
  // capacity of a game text: a fixed-size copy written out in place of a
  // library call. Only the first size characters are ever read.
  void put_game_text(std::size_t lead, GameTextId id) {
    const auto& text = std::as_const(GameTexts)[static_cast<std::size_t>(id)];
    std::copy_n(text.Chars.data(), kGameTextLen, chars.data() + lead);
    size = lead + text.Size();
  }
  bool empty() const { return size == 0; }
  std::string_view view() const { return {chars.data(), size}; }
  // Compared in place: refreshes compare texts of a few letters on every
  // counter command and player turn, for which a library call costs more
  // than the letters. Eight letters a step on a little-endian host, the
  // bytes past size (which may differ) masked off the last step.
  bool operator==(const HeldText& o) const {
    if (size != o.size) return false;
    if constexpr (std::endian::native == std::endian::little) {
      for (std::size_t i = 0; i < size; i += 8) {
        std::uint64_t a = 0, b = 0;
        std::memcpy(&a, chars.data() + i, 8);
        std::memcpy(&b, o.chars.data() + i, 8);
        std::uint64_t diff = a ^ b;
        if (size - i < 8) diff &= (std::uint64_t{1} << ((size - i) * 8)) - 1;
        if (diff != 0) return false;
      }
      return true;
    }
    for (std::size_t i = 0; i < size; ++i) {
      if (chars[i] != o.chars[i]) return false;
    }
    return true;
  }
};

// The first and the last four bytes of a run of four to eight, read straight
// from memory (gathering them into one word on the stack first would stall
// the load on the smaller stores before it).
struct Ends {
  std::uint32_t first = 0, last = 0;
};
Ends EndsOf(const void* bytes, std::size_t size) {
  Ends ends;
  std::memcpy(&ends.first, bytes, 4);
  std::memcpy(&ends.last, static_cast<const char*>(bytes) + size - 4, 4);
  return ends;
}

// Two short arrays alike, compared by their ends: the library's comparison
// of an odd size is a call.
template <typename T, std::size_t N>
bool SameWord(const std::array<T, N>& a, const std::array<T, N>& b) {
  static_assert(sizeof(a) >= 4 && sizeof(a) <= 8);
  const Ends x = EndsOf(a.data(), sizeof(a));
  const Ends y = EndsOf(b.data(), sizeof(b));
  return ((x.first ^ y.first) | (x.last ^ y.last)) == 0;
}

// Everything a refresh draws, taken when it is asked for, so the drawing can
// wait for the next look at the screen and still show the figures of that
// moment. The texts are copied: a world may replace them meanwhile.
struct Figures {
  std::uint8_t text2 = 0;
  bool time_shown = false, time_limited = false;
  HeldText time_label;
  std::uint8_t blank_colour = 0;
  bool health_shown = false, ammo_shown = false, gems_shown = false, score_shown = false,
       torches_shown = false;
  int time = 0, health = 0, ammo = 0, gems = 0, score = 0, torches = 0;
  std::uint8_t torch_colour = 0;
  std::array<char, 4> torch_bar{};
  bool keys_shown = false;
  std::array<char, 7> key_chars{};
  std::array<std::uint8_t, 7> key_colours{};
  bool sound_shown = false;
  HeldText sound_text;
  std::uint8_t sound_blank = 0, sound_colour = 0;
  bool debug = false;
  HeldText debug_rows[3];

  // The same cells written: only the figures, the torch bar and the keys,
  // which always fill the same columns, may differ.
  bool SameCells(const Figures& o) const {
    return text2 == o.text2 && time_shown == o.time_shown && time_limited == o.time_limited &&
           time_label == o.time_label && blank_colour == o.blank_colour &&
           health_shown == o.health_shown && ammo_shown == o.ammo_shown &&
           gems_shown == o.gems_shown && score_shown == o.score_shown &&
           torches_shown == o.torches_shown && torch_colour == o.torch_colour &&
           keys_shown == o.keys_shown && sound_shown == o.sound_shown &&
           sound_text == o.sound_text && sound_blank == o.sound_blank &&
           sound_colour == o.sound_colour && debug == o.debug &&
           debug_rows[0] == o.debug_rows[0] && debug_rows[1] == o.debug_rows[1] &&
           debug_rows[2] == o.debug_rows[2];
  }
  // The same cells with the same contents.
  bool operator==(const Figures& o) const {
    return SameCells(o) && time == o.time && health == o.health && ammo == o.ammo &&
           gems == o.gems && score == o.score && torches == o.torches &&
           SameWord(torch_bar, o.torch_bar) && SameWord(key_chars, o.key_chars) &&
           SameWord(key_colours, o.key_colours);
  }
};

// The waiting figures and the slot the next refresh takes its figures into,
// swapped by index.
Figures slots[2];
int pending_slot = 0;
bool defer_refresh = true;

// A faithful copy writes the figure and one or two wiping blanks, so a figure
// that loses two or more digits at once (health 120 to 0) leaves old digits
// behind ("0 0"). The figure is padded to the six columns any 16-bit value
// can take, then the wiping blanks follow as before.
void DrawNumber(int y, std::uint8_t colour, int value, int wipe) {
  char text[24];
  char* end = std::to_chars(text, text + 12, value).ptr;
  while (end < text + 6) *end++ = ' ';
  for (int i = 0; i < wipe; ++i) *end++ = ' ';
  Write(72, y, colour, std::string_view(text, static_cast<std::size_t>(end - text)));
}

using sidebar_detail::SidebarContentInputs;
using sidebar_detail::SidebarLayoutInputs;

// Columns 75..78: lit cells for the part of the torch still burning.
std::array<char, 4> TorchBar(const SidebarContentInputs& in) {
  const int ticks = in.Info(offsetof(WorldInfo, TorchTicks));
  std::array<char, 4> bar{' ', ' ', ' ', ' '};
  if (ticks <= 0) return bar;
  // A torch duration of 0 (customised) would divide by zero; the bar is then
  // shown empty while the torch burns.
  const int duration = in.torch_duration;
  const int lit = duration > 0 ? ticks * 5 / duration : 0;
  for (int i = 2; i <= 5; ++i) bar[static_cast<std::size_t>(i - 2)] = (i <= lit) ? '\xB1' : '\xB0';
  return bar;
}

std::uint8_t KeyGlyph(int colour, const SidebarContentInputs& in) {
  if (in.key_shapes != 0) return static_cast<std::uint8_t>(139 + colour);
  return static_cast<std::uint8_t>(in.key_glyph + colour * in.key_step);
}

void TakeKeys(Figures& f, const SidebarContentInputs& in, int text1, int bg) {
  const std::uint8_t no_key = SidebarColour(text1, bg);
  // No key at all, as in most of a game: the seven counts read by their ends.
  const Ends counts = EndsOf(in.Keys(), 7);
  if ((counts.first | counts.last) == 0) {
    f.key_chars.fill(' ');
    f.key_colours.fill(no_key);
    return;
  }
  for (int i = 1; i <= 7; ++i) {
    const int count = in.Keys()[i - 1];
    char shown = ' ';
    std::uint8_t colour = no_key;
    if (count > 0) {
      colour = SidebarColour(8 + i, bg);
      if (count == 1) {
        shown = static_cast<char>(KeyGlyph(i, in));
      } else if (count <= 9) {
        shown = static_cast<char>('0' + count);
      } else {
        shown = '*';
      }
    }
    f.key_chars[static_cast<std::size_t>(i - 1)] = shown;
    f.key_colours[static_cast<std::size_t>(i - 1)] = colour;
  }
}

void TakeDebugFigures(Figures& f) {
  f.debug = Session.DebugFlagCache;
  for (HeldText& row : f.debug_rows) row.clear();
  if (!f.debug) return;
  f.debug_rows[0].assign("m" + std::to_string(SidebarFreeMemoryBytes()) + " ");
  if (ExpandedInUse()) f.debug_rows[1].assign("e" + std::to_string(ExpandedFreePages()) + "p ");
  if (ExtendedInUse()) f.debug_rows[2].assign("x" + std::to_string(ExtendedFreeBytes()) + " ");
}

// The figures that fill the same cells with other values, made from their
// inputs and the time limit and theme colours of the layout.
void MakeContents(Figures& f, const SidebarContentInputs& in, int time_limit, int text1, int bg) {
  f.time = time_limit - in.board_time;
  f.health = in.Info(offsetof(WorldInfo, Health));
  f.ammo = in.Info(offsetof(WorldInfo, Ammo));
  f.gems = in.Info(offsetof(WorldInfo, Gems));
  f.score = in.Info(offsetof(WorldInfo, Score));
  f.torches = in.Info(offsetof(WorldInfo, Torches));
  f.torch_bar = TorchBar(in);
  if (f.keys_shown) TakeKeys(f, in, text1, bg);
}

void Take(Figures& f) {
  const Board& board = TheWorld.Board;
  const int bg = ThemeSidebarBg();
  f.text2 = SidebarColour(ThemeText2(), bg);
  f.blank_colour = SidebarColour(bg, bg);
  const std::string_view time_label = Text(GameTextId::CounterTime);
  f.time_shown = !time_label.empty();
  f.time_limited = board.Info.TimeLimit > 0;
  if (f.time_limited) {
    f.time_label.put_game_text(0, GameTextId::CounterTime);
  } else {
    f.time_label.clear();
  }
  f.health_shown = Shown(GameTextId::CounterHealth);
  f.ammo_shown = Shown(GameTextId::CounterAmmo);
  f.gems_shown = Shown(GameTextId::CounterGems);
  f.score_shown = Shown(GameTextId::CounterScore);
  f.torches_shown = Shown(GameTextId::CounterTorches);
  f.torch_colour = SidebarColour(ElementDefs[TORCH].colour & 0x0F, bg);
  f.keys_shown = Shown(GameTextId::CounterKeys);
  SidebarContentInputs contents;
  sidebar_detail::TakeContentInputs(contents);
  MakeContents(f, contents, board.Info.TimeLimit, ThemeText1(), bg);
  f.sound_shown = Shown(GameTextId::KeysSoundBind);
  f.sound_text.assign(" ");
  if (f.sound_shown) {
    const GameTextId label = SoundQueue.SoundOn.load() ? GameTextId::KeysSoundLabelOn
                                                           : GameTextId::KeysSoundLabelOff;
    f.sound_text.put_game_text(1, label);
  }
  f.sound_blank = f.blank_colour;
  f.sound_colour = SidebarColour(ThemeText1(), bg);
  TakeDebugFigures(f);
}

void DrawTime(const Figures& f) {
  if (!f.time_shown) return;
  if (f.time_limited) {
    Write(64, 6, f.text2, f.time_label.view());
    DrawNumber(6, f.text2, f.time, 1);
  } else {
    Write(kSidebarColumn, 6, f.blank_colour, "\xB3                   ");
  }
}

void DrawSoundLabel(const Figures& f) {
  // A faithful copy wrote the label alone, so a shorter label (a world's
  // "Noisy!") left the tail of the longer one ("et" of "Be quiet"). The
  // rest of the row is blanked as a fresh sidebar has it; a label longer
  // than the row runs on as before.
  const std::string_view text = f.sound_text.view();
  if (text.size() < kSoundLabelWidth) {
    Write(65 + static_cast<int>(text.size()), 15, f.sound_blank,
          std::string(kSoundLabelWidth - text.size(), ' '));
  }
  Write(65, 15, f.sound_colour, text);
}

void Draw(const Figures& f) {
  DrawTime(f);
  if (f.health_shown) DrawNumber(7, f.text2, f.health, 1);
  if (f.ammo_shown) DrawNumber(8, f.text2, f.ammo, 2);
  if (f.gems_shown) DrawNumber(10, f.text2, f.gems, 1);
  if (f.score_shown) DrawNumber(11, f.text2, f.score, 1);
  if (f.torches_shown) {
    DrawNumber(9, f.text2, f.torches, 1);
    Write(75, 9, f.torch_colour, std::string_view(f.torch_bar.data(), f.torch_bar.size()));
  }
  if (f.keys_shown) {
    for (int i = 0; i < 7; ++i) {
      Write(72 + i, 12, f.key_colours[static_cast<std::size_t>(i)],
            std::string_view(&f.key_chars[static_cast<std::size_t>(i)], 1));
    }
  }
  if (f.sound_shown) DrawSoundLabel(f);
  if (!f.debug) return;
  constexpr std::uint8_t kDebugColour = 0x1E;
  Write(62, 0, kDebugColour, f.debug_rows[0].view());
  if (!f.debug_rows[1].empty()) Write(62, 1, kDebugColour, f.debug_rows[1].view());
  if (!f.debug_rows[2].empty()) Write(62, 2, kDebugColour, f.debug_rows[2].view());
}

// The inputs a set of figures was made from.
struct Inputs {
  SidebarLayoutInputs layout;
  SidebarContentInputs contents;
};

void TakeInputs(Inputs& in) {
  sidebar_detail::TakeLayoutInputs(in.layout);
  sidebar_detail::TakeContentInputs(in.contents);
}

// The figures last drawn and the screen's sidebar change count just after:
// while neither moved, drawing again would write every cell as it is.
Figures drawn;
std::uint64_t drawn_mark = 0;
bool drawn_valid = false;

// The inputs of the waiting figures; whether their drawing is deferred and
// has not run yet (when not, they are the figures drawn last); whether their
// values are still to be made from the inputs.
Inputs pending_inputs;
bool pending_deferred = false;
bool pending_values_due = false;
bool shortcuts = true;

void DrawUnlessShown(const Figures& f) {
  if (drawn_valid && drawn_mark == ScreenSidebarChanges() && f == drawn) return;
  Draw(f);
  drawn = f;
  drawn_mark = ScreenSidebarChanges();
  drawn_valid = true;
}

void DrawPending() {
  pending_deferred = false;
  Figures& f = slots[pending_slot];
  if (pending_values_due) {
    const SidebarLayoutInputs& layout = pending_inputs.layout;
    MakeContents(f, pending_inputs.contents, layout.time_limit, layout.Theme(kThemeFgText1),
                 layout.Theme(kThemeBgSidebar));
    pending_values_due = false;
  }
  DrawUnlessShown(f);
}

void DeferPending() {
  pending_deferred = true;
  ScreenDefer(DrawPending);
}

// A refresh that writes the cells the waiting figures write: it keeps the
// inputs of the values, which are made when the figures are drawn. With the
// same values, and the figures drawn already and not written over since, it
// leaves the screen as it is, so the board's cells go straight to it.
bool KeepsPendingCells(const Inputs& in) {
  if (!sidebar_detail::SameInputs(in.layout, pending_inputs.layout)) return false;
  if (sidebar_detail::SameInputs(in.contents, pending_inputs.contents)) {
    if (!pending_deferred && drawn_valid && drawn_mark == ScreenSidebarChanges()) return true;
  } else {
    pending_inputs.contents = in.contents;
    pending_values_due = true;
  }
  DeferPending();
  return true;
}

// The plain refresh: every figure made and compared.
[[gnu::noinline]] void RefreshInFull(const Inputs& in) {
  const int next = 1 - pending_slot;
  Figures& now = slots[next];
  Take(now);
  if (!defer_refresh) {
    ScreenRunDeferred();
    DrawUnlessShown(now);
  } else if (!now.SameCells(slots[pending_slot])) {
    ScreenRunDeferred();
  }
  // Drawn at once, the figures are the waiting ones as drawn last.
  pending_slot = next;
  pending_inputs = in;
  pending_values_due = false;
  if (defer_refresh) DeferPending();
}

}  // namespace

std::uint32_t SidebarFreeMemoryBytes() { return 655360; }

// A counter loop refreshes the sidebar on every command, many times between
// two presents. The figures are taken now and drawn once, when the screen is
// next looked at; a refresh that would write other cells than the waiting one
// draws the waiting one first, so the cells come out as if each had drawn.
// Most refreshes find the inputs of the waiting figures' cells and make no
// figures at all.
void SidebarRefresh() {
  if (Play.PlayerElement != PLAYER) return;
  WorldInfo& info = TheWorld.Info;
  if (info.Health < 0) info.Health = 0;
  Inputs in;
  TakeInputs(in);
  if (defer_refresh && shortcuts && in.layout.comparable != 0 && KeepsPendingCells(in)) return;
  RefreshInFull(in);
}

void SidebarDeferRefresh(bool defer) {
  ScreenRunDeferred();
  defer_refresh = defer;
}

void SidebarRefreshShortcuts(bool on) {
  ScreenRunDeferred();
  shortcuts = on;
}

}  // namespace yrk
