#pragma once
// The scenes by build index: the one table the dispatchers, the feature behaviours and the scene
// registries use.
//
//   engine::SceneManager::LoadScene(qorvote::SceneIndex::FacepaintCamera);
//   registry.Add(qorvote::SceneIndex::Dispatcher, "Dispatcher", BuildDispatcherScene);
namespace qorvote::SceneIndex {

// The module's own build.
inline constexpr int Dispatcher = 0;
inline constexpr int FacepaintEntry = 1;   // consent popup, content download, splash
inline constexpr int FacepaintCamera = 2;
inline constexpr int MatchVote = 3;
inline constexpr int SeasonVote = 4;
inline constexpr int ThirdFeature = 5;     // the common build opens it; this system only opens it

// The picker build: the team picker's continue button opens the next scene by build index, so the
// picker comes first and the two facepaint scenes follow it at their own indices.
inline constexpr int TeamPicker = 0;

}  // namespace qorvote::SceneIndex
