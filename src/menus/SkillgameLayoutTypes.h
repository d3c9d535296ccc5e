#pragma once
// The skill game's component types for layout documents:
// "MenuButtonGameModeSkillgame".
class UiLayoutRegistry;

void RegisterSkillgameLayoutTypes(UiLayoutRegistry& registry);
