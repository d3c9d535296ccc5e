#pragma once
// Named templates ("prefabs"): builders that make a scene object with its
// components and children. Services and scenes instantiate them by name.
#include <functional>
#include <string>

class GameObject;

namespace Templates {
using Builder = std::function<GameObject*()>;
void Register(const std::string& name, Builder builder);
bool Exists(const std::string& name);
// Builds a new object from the template in the current world; nullptr when there is none.
GameObject* Instantiate(const std::string& name);
}  // namespace Templates
