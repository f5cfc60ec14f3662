#pragma once
// The way back to the host app, shared by the dispatcher scene and the consent popup.
//
// QuitUnityAndroid: through the host bridge, construct the host activity class (setting
// host_activity_class) with no arguments and call its "quitUnityActivity"; the host then ends the
// module's activity. A failing call is logged as a warning and changes nothing else.
// Back: store -1 under "scene_id" and "" under "facepaint_url", unload unused assets, force a
// collection, log "ANDROID QUIT", then QuitUnityAndroid. The keys are written first, so they are
// reset even when the host call fails.
//
//   void Popup::Back() { qorvote::HostActivity::Back(); }
#include "engine/device/JavaBridge.h"

namespace qorvote::HostActivity {

void Back();
bool QuitUnityAndroid();
// The static field "currentActivity" of the engine's player class.
engine::JavaResult GetCurrentActivity();

}  // namespace qorvote::HostActivity
