/*
 * Presents the time of a finished skill game, offers to share it and leads on to another try or
 * the main menu. OnMenuOpen fills the screen and, where leaderboards are supported, starts a chain
 * of callbacks: the submitted score triggers loading, and the loaded scores fill three parallel
 * text columns. The subscriptions must exist before the score is submitted, and their tokens are
 * given back on reopening, leaving and destruction. Both ways out run through Leave, which saves
 * the progress before it loads the scene.
 */
#include "hud/MenuSkillgame.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "competitions/SeasonManager.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineDevice.h"
#include "match/Game.h"
#include "menus/GlitterManager.h"
#include "menus/MenuLayouts.h"
#include "platform/io/Log.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "profile/Defs.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"
#include "services/GameEngineGameCenter.h"
#include "services/GameEngineSharing.h"

namespace {
void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}

void SetText(Text* t, const std::string& s) {
  if (t) t->text = s;
}

void Show(Button* b, bool shown) {
  if (b) b->gameObject()->SetActive(shown);
}

// The shown buttons side by side, centred.
void Arrange(std::initializer_list<Button*> buttons) {
  // Only buttons active now are counted, so visibility has to be set before this is called.
  std::vector<RectTransform*> shown;
  for (Button* b : buttons)
    if (b && b->gameObject()->activeSelf())
      if (auto* rt = b->GetComponent<RectTransform>()) shown.push_back(rt);
  constexpr float kStep = 370.0f;
  // Three buttons start at -370 and stand at -370, 0 and 370; two stand at -185 and 185; one
  // stands at 0. The empty case is separate because size() - 1 is unsigned and would wrap to a
  // huge number.
  const float first = -kStep * 0.5f * float(shown.empty() ? 0 : shown.size() - 1);
  for (std::size_t i = 0; i < shown.size(); ++i)
    shown[i]->anchoredPosition.x = first + kStep * float(i);
}

// The picture that goes with a shared result when the layout gives none: the
// pitch's green with a ball, drawn once.
TexturePtr DefaultShareLogo() {
  return Texture::Lazy(512, 256, [](Texture& t) {
    t.Fill({14, 24, 19, 255});
    t.FillRect(0, 236, 512, 20, {204, 255, 51, 255});
    t.FillCircle(256.0f, 118.0f, 70.0f, {245, 245, 245, 255});
    t.FillCircle(256.0f, 118.0f, 24.0f, {30, 30, 30, 255});
  });
}
}  // namespace

// The sign is written separately because -5 / 100 is 0 and would lose it: -5 gives "-0.05", 1234
// gives "12.34". Widening to 64 bits lets the lowest int32_t value be made positive without
// overflow.
std::string MenuSkillgame::ScoreText(int32_t hundredths) {
  const int64_t v = hundredths;
  const int64_t whole = std::llabs(v) / 100, part = std::llabs(v) % 100;
  return std::string(v < 0 ? "-" : "") + std::to_string(whole) + "." + (part < 10 ? "0" : "") +
         std::to_string(part);
}

// Submitting and loading both ask here, so they use the same leaderboard. Without a device object
// the general one is taken.
std::string MenuSkillgame::LeaderboardID() {
  GameEngineDevice* device = GameEngineDevice::Instance();
  return device && device->platform == GameEngineDevice::Platform::Amazon
             ? Defs::leaderboardSkillgameAmazon
             : Defs::leaderboardSkillgame;
}

MenuSkillgame* MenuSkillgame::Create(GameObject* parent) {
  GameObject* root = MenuLayouts::Build(kLayout, parent);
  if (!root) return nullptr;
  auto* menu = root->AddComponent<MenuSkillgame>();
  menu->location = kLayout;
  menu->initialSelectedElement = root->FindDescendant("buttonTry");
  return menu;
}

void MenuSkillgame::Awake() {
  Menu::Awake();
  labelText = Element<Text>("labelText");
  labelRanks = Element<Text>("labelRanks");
  labelNames = Element<Text>("labelNames");
  labelScores = Element<Text>("labelScores");
  labelLeaderboardTitle = Element<Text>("labelLeaderboardTitle");
  buttonShare = Element<Button>("buttonShare");
  buttonBack = Element<Button>("buttonBack");
  buttonTry = Element<Button>("buttonTry");
  glitter = Element<GlitterManager>("glitter");
  if (buttonBack) buttonBack->onClick.push_back([this] { OnBackClicked(); });
  if (buttonTry) buttonTry->onClick.push_back([this] { OnTryClicked(); });
  if (buttonShare) buttonShare->onClick.push_back([this] { OnShareClicked(); });
  // Escape or a controller's B: Back, as on every other menu.
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  back->onlyIfSelected = false;
  back->onKeyDown.push_back([this] { OnBackClicked(); });
  // A picture assigned beforehand is kept.
  if (!shareLogo) shareLogo = DefaultShareLogo();
  ClearColumns();
}

// Keeps a game that was already assigned. OnMenuOpen repeats the lookup, so it doesn't depend on
// Start having run first.
void MenuSkillgame::Start() {
  if (!game)
    if (GameObject* g = GameObject::Find("Game")) game = g->GetComponent<Game>();
}

void MenuSkillgame::ClearColumns() {
  SetText(labelRanks, "");
  SetText(labelNames, "");
  SetText(labelScores, "");
}

