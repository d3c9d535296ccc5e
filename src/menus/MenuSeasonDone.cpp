/*
 * Decides whether a finished season earned a trophy and presents the result. ShowsTrophy can be
 * asked before the screen exists; Create then builds it, Awake binds its elements and input
 * handlers, and OnMenuOpen works out the place and fills everything in. The place is kept in rank,
 * which OnShareClicked reads later, so sharing depends on OnMenuOpen having run. Without a trophy
 * rank is 0 and a share press only clicks. The Back button and the cancel key both end in
 * OnBackClicked, which hands control to onBack.
 */
#include "menus/MenuSeasonDone.h"

#include "competitions/CompetitionServices.h"
#include "competitions/SeasonManager.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "menus/GlitterManager.h"
#include "menus/MenuLayouts.h"
#include "menus/SeasonPictures.h"
#include "menus/SeasonTexts.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"
#include "services/GameEngineSharing.h"
#include "services/GameSounds.h"

namespace {
// Gives nullptr without a profile, without a selected mode, or when the mode has no season, so
// callers test the result before using it.
SeasonDefinition* SelectedSeason() {
  PlayerProfile* pp = PlayerProfile::Instance();
  GameModeDefinition* mode = pp ? pp->selectedGameModeDefinition : nullptr;
  return mode ? mode->seasonDefinition : nullptr;
}

void SetText(Text* t, const std::string& s) {
  if (t) t->text = s;
}
}  // namespace

// The cast yields nullptr both when nothing was built and when the layout's menu is of another
// class, so one check covers both cases.
MenuSeasonDone* MenuSeasonDone::Create(GameObject* parent) {
  GameEngineMenu* m = MenuLayouts::BuildMenu(kLayout, parent);
  auto* done = dynamic_cast<MenuSeasonDone*>(m);
  if (!done) Log::Error("MenuSeasonDone: the trophy screen cannot be built");
  return done;
}

bool MenuSeasonDone::ShowsTrophy() {
  PlayerProfile* pp = PlayerProfile::Instance();
  GameModeDefinition* mode = pp ? pp->selectedGameModeDefinition : nullptr;
  // SelectedSeason looks only at the season pointer, so the kind of mode has to be tested here as
  // well.
  if (!mode || mode->gameMode != GameMode::Season) return false;
  SeasonDefinition* season = SelectedSeason();
  SeasonManager* sm = SeasonManager::Instance();
  if (!season || !sm || !sm->isSeasonFinished(*season)) return false;
  const int32_t r = sm->getSeasonLastFinishingRank(*season);
  // A place alone is not enough when isEM holds: rank 2 without qualification gives false there,
  // while rank 2 in another season gives true.
  return r >= 1 && r <= 3 && (!season->isEM() || sm->qualifiedForKOphase(*season));
}

void MenuSeasonDone::Awake() {
  Menu::Awake();
  location = "MenuSeasonDone";
  labelSeason = Element<Text>("labelSeason");
  labelCongratulations = Element<Text>("labelCongratulations");
  labelText = Element<Text>("labelText");
  labelShareResult = Element<Text>("labelShareResult");
  imageTrophyBig = Element<Image>("imageTrophyBig");
  imageTrophySmall = Element<Image>("imageTrophySmall");
  buttonShare = Element<Button>("buttonShare");
  glitter = Element<GlitterManager>("glitter");
  audioClipCrowed = GameSounds::ForField("audioClipCrowdSing");
  if (Button* b = Element<Button>("buttonBack")) b->onClick.push_back([this] { OnBackClicked(); });
  if (buttonShare) buttonShare->onClick.push_back([this] { OnShareClicked(); });
  // The cancel key shares the button's handler, so either way out stops the emitter before
  // leaving.
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  back->onlyIfSelected = false;
  back->onKeyDown.push_back([this] { OnBackClicked(); });
  // An element chosen before Awake keeps the first selection; Back is only the fallback.
  if (!initialSelectedElement) initialSelectedElement = Element("buttonBack");
}

void MenuSeasonDone::OnMenuOpen() {
  Menu::OnMenuOpen();
  SeasonDefinition* season = SelectedSeason();
  SeasonManager* sm = SeasonManager::Instance();
  // Starts from 0 so that a second opening cannot carry over the place of an earlier season.
  rank = 0;
  if (season && sm && sm->isSeasonFinished(*season)) rank = sm->getSeasonLastFinishingRank(*season);
  // The same place and qualification test as in ShowsTrophy, though without its game mode check. A
  // change to the trophy rule has to be made in both.
  const bool trophy = season && sm && rank >= 1 && rank <= 3 &&
                      (!season->isEM() || sm->qualifiedForKOphase(*season));
  SetText(labelShareResult, "");
  if (trophy) {
    SetText(labelSeason, season->seasonName);
    if (imageTrophyBig) imageTrophyBig->sprite = SeasonPictures::Trophy(season);
    SetText(labelCongratulations, "CONGRATULATIONS!");
    SetText(labelText, SeasonTexts::DoneText(rank));
    if (imageTrophySmall) imageTrophySmall->sprite = SeasonPictures::TrophyIcon(rank);
    if (rank == 1) {
      // Only first place unlocks something. The id depends on the platform flag, and an empty one
      // means that there is nothing to unlock for this season.
      const std::string& id = season->achievementID.get(sm->amazonPlatform);
      if (!id.empty()) CompetitionServices::UnlockAchievement(id);
    }
  } else {
    // Drops a place that earned nothing, such as 5, or 2 without the needed qualification, so that
    // OnShareClicked refuses it and the log shows 0.
    rank = 0;
  }
  // The images are switched in both directions, because a sprite set at an earlier opening would
  // otherwise still show when there is no trophy.
  if (imageTrophyBig) imageTrophyBig->gameObject()->SetActive(trophy);
  if (imageTrophySmall) imageTrophySmall->gameObject()->SetActive(trophy);
  if (GameEngineAudio* audio = GameEngineAudio::Instance())
    if (audioClipCrowed) audio->PlayOneShot(audioClipCrowed, true);
  if (buttonShare) buttonShare->gameObject()->SetActive(trophy && GameEngineSharing::IsSupported());
  if (glitter) {
    glitter->isEmitting = trophy;
    if (!trophy) glitter->DeactivateAllGlitter();
  }
  Log::Info("MenuSeasonDone: rank " + std::to_string(rank));
}

void MenuSeasonDone::OnBackClicked() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
  // Comes before the callback, since onBack may close this screen; nothing here is touched after
  // it.
  if (glitter) glitter->isEmitting = false;
  if (onBack) onBack();
}

void MenuSeasonDone::OnShareClicked() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
  SeasonDefinition* season = SelectedSeason();
  PlayerProfile* pp = PlayerProfile::Instance();
  // Uses the place stored at opening rather than asking again, so the shared text agrees with the
  // one on the screen.
  if (!season || rank < 1 || rank > 3) return;
  const std::string text = SeasonTexts::ShareText(rank, season->seasonName, pp ? pp->level : 0);
  TexturePtr picture = SeasonPictures::Trophy(season);
  // A missing picture ends the test before it is dereferenced and leads to the same message as a
  // failed share.
  if (picture && GameEngineSharing::ShareTexture2D("Brasquell", text, *picture))
    SetText(labelShareResult, GameEngineSharing::LastShareMessage());
  else
    SetText(labelShareResult, "Sharing did not work this time.");
}
