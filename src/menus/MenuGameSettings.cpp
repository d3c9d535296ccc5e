/*
 * Runs the menu that sets difficulty, running mode, match length and both kits before a match.
 * Opening it loads the selected game mode's options into the PlayerProfile; the buttons and kit
 * choosers then write into that profile, and UpdateOptions reads it back to colour the buttons.
 * Next takes the kits from the choosers once more, saves the options for the mode and goes on to
 * the match or another menu. The kit pictures come from the KitPreview renderer between the end of
 * OnMenuOpen and ReleasePreviews, with previewsShown_ marking that span.
 */
#include "menus/MenuGameSettings.h"

#include <functional>

#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "menus/KitChooser.h"
#include "menus/KitPreview.h"
#include "menus/MenuManager.h"
#include "menus/MenuPictures.h"
#include "platform/io/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

namespace {
void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}

// Without a profile or a selected mode this is false, so the menu opens in its ordinary form.
bool PartyMode() {
  PlayerProfile* pp = PlayerProfile::Instance();
  return pp && pp->selectedGameModeDefinition && pp->selectedGameModeDefinition->partyMode;
}

// Two definitions match when they are the same object or carry the same number. A null on either
// side never matches, so two unset teams do not trigger a change of kit.
bool SameTeam(const TeamDefinition* a, const TeamDefinition* b) {
  return a && b && (a == b || a->no == b->no);
}
}  // namespace

void MenuGameSettings::Awake() {
  Menu::Awake();
  menuManager = MenuManager::Get();
  // The number each handler passes is the value stored in the profile, and UpdateOptions uses it
  // as an array index, so the two places must stay in step.
  BindOptionButtons({
      {"buttonEasy", &imageEasy, [this] { OnDifficultyChanged(0); }},
      {"buttonMedium", &imageMedium, [this] { OnDifficultyChanged(1); }},
      {"buttonHard", &imageHard, [this] { OnDifficultyChanged(2); }},
      {"buttonPro", &imagePro, [this] { OnDifficultyChanged(3); }},
      {"buttonAutomatic", &imageAutomatic, [this] { OnRunningChanged(true); }},
      {"buttonManual", &imageManual, [this] { OnRunningChanged(false); }},
      {"buttonMatchTime4", &imageMatchTime4, [this] { OnMatchTimeChanged(0); }},
      {"buttonMatchTime6", &imageMatchTime6, [this] { OnMatchTimeChanged(1); }},
      {"buttonMatchTime8", &imageMatchTime8, [this] { OnMatchTimeChanged(2); }},
      {"buttonMatchTime16", &imageMatchTime16, [this] { OnMatchTimeChanged(3); }},
      {"buttonMatchTime2", &imageMatchTime2, [this] { OnMatchTimeChanged(4); }},
  });
  // Only fields that are still null are looked up by name, so one set beforehand keeps its value.
  // A lookup may leave a field null, which is why later code tests each one before use.
  if (!rawImageCharacterPreviewLeft) rawImageCharacterPreviewLeft = Element<Image>("PreviewLeft");
  if (!rawImageCharacterPreviewRight)
    rawImageCharacterPreviewRight = Element<Image>("PreviewRight");
  if (!changeColorLeft) changeColorLeft = Element<KitChooser>("changeColorLeft");
  if (!changeColorRight) changeColorRight = Element<KitChooser>("changeColorRight");
  if (!imageLogoTeamLeft) imageLogoTeamLeft = Element<Image>("imageLogoTeamLeft");
  if (!imageLogoTeamRight) imageLogoTeamRight = Element<Image>("imageLogoTeamRight");
  if (!labelTeamLeft) labelTeamLeft = Element<Text>("labelTeamLeft");
  if (!labelTeamRight) labelTeamRight = Element<Text>("labelTeamRight");
  if (!panelLoading) panelLoading = Element("panelLoading");
  if (!labelConfigure) labelConfigure = Element<Text>("labelConfigure");
  if (!settingRunning) settingRunning = Element("settingRunning");
  if (!buttonNext) buttonNext = Element<Button>("buttonNext");
  if (buttonNext) buttonNext->onClick.push_back([this] { OnNextClicked(); });
  if (Button* b = Element<Button>("buttonBack")) b->onClick.push_back([this] { OnBackClicked(); });
  const struct {
    const char* name;
    int side;
    int delta;
  } kits[] = {{"buttonKitPrevLeft", 0, -1},
              {"buttonKitNextLeft", 0, 1},
              {"buttonKitPrevRight", 1, -1},
              {"buttonKitNextRight", 1, 1}};
  // Side and delta are copied into the handler because k is gone once the loop ends. The chooser
  // is picked at the time of the click, from the field's value then.
  for (const auto& k : kits)
    if (Button* b = Element<Button>(k.name))
      b->onClick.push_back([this, side = k.side, delta = k.delta] {
        if (KitChooser* c = side == 0 ? changeColorLeft : changeColorRight) {
          if (delta < 0)
            c->PrevColor();
          else
            c->NextColor();
        }
      });
  // A change on a chooser reaches the profile at once and asks for a new picture of that side.
  // This assignment takes the chooser's single onChanged slot, so a handler set earlier is
  // replaced.
  for (int side : {0, 1})
    if (KitChooser* c = side == 0 ? changeColorLeft : changeColorRight)
      c->onChanged = [this, side](int kit) {
        if (PlayerProfile* pp = PlayerProfile::Instance()) pp->teamColors[side] = kit;
        ShowKit(side, kit);
      };
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  back->onlyIfSelected = false;
  back->onKeyDown.push_back([this] { OnBackClicked(); });
}

