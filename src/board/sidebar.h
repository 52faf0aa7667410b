#pragma once
// The sidebar (screen columns 60..79): the title and play sidebars, the
// figures kept current during play, the flashing message line on the bottom
// board row, and the modal prompts (slider, line entry, yes/no, file name).
// Every colour comes from the world's theme settings and every label from the
// game texts, both read at the moment of drawing.
#include <cstdint>
#include <string>
#include <string_view>

#include "world/pstring.h"
#include "world/theme_colours.h"

namespace yrk {

constexpr int kSidebarColumn = 60;     // the bar; the sidebar's text starts at 61
constexpr int kMessageScreenRow = 24;  // the message line: board row 25
constexpr int kMessageBoardRow = 25;

void SidebarBlankRow(int y);
void SidebarBlankAll();  // rows 3..24
// The banner, then the title sidebar while Play.PlayerElement is MONITOR, the play
// sidebar while it is PLAYER; any other value draws only the banner.
void SidebarDrawAll();
// The changing figures of the play sidebar; nothing unless Play.PlayerElement is
// PLAYER. Clamps a negative Health to 0.
void SidebarRefresh();
// On (the default), SidebarRefresh takes the figures at once and draws them
// when the screen is next looked at (ScreenDefer); off, it draws at once.
// Either way the screen shows the same cells.
void SidebarDeferRefresh(bool defer);
// On (the default), a deferred refresh that finds the inputs of the figures
// waiting or shown makes no figures: it leaves the screen as it is or makes
// only the changed values. Off, every refresh makes and compares all its
// figures: the plain form, kept for tests to compare the short ways with.
void SidebarRefreshShortcuts(bool on);
// The world's custom input bindings on their sidebar rows (3..24 only).
void SidebarDrawBindings();

// Message line. The text is the board's Info.Message; the remaining ticks
// (FlashTicks) are parameter P3 of stat 0 of the current board. Drawing reads
// both: while Message is not empty its cells of board row 25 are left to the
// message line.
std::uint8_t& FlashTicks();
void FlashMessage(int duration, std::string_view text);
// The per-turn step run by the player's tick after SidebarRefresh: rewrites
// the line in its next colour, counts down when turn_taken, and wipes the
// message once the count is 0.
void MessageLineTick(bool turn_taken);

// The 9-step slider: label at (x, y), scale on y + 2, marker on y + 1.
// Editable: runs its own input loop until Enter, Esc or fire; value ends in 0..8.
void SidebarSlider(bool editable, int x, int y, std::string_view label, std::uint8_t& value);

// Line entry modes.
enum LineEditMode : std::uint8_t {
  kLineEditDigits = 0,    // digits only
  kLineEditFileName = 1,  // letters (upper-cased), digits and '-'
  kLineEditAny = 2,       // any code 32..127
};
constexpr std::size_t kLineEditCapacity = 50;

// Edits text on row y (columns x..x+width-1) with the arrow row above; ends on
// Enter or Esc (Esc restores the offered text). The caller reads the ending
// key from the control state's KeyCode.
void LineEdit(int x, int y, std::uint8_t arrow_colour, std::uint8_t colour, int width,
              std::uint8_t mode, PString<kLineEditCapacity>& text);
// Asks on row 5; true only for Y (either case). Esc and N give false.
bool SidebarAskYesNo(std::string_view question);
// A title on row 3, the 8-character entry with the extension on row 5.
void SidebarAskText(std::string_view title, std::string_view extension,
                    PString<kLineEditCapacity>& text, std::uint8_t mode);

// The free-memory figure of the debug line ("m" + bytes). Linux has no
// conventional memory area; it reports a fixed 655360.
std::uint32_t SidebarFreeMemoryBytes();

}  // namespace yrk
