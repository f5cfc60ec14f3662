// The builds of this tree. A new build is one more Add here: its name, a line for --help and the
// factory of its scene registry.
#include "host/lib/BuildCatalog.h"

#ifdef QV_HOST_HAVE_SCENES
#include "scenes/Scenes.h"
#endif

namespace qorvote::host {

BuildCatalog BuildCatalog::Standard() {
    BuildCatalog catalog;
    catalog.Add({"dispatcher", "the module's own build: the dispatcher scene and the feature scenes",
                 [] {
                     engine::SceneRegistry registry;
#ifdef QV_HOST_HAVE_SCENES
                     qorvote::scenes::AddScenes(registry);
#endif
                     return registry;
                 }});
    return catalog;
}

}  // namespace qorvote::host
