#pragma once
// The scenes by build index: the one table the dispatchers, the feature behaviours and the scene
// registries use; and the features by their "scene_id" value, the one table of what each value
// opens (the dispatchers) and what the host's tools call it.
//
//   engine::SceneManager::LoadScene(qorvote::SceneIndex::FacepaintCamera);
//   registry.Add(qorvote::SceneIndex::Dispatcher, "Dispatcher", BuildDispatcherScene);
//   int index = qorvote::FeatureBuildIndex(prefs::Get(prefs::SceneId), qorvote::Dispatchers::Module);
#include <string_view>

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

namespace qorvote {

// A "scene_id" value the host writes, the feature's name in the host's tools, and the build index
// the dispatcher opens for it.
struct FeatureScene {
    int sceneId;
    std::string_view name;
    int buildIndex;
    bool commonOnly;  // only the common build's dispatcher knows it
};
inline constexpr FeatureScene FeatureScenes[] = {
    {0, "facepaint", SceneIndex::FacepaintEntry, false},
    {1, "match-vote", SceneIndex::MatchVote, false},
    {2, "season-vote", SceneIndex::SeasonVote, true},
    {3, "third", SceneIndex::ThirdFeature, true},
};

enum class Dispatchers { Module, Common };

// The build index the given dispatcher opens for a "scene_id" value; -1 for a value it does not know.
constexpr int FeatureBuildIndex(int sceneId, Dispatchers dispatcher) {
    for (const FeatureScene& f : FeatureScenes)
        if (f.sceneId == sceneId && (!f.commonOnly || dispatcher == Dispatchers::Common)) return f.buildIndex;
    return -1;
}

}  // namespace qorvote
