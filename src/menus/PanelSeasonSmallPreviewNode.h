#pragma once
// One competition in a list: its logo and name, marked while it is the
// chosen one; pressing it (click, tap or submit) tells the listeners.
// The elements are found by name below the entry, so a copy of a template
// entry works as it is.
#include <functional>
#include <vector>

#include "platform/scene/Component.h"

class Button;
class Image;
class Text;
struct SeasonDefinition;

class PanelSeasonSmallPreviewNode : public CloneableComponent<PanelSeasonSmallPreviewNode> {
 public:
  static constexpr const char* kLabelName = "labelSeasonName";
  static constexpr const char* kImageLogo = "imageSeasonLogo";
  static constexpr const char* kImageSelected = "imageSeasonSelected";

  Text* labelName = nullptr;
  Image* imageLogo = nullptr;
  GameObject* imageSelected = nullptr;  // shown while this entry is the chosen one
  Button* button = nullptr;
  std::vector<std::function<void(PanelSeasonSmallPreviewNode*)>> onPressed;

  SeasonDefinition* seasonDefinition() const { return season_; }
  // Shows the competition (nullptr empties the entry).
  void SetSeason(SeasonDefinition* season);
  void SetSelected(bool selected);
  bool selected() const { return selected_; }
  // What a press does: tells the listeners.
  void Press();

  void Awake() override;

 private:
  SeasonDefinition* season_ = nullptr;
  bool selected_ = false;
  bool bound_ = false;
};
