#pragma once
// The party player's marker on the overlay: one per participant
// ("partyPlayer" + index, with "labelPartyPlayerName" + index and
// "labelPartyPlayerScore" + index); in a party match the player on the pitch
// shows with its name, and after each goal with its rank in the round.
#include <array>
#include <cstdint>

class GameObject;
class PartyPlayer;
class Text;

class HudPartyMarker {
 public:
  std::array<GameObject*, 4> partyPlayer{};
  std::array<Text*, 4> labelPartyPlayerName{}, labelPartyPlayerScore{};

  // Finds the markers below `overlay` and hides them all; then shows the
  // marker of `player` (none outside party mode), with an empty rank.
  void Bind(GameObject* overlay, const PartyPlayer* player);
  // Each frame with the score: a goal brings the round rank up to date.
  void Update(const std::array<int32_t, 3>& score);
  // The marker shown, or nullptr.
  GameObject* shown() const;
  Text* rankLabel() const;

 private:
  const PartyPlayer* player_ = nullptr;
  std::array<int32_t, 3> lastScore_{};
};
