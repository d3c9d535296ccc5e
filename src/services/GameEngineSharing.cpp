/*
 * Saves a picture and its text as a numbered pair of files and remembers the result for the menu.
 * A share passes the build's support check, gets a file name made from its subject, has the PNG
 * and then the text written, and last tries the clipboard. The message and picture path live in
 * function statics that change only once the picture is on disk, so a failed share leaves the
 * previous result standing.
 */
#include "services/GameEngineSharing.h"

#include <cctype>
#include <system_error>

#include "engine/GameEngine.h"
#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"

namespace {
// Enough for any title; keeps names well below file-system limits.
constexpr std::size_t kMaxStemLength = 48;
// Shares with the same subject before the folder is called full.
constexpr int kMaxNumbered = 10000;

std::string& Message() {
  static std::string message;
  return message;
}

std::filesystem::path& Picture() {
  static std::filesystem::path picture;
  return picture;
}

// Either file is enough to block a name, so a picture whose text was never written keeps its
// number. A lookup ending in an error counts as taken too, so nothing is overwritten on a guess.
bool Taken(const std::filesystem::path& dir, const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(dir / (name + ".png"), ec) ||
         std::filesystem::exists(dir / (name + ".txt"), ec) || ec;
}
}  // namespace

bool GameEngineSharing::IsSupported() {
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  return config && config->isShareSupported();
}

const std::string& GameEngineSharing::LastShareMessage() {
  return Message();
}

const std::filesystem::path& GameEngineSharing::LastSharedPicture() {
  return Picture();
}

// Spaces become single underscores, never at the start or end, and other characters are dropped: "
// Great goal! 2:1" gives "Great_goal_21", and "!!!" gives "share".
std::string GameEngineSharing::SafeFileStem(const std::string& subject) {
  std::string stem;
  // The unsigned type matters: isalnum is undefined for negative values, which bytes of UTF-8 text
  // can have as plain char.
  for (unsigned char c : subject) {
    if (stem.size() >= kMaxStemLength) break;
    if (std::isalnum(c) || c == '-' || c == '_')
      stem += static_cast<char>(c);
    else if (c == ' ' && !stem.empty() && stem.back() != '_')
      stem += '_';
  }
  while (!stem.empty() && stem.back() == '_') stem.pop_back();
  return stem.empty() ? std::string("share") : stem;
}

std::optional<std::filesystem::path> GameEngineSharing::WriteShareFiles(
    const std::filesystem::path& dir, const std::string& subject, const std::string& text,
    const Texture& texture) {
  if (texture.width() <= 0 || texture.height() <= 0) {
    Log::Warning("GameEngineSharing: there is no picture to share");
    return std::nullopt;
  }
  if (!Files::EnsureDirectory(dir)) {
    Log::Error("GameEngineSharing: cannot create the folder " + dir.string());
    return std::nullopt;
  }
  const std::string stem = SafeFileStem(subject);
  std::string name;
  // Takes the lowest free number. The longest name is 48 + 1 + 5 = 54 characters, before the
  // extension.
  for (int n = 1; n <= kMaxNumbered && name.empty(); ++n) {
    const std::string candidate = stem + "-" + std::to_string(n);
    if (!Taken(dir, candidate)) name = candidate;
  }
  if (name.empty()) {
    Log::Error("GameEngineSharing: no free file name in " + dir.string());
    return std::nullopt;
  }
  const std::filesystem::path png = dir / (name + ".png");
  std::string why;
  // The picture goes first: if it fails, no text file is left behind without one.
  if (!WritePng(png.string(), texture.width(), texture.height(), texture.pixels(), &why)) {
    Log::Error("GameEngineSharing: the picture was not written: " + why);
    return std::nullopt;
  }
  if (!Files::AtomicReplace(dir / (name + ".txt"), text + "\n", &why)) {
    // A picture without its text is still a share; say so and keep it.
    Log::Warning("GameEngineSharing: the text was not written: " + why);
  }
  return png;
}

bool GameEngineSharing::ShareTexture2D(const std::string& subject, const std::string& text,
                                       const Texture& texture) {
  if (!IsSupported()) {
    Log::Warning("GameEngineSharing: sharing is not available in this build (" + subject + ")");
    return false;
  }
  const auto png = WriteShareFiles(Paths::DataDir() / "shared", subject, text, texture);
  if (!png) return false;
  Picture() = *png;
  std::string message = "Saved to " + png->string();
  // Calling an empty std::function throws, hence this test. Clipboard trouble never fails the
  // share, since the files are already written.
  if (!setClipboardText) {
    Log::Info("GameEngineSharing: no clipboard here, the text stays in the file");
  } else if (setClipboardText(text)) {
    message += " (text copied)";
  } else {
    Log::Warning("GameEngineSharing: the text could not be put on the clipboard");
  }
  Message() = message;
  Log::Info("GameEngineSharing: " + message);
  return true;
}
