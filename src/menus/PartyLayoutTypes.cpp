/*
 * Binds two party component types to the names and fields that a layout document uses.
 */
#include "menus/PartyLayoutTypes.h"

#include "menus/MenuGameModePartyMode.h"
#include "menus/MenuLayoutTypes.h"
#include "menus/PartyModePlayer.h"
#include "menus/layout/UiLayoutRegistry.h"

void RegisterPartyLayoutTypes(UiLayoutRegistry& registry) {
  using M = MenuGameModePartyMode;
  registry.Register(MenuLayoutTypes::MenuType<M>("MenuGameModePartyMode")
                        .Field("dialogTemplate", &M::dialogTemplate));
  registry.Register(UiLayoutType<PartyModePlayer>("PartyModePlayer")
                        .Custom("index", UiLayoutFieldKind::Int,
                                [](PartyModePlayer& p, const UiLayoutFieldValue& v) {
                                  // The returned string is the error, and an empty one means
                                  // accepted. A value of 4 is refused and leaves p.index as it
                                  // was; the index later becomes the suffix of element names.
                                  if (v.integer < 0 || v.integer > 3) return std::string("0 to 3");
                                  p.index = v.integer;
                                  return std::string();
                                }));
}
