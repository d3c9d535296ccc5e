#pragma once
// The texts of the competition menus, as pure functions of their values.
#include <cstdint>
#include <string>

namespace SeasonTexts {
// ASCII letters upper-cased; other bytes (UTF-8 included) stay.
std::string Upper(const std::string& s);
// A table row's team cell: two spaces before places below 10, "7. Name".
std::string TablePlace(int32_t place, const std::string& nameTeam);
// "GROUP 3" for the 0-based group 2.
std::string GroupHeader(int32_t group);
// "Round 3 / 10".
std::string RoundText(int32_t round, int32_t rounds);
// "Rank 2 , 9 points".
std::string RankText(int32_t rank, int32_t points);
// A knock-out node's score: "" for an empty slot, "upcoming..." before the
// first game, the result alone for a single game, else "1 : 0(2 : 1)".
std::string KnockoutScore(bool emptySlot, int32_t wins1, int32_t wins2, int32_t bestOf,
                          const std::string& results);
// The trophy screen's line for place 1-3; "" otherwise.
std::string DoneText(int32_t rank);
// The shared text for place 1-3 and difficulty 0-3; "" for another place.
std::string ShareText(int32_t rank, const std::string& seasonName, int32_t level);
}  // namespace SeasonTexts
