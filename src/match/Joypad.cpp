/*
 * Answers whether buttons are down, clears joypad state and decides whether the on-screen controls
 * show. Single-joypad calls follow currentJoypad, while the any-user query walks the players
 * listed in the settings.
 */
#include "match/Joypad.h"

#include <algorithm>

#include "match/Game.h"
#include "match/MatchSettings.h"
#include "profile/GameStore.h"

bool JoypadData::ButtonPush(int button) const {
  if (button == 1) return button1 > 0;
  if (button == 2) return button2 > 0;
  return button1 > 0 || button2 > 0;
}

void JoypadData::ButtonReset(int button) {
  // Button 0 clears both counters and 1 or 2 only its own, but the last-press record goes in every
  // case.
  if (button != 2) button1 = 0;
  if (button != 1) button2 = 0;
  lastButtonPushed = 0;
  lastButtonPressTime = 0.0f;
  timeSinceLastButtonPushed = 0.0f;
}

void JoypadData::Clear() {
  // The default index is -1, so the joypad's own is carried across the wipe.
  const int32_t player = indexPlayer;
  *this = JoypadData{};
  indexPlayer = player;
}

Joypad::Joypad() {
  for (int i = 0; i < 4; ++i) data[i].indexPlayer = i;
}

bool Joypad::ButtonPush(int button, bool anyJoypad, GameTeam onlyTeam) const {
  if (!anyJoypad) return data[currentJoypad].ButtonPush(button);
  // Without settings there are no players and the answer is false; the upper limit keeps the
  // neutral joypad out of the loop.
  const int players = settings ? std::clamp(settings->players, 0, 4) : 0;
  for (int i = 0; i < players; ++i) {
    if (onlyTeam != GameTeam::NotSet && settings->playersTeam[i] != onlyTeam) continue;
    if (data[i].ButtonPush(button)) return true;
  }
  return false;
}

void Joypad::ButtonReset(int button, bool allJoypads) {
  if (!allJoypads) {
    current().ButtonReset(button);
    return;
  }
  for (int i = 0; i < 4; ++i) data[i].ButtonReset(button);
}

void Joypad::Reset() {
  current().Clear();
  ignoreInput = false;
}

void Joypad::UpdateControls() {
  // Shown by default where there is a touch screen to use them with.
  const bool touch = hasTouchInput && hasTouchInput();
  // A demonstration or a playback hides the controls whatever the stored preference says.
  showControls = !(settings && settings->demo) && !Game::playbackModeActive &&
                 GameStore::GetBool("ShowControls", touch);
}
