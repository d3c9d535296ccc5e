/*
 * Runs the replay of the current match behind the HUD's replay button. A press goes through
 * Toggle, which queues Open or Close for the end of the frame, with opening_ and closing_ marking
 * the wait. Open starts the replay, shows the menu and lets Prepare set it up. From then on Update
 * reads the keys and, while autoplayBack is set, moves the recorder on by real time, and
 * LateUpdate poses the scene from the current frame. Buttons, keys and slider share the recorder's
 * readPos, playbackTime and autoplayBack. UpdateButtonState must follow a change of autoplayBack
 * or of the recording, since it derives the buttons' look from both.
 */
#include "hud/MenuRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "competitions/records/MatchResult.h"
#include "competitions/records/TeamDefinition.h"
#include "control/GameEngineInput.h"
#include "engine/GameEngine.h"
#include "hud/FrameEndActions.h"
#include "hud/Hud.h"
#include "match/Joypad.h"
#include "match/MatchView.h"
#include "match/Recorder.h"
#include "menus/GameEngineMenuManager.h"
#include "menus/MenuLayouts.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/GameEngineAudio.h"
#include "services/GameEngineRecord.h"

namespace {
void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}

// May be null when there is no recording service; callers check, and the replay then works without
// video.
GameEngineRecord* Rec() {
  return GameEngineRecord::Instance();
}

// Skips null objects and those already in the wanted state, so the frequent calls from
// UpdateButtonState cause no needless switching.
void SetActive(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void SetInteractable(Button* b, bool on) {
  if (b) b->interactable = on;
}

// Lets a key act only where its button could be pressed: enabled, and visible including its
// parents.
bool Pressable(const Button* b) {
  return b && b->interactable && b->gameObject()->activeInHierarchy();
}

// Checks each listed controller, so whichever pad is pressed can steer the replay.
bool PadDown(PadButton button) {
  for (const ControllerState& c : Input::controllers())
    if (Input::GetPadButtonDown(c.instanceId, button)) return true;
  return false;
}

bool ControllerInUse() {
  GameEngineInput* in = GameEngineInput::Instance();
  return in && in->IsControllerConnected();
}
}  // namespace

// 3600 units make one step of the left number and 60 one step of the right: 5430 gives 5430 / 3600
// = 1 and 1830 / 60 = 30, so "1:30". Negative, infinite and NaN times become 0 first, because
// converting a non-finite float to an integer is undefined; they read "0:00".
std::string MenuRecord::ClockText(float time) {
  if (!std::isfinite(time) || time < 0.0f) time = 0.0f;
  const auto t = static_cast<long long>(time);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld", t / 3600, t % 3600 / 60);
  return buf;
}

// The recorder is looked up before the layout is built, so a scene without one gets no half-made
// menu. hud, recorder and frameEnd_ are assigned only after AddComponent, so Awake must not use
// them directly; the handlers it wires read them later, when they run.
MenuRecord* MenuRecord::Attach(Hud& hud) {
  if (!hud.menuManager) return nullptr;
  GameObject* r = GameObject::Find("Recorder");
  Recorder* recorder = r ? r->GetComponent<Recorder>() : nullptr;
  if (!recorder) {
    Log::Warning("MenuRecord: no replay recorder in the scene; no replays");
    return nullptr;
  }
  GameObject* root = MenuLayouts::Build(kLayout, hud.menuManager->gameObject());
  if (!root) return nullptr;
  auto* menu = root->AddComponent<MenuRecord>();
  menu->location = "MenuRecord";
  menu->initialSelectedElement = root->FindDescendant("buttonPlayPause");
  menu->hud = &hud;
  menu->recorder = recorder;
  menu->frameEnd_ = hud.gameObject()->AddComponent<FrameEndActions>();
  GameObject* main = GameObject::Find("Main Camera");
  menu->cameras.Create(main ? main->GetComponent<Camera>() : nullptr);
  // The HUD keeps a bare pointer to the menu here, so the menu has to live as long as this
  // callback can be called.
  hud.onRecordClicked = [menu] { menu->Toggle(); };
  return menu;
}

