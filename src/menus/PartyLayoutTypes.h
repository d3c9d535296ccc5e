#pragma once
// The party menu's component types for layout documents:
// "MenuGameModePartyMode" and "PartyModePlayer".
class UiLayoutRegistry;

void RegisterPartyLayoutTypes(UiLayoutRegistry& registry);
