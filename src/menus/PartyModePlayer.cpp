/*
 * Ties one participant's stored data to the elements of its row. Awake finds the elements by name,
 * fills in missing badge pictures and forwards clicks to the callbacks. Show then redraws the row
 * from the player and the View it is given, while OnNameEdited writes a typed name back to the
 * store. Elements the layout leaves out stay null, and the code checks for that before using them.
 */
#include "menus/PartyModePlayer.h"

#include "competitions/records/LogoPainter.h"
#include "menus/PartyRound.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "profile/GameStore.h"
#include "profile/PartyPlayer.h"

namespace {
void SetText(Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

// Acts only on a real change, so a refresh that alters nothing does not switch objects off and on
// again.
void SetActive(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// Takes components such as buttons and labels and switches their whole game object. The null test
// has to come first because gameObject() is called on the component.
template <class T>
void SetActive(T* c, bool on) {
  if (c) SetActive(c->gameObject(), on);
}

enum class Badge { Trophy, Loser, RoundWinner, RoundLoser };

// Pictures drawn once: a gold cup for a won round, a dull plate for a lost
// one, a star and a shield for the round just finished.
TexturePtr BadgePicture(Badge b) {
  // One slot per Badge value, indexed by the enumerator, so a new badge needs a larger array as
  // well as a case below. The slots are static and therefore shared by all rows.
  static TexturePtr pictures[4];
  TexturePtr& p = pictures[static_cast<int>(b)];
  if (p) return p;
  TrophyDescription d;
  switch (b) {
    case Badge::Trophy:
      break;
    case Badge::Loser:
      d.shape = "plate";
      d.colorMetal = {0.55f, 0.42f, 0.3f, 1.0f};
      d.handles = 0;
      break;
    case Badge::RoundWinner:
      d.shape = "star";
      d.handles = 0;
      break;
    case Badge::RoundLoser:
      d.shape = "shield";
      d.colorMetal = {0.6f, 0.6f, 0.62f, 1.0f};
      d.handles = 0;
      break;
  }
  p = LogoPainter::PaintTrophy(d, 64);
  return p;
}

void Paint(GameObject* o, Badge b) {
  Image* image = o ? o->GetComponent<Image>() : nullptr;
  // A sprite or atlas sprite set beforehand wins; the painted badge is only a fallback.
  if (!image || image->sprite || image->atlasSprite) return;  // the layout chose a picture
  image->sprite = BadgePicture(b);
  image->preserveAspect = true;
}

// Cuts blanks at both ends and keeps those inside. For "  Ann " the first kept position is 2 and
// the last 4, so substr(2, 3) gives "Ann"; a string of blanks gives an empty one.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
}  // namespace

// The index must be set before this runs, since it is part of each name searched for: with index 2
// the name label is "labelName2".
void PartyModePlayer::Awake() {
  const std::string n = std::to_string(index);
  GameObject* self = gameObject();
  auto find = [&](const char* name) { return self->FindDescendant(name + n); };
  auto text = [&](const char* name) {
    GameObject* o = find(name);
    return o ? o->GetComponent<Text>() : nullptr;
  };
  labelName = text("labelName");
  labelNext = text("labelNext");
  labelRank = text("labelRank");
  labelRoundRank = text("labelRoundRank");
  labelGoals = text("labelGoals");
  labelRoundGoals = text("labelRoundGoals");
  labelEnable = text("labelEnable");
  labelTrophyCount = text("labelTrophyCount");
  labelLoserCount = text("labelLoserCount");
  if (GameObject* o = find("background")) background = o->GetComponent<Image>();
  // Without a separate background element the row's own image, if it has one, takes the tint.
  if (!background) background = self->GetComponent<Image>();
  if (GameObject* o = find("content")) content = o->GetComponent<CanvasGroup>();
  if (GameObject* o = find("buttonState")) buttonState = o->GetComponent<Button>();
  if (GameObject* o = find("buttonNext")) buttonNext = o->GetComponent<Button>();
  if (GameObject* o = find("inputName")) inputName = o->GetComponent<InputField>();
  imageTrophy = find("imageTrophy");
  imageLoser = find("imageLoser");
  imageRoundWinner = find("imageRoundWinner");
  imageRoundLoser = find("imageRoundLoser");
  Paint(imageTrophy, Badge::Trophy);
  Paint(imageLoser, Badge::Loser);
  Paint(imageRoundWinner, Badge::RoundWinner);
  Paint(imageRoundLoser, Badge::RoundLoser);
  // The callback is looked up at the click and not here, so the menu may set or replace it after
  // Awake. The lambdas hold this, so the row must outlive its buttons' use.
  if (buttonState)
    buttonState->onClick.push_back([this] {
      if (onStateClicked) onStateClicked(*this);
    });
  if (buttonNext)
    buttonNext->onClick.push_back([this] {
      if (onNextClicked) onNextClicked(*this);
    });
  if (inputName) inputName->onEndEdit.push_back([this](const std::string& s) { OnNameEdited(s); });
}

// Stores the trimmed name, or removes the stored key when nothing is left after trimming, then
// saves at once. Without a player there is nowhere to store it and the edit is ignored.
void PartyModePlayer::OnNameEdited(const std::string& name) {
  if (!player) return;
  const std::string trimmed = Trim(name);
  if (trimmed.empty())
    GameStore::Remove(player->StorageKey("Name"));
  else
    player->setPlayerName(trimmed);
  GameStore::Save();
  // Read back after storing, because the result can differ from what was typed: the blanks are
  // gone, or the default name has returned.
  const std::string shown = player->playerName();
  if (inputName && inputName->text != shown) inputName->SetTextWithoutNotify(shown);
  SetText(labelName, shown);
}

// Builds the row in layers: the plain state first, then the parts for a valid fixture, then those
// for an enabled player. Each early return leaves the row at the layer reached, so a new element
// that can be hidden must be reset in the plain part too.
void PartyModePlayer::Show(const View& v) {
  const std::string name = player ? player->playerName() : std::string();
  SetText(labelName, name);
  // A field being typed in is left alone, otherwise a refresh would overwrite the unfinished name.
  if (inputName && !inputName->isFocused() && inputName->text != name)
    inputName->SetTextWithoutNotify(name);
  // First the plain row: name only, faded, no buttons or trophies.
  for (Text* t : {labelRank, labelRoundRank, labelGoals, labelRoundGoals, labelNext})
    SetText(t, "");
  if (background) background->color = {1.0f, 1.0f, 1.0f, 0.3f};
  if (content) content->alpha = 0.5f;
  SetActive(buttonState, false);
  SetActive(buttonNext, false);
  for (GameObject* o : {imageTrophy, imageLoser, imageRoundWinner, imageRoundLoser})
    SetActive(o, false);
  SetActive(labelRoundGoals, false);
  if (!player || !v.fixtureValid) return;

  SetActive(buttonState, true);
  const bool enabled = player->isEnabled();
  SetText(labelEnable, enabled ? "DISABLE" : "ENABLE");
  // A disabled participant keeps the state button, now reading "ENABLE", so that it can join
  // again.
  if (!enabled) return;
  if (background) background->color = {1.0f, 1.0f, 1.0f, 1.0f};
  if (content) content->alpha = 1.0f;
  SetText(labelRank, v.totalRank > 0 ? PartyRound::RankText(v.totalRank) : "");
  SetText(labelGoals, "Total  " + std::to_string(player->goalsSelfTotal()) + " : " +
                          std::to_string(player->goalsOtherTotal()));
  if (v.showRound) {
    SetText(labelRoundRank, PartyRound::RankText(v.roundRank));
    SetText(labelRoundGoals, std::to_string(player->goalsSelfRound()) + " : " +
                                 std::to_string(player->goalsOtherRound()));
    SetActive(labelRoundGoals, true);
  }
  SetActive(imageRoundWinner, v.roundWinner);
  SetActive(imageRoundLoser, v.roundLoser);
  SetActive(buttonNext, true);
  // The turn takes precedence over having played: an active row reads "NEXT" whatever playedRound
  // says.
  SetText(labelNext, v.active ? "NEXT" : v.playedRound ? "WAITING" : "SELECT");
  // Must follow the white set above for enabled rows, which would otherwise cover the green of the
  // active one.
  if (v.active && background) background->color = {0.0f, 1.0f, 0.0f, 1.0f};
  const int won = player->wonRounds(), lost = player->lostRounds();
  SetActive(imageTrophy, won > 0);
  SetText(labelTrophyCount, won > 0 ? std::to_string(won) : "");
  SetActive(imageLoser, lost > 0);
  SetText(labelLoserCount, lost > 0 ? std::to_string(lost) : "");
}
