// The overlay's lessons: their words for the way the user plays, the lesson
// dialog with its slow-motion lead-in and its ramp back up, and the picture
// of the controls beside the text.
#include <algorithm>

#include "control/GameEngineInput.h"
#include "hud/DialogTutor.h"
#include "hud/Hud.h"
#include "match/MatchView.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "services/GameEngineAudio.h"

namespace {
// The welcome and easy-game lessons fall to None, which later keeps the key caps from being drawn.
LessonPicture::Controls ControlsOf(MatchHud::TutorInfo info) {
  using T = MatchHud::TutorInfo;
  using C = LessonPicture::Controls;
  switch (info) {
    case T::info1:
      return C::Run;
    case T::info2:
      return C::Offense;
    case T::info3:
      return C::Defense;
    default:
      return C::None;
  }
}
}  // namespace

// The running lesson has separate words for all three devices; offense and defense share one text
// for controller and touch, as both name the buttons by caption.
Hud::Lesson Hud::LessonFor(TutorInfo info, bool controller, bool touch) {
  switch (info) {
    case TutorInfo::welcome:
      return {"WELCOME", "Hi there. I am your trainer and I will\nteach you the gameplay basics."};
    case TutorInfo::info1:
      if (controller)
        return {"RUNNING", "Use the left stick or DPAD to define the run and shot direction."};
      if (touch)
        return {"RUNNING",
                "Use the left stick to define the run and shot direction.\nIf you are using "
                "automatic running,\nthen simply touch the player you want to pass to."};
      return {"RUNNING", "Use A,W,S,D or cursor keys to define the run and shot direction."};
    case TutorInfo::info2:
      if (controller || touch)
        return {"OFFENSE",
                "Use the PASS button to pass to your focused teammate.\nThe SHOOT button will "
                "shoot on goal.\n\nThe longer you press a button, the harder the shots will be."};
      return {"OFFENSE",
              "Use the CTRL or , key to pass to your focused teammate.\nThe ALT or . key will "
              "shoot on goal.\n\nThe longer you press the key, the harder the shots will be."};
    case TutorInfo::info3:
      if (controller || touch)
        return {"DEFENSE",
                "Use the SWITCH button to change your controlled player. \n\n The SLIDE button "
                "will perform a hard attack\nto stop the opponent."};
      return {"DEFENSE",
              "Use the CTRL or . key to change your controlled player. \n\n The ALT or . key "
              "will perform a hard attack\nto stop the opponent."};
    case TutorInfo::easyGame:
      return {"WELCOME",
              "You are playing the game with EASY difficulty.\nOnce you are familiar with the "
              "basics increase the difficulty\nto experience the ultimate soccer fun."};
    // The empty title tells ShowTutor to open no dialog.
    default:
      return {};
  }
}

bool Hud::ShowTutor(TutorInfo info) {
  // The base class decides whether the lesson is shown at all; on false nothing is opened.
  if (!MatchHud::ShowTutor(info)) return false;
  GameEngineInput* in = GameEngineInput::Instance();
  // Without an input service both flags are false, which selects the keyboard words.
  const Lesson lesson = LessonFor(info, in && in->IsControllerConnected(), in && in->hasTouch());
  // Passing false for pause skips the slow-motion lead-in and, on closing, the ramp.
  if (!lesson.title.empty()) OpenLesson(lesson.title, lesson.text, false, ControlsOf(info));
  return true;
}

void Hud::ShowTutorDialog(const std::string& title, const std::string& text, bool pause) {
  OpenLesson(title, text, pause, LessonPicture::Controls::None);
}

void Hud::OpenLesson(const std::string& title, const std::string& text, bool pause,
                     LessonPicture::Controls controls) {
  // The qualified call is needed: a plain ShowTutorDialog would dispatch to Hud's override, which
  // calls OpenLesson again without end.
  MatchHud::ShowTutorDialog(title, text, pause);
  // Stored in members because the routine reads them after its wait, and CloseTutorDialog needs
  // _pause once OK is pressed.
  _title = title;
  _info = text;
  _pause = pause;
  lessonControls_ = controls;
  // The new number retires older routines: if dialog 3 is still in its lead-in when 4 is
  // requested, 3 finds the mismatch after its wait and stops.
  StartCoroutine(OpenTutorDialog(++tutorSerial_));
}

