#pragma once
// The menus' component types for layout documents: "GameEngineFocusable",
// "Menu", "Dialog", "DialogImageAndText", "MenuDemo" and "MenuManager".
#include "menus/layout/UiLayoutRegistry.h"

namespace MenuLayoutTypes {
// Adds them (again is harmless).
void Register(UiLayoutRegistry& registry);

// The type of menu class T in layout documents, with every menu's own settings.
template <class T>
UiLayoutType<T> MenuType(const char* name) {
  UiLayoutType<T> t(name);
  t.Field("openDelayTime", &T::openDelayTime)
      .Field("dontShowNewsFeed", &T::dontShowNewsFeed)
      .Field("location", &T::location)
      .Object("initialSelectedElement", &T::initialSelectedElement);
  return t;
}
}  // namespace MenuLayoutTypes