void MenuRecord::Awake() {
  Menu::Awake();
  buttonClose = Element<Button>("buttonClose");
  buttonPlayPause = Element<Button>("buttonPlayPause");
  buttonPrev = Element<Button>("buttonPrev");
  buttonNext = Element<Button>("buttonNext");
  buttonRewind = Element<Button>("buttonRewind");
  buttonRecord = Element<Button>("buttonRecord");
  imageRecordOn = Element("imageRecordOn");
  imageRecordOff = Element("imageRecordOff");
  imagePause = Element("imagePause");
  imagePlay = Element("imagePlay");
  sliderPosition = Element<Slider>("sliderPosition");
  labelTimeStart = Element<Text>("labelTimeStart");
  labelTimeEnd = Element<Text>("labelTimeEnd");
  labelControls = Element<Text>("labelControls");
  labelInfo = Element<Text>("labelInfo");
  // buttonCameras has four places and is indexed by kNames' position, so kNames must not grow past
  // four without it. The handler captures name by value because the loop's string is gone by the
  // time of a click.
  for (std::size_t i = 0; i < ReplayCameras::kNames.size(); ++i) {
    const std::string name = ReplayCameras::kNames[i];
    buttonCameras[i] = Element<Button>("buttonCamera" + name);
    if (buttonCameras[i])
      buttonCameras[i]->onClick.push_back([this, name] {
        Click();
        OnCameraSelected(name);
      });
  }
  auto wire = [](Button* b, std::function<void()> f) {
    if (b) b->onClick.push_back(std::move(f));
  };
  wire(buttonClose, [this] { OnCloseClicked(); });
  wire(buttonPlayPause, [this] { Play(); });
  wire(buttonPrev, [this] { PlaybackPrev(); });
  wire(buttonNext, [this] { PlaybackNext(); });
  wire(buttonRewind, [this] { PlayRewind(); });
  wire(buttonRecord, [this] { Record(); });
  if (sliderPosition)
    sliderPosition->onValueChanged.push_back([this](float v) { PlaybackSeek(v); });
}

bool MenuRecord::ReplayOn() const {
  return game && game->ReplayActive();
}

// A pending opening counts as open, so a second press in the same frame asks for a close instead
// of a second opening.
void MenuRecord::Toggle() {
  if (ReplayOn() || opening_)
    OnCloseClicked();
  else
    ShowRecordMenu();
}

void MenuRecord::ShowRecordMenu() {
  // The match is read from the HUD at each opening, not kept from Attach, so the menu works with
  // the one the HUD holds now.
  if (hud) game = hud->match;
  if (!game || !recorder || opening_ || closing_ || ReplayOn()) return;
  if (!game->ReplaySupported()) return;
  opening_ = true;
  frameEnd_->Add([this] {
    opening_ = false;
    Open();
  });
}

void MenuRecord::Open() {
  // Checked again because this runs later than the press, and the replay may have changed state in
  // between.
  if (!game || ReplayOn()) return;
  OnPlayback(true);
  // StartReplay may leave the replay off; the menu then stays hidden and the HUD untouched.
  if (!ReplayOn()) return;
  if (GameEngineMenuManager* m = manager()) m->ShowMenu(this, false, -1.0f);
  Prepare();
}

void MenuRecord::OnPlayback(bool playbackMode) {
  if (!game || !recorder) return;
  if (playbackMode) {
    game->StartReplay();  // paused, Game.OnPlayback(true)
    if (!ReplayOn()) return;
    // Oldest frame first before anything is shown (and its sound played).
    recorder->PlaybackNormalize();
    recorder->readPos = 0;
    recorder->PlaybackCurrentFrame();
    recorder->PlaybackCurrentAudioFrame();
    return;
  }
  // Autoplay and the video both stop before EndReplay, so the match is not running again while the
  // video still records.
  autoplayBack = false;
  UpdateButtonState();
  if (GameEngineRecord* rec = Rec(); rec && rec->IsRecording()) {
    rec->StopRecording();
    Log::Info("MenuRecord: the video stopped with the replay");
  }
  game->EndReplay();  // Game.OnPlayback(false), play resumes
}

