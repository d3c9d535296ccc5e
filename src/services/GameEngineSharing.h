#pragma once
// Shares a picture and a text the way the platform does. On the desktop the
// picture (PNG) and the text go to the "shared" folder of the data directory,
// the text also to the clipboard when one is connected.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/render/Texture.h"

class GameEngineSharing {
 public:
  // Puts text on the system clipboard; false when it could not. The
  // application connects it while a video subsystem is up; unset, the
  // clipboard step is skipped with a log line.
  static inline std::function<bool(const std::string&)> setClipboardText;

  // False where the build or the machine cannot share (the Share buttons hide).
  static bool IsSupported();
  // False, with a log line, when nothing could be shared. On success
  // LastShareMessage says where the files went.
  static bool ShareTexture2D(const std::string& subject, const std::string& text,
                             const Texture& texture);

  // What the last share did, for the menu to show ("Saved to ..."); empty before.
  static const std::string& LastShareMessage();
  // The picture written by the last successful share; empty before.
  static const std::filesystem::path& LastSharedPicture();

  // Writes NAME.png and NAME.txt into `dir` (created when missing); NAME is
  // made from `subject` with only letters, digits, '-' and '_' kept and a
  // number added so that no earlier share is overwritten. The picture's path,
  // or nullopt (logged) when nothing could be written.
  static std::optional<std::filesystem::path> WriteShareFiles(const std::filesystem::path& dir,
                                                              const std::string& subject,
                                                              const std::string& text,
                                                              const Texture& texture);
  // The file-name stem made from a subject: "share" when nothing usable is left.
  static std::string SafeFileStem(const std::string& subject);
};
