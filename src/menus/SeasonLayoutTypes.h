#pragma once
// The competition menus' component types for the layouts' registry.
class UiLayoutRegistry;

void RegisterSeasonLayoutTypes(UiLayoutRegistry& registry);
