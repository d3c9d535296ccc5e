/*
 * Runs a picture dialog that is used once. Awake looks up the elements by name, clears both
 * captions and binds both buttons; the captions set afterwards decide in OnMenuOpen which buttons
 * show and which takes the focus. Each press hands its own callback and its own close flag to
 * DialogSupport::Press, so one button can close the dialog while the other leaves it open.
 */
#include "menus/DialogImageAndText.h"

#include "menus/DialogSupport.h"
#include "menus/MenuManager.h"
#include "platform/io/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

DialogImageAndText* DialogImageAndText::Create(const std::string& templateName) {
  GameObject* o = DialogSupport::Instantiate(templateName, "DialogImageAndText");
  auto* d = o ? o->GetComponent<DialogImageAndText>() : nullptr;
  // The template exists but lacks the component: the new object is removed again, and the caller
  // gets nullptr.
  if (o && !d) {
    Log::Error("DialogImageAndText: template " + templateName + " has no DialogImageAndText");
    GameObject::Destroy(o);
  }
  return d;
}

void DialogImageAndText::Awake() {
  Menu::Awake();
  menuManager = MenuManager::Get();
  panelButtonLeft = Element("panelButtonLeft");
  panelButtonRight = Element("panelButtonRight");
  panelSubHeader = Element("panelSubHeader");
  panelImage = Element("panelImage");
  panelText = Element("panelText");
  labelImageText = Element<Text>("labelImageText");
  labelText = Element<Text>("labelText");
  labelSubHeader = Element<Text>("labelSubHeader");
  labelTitle = Element<Text>("labelTitle");
  labelButtonLeft = Element<Text>("labelButtonLeft");
  labelButtonRight = Element<Text>("labelButtonRight");
  buttonImageLeft = Element<Image>("buttonImageLeft");
  buttonImageRight = Element<Image>("buttonImageRight");
  image = Element<Image>("image");
  bigImage = Element<Image>("bigImage");
  for (Text* t : {labelButtonLeft, labelButtonRight})
    if (t) t->text.clear();
  // A caller that wants the big image has to switch its object on after Create.
  if (bigImage) bigImage->gameObject()->SetActive(false);
  auto object = [](Image* i) { return i ? i->gameObject() : nullptr; };
  DialogSupport::Bind(DialogSupport::ButtonOf(panelButtonLeft, object(buttonImageLeft)),
                      [this] { OnLeftButtonClicked(); });
  DialogSupport::Bind(DialogSupport::ButtonOf(panelButtonRight, object(buttonImageRight)),
                      [this] { OnRightButtonClicked(); });
}

void DialogImageAndText::OnMenuOpen() {
  auto show = [](GameObject* panel, Text* caption) {
    // A missing label counts as an empty caption and hides its panel.
    if (panel) panel->SetActive(caption && !caption->text.empty());
  };
  show(panelButtonLeft, labelButtonLeft);
  show(panelButtonRight, labelButtonRight);
  if (!initialSelectedElement) {
    auto object = [](Image* i) { return i ? i->gameObject() : nullptr; };
    // There is no middle button, hence the nullptr. With both captions set the right button gets
    // the focus, with only the left one set the left button does.
    initialSelectedElement = DialogSupport::DefaultFocus(
        DialogSupport::ButtonOf(panelButtonRight, object(buttonImageRight)), nullptr,
        DialogSupport::ButtonOf(panelButtonLeft, object(buttonImageLeft)));
  }
  Menu::OnMenuOpen();
}

void DialogImageAndText::OnMenuClosed() {
  GameObject::Destroy(gameObject());
}

void DialogImageAndText::OnLeftButtonClicked() {
  // Copied before the press because closing destroys the dialog and its members, while the
  // callback still has to run.
  const std::function<void()> cb = onLeftButton;
  DialogSupport::Press(*this, closeOnLeftButtonClicked, cb);
}

void DialogImageAndText::OnRightButtonClicked() {
  // Copied for the same reason as on the left.
  const std::function<void()> cb = onRightButton;
  DialogSupport::Press(*this, closeOnRightButtonClicked, cb);
}
