/*
 * Hands the platform flag, CA bundle and player class to the device setup.
 */
#include "engine/device/Device.h"
#include "module/common/Settings.h"

namespace qorvote {

void Settings::ApplyTo(engine::DeviceSetup& setup) const {
    setup.isAndroid = isAndroid;
    setup.http.extraCaBundle = extraCaBundle;
    setup.playerClass = playerClass;
}

}  // namespace qorvote