TeamDefinition* MenuGameSettings::TeamOf(int side) const {
  PlayerProfile* pp = PlayerProfile::Instance();
  if (!pp) return nullptr;
  return side == 0 ? pp->selectedTeam1 : pp->selectedTeam2;
}

void MenuGameSettings::OnMenuOpen() {
  const bool party = PartyMode();
  if (labelConfigure) labelConfigure->text = party ? "CONFIGURE PARTY MODE" : "CONFIGURE";
  // The 2-minute button shows in party mode only, and is switched both ways at each opening
  // because the same menu serves both kinds of mode.
  if (imageMatchTime2) imageMatchTime2->gameObject()->SetActive(party);
  if (panelLoading) panelLoading->SetActive(false);
  GameEngineInput* in = GameEngineInput::Instance();
  if (settingRunning) settingRunning->SetActive(in && in->hasTouch());
  if (GameEngine* engine = GameEngine::Instance()) engine->location = "MenuOptions";
  Menu::OnMenuOpen();
  PlayerProfile* pp = PlayerProfile::Instance();
  // The stored options must be in the profile before UpdateOptions runs, or the buttons would be
  // coloured from the values left by the previous mode.
  if (pp && pp->selectedGameModeDefinition)
    pp->LoadGameOptionsForGameMode(*pp->selectedGameModeDefinition);
  UpdateOptions();
  for (int side : {0, 1}) {
    TeamDefinition* team = TeamOf(side);
    Image* logo = side == 0 ? imageLogoTeamLeft : imageLogoTeamRight;
    TexturePtr picture = team ? MenuPictures::TeamLogo(*team) : nullptr;
    if (logo) {
      logo->sprite = picture;
      // A team without a logo, or no team at all, hides the whole object, so the logo of an
      // earlier pairing does not stay on show.
      logo->gameObject()->SetActive(picture != nullptr);
    }
    if (Text* label = side == 0 ? labelTeamLeft : labelTeamRight)
      label->text = team ? team->nameTeam : std::string();
  }
  // Past this point the kits are settled. With the same team on both sides, kits 0 and 0 become 0
  // and 1, and kits 1 and 1 become 1 and 0; only the second side is moved.
  if (!pp) return;
  // The same team twice in the same kit: the second plays in its other kit.
  if (SameTeam(pp->selectedTeam1, pp->selectedTeam2) && pp->teamColors[0] == pp->teamColors[1])
    pp->teamColors[1] = OtherKit(pp->teamColors[1]);
  for (int side : {0, 1}) {
    KitChooser* chooser = side == 0 ? changeColorLeft : changeColorRight;
    if (chooser) chooser->SetColorIndex(pp->teamColors[side]);
    // The index is read back from the chooser, so the profile and the picture follow what the
    // chooser settled on. Without a chooser the profile's own kit stands.
    pp->teamColors[side] = chooser ? chooser->colorIndex : pp->teamColors[side];
    ShowKit(side, pp->teamColors[side]);
  }
  previewsShown_ = true;
}

// Asks the renderer for one side's figure in the given kit. Nothing happens without a renderer or
// a team, and the picture itself is fetched later by Update.
void MenuGameSettings::ShowKit(int side, int kit) {
  KitPreviewRenderer* r = KitPreview::Renderer();
  TeamDefinition* team = TeamOf(side);
  if (r && team) r->Show(side, team->nameTeam, kit);
}

// Asks the renderer for its picture on each update instead of keeping one from ShowKit, so a
// picture that becomes available later still appears. The sprite and the enabled state are written
// only when they differ from what is already set.
void MenuGameSettings::Update() {
  KitPreviewRenderer* r = KitPreview::Renderer();
  for (int side : {0, 1}) {
    Image* image = side == 0 ? rawImageCharacterPreviewLeft : rawImageCharacterPreviewRight;
    if (!image) continue;
    TexturePtr picture = r && previewsShown_ ? r->Picture(side) : nullptr;
    if (image->sprite != picture) image->sprite = picture;
    // Without a picture the panel behind shows plain.
    const bool shown = picture != nullptr;
    if (image->enabled() != shown) image->setEnabled(shown);
  }
}

