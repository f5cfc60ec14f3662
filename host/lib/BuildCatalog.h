#pragma once
// The builds the host can start: a build is a name and a factory of its scene registry (scene
// builders by build index), as one app build of the module would ship them.
//
// Contract: names are unique (adding a name again replaces it); Find returns null for an unknown
// name; Names() is in the order the builds were added, the first one being the default build.
//
//   auto catalog = qorvote::host::BuildCatalog::Standard();
//   if (auto* b = catalog.Find("dispatcher")) engine.SetScenes(b->scenes());
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace qorvote::host {

struct Build {
    std::string name;
    std::string description;
    std::function<engine::SceneRegistry()> scenes;
};

class BuildCatalog {
public:
    void Add(Build build);
    const Build* Find(const std::string& name) const;
    std::vector<std::string> Names() const;
    const std::vector<Build>& All() const { return builds_; }

    // Every build of this tree (host/lib/StandardBuilds.cpp).
    static BuildCatalog Standard();

private:
    std::vector<Build> builds_;
};

}  // namespace qorvote::host
