/*
 * Translates between element numbers and the names written in the source files, and gives the keys
 * for a stat's three parameters. Names and glyphs come from the engine's element table, which is
 * filled on the first lookup if needed; the keys come from a constant table here. A number above
 * the table is written as digits and read back as digits, so it survives the round trip.
 */
#include "worldsrc/element_names.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "elements/element_table.h"

namespace yrk::worldsrc {
namespace {

// An empty PLAYER name shows that the table is not filled yet, so callers need no setup of their
// own.
void EnsureTable() {
  if (ElementDefs[PLAYER].name.Empty()) InitElementDefs();
}

struct ParamMeaning {
  int Element;
  std::array<std::string_view, 3> Keys;
};

// Meanings the behaviours give the parameters; elements not listed keep
// p1..p3.
constexpr std::array kMeanings{
    ParamMeaning{LION, {"intelligence", "p2", "p3"}},
    ParamMeaning{TIGER, {"intelligence", "firing", "p3"}},
    ParamMeaning{RUFFIAN, {"intelligence", "resting_time", "p3"}},
    ParamMeaning{BEAR, {"sensitivity", "p2", "p3"}},
    ParamMeaning{HEAD, {"intelligence", "deviance", "p3"}},
    ParamMeaning{SHARK, {"intelligence", "p2", "p3"}},
    ParamMeaning{SLIME, {"tick_counter", "spread_delay", "p3"}},
    ParamMeaning{SPINNINGGUN, {"intelligence", "firing", "p3"}},
    ParamMeaning{BLINKWALL, {"start_delay", "period", "countdown"}},
    ParamMeaning{BULLET, {"owner", "life", "p3"}},
    ParamMeaning{STAR, {"owner", "life", "p3"}},
    ParamMeaning{DUPLICATOR, {"phase", "rate", "p3"}},
    ParamMeaning{OBJECT, {"glyph", "p2", "p3"}},
    ParamMeaning{BOMB, {"countdown", "p2", "p3"}},
    ParamMeaning{PASSAGE, {"p1", "p2", "destination"}},
};

constexpr std::array<std::string_view, 3> kPlainKeys{"p1", "p2", "p3"};

}  // namespace

std::string ElementName(int element) {
  EnsureTable();
  if (element >= 0 && element < kElementCount)
    return ElementDefs[static_cast<std::size_t>(element)].name.Str();
  return std::to_string(element);
}

std::optional<int> ElementOfName(std::string_view name) {
  EnsureTable();
  int number = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
  // The whole text has to be digits: "12" is element 12, while "12A" goes on to the name search. A
  // number such as 300 is refused at once.
  if (ec == std::errc() && end == name.data() + name.size()) {
    if (number >= 0 && number <= 255) return number;
    return std::nullopt;
  }
  for (int e = 0; e < kElementCount; ++e) {
    const std::string_view table = ElementDefs[static_cast<std::size_t>(e)].name.View();
    // The sizes are compared first because std::equal reads as many characters from name as the
    // table entry has.
    if (table.size() == name.size() &&
        std::equal(table.begin(), table.end(), name.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        })) {
      return e;
    }
  }
  return std::nullopt;
}

std::uint8_t ElementGlyph(int element) {
  EnsureTable();
  if (element < 0 || element >= kElementCount) return 0;
  return ElementDefs[static_cast<std::size_t>(element)].glyph;
}

// param counts from 1, so parameter 3 is at index 2. The range is not checked here; callers must
// keep to 1..3.
std::string_view ParamKey(int element, int param) {
  for (const ParamMeaning& m : kMeanings) {
    if (m.Element == element) return m.Keys[static_cast<std::size_t>(param - 1)];
  }
  return kPlainKeys[static_cast<std::size_t>(param - 1)];
}

bool ParamNamesBoard(int element, int param) { return element == PASSAGE && param == 3; }

}  // namespace yrk::worldsrc
