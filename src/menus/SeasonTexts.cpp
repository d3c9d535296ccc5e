/*
 * Builds the wording of the competition menus from plain numbers and names, with no state and no
 * access to the profile. Places outside those that have a text give an empty string, which callers
 * can show as nothing.
 */
#include "menus/SeasonTexts.h"

namespace SeasonTexts {
// Compares byte ranges instead of using the C library, so the result does not depend on the
// locale.
std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Place 9 gives "  9. Name" and place 10 gives "10. Name".
std::string TablePlace(int32_t place, const std::string& nameTeam) {
  return std::string(place < 10 ? "  " : "") + std::to_string(place) + ". " + nameTeam;
}

std::string GroupHeader(int32_t group) {
  return "GROUP " + std::to_string(group + 1);
}

std::string RoundText(int32_t round, int32_t rounds) {
  return "Round " + std::to_string(round) + " / " + std::to_string(rounds);
}

std::string RankText(int32_t rank, int32_t points) {
  return "Rank " + std::to_string(rank) + " , " + std::to_string(points) + " points";
}

// The order of the tests matters: an empty slot wins over everything, and 0 : 0 reads as upcoming
// even if results holds text. The bestOf test then drops the win count for single games.
std::string KnockoutScore(bool emptySlot, int32_t wins1, int32_t wins2, int32_t bestOf,
                          const std::string& results) {
  if (emptySlot) return "";
  if (wins1 == 0 && wins2 == 0) return "upcoming...";
  if (bestOf == 1) return results;
  return std::to_string(wins1) + " : " + std::to_string(wins2) + "(" + results + ")";
}

std::string DoneText(int32_t rank) {
  switch (rank) {
    case 1:
      return "YOU ARE THE WINNER";
    case 2:
      return "YOU WON THE SECOND PLACE";
    case 3:
      return "YOU WON THE THIRD PLACE";
    default:
      return "";
  }
}

std::string ShareText(int32_t rank, const std::string& seasonName, int32_t level) {
  std::string text;
  switch (rank) {
    case 1:
      text = "I just won the ";
      break;
    case 2:
      text = "I just got the second place in ";
      break;
    case 3:
      text = "I just got the third place in ";
      break;
    default:
      // Returns before the season and level are added, so no half sentence can appear.
      return "";
  }
  static const char* kLevels[] = {"easy", "normal", "hard", "pro"};
  // A level outside 0 to 3, such as 7, reads as "easy" instead of indexing past the array.
  const char* lvl = (level >= 0 && level <= 3) ? kLevels[level] : kLevels[0];
  return text + seasonName + " at difficulty " + lvl + "!";
}
}  // namespace SeasonTexts
