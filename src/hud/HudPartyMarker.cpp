/*
 * Shows which party player is on the pitch and, once goals fall, that player's rank in the round.
 * Bind has to run first: it looks up the four sets of objects and remembers the player, and the
 * other methods index those sets by the player's index. Player and objects are only borrowed, so
 * both must outlive their use here.
 */
#include "hud/HudPartyMarker.h"

#include <string>

#include "menus/PartyRound.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "profile/PartyPlayer.h"
#include "profile/PlayerProfile.h"

void HudPartyMarker::Bind(GameObject* overlay, const PartyPlayer* player) {
  player_ = nullptr;
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    GameObject* o = overlay ? overlay->FindDescendant("partyPlayer" + n) : nullptr;
    partyPlayer[i] = o;
    GameObject* name = o ? o->FindDescendant("labelPartyPlayerName" + n) : nullptr;
    GameObject* score = o ? o->FindDescendant("labelPartyPlayerScore" + n) : nullptr;
    labelPartyPlayerName[i] = name ? name->GetComponent<Text>() : nullptr;
    labelPartyPlayerScore[i] = score ? score->GetComponent<Text>() : nullptr;
    if (o) o->SetActive(false);
  }
  if (!player || player->index < 0 || player->index > 3) return;
  player_ = player;
  const int i = player->index;
  if (partyPlayer[i]) partyPlayer[i]->SetActive(true);
  if (Text* t = labelPartyPlayerName[i]) t->text = player->playerName();
  if (Text* t = labelPartyPlayerScore[i]) t->text = "";
}

void HudPartyMarker::Update(const std::array<int32_t, 3>& score) {
  // The remembered score starts as zeros, so until the first goal the label keeps the empty text
  // from Bind; the ranking is computed only in a frame whose score differs.
  if (!player_ || score == lastScore_) return;
  lastScore_ = score;
  PlayerProfile* pp = PlayerProfile::Instance();
  Text* t = rankLabel();
  if (pp && t) t->text = PartyRound::RankText(pp->ComputeRankingRound(*player_));
}

GameObject* HudPartyMarker::shown() const {
  return player_ ? partyPlayer[player_->index] : nullptr;
}

Text* HudPartyMarker::rankLabel() const {
  return player_ ? labelPartyPlayerScore[player_->index] : nullptr;
}
