#pragma once
// The lesson dialog: a header, a text, one OK button and room for a picture
// of the controls (a controller or key caps) beside the text. Made from
// data/ui/DialogTutor.plist for each lesson and destroyed when closed; it
// stops the match's time when it opens.
#include "menus/Dialog.h"
#include "platform/render/Texture.h"

class RectTransform;

class DialogTutor : public Dialog {
 public:
  static constexpr const char* kLayout = "DialogTutor";

  Image* imageTutorController = nullptr;

  // Registers the template (again is harmless).
  static void Prepare();
  // A new lesson dialog beside the current menu; nullptr (logged) without a
  // menu manager or the layout.
  static DialogTutor* Create();

  // Shows the picture beside the text, or none (the text takes the whole width).
  void ShowPicture(const TexturePtr& picture);

  void Awake() override;
  void OnMenuOpen() override;

 private:
  float textRight_ = 0.0f;  // the text's width change without a picture
  RectTransform* panel_ = nullptr;
  float panelHeight_ = 0.0f;  // with a picture
};