// At once, not when the opening animation begins: the first frame shown is
// already the menu's.
void MenuRecord::Prepare() {
  if (GameEngineRecord* rec = Rec()) {
    // Drops the tokens of an earlier opening first; otherwise each reopening would add another
    // pair of callbacks.
    Unsubscribe();
    startedToken_ = rec->onRecordStarted.Subscribe([this] { UpdateButtonState(); });
    stoppedToken_ = rec->onRecordStopped.Subscribe([this] { UpdateButtonState(); });
  }
  UpdateButtonState();
  // writePos is one past the last frame: with 300 frames written the slider runs from 0 to 299. An
  // empty recorder gives 0 instead of -1.
  const int32_t last = recorder ? std::max(recorder->writePos - 1, 0) : 0;
  if (sliderPosition) {
    sliderPosition->minValue = 0.0f;
    sliderPosition->maxValue = static_cast<float>(last);
    sliderPosition->wholeNumbers = true;
    // Without notification, since onValueChanged would call PlaybackSeek; the one seek wanted here
    // follows below.
    sliderPosition->SetValueWithoutNotify(0.0f);
  }
  if (recorder) {
    if (labelTimeStart) labelTimeStart->text = ClockText(recorder->PlaybackGameTime(0));
    if (labelTimeEnd) labelTimeEnd->text = ClockText(recorder->PlaybackGameTime(last));
    recorder->PlaybackSeek(sliderPosition ? static_cast<int32_t>(sliderPosition->value()) : 0);
  }
  UpdatePlaybackTime();
  if (labelInfo) labelInfo->text = "";
  if (hud) {
    if (hud->joypad) {
      // Remembers the joypad's own setting for OnMenuClose, so a joypad that was already ignoring
      // input still does so after the replay.
      joypadIgnored_ = hud->joypad->ignoreInput;
      hud->joypad->ignoreInput = true;
      hud->joypad->UpdateControls();
    }
    if (hud->buttonPause) SetActive(hud->buttonPause->gameObject(), false);
    if (hud->buttonRecord) SetActive(hud->buttonRecord->gameObject(), false);
  }
  // The replay's own keys: arrows step frames instead of moving the focus.
  if (GameEngineInput* in = GameEngineInput::Instance()) in->SendNavigationEvents(false);
  OnCameraSelected("Follow");
  ShowControls();
}

void MenuRecord::OnMenuOpen() {
  Menu::OnMenuOpen();  // the play/pause button gets the focus
}

// Hands input back to the match: the joypad gets its saved setting and navigation events are on
// again. Clips started by the replay are silenced so they don't sound over the resumed match.
void MenuRecord::OnMenuClose() {
  Menu::OnMenuClose();
  if (hud) {
    if (hud->buttonPause) SetActive(hud->buttonPause->gameObject(), true);
    if (hud->joypad) {
      hud->joypad->ignoreInput = joypadIgnored_;
      hud->joypad->UpdateControls();
    }
  }
  OnCameraSelected("Follow");
  Unsubscribe();
  if (recorder) recorder->PlaybackStopAllAudioClips();
  if (GameEngineInput* in = GameEngineInput::Instance()) in->SendNavigationEvents(true);
}

void MenuRecord::OnCloseClicked() {
  // Also accepts a close while the opening is still queued. closing_ turns away further presses
  // and makes Update stand still until Close has run.
  if ((!ReplayOn() && !opening_) || closing_) return;
  closing_ = true;
  frameEnd_->Add([this] {
    closing_ = false;
    Close();
  });
}

void MenuRecord::Close() {
  if (!ReplayOn()) return;
  OnPlayback(false);
  if (GameEngine* engine = GameEngine::Instance()) engine->location = "Game";
  // Hides the menu only if it is the current one, so another menu opened meanwhile stays up.
  if (GameEngineMenuManager* m = manager(); m && m->CurrentMenu == this)
    m->ShowMenu(nullptr, false, -1.0f);
}

