// The builds of this tree. A new build is one more Add here: its name, a line for --help and the
// factory of its scene registry.
#include "host/lib/BuildCatalog.h"

#include "scenes/CommonScenes.h"
#include "scenes/Scenes.h"
#include "scenes/TeamPickerScene.h"

namespace qorvote::host {

namespace {
engine::SceneRegistry Registry(void (*add)(engine::SceneRegistry&)) {
    engine::SceneRegistry registry;
    add(registry);
    return registry;
}
}  // namespace

BuildCatalog BuildCatalog::Standard() {
    BuildCatalog catalog;
    catalog.Add({"dispatcher", "the module's own build: the dispatcher scene (0) and the feature scenes",
                 [] { return Registry(qorvote::scenes::AddScenes); }});
    catalog.Add({"common", "the common-variant build: its dispatcher opens the third feature scene",
                 [] { return Registry(qorvote::scenes::AddCommonScenes); }});
    catalog.Add({"picker", "the picker build: the division and team picker (0), then facepaint",
                 [] { return Registry(qorvote::scenes::AddPickerBuild); }});
    return catalog;
}

}  // namespace qorvote::host