void MenuGameSettings::OnMenuOpened() {
  Menu::OnMenuOpened();
  // This runs after the base class, so Next takes the focus over anything selected there, provided
  // it can be pressed.
  if (buttonNext && buttonNext->interactable)
    if (GameEngineInput* in = GameEngineInput::Instance())
      in->SelectObject_(buttonNext->gameObject());
}

void MenuGameSettings::OnMenuClosed() {
  Menu::OnMenuClosed();
  ReleasePreviews();
}

// Runs both on Next and when the menu closes; the flag makes the second call do nothing. The flag
// is cleared first, so Update stops asking for pictures, and the sprites are emptied so that the
// images do not hold on to released ones.
void MenuGameSettings::ReleasePreviews() {
  if (!previewsShown_) return;
  previewsShown_ = false;
  if (KitPreviewRenderer* r = KitPreview::Renderer()) r->Release();
  for (Image* image : {rawImageCharacterPreviewLeft, rawImageCharacterPreviewRight})
    if (image) image->sprite = nullptr;
}

// Paints all buttons inactive, then lights one per group from the profile. With autoRun on, level
// 2 and time 4, the automatic, hard and 2-minute buttons light up. A level or time outside its
// array lights nothing in that group, and without a profile all stay inactive.
void MenuGameSettings::UpdateOptions() {
  for (Image* i :
       {imageEasy, imageMedium, imageHard, imagePro, imageAutomatic, imageManual, imageMatchTime4,
        imageMatchTime6, imageMatchTime8, imageMatchTime16, imageMatchTime2})
    if (i) i->color = colorInactiveSettingsButton;
  PlayerProfile* pp = PlayerProfile::Instance();
  if (!pp) return;
  auto active = [this](Image* i) {
    if (i) i->color = colorActiveSettingsButton;
  };
  active(pp->autoRun ? imageAutomatic : imageManual);
  Image* levels[] = {imageEasy, imageMedium, imageHard, imagePro};
  if (pp->level >= 0 && pp->level < 4) active(levels[pp->level]);
  Image* times[] = {imageMatchTime4, imageMatchTime6, imageMatchTime8, imageMatchTime16,
                    imageMatchTime2};
  if (pp->time >= 0 && pp->time < 5) active(times[pp->time]);
}

void MenuGameSettings::OnDifficultyChanged(int difficulty) {
  Click();
  if (PlayerProfile* pp = PlayerProfile::Instance()) pp->level = difficulty;
  UpdateOptions();
}

void MenuGameSettings::OnRunningChanged(bool isAutomatic) {
  Click();
  if (PlayerProfile* pp = PlayerProfile::Instance()) pp->autoRun = isAutomatic;
  UpdateOptions();
}

// The time is a position in the times array of UpdateOptions, not a number of minutes: 0 is the
// 4-minute button, 3 the 16-minute one and 4 the 2-minute one.
void MenuGameSettings::OnMatchTimeChanged(int time) {
  Click();
  if (PlayerProfile* pp = PlayerProfile::Instance()) pp->time = time;
  UpdateOptions();
}

// The kits are taken from the choosers and told apart before saving, so the saved options and the
// match use the same pair. The previews are released before any way out of the menu is taken.
void MenuGameSettings::OnNextClicked() {
  Click();
  PlayerProfile* pp = PlayerProfile::Instance();
  if (!pp) return;
  if (changeColorLeft) pp->teamColors[0] = changeColorLeft->colorIndex;
  if (changeColorRight) pp->teamColors[1] = changeColorRight->colorIndex;
  // Chosen back into the same kit on the choosers: still told apart on the pitch.
  if (SameTeam(pp->selectedTeam1, pp->selectedTeam2) && pp->teamColors[0] == pp->teamColors[1])
    pp->teamColors[1] = OtherKit(pp->teamColors[1]);
  GameModeDefinition* mode = pp->selectedGameModeDefinition;
  if (mode) pp->SaveGameOptionsForGameMode(*mode);
  ReleasePreviews();
  if (!menuManager) return;
  if (mode && mode->partyMode) {
    if (menuGameModePartyMode)
      menuManager->ShowMenu(menuGameModePartyMode, true, -1);
    else
      Log::Warning("MenuGameSettings: no party menu to go to");
    return;
  }
  // One player on the first team is the setting for a direct start. It is written before the
  // branch below, so the side selection also opens with it.
  pp->players = 1;
  pp->playersTeam = {GameTeam::Team1, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
  GameEngineInput* in = GameEngineInput::Instance();
  const int controllers = in ? in->ConnectedControllersCount() : 0;
  // The side selection needs a quick game, at least two controllers and a menu to show. Two
  // controllers in another mode, or one in a quick game, start the match directly.
  if (!mode || mode->gameMode != GameMode::QuickGame || controllers < 2 || !menuSelectSide)
    menuManager->StartGame(this);
  else
    menuManager->ShowMenu(menuSelectSide, true, -1);
}

void MenuGameSettings::OnBackClicked() {
  Click();
  if (menuManager) menuManager->BackMenu();
}

void MenuGameSettings::OnOptionsClicked() {
  Click();
}
