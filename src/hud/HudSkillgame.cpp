// The overlay's part in the skill game: its result screen.
#include "hud/Hud.h"
#include "hud/MenuSkillgame.h"
#include "match/Joypad.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/io/Log.h"

void Hud::ShowSkillgameMenu() {
  if (skillgameMenuShown) return;  // the course ends once
  MatchHud::ShowSkillgameMenu();
  if (!menuManager) return;
  if (!menuSkillgame) menuSkillgame = MenuSkillgame::Create(menuManager->gameObject());
  if (!menuSkillgame) {
    Log::Warning("Hud: no skill game result screen; the time stays on the clock");
    return;
  }
  // A lesson still open gives way to the result.
  menuTutor = nullptr;
  if (joypad) joypad->ButtonReset(0, false);
  menuManager->ShowMenu(menuSkillgame, false, -1);
}