// A token of 0 means no subscription. Zeroing both lets Prepare, OnMenuClose and OnDestroy call
// this one after another without unsubscribing twice.
void MenuRecord::Unsubscribe() {
  if (!GameEngineRecord::Instantiated()) return;
  if (GameEngineRecord* rec = Rec()) {
    if (startedToken_) rec->onRecordStarted.Unsubscribe(startedToken_);
    if (stoppedToken_) rec->onRecordStopped.Unsubscribe(stoppedToken_);
  }
  startedToken_ = stoppedToken_ = 0;
}

void MenuRecord::OnDestroy() {
  // The service outlives the match scene: its video ends with the replay.
  if (GameEngineRecord::Instantiated())
    if (GameEngineRecord* rec = Rec(); rec && rec->IsRecording()) rec->StopRecording();
  Unsubscribe();
  Menu::OnDestroy();
}

void MenuRecord::Update() {
  if (!ReplayOn() || closing_) return;
  HandleKeys();
  // Asked after HandleKeys, because a key may just have paused the playback or queued the close.
  if (!autoplayBack || closing_) return;
  // Unscaled time, as the match is paused during the replay and scaled time could stand still.
  playbackTime += Time::unscaledDeltaTime();
  float nextTime = 0.0f;
  if (recorder->PlaybackGetDelayOfFrame(nextTime)) {
    AtEnd();
    return;
  }
  // Recorded frames are 1/60 s apart: a display slower than that advances
  // several of them, a faster one waits. The small margin keeps an exact
  // 30 Hz frame at two recorded frames despite rounding.
  const float ahead = (nextTime - playbackTime) * 60.0f;
  // With nextTime at 1/60 s and 1/30 s elapsed, ahead is about -1, n is -1 and the loop below
  // takes 1 - (-1) = 2 steps. If rounding gave -0.9999, truncation alone would make n 0 and take
  // one step; the margin pushes it past -1. With n at 0 one step is taken, and above 0 time keeps
  // adding up until a later frame.
  const int n = static_cast<int>(std::trunc(ahead + (ahead < 0.0f ? -1e-3f : 0.0f)));
  if (n > 0) return;
  for (int i = 0; i < 1 - n; ++i)
    if (recorder->PlaybackNext(true)) {
      AtEnd();
      return;
    }
  playbackTime = 0.0f;
  UpdatePlaybackTime();
  // The slider follows silently; a notification would run PlaybackSeek, which cuts off the sounds
  // of the frames just played.
  if (sliderPosition) sliderPosition->SetValueWithoutNotify(static_cast<float>(recorder->readPos));
}

// During a video, Record takes its stopping branch, which clears autoplayBack and refreshes the
// buttons itself, so returning early leaves nothing undone.
void MenuRecord::AtEnd() {
  GameEngineRecord* rec = Rec();
  if (rec && rec->IsRecording()) {
    Record();  // stops the video and shows it
    return;
  }
  autoplayBack = false;
  UpdateButtonState();
}

void MenuRecord::LateUpdate() {
  Menu::LateUpdate();
  if (!ReplayOn() || !recorder) return;
  // The recorded poses win over whatever else moved the objects this frame.
  recorder->PlaybackCurrentFrame();
  // Aimed after the recorded poses are applied, so the cameras look at the ball of the frame being
  // shown.
  if (GameObject* ball = GameObject::Find("Ball")) cameras.Aim(ball->transform().position());
}

