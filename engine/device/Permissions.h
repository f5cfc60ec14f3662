#pragma once
// The runtime-permission plug-in, with the desktop stand-in's answers set by the host or a test.
//
// Contract: Check answers each Android permission name with its current state (a name never set
// is ShouldAsk). Request records the names asked for, in order, and then applies the answer the
// stand-in was given for each (SetAnswerOnRequest); without one the state stays as it was. The
// request returns after the "user" has answered.
//
//   auto& p = engine::Device::Permissions();
//   p.Set("android.permission.CAMERA", engine::PermissionState::Granted);
//   auto answers = p.Check({"android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.CAMERA"});
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class PermissionState { Denied = 0, Granted = 1, ShouldAsk = 2 };

class Permissions {
public:
    PermissionState Check(const std::string& name) const;
    std::vector<PermissionState> Check(const std::vector<std::string>& names) const;
    void Request(const std::vector<std::string>& names);

    void Set(const std::string& name, PermissionState state);
    void SetAnswerOnRequest(const std::string& name, PermissionState answer);
    std::vector<std::string> Requested() const;  // every name asked for, in order

private:
    mutable std::mutex mutex_;
    std::map<std::string, PermissionState> states_;
    std::map<std::string, PermissionState> answers_;
    std::vector<std::string> requested_;
};

}  // namespace engine
