/*
 * Keeps one list entry's season and selected mark and passes presses on to listeners. Both values
 * are stored as well as drawn, so they may be set before Awake, which finds the elements and then
 * applies them again.
 */
#include "menus/PanelSeasonSmallPreviewNode.h"

#include "competitions/records/SeasonDefinition.h"
#include "menus/MenuPictures.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

void PanelSeasonSmallPreviewNode::Awake() {
  // A copy holds the template's pointers: find its own elements again.
  auto find = [this](const char* name) { return gameObject()->FindDescendant(name); };
  GameObject* o = find(kLabelName);
  labelName = o ? o->GetComponent<Text>() : nullptr;
  o = find(kImageLogo);
  imageLogo = o ? o->GetComponent<Image>() : nullptr;
  imageSelected = find(kImageSelected);
  button = GetComponent<Button>();
  // A second Awake on the same entry must not add the handler again, or one press would tell each
  // listener twice.
  if (button && !bound_) {
    bound_ = true;
    button->onClick.push_back([this] { Press(); });
  }
  SetSeason(season_);
  SetSelected(selected_);
}

void PanelSeasonSmallPreviewNode::SetSeason(SeasonDefinition* season) {
  season_ = season;
  if (labelName) labelName->text = season ? season->seasonName : std::string();
  if (imageLogo) {
    imageLogo->sprite = season ? MenuPictures::SeasonLogo(*season) : nullptr;
    imageLogo->gameObject()->SetActive(imageLogo->sprite != nullptr);
  }
}

void PanelSeasonSmallPreviewNode::SetSelected(bool selected) {
  selected_ = selected;
  if (imageSelected) imageSelected->SetActive(selected);
}

void PanelSeasonSmallPreviewNode::Press() {
  // Runs over a copy, so a listener may change onPressed during the call without breaking the
  // loop.
  auto handlers = onPressed;
  for (auto& h : handlers) h(this);
}