Routine Hud::OpenTutorDialog(int serial) {
  if (_pause) {
    Time::setTimeScale(kSlowMotion);
    // Counted in real time, because at a time scale of 0.1 half a second of game time would last
    // five real seconds.
    co_await waitRealSeconds(kLeadInSeconds);
    if (serial != tutorSerial_) co_return;  // a newer dialog took over
  }
  DialogTutor* d = menuManager ? DialogTutor::Create() : nullptr;
  if (!d) {
    // Nothing to press OK on: play must not stay slowed down.
    if (_pause) Time::setTimeScale(1.0f);
    co_return;
  }
  if (d->labelButtonLeft) d->labelButtonLeft->text = "OK";
  if (d->labelHeader) d->labelHeader->text = _title;
  if (d->labelText) d->labelText->text = _info;
  d->onLeftButton = [this] { OnOK(); };
  // Must be set before the two picture calls below, which find the dialog through menuTutor.
  menuTutor = d;
  imageTutorController = d->imageTutorController;
  menuManager->PushMenu(d);
  if (match) match->Pause();
  // At most one of these two draws: the first needs a connected controller, the second returns if
  // there is one.
  ShowTutorControllerImage();
  ShowTutorKeysImage();
}

void Hud::OnOK() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
  // The dialog closes itself through its button and goes with its picture.
  if (imageTutorController) imageTutorController->gameObject()->SetActive(false);
  // Remembered before the members are cleared, because the closing dialog may still be the
  // manager's current menu and must not be taken for a lesson beneath it.
  GameEngineMenu* closing = menuTutor;
  imageTutorController = nullptr;
  menuTutor = nullptr;
  // A notice closed over a lesson (the controller went during it): the lesson
  // is in front again and holds the match until its own OK.
  auto* below = menuManager ? dynamic_cast<DialogTutor*>(menuManager->CurrentMenu) : nullptr;
  if (below && below != closing) {
    menuTutor = below;
    imageTutorController = below->imageTutorController;
    return;
  }
  // Passes the current number without raising it, so the ramp runs until a newer dialog raises it.
  StartCoroutine(CloseTutorDialog(tutorSerial_));
}

Routine Hud::CloseTutorDialog(int serial) {
  if (_pause) {
    // Measured on the unscaled clock, so the ramp lasts half a real second however slow the game
    // runs. The scale grows by 0.01 a frame: 30 frames from a standstill reach 0.30, and the step
    // after the loop takes over from there.
    const float end = Time::unscaledTime() + kRampSeconds;
    while (Time::unscaledTime() < end) {
      // The pause menu opened over the ramp keeps the match paused itself.
      if (PauseMenuOpen()) co_return;
      Time::setTimeScale(std::min(1.0f, Time::timeScale() + kRampStep));
      co_await nextFrame();
      if (serial != tutorSerial_) co_return;  // a newer dialog took over
    }
    // Checked again because the loop can end right after its last wait, before its own test sees a
    // pause menu opened in that frame.
    if (PauseMenuOpen()) co_return;
  }
  // Reached at once when the dialog had no lead-in, otherwise after the ramp.
  if (match)
    match->ResumeAfterLesson();
  else
    Time::setTimeScale(1.0f);
}

void Hud::ShowTutorControllerImage() {
  GameEngineInput* in = GameEngineInput::Instance();
  // Without a controller the picture stays hidden, as the dialog's Awake left it.
  if (!in || !in->IsControllerConnected()) return;
  const std::string name = in->GetControllerName();
  Log::Info("controller: " + name);
  const LessonPicture::Controller kind = LessonPicture::ControllerForName(name);
  if (auto* d = dynamic_cast<DialogTutor*>(menuTutor))
    d->ShowPicture(LessonPicture::ControllerPicture(kind, lessonControls_));
}

void Hud::ShowTutorKeysImage() {
  GameEngineInput* in = GameEngineInput::Instance();
  // A missing input service counts as a keyboard, matching the words LessonFor picked.
  if (in && (in->IsControllerConnected() || in->hasTouch())) return;
  if (lessonControls_ == LessonPicture::Controls::None) return;
  if (auto* d = dynamic_cast<DialogTutor*>(menuTutor))
    d->ShowPicture(LessonPicture::KeysPicture(lessonControls_));
}
