#pragma once
// Joins the remote configuration and the patch to the game: the download
// base addresses of the shipped builds, the remote configuration's place in
// the engine's creation order and its check when the app returns from the
// background. The app calls it once before the engine starts; tests that
// want no downloads simply do not.
namespace GameEngineRemoteServices {
void Register();
}