void MenuRecord::HandleKeys() {
  using K = Key;
  auto key = [](std::initializer_list<K> keys) {
    for (K k : keys)
      if (Input::GetKeyDown(k)) return true;
    return false;
  };
  // Closing wins over other keys pressed in the same frame.
  if (key({K::Escape, K::AppBack}) || PadDown(PadButton::B)) {
    OnCloseClicked();
    return;
  }
  // The keys obey their buttons: while a video records, UpdateButtonState disables play, step and
  // rewind, so their keys do nothing, while the video key can still stop it.
  if ((key({K::Space, K::Return, K::KeypadEnter}) || PadDown(PadButton::A)) &&
      Pressable(buttonPlayPause))
    Play();
  if ((key({K::Left}) || PadDown(PadButton::DPadLeft) || PadDown(PadButton::LeftShoulder)) &&
      Pressable(buttonPrev))
    PlaybackPrev();
  if ((key({K::Right}) || PadDown(PadButton::DPadRight) || PadDown(PadButton::RightShoulder)) &&
      Pressable(buttonNext))
    PlaybackNext();
  if ((key({K::R}) || PadDown(PadButton::X)) && Pressable(buttonRewind)) PlayRewind();
  if ((key({K::V}) || PadDown(PadButton::Start)) && Pressable(buttonRecord)) Record();
  static constexpr K kDigits[4] = {K::Num1, K::Num2, K::Num3, K::Num4};
  static constexpr K kPad[4] = {K::Keypad1, K::Keypad2, K::Keypad3, K::Keypad4};
  for (int i = 0; i < 4; ++i)
    if (key({kDigits[i], kPad[i]})) OnCameraSelected(ReplayCameras::kNames[i]);
  if (key({K::C}) || PadDown(PadButton::Y)) {
    const auto& names = ReplayCameras::kNames;
    const auto at = std::find(names.begin(), names.end(), cameras.selected());
    // A selection not found in the list counts as index 0, so the next camera is the second. The
    // remainder wraps round: with four names, index 3 gives (3 + 1) % 4 = 0.
    const std::size_t i = at == names.end() ? 0 : std::size_t(at - names.begin());
    OnCameraSelected(names[(i + 1) % names.size()]);
  }
}

// Called from Prepare only, so a controller connected during the replay changes the text at the
// next opening.
void MenuRecord::ShowControls() {
  if (!labelControls) return;
  if (ControllerInUse())
    labelControls->text =
        "A PLAY/PAUSE   D-PAD FRAME   X REWIND   Y CAMERA   START VIDEO   B CLOSE";
  else
    labelControls->text =
        "SPACE PLAY/PAUSE   \u2190 \u2192 FRAME   R REWIND   1-4 CAMERA   V VIDEO   ESC CLOSE";
}

void MenuRecord::Play() {
  GameEngineRecord* rec = Rec();
  if (rec && rec->IsRecording()) {
    if (rec->IsPaused()) {
      rec->ResumeRecording();
      autoplayBack = true;
      playbackTime = 0.0f;
    } else {
      rec->PauseRecording();
      autoplayBack = false;
    }
  } else {
    Click();
    autoplayBack = !autoplayBack;
    // Starts the delay afresh, so time counted before the pause doesn't hasten the first step.
    if (autoplayBack) playbackTime = 0.0f;
  }
  UpdateButtonState();
}

void MenuRecord::PlayRewind() {
  Click();
  if (recorder) recorder->PlaybackRewind();
  autoplayBack = true;
  playbackTime = 0.0f;
  UpdatePlaybackTime();
  if (sliderPosition) sliderPosition->SetValueWithoutNotify(0.0f);
  UpdateButtonState();
}

void MenuRecord::PlaybackStart() {
  autoplayBack = true;
  playbackTime = 0.0f;
  UpdateButtonState();
}

void MenuRecord::PlaybackStop() {
  autoplayBack = false;
  UpdateButtonState();
}

// autoplayBack is left alone, so a step during playback carries on from the new frame, which gets
// its full delay because playbackTime restarts.
void MenuRecord::PlaybackPrev() {
  playbackTime = 0.0f;
  if (recorder) recorder->PlaybackPrev();
  UpdatePlaybackTime();
  if (sliderPosition && recorder)
    sliderPosition->SetValueWithoutNotify(static_cast<float>(recorder->readPos));
  UpdateButtonState();
}

void MenuRecord::PlaybackNext() {
  playbackTime = 0.0f;
  if (recorder) recorder->PlaybackNext(false);
  UpdatePlaybackTime();
  if (sliderPosition && recorder)
    sliderPosition->SetValueWithoutNotify(static_cast<float>(recorder->readPos));
  UpdateButtonState();
}

