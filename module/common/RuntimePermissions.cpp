/*
 * Forwards one fixed pair of permission names to the device's plug-in for checking and requesting.
 */
#include "module/common/RuntimePermissions.h"

#include "engine/device/Device.h"

namespace qorvote::RuntimePermissions {

const std::vector<std::string>& Both() {
    // Built on the first call, then shared by reference.
    static const std::vector<std::string> both{kStorage, kCamera};
    return both;
}

std::vector<engine::PermissionState> CheckBoth() { return engine::Device::Permissions().Check(Both()); }

// Queries the plug-in anew on each call, so no earlier answer is remembered.
bool EitherGranted() {
    for (auto state : CheckBoth())
        if (state == engine::PermissionState::Granted) return true;
    return false;
}

void RequestBoth() { engine::Device::Permissions().Request(Both()); }

}  // namespace qorvote::RuntimePermissions
