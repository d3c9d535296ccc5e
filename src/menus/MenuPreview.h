#pragma once
// A menu scene for looking at one layout document: an event system and the
// "MenuManager" with its canvas; a menu is shown, a dialog is pushed over the
// demo menu with sample texts. The screenshot command and tests use it.
#include <string>

namespace MenuPreview {
// False, with the reason, when the document cannot be built.
bool Open(const std::string& name, std::string* why);
// The menu in front has opened (its opening animation is over).
bool Opened();
}  // namespace MenuPreview