void MenuSkillgame::OnMenuOpen() {
  Menu::OnMenuOpen();
  if (!game)
    if (GameObject* g = GameObject::Find("Game")) game = g->GetComponent<Game>();
  RemoveDelegates();  // opened again: one subscription each
  submitToken_ =
      GameEngineGameCenter::AddOnSubmitScoreFinished([this] { OnSubmitScoreFinished(); });
  scoresToken_ =
      GameEngineGameCenter::AddOnLeaderboardScoresChanged([this] { OnLeaderboardScoresChanged(); });
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  // A leaderboardsSupported callback, when set, overrides the build configuration; with neither,
  // the answer is no. Sharing below is decided the same way, but its default also needs the
  // platform's support.
  const bool leaderboards =
      leaderboardsSupported ? leaderboardsSupported() : config && config->leaderboardsSupported();
  const bool share = shareSupported
                         ? shareSupported()
                         : config && config->isShareSupported() && GameEngineSharing::IsSupported();
  ClearColumns();
  if (!leaderboards) SetText(labelLeaderboardTitle, "");
  const std::string time = game ? game->getTimeAsString() : "0.00";
  SetText(labelText, "YOUR TIME: " + time);
  // Must come before Arrange: with sharing hidden, the two remaining buttons are centred without a
  // gap for the third.
  Show(buttonShare, share);
  Arrange({buttonBack, buttonTry, buttonShare});
  if (buttonTry)
    if (EventSystem* events = EventSystem::current()) events->SetSelected(buttonTry);
  if (glitter) glitter->isEmitting = true;
  Log::Info("+++ skill game result " + time);
  if (leaderboards) {
    // Written before the submission, or it would overwrite scores that arrive during the call.
    SetText(labelNames, "\nSubmitting score ...");
    // The local service answers at once: the scores may be in before this returns.
    if (GameEngineGameCenter* gc = GameEngineGameCenter::Instance())
      gc->SubmitScore(game ? game->getTimeAsInt() : 0, LeaderboardID());
  }
}

// The middle of the chain: the list is requested only once the submission has finished, so that it
// can include the new time.
void MenuSkillgame::OnSubmitScoreFinished() {
  SetText(labelNames, "\nLoading scores ...");
  if (GameEngineGameCenter* gc = GameEngineGameCenter::Instance())
    gc->LoadLeaderboardScores(LeaderboardID(), kTopScores, kFriends, kAroundPlayer);
}

// Each score adds a row to all three strings, which keeps rank, name and time level across the
// columns. An empty list clears the columns, and with them the loading text.
void MenuSkillgame::OnLeaderboardScoresChanged() {
  GameEngineGameCenter* gc = GameEngineGameCenter::Instance();
  if (!gc) return;
  // The columns start over, so a second answer replaces the first.
  std::string ranks, names, scores;
  for (const auto& s : gc->GetLeaderboardScores()) {
    ranks += std::to_string(s.rank) + ". \n";
    names += s.userName + "\n";
    scores += ScoreText(s.score) + "\n";
  }
  SetText(labelRanks, ranks);
  SetText(labelNames, names);
  SetText(labelScores, scores);
}

void MenuSkillgame::OnBackClicked() {
  Click();
  Leave("Menu");
}

void MenuSkillgame::OnTryClicked() {
  Click();
  Leave("Game");
}

void MenuSkillgame::Leave(const char* scene) {
  // Set only after a successful load, so repeated presses do nothing once a scene is coming, while
  // a failed load leaves the buttons working.
  if (leaving_) return;
  // Unsubscribed first, so a late leaderboard answer no longer writes into a menu that is being
  // left.
  RemoveDelegates();
  if (game) game->RemoveDelegates();
  if (SeasonManager* sm = SeasonManager::Instance()) {
    PlayerProfile* pp = PlayerProfile::Instance();
    // Saving needs a selected game mode; the submission below goes ahead without one.
    if (pp && pp->selectedGameModeDefinition) sm->saveProgress(*pp->selectedGameModeDefinition);
    sm->submitGameProgress();
  }
  // The first letter is enough to tell the two scene names passed here, "Game" and "Menu", apart.
  Log::Info(std::string("+++ skill game: ") + (scene[0] == 'G' ? "try again" : "back to menu"));
  // The time scale is global, so it is reset before loading; otherwise a paused or slowed value
  // could carry over into the next scene.
  Time::setTimeScale(1.0f);
  if (!World::IsSceneRegistered(scene)) {
    Log::Warning(std::string("MenuSkillgame: no scene '") + scene + "' to load");
    return;
  }
  leaving_ = World::current()->LoadScene(scene);
  if (!leaving_) Log::Error(std::string("MenuSkillgame: the scene '") + scene + "' did not load");
}

void MenuSkillgame::OnShareClicked() {
  Click();
  const std::string time = game ? game->getTimeAsString() : "0.00";
  sharedText = "I just finished Brasquell - Skill Game in " + time + " seconds";
  // Checked again because the pointer is dereferenced in the next call and the picture may have
  // been cleared since Awake.
  if (!shareLogo) shareLogo = DefaultShareLogo();
  shareResult = GameEngineSharing::ShareTexture2D("Brasquell", sharedText, *shareLogo);
  if (!shareResult) Log::Warning("MenuSkillgame: the result was not shared");
}

// A token of 0 means not subscribed, so a second call does nothing.
void MenuSkillgame::RemoveDelegates() {
  if (submitToken_) GameEngineGameCenter::RemoveOnSubmitScoreFinished(submitToken_);
  if (scoresToken_) GameEngineGameCenter::RemoveOnLeaderboardScoresChanged(scoresToken_);
  submitToken_ = scoresToken_ = 0;
}

void MenuSkillgame::OnDestroy() {
  // The callbacks capture this, so they have to go before the menu does; otherwise a later answer
  // would call into a destroyed object.
  RemoveDelegates();
  Menu::OnDestroy();
}
