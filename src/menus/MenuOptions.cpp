/*
 * Connects the option buttons with the quality, audio and storage services and shows the current
 * choices by colour. Each change handler passes its setting on first and then calls UpdateOptions,
 * which reads the values back instead of keeping copies here. The back button and the cancel key
 * share OnBackClicked. The controls page is shown through the same manager, and OnMenuShow keeps
 * the way back from turning into a loop between the two pages.
 */
#include "menus/MenuOptions.h"

#include <algorithm>

#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "menus/MenuControls.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuManager.h"
#include "platform/io/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/GameEngineAudio.h"
#include "services/GameEngineQuality.h"
#include "storage/GameEngineStorage.h"

namespace {
void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}
}  // namespace

bool MenuOptions::StoredFullScreen() {
  GameEngineStorage* s = GameEngineStorage::Instance();
  return s && s->plist.getBool(kFullScreenKey, false);
}

void MenuOptions::Awake() {
  Menu::Awake();
  menuManager = MenuManager::Get();
  // Each row gives a button's name, the image field that belongs to it and the action. This has to
  // come before UpdateOptions at the end, which colours those images.
  BindOptionButtons({
      {"buttonQualityLow", &imageQualityLow, [this] { OnQualityChanged(0); }},
      {"buttonQualityMedium", &imageQualityMedium, [this] { OnQualityChanged(1); }},
      {"buttonQualityHigh", &imageQualityHigh, [this] { OnQualityChanged(2); }},
      {"buttonSoundOn", &imageSoundOn, [this] { OnAudioChanged(true); }},
      {"buttonSoundOff", &imageSoundOff, [this] { OnAudioChanged(false); }},
      {"buttonFullScreenOn", &imageFullScreenOn, [this] { OnFullScreenChanged(true); }},
      {"buttonFullScreenOff", &imageFullScreenOff, [this] { OnFullScreenChanged(false); }},
  });
  if (Button* b = Element<Button>("buttonBack")) b->onClick.push_back([this] { OnBackClicked(); });
  if (Button* b = Element<Button>("buttonControls"))
    b->onClick.push_back([this] { OnControlsClicked(); });
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  back->onlyIfSelected = false;
  back->onKeyDown.push_back([this] { OnBackClicked(); });
  UpdateOptions();
}

void MenuOptions::OnMenuShow() {
  Menu::OnMenuShow();
  // Shown again from its own controls page (the header's button): back still
  // leads where it led before, not round between the two pages.
  if (menuControls && previousMenu == menuControls) {
    // The menu in returnTo_ may have been destroyed in the meantime, so the pointer is only
    // compared with the live menus and not followed. If it is gone, there is no way back.
    const auto live = World::current()->FindObjectsOfType<GameEngineMenu>(true);
    const bool alive = std::find(live.begin(), live.end(), returnTo_) != live.end();
    previousMenu = alive ? returnTo_ : nullptr;
  } else {
    // Any other way in sets a new way back. Opened from menu A, this keeps A; after a visit to the
    // controls page previousMenu is that page, and the branch above puts A back.
    returnTo_ = previousMenu;
  }
  UpdateOptions();
}

void MenuOptions::UpdateOptions() {
  // All seven are reset before one per row is lit, so the button chosen before does not stay lit.
  for (Image* i : {imageQualityLow, imageQualityMedium, imageQualityHigh, imageSoundOn,
                   imageSoundOff, imageFullScreenOn, imageFullScreenOff})
    if (i) i->color = colorInactiveSettingsButton;
  auto active = [this](Image* i) {
    if (i) i->color = colorActiveSettingsButton;
  };
  GameEngineAudio* audio = GameEngineAudio::Instance();
  // Without an audio service the row shows sound on.
  active(audio && audio->muteAllAudio() ? imageSoundOff : imageSoundOn);
  // Without a quality service none of the three quality buttons is lit.
  if (GameEngineQuality* q = GameEngineQuality::Instance()) {
    switch (q->GetQualityLevelEnum()) {
      case GameEngineQuality::QualityLevel::Low:
        active(imageQualityLow);
        break;
      case GameEngineQuality::QualityLevel::Medium:
        active(imageQualityMedium);
        break;
      case GameEngineQuality::QualityLevel::High:
        active(imageQualityHigh);
        break;
    }
  }
  active(StoredFullScreen() ? imageFullScreenOn : imageFullScreenOff);
}

void MenuOptions::OnQualityChanged(int quality) {
  Click();
  // Applied now and stored under "GraphicsQuality" for the next start.
  if (GameEngineQuality* q = GameEngineQuality::Instance()) q->SetUserQualityLevel(quality);
  UpdateOptions();
}

void MenuOptions::OnAudioChanged(bool muted) {
  Click();
  GameEngineAudio* audio = GameEngineAudio::Instance();
  if (audio) {
    // The sound-on button passes true: all audio is then not muted.
    audio->setMuteAllAudio(!muted);
    if (GameEngineStorage* s = GameEngineStorage::Instance()) s->Save();
  }
  UpdateOptions();
  if (!audio) return;
  // The music follows the state read back from the service, not the argument.
  if (audio->muteAllAudio())
    audio->StopBackgroundMusic();
  else
    audio->PlayBackgroundMusic();
}

void MenuOptions::OnFullScreenChanged(bool fullScreen) {
  Click();
  if (GameEngineStorage* s = GameEngineStorage::Instance()) {
    // Stored whether or not a window switch is set below, so the choice is there at the next
    // start.
    s->plist.setBool(kFullScreenKey, fullScreen);
    s->Save();
  }
  // Calling an empty std::function throws, hence the test.
  if (applyFullScreen) applyFullScreen(fullScreen);
  UpdateOptions();
}

void MenuOptions::OnBackClicked() {
  Click();
  if (menuManager) menuManager->BackMenu();
}

void MenuOptions::OnControlsClicked() {
  if (!menuManager) return;
  if (!menuControls) {
    // Built under this menu's own parent, so the two pages are siblings. The pointer is kept for
    // later clicks and for the check in OnMenuShow; after a failed build it stays null and the
    // next click tries again.
    menuControls = MenuLayouts::BuildMenu(MenuControls::kLayout, gameObject()->parent());
    if (!menuControls) {
      Log::Error("MenuOptions: the controls page cannot be built");
      return;
    }
  }
  Click();
  menuManager->ShowMenu(menuControls, true, -1);
}
