// The texts that tell how a save went: the system's reasons in a player's
// words, and every text shortened to fit the message line.
#include "world/save_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace yrk {
namespace {

// Checks the message texts for saving, which are built from a file name and an error number or
// folder and must fit kMessageLineWidth. Known errors have fixed wording, and others use the
// system's own. FitText shortens the variable middle part and keeps its end, so a long folder
// still shows where it leads.
TEST(SaveMessagesTest, AFailedSaveNamesTheFileAndTheReasonInPlainWords) {
  const struct {
    int error;
    const char* text;
  } cases[] = {
      {ENOSPC, "Could not save SAVED.SAV: no space left on the disk"},
      {EDQUOT, "Could not save SAVED.SAV: the disk quota is used up"},
      {EROFS, "Could not save SAVED.SAV: the disk is read-only"},
      {EACCES, "Could not save SAVED.SAV: not allowed to write there"},
      {EIO, "Could not save SAVED.SAV: the disk reported an error"},
      {ENOENT, "Could not save SAVED.SAV: the folder does not exist"},
      {0, "Could not save SAVED.SAV: no folder can be written"},
      {ENOMEM, "Could not save SAVED.SAV: not enough memory"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveFailedText("SAVED.SAV", c.error), c.text);
  // Any other error in the system's words, as a clause.
  const std::string other = SaveFailedText("A.SAV", EBADF);
  EXPECT_EQ(other.rfind("Could not save A.SAV: ", 0), 0u) << other;
  // The prefix is 22 characters long, so this is the first letter of the reason, which must be
  // lower case to read on after the colon.
  EXPECT_TRUE(other[22] >= 'a' && other[22] <= 'z') << other;
}

TEST(SaveMessagesTest, EveryReasonFitsTheLineWithTheLongestSaveName) {
  // Walks through the numbers in turn, so reasons in the system's words are measured too.
  for (int error = 0; error < 134; ++error) {
    const std::string text = SaveFailedText("ABCDEFGH.SAV", error);
    EXPECT_LE(text.size(), kMessageLineWidth) << text;
    EXPECT_EQ(text.rfind("Could not save ", 0), 0u) << text;
  }
}

TEST(SaveMessagesTest, APlaceOutsideTheWorldsFolderIsNamedShortly) {
  const char* home = std::getenv("HOME");
  // Copied into a string because setenv may invalidate the pointer from getenv.
  const std::string saved_home = home != nullptr ? home : "";
  ::setenv("HOME", "/home/ann", 1);
  EXPECT_EQ(SavedElsewhereText("SAVED.SAV", "/home/ann/.local/share/yrk"),
            "Saved SAVED.SAV in ~/.local/share/yrk");
  // This path begins with the same letters as the home folder but lies outside it, so it gets no
  // tilde.
  EXPECT_EQ(SavedElsewhereText("SAVED.SAV", "/home/anna/yrk"), "Saved SAVED.SAV in /home/anna/yrk");
  // A long folder keeps its end, so the line still fits.
  const std::string deep = "/srv/" + std::string(60, 'x') + "/share/yrk";
  const std::string text = SavedElsewhereText("SAVED.SAV", deep);
  EXPECT_EQ(text.size(), kMessageLineWidth);
  EXPECT_EQ(text.rfind("Saved SAVED.SAV in ...", 0), 0u) << text;
  EXPECT_TRUE(text.ends_with("xxx/share/yrk")) << text;
  // An unset and an empty HOME both end up unset.
  saved_home.empty() ? ::unsetenv("HOME") : ::setenv("HOME", saved_home.c_str(), 1);
}

TEST(SaveMessagesTest, FitTextShortensOnlyTheVariablePartUnlessTheRestIsTooLong) {
  EXPECT_EQ(FitText("ab", "cdef", "gh", 8), "abcdefgh");
  // The fixed parts take 4 of 9 characters, leaving 5 for the middle: three dots and its last two
  // letters.
  EXPECT_EQ(FitText("ab", "cdefgh", "ij", 9), "ab...ghij");
  EXPECT_EQ(FitText("abcdef", "gh", "ijkl", 8), "abcdefgh") << "fixed words too long: cut at the end";
}

}  // namespace
}  // namespace yrk
