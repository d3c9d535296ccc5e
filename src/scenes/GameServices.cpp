/*
 * Registers the application's services with the engine and fills the hooks through which
 * competition and profile code reach them. Registration happens once per process, while the hooks
 * are looked at on every call. Each hook finds its service when it is called and does nothing
 * without one, so connecting can come before the services exist.
 */
#include "scenes/GameServices.h"

#include "competitions/CompetitionServices.h"
#include "competitions/SeasonManager.h"
#include "control/GameEngineInput.h"
#include "engine/GameEngine.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAnalyticsServices.h"
#include "services/GameEngineGameCenter.h"
#include "services/GameEngineQuality.h"
#include "services/GameEngineRemoteServices.h"

namespace GameServices {
void RegisterAll() {
  // Stands ahead of the once-only guard, so a repeated call fills a hook that was emptied in
  // between, yet registers no service twice.
  ConnectCompetitionServices();
  static bool done = false;
  if (done) return;
  done = true;
  RegisterAnalyticsServices();
  GameEngineRemoteServices::Register();
  GameEngineQuality::RegisterService();
  GameEngine::RegisterService(GameEngineServiceSlot::Input, "GameEngineInput",
                              [] { GameEngineInput::Instance(); });
}

void ConnectCompetitionServices() {
  if (!CompetitionServices::unlockAchievement)
    CompetitionServices::unlockAchievement = [](const std::string& id) {
      if (GameEngineGameCenter* gc = GameEngineGameCenter::Instance()) gc->UnlockAchievement(id);
    };
  if (!CompetitionServices::submitScore)
    CompetitionServices::submitScore = [](int32_t score, const std::string& leaderboard) {
      if (GameEngineGameCenter* gc = GameEngineGameCenter::Instance())
        gc->SubmitScore(score, leaderboard);
    };
  if (!CompetitionServices::setGameProgress)
    CompetitionServices::setGameProgress = [](float percent) {
      if (GameEngineGameCenter* gc = GameEngineGameCenter::Instance()) gc->SetGameProgress(percent);
    };
  if (!PlayerProfile::resetSeasonProgressHook)
    PlayerProfile::resetSeasonProgressHook = [](SeasonDefinition& season) {
      if (SeasonManager* manager = SeasonManager::Instance()) manager->ResetSeason(season);
    };
}
}  // namespace GameServices
