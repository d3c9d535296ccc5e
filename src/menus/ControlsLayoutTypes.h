#pragma once
// The controls page's component types for the layout documents.
class UiLayoutRegistry;

void RegisterControlsLayoutTypes(UiLayoutRegistry& registry);
