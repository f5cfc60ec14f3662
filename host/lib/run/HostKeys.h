#pragma once
// What the host writes before the module starts: its keys in the preferences store and the
// permissions it grants, denies or answers on request.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "host/lib/RunOptions.h"

namespace qorvote::host {

// "camera" and "storage" as the module's Android permission names; other names unchanged.
std::string PermissionName(const std::string& name);
// The feature names `--feature` takes: the features' table, then "none".
std::vector<std::string> FeatureNames();
// "scene_id" of a feature name; nullopt for "none"; fails for an unknown one.
engine::Result<std::optional<int>> FeatureSceneId(const std::string& feature);
// Whether the preferences key is one the module reads as an integer.
bool IsIntKey(const std::string& key);

// The host's keys of `o` (club: the club code whose content address is written).
engine::Status WriteHostKeys(const RunOptions& o, const std::optional<std::string>& club);
// The granted and denied permissions and the answer on request.
void ApplyPermissions(const RunOptions& o);

}  // namespace qorvote::host
