#pragma once
// The layout types of the quick-game set-up: the team selection and its
// entries, the game settings with the kit choosers, the side selection.
class UiLayoutRegistry;

void RegisterQuickGameLayoutTypes(UiLayoutRegistry& registry);
