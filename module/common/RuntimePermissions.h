#pragma once
// The two Android permissions of facepaint, always in this order: storage, then camera.
//
//   if (!qorvote::RuntimePermissions::EitherGranted()) ShowWarning();
#include <string>
#include <vector>

#include "engine/device/Permissions.h"

namespace qorvote::RuntimePermissions {

inline const std::string kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
inline const std::string kCamera = "android.permission.CAMERA";

// {storage, camera}.
const std::vector<std::string>& Both();
// The plug-in's answers for Both(), in that order.
std::vector<engine::PermissionState> CheckBoth();
// True when the storage or the camera permission is granted (one is enough).
bool EitherGranted();
// Asks the plug-in for both; returns when the request call returns.
void RequestBoth();

}  // namespace qorvote::RuntimePermissions
