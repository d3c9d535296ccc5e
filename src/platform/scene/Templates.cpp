/*
 * Keeps builder functions in a map by name; instantiating looks one up and returns whatever it
 * makes.
 */
#include "platform/scene/Templates.h"

#include <map>

#include "platform/scene/GameObject.h"

namespace {
std::map<std::string, Templates::Builder>& Registry() {
  static std::map<std::string, Templates::Builder> r;
  return r;
}
}  // namespace

namespace Templates {
void Register(const std::string& name, Builder builder) {
  // Registering a name again replaces its earlier builder.
  Registry()[name] = std::move(builder);
}
bool Exists(const std::string& name) {
  return Registry().count(name) > 0;
}
GameObject* Instantiate(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second();
}
}  // namespace Templates
