#pragma once
// What the two dialog kinds share: making one from a template beside the
// current menu, binding a button to a handler, and a pressed button's order.
#include <functional>
#include <string>

class Button;
class GameEngineMenu;
class GameObject;

namespace DialogSupport {
// Instantiates the template below the manager's menu root and wakes it (its
// creation step hides it); nullptr, logged as `who`, when that fails.
GameObject* Instantiate(const std::string& templateName, const char* who);
// The button of a button panel: on the image, else anywhere below the panel.
Button* ButtonOf(GameObject* panel, GameObject* image);
void Bind(Button* button, std::function<void()> handler);
// A press on a dialog that is no longer in front is ignored (a second click
// while it closes would pop the menu below). Otherwise: click sound, pop the
// dialog when `close`, then the callback.
void Press(GameEngineMenu& dialog, bool close, const std::function<void()>& callback);
// The button to focus when the caller named none: the first shown of
// right, middle, left.
GameObject* DefaultFocus(Button* right, Button* middle, Button* left);
}  // namespace DialogSupport
