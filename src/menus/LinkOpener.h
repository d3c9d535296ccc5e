#pragma once
// Opens a web address with the desktop's URL opener (xdg-open), started
// directly, never through a shell. Only http:// and https:// addresses
// without spaces or control characters are opened.
#include <functional>
#include <string>

namespace LinkOpener {
bool IsWebAddress(const std::string& url);
// False (logged) when the address is refused or the opener cannot start.
bool Open(const std::string& url);
// Tests replace the opener; nullptr restores xdg-open.
void SetOpenerForTests(std::function<bool(const std::string&)> opener);
}  // namespace LinkOpener
