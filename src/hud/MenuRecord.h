#pragma once
// The replay menu: freezes the match, shows the replay recorder's frames one
// by one or in real time, steps, seeks and rewinds, switches between the four
// replay cameras and records the replay as a screen video. Its elements come
// from data/ui/MenuRecord.plist. Keys: Space/Enter play or pause, Left/Right
// a frame, R rewind, 1-4 the cameras, C the next camera, V the video, Escape
// closes; a controller: A, D-pad or shoulders, X, Y, Start and B.
//
// The replay starts and ends at the end of a frame (FrameEndActions), so the
// match never plays a part of a frame around it.
#include <array>
#include <cstdint>
#include <string>

#include "hud/ReplayCameras.h"
#include "menus/Menu.h"

class Button;
class FrameEndActions;
class GameObject;
class Hud;
class MatchView;
class Recorder;
class Slider;
class Text;

class MenuRecord : public Menu {
 public:
  static constexpr const char* kLayout = "MenuRecord";

  Button* buttonClose = nullptr;
  Button* buttonPlayPause = nullptr;
  Button* buttonPrev = nullptr;
  Button* buttonNext = nullptr;
  Button* buttonRewind = nullptr;
  Button* buttonRecord = nullptr;
  GameObject* imageRecordOn = nullptr;
  GameObject* imageRecordOff = nullptr;
  GameObject* imagePause = nullptr;
  GameObject* imagePlay = nullptr;
  Hud* hud = nullptr;
  Recorder* recorder = nullptr;
  MatchView* game = nullptr;
  Slider* sliderPosition = nullptr;
  Text* labelTimeStart = nullptr;
  Text* labelTimeEnd = nullptr;
  Text* labelControls = nullptr;           // the keys or buttons, as the user plays
  Text* labelInfo = nullptr;               // where the last video went
  std::array<Button*, 4> buttonCameras{};  // in ReplayCameras::kNames' order
  ReplayCameras cameras;
  bool autoplayBack = false;
  float playbackTime = 0.0f;  // real seconds since the last frame step

  // Builds the menu under the HUD's menu manager and makes it the HUD's
  // replay button; nullptr, logged, without a layout or a recorder.
  static MenuRecord* Attach(Hud& hud);
  // "{0}:{1:00}" of a clock in sixtieths of a game second, truncated.
  static std::string ClockText(float time);

  // The HUD's replay button: opens the replay, or closes it when it is open.
  void Toggle();
  // Freezes the match and opens the menu at the end of this frame.
  void ShowRecordMenu();
  bool ReplayOn() const;

  void OnPlayback(bool playbackMode);
  void Play();
  void PlayRewind();
  void PlaybackStart();
  void PlaybackStop();
  void PlaybackPrev();
  void PlaybackNext();
  void PlaybackSeek(float value);
  void Record();
  void OnCameraSelected(const std::string& camera);
  // Ends the replay at the end of this frame; play resumes as it was frozen.
  void OnCloseClicked();
  void UpdateButtonState();
  void UpdatePlaybackTime();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnMenuOpen() override;
  void OnMenuClose() override;
  void OnDestroy() override;

 private:
  void Open();
  void Prepare();
  void Close();
  void AtEnd();
  void HandleKeys();
  void ShowControls();
  void Unsubscribe();
  FrameEndActions* frameEnd_ = nullptr;
  bool opening_ = false;
  bool closing_ = false;
  bool joypadIgnored_ = false;
  int startedToken_ = 0, stoppedToken_ = 0;
};
