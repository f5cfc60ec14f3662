/*
 * Leaves the module for the host app: Back resets the stored scene and facepaint keys, frees
 * memory, then asks a new host activity object to quit. The host call comes last, as it may end
 * the module's activity.
 */
#include "module/common/HostActivity.h"

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "module/common/Settings.h"
#include "module/common/PrefKeys.h"

namespace qorvote::HostActivity {

void Back() {
    prefs::Set(prefs::SceneId, -1);
    prefs::Set(prefs::FacepaintUrl, "");
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
    engine::Log("ANDROID QUIT");
    // The result is not used; a failure has already been logged inside.
    QuitUnityAndroid();
}

bool QuitUnityAndroid() {
    auto& bridge = engine::Device::Bridge();
    auto activity = bridge.New(Settings::Current().hostActivityClass);
    if (!activity.ok()) {
        engine::LogWarning("Host activity unavailable: " + activity.error());
        return false;
    }
    auto quit = bridge.Call(activity.object(), "quitUnityActivity");
    if (!quit.ok()) {
        engine::LogWarning("quitUnityActivity failed: " + quit.error());
        return false;
    }
    return true;
}

engine::JavaResult GetCurrentActivity() { return engine::Device::Bridge().CurrentActivity(); }

}  // namespace qorvote::HostActivity
