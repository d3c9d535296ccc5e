#pragma once
// The menus' component types for layout documents: "GameEngineFocusable",
// "Menu", "Dialog", "DialogImageAndText", "MenuDemo" and "MenuManager".
class UiLayoutRegistry;

namespace MenuLayoutTypes {
// Adds them (again is harmless).
void Register(UiLayoutRegistry& registry);
}  // namespace MenuLayoutTypes
