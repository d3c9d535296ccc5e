#pragma once
// Where the game keeps its files: the XDG data and config directories
// (both under --data-dir when it is given) and the shipped data folder.
#include <filesystem>

namespace Paths {
// --data-dir: data and config then both live below this directory.
void SetDataDirOverride(const std::filesystem::path& dir);
void ClearDataDirOverride();

// $XDG_DATA_HOME/brasquell or ~/.local/share/brasquell; saves, logs, caches.
std::filesystem::path DataDir();
// $XDG_CONFIG_HOME/brasquell or ~/.config/brasquell.
std::filesystem::path ConfigDir();
// --content-dir: the shipped data folder is read from this directory instead.
void SetAssetDirOverride(const std::filesystem::path& dir);
void ClearAssetDirOverride();

// The shipped data folder (content, build settings, layouts): --content-dir,
// $BRASQUELL_ASSET_DIR, the share/brasquell folder beside the executable's bin/,
// the source tree's data/, or the configured install prefix's share/brasquell.
std::filesystem::path AssetDir();
}  // namespace Paths