// Handler of the slider's onValueChanged; code that moves the slider to match the recorder uses
// SetValueWithoutNotify to stay out of here.
void MenuRecord::PlaybackSeek(float value) {
  if (!recorder) return;
  playbackTime = 0.0f;
  recorder->PlaybackStopAllAudioClips();
  // NaN and infinity become 0 and the rest is limited before the conversion to an integer, which
  // is undefined for values out of range. With size 600 and writePos 300, a value of 450 passes
  // the clamp and is then cut to 300.
  const float v = std::isfinite(value) ? std::clamp(value, 0.0f, float(recorder->size)) : 0.0f;
  recorder->PlaybackSeek(std::min(recorder->writePos, static_cast<int32_t>(v)));
  UpdatePlaybackTime();
}

void MenuRecord::Record() {
  GameEngineRecord* rec = Rec();
  if (!rec) return;
  if (rec->IsRecording()) {
    autoplayBack = false;
    rec->StopRecording();
    // Without a match an empty result is used, and a missing team gives an empty name.
    const MatchResult r = game ? game->Result() : MatchResult{};
    rec->SetMetaData("gamename", "Brasquell");
    rec->SetMetaData("teamSelf", r.team1 ? r.team1->nameTeam : "");
    rec->SetMetaData("teamOther", r.team2 ? r.team2->nameTeam : "");
    // score is indexed by team number, 1 and 2, so the first team is not at index 0.
    rec->SetMetaData("scoreSelf", std::to_string(r.score[1]));
    rec->SetMetaData("scoreOther", std::to_string(r.score[2]));
    rec->PlayLastRecording();
    const std::string& path = rec->lastRecording();
    if (labelInfo)
      labelInfo->text = path.empty() ? "THE VIDEO COULD NOT BE SAVED" : "SAVED: " + path;
  } else {
    if (!rec->IsRecordingSupported() || !recorder) return;
    float next = 0.0f;
    // With no frame left to play the video would have nothing to show, so it starts from a rewind;
    // otherwise it starts at the frame on screen.
    if (recorder->PlaybackGetDelayOfFrame(next)) {
      PlayRewind();
    } else {
      autoplayBack = true;
      playbackTime = 0.0f;
    }
    if (labelInfo) labelInfo->text = "";
    rec->StartRecording();
  }
  UpdateButtonState();
}

void MenuRecord::OnCameraSelected(const std::string& camera) {
  // An unknown name returns before the marks are touched, so they still show the camera in use.
  if (!cameras.Select(camera)) {
    Log::Warning("MenuRecord: no replay camera '" + camera + "'");
    return;
  }
  // Aims at once, so the new view doesn't wait for the next LateUpdate to find the ball.
  if (GameObject* ball = GameObject::Find("Ball")) cameras.Aim(ball->transform().position());
  for (std::size_t i = 0; i < buttonCameras.size(); ++i)
    if (buttonCameras[i])
      if (GameObject* mark = buttonCameras[i]->gameObject()->FindDescendant(
              std::string("buttonCamera") + ReplayCameras::kNames[i] + "Mark"))
        SetActive(mark, camera == ReplayCameras::kNames[i]);
}

void MenuRecord::UpdateButtonState() {
  GameEngineRecord* rec = Rec();
  const bool recording = rec && rec->IsRecording();
  for (Button* b : {buttonPlayPause, buttonPrev, buttonNext, buttonRewind})
    SetInteractable(b, !recording);
  SetActive(imageRecordOn, recording);
  SetActive(imageRecordOff, !recording);
  // Stays enabled during a recording even if support is no longer reported, or the video could not
  // be stopped from here.
  SetInteractable(buttonRecord, recording || (rec && rec->IsRecordingSupported()));
  SetActive(imagePause, autoplayBack);
  SetActive(imagePlay, !autoplayBack);
}

void MenuRecord::UpdatePlaybackTime() {
  // The clock of the shown frame goes into the HUD's time label; the menu's own two labels hold
  // just the first and last times.
  if (hud && hud->time && recorder) hud->time->text = ClockText(recorder->PlaybackGameTime());
}
