#pragma once
// A match brought to a celebration for a picture: "goal" puts the ball into
// the goal team 1 attacks and waits while the scorers celebrate; "title"
// blows the final whistle on a 2:0 win, which celebrates only when the
// competition state (--season) makes it the deciding match.
#include <string>

class Application;

namespace CelebrationShowcase {
// False, with the reason, for another word or a scene without a match.
bool Reach(Application& app, const std::string& kind, std::string* why);
bool Known(const std::string& kind);
}  // namespace CelebrationShowcase
