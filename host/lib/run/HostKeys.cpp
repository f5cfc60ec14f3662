/*
 * Writes the launch keys and permission states that the module finds when it starts. WriteHostKeys
 * resolves the feature to a scene id, writes the named keys, then the free-form ones, and saves.
 * Both it and ApplyPermissions act on the shared engine::Device, so the device must be set up
 * first.
 */
#include "host/lib/run/HostKeys.h"

#include <algorithm>

#include "engine/device/Device.h"
#include "module/common/ContentAddresses.h"
#include "module/common/PrefKeys.h"
#include "module/common/RuntimePermissions.h"
#include "module/common/SceneIndices.h"

namespace qorvote::host {

std::string PermissionName(const std::string& name) {
    if (name == "camera") return RuntimePermissions::kCamera;
    if (name == "storage") return RuntimePermissions::kStorage;
    return name;
}

std::vector<std::string> FeatureNames() {
    std::vector<std::string> names;
    for (const FeatureScene& f : FeatureScenes) names.emplace_back(f.name);
    names.emplace_back("none");
    return names;
}

engine::Result<std::optional<int>> FeatureSceneId(const std::string& feature) {
    for (const FeatureScene& f : FeatureScenes)
        if (f.name == feature) return std::optional<int>(f.sceneId);
    // Success with an empty optional: the name is known but has no scene, which callers must tell
    // apart from the failure below.
    if (feature == "none") return std::optional<int>();
    std::string known;
    for (const std::string& name : FeatureNames()) known += (known.empty() ? "" : ", ") + name;
    return engine::Fail("unknown feature \"" + feature + "\" (" + known + ")");
}

bool IsIntKey(const std::string& key) { return prefs::IsIntKeyName(key); }

engine::Status WriteHostKeys(const RunOptions& o, const std::optional<std::string>& club) {
    auto& p = engine::Device::Preferences();
    std::optional<int> sceneId;
    bool deleteScene = false;
    if (o.feature) {
        auto id = FeatureSceneId(*o.feature);
        if (!id.ok()) return engine::Fail(id.error());
        sceneId = id.value();
        // "none" deletes the key, which a kept data folder may still hold from an earlier run;
        // giving no feature at all leaves the key as it is.
        deleteScene = !sceneId;
    }
    // An explicit scene id outranks the feature: "none" together with id 3 writes 3 and deletes
    // nothing.
    if (o.sceneId) sceneId = o.sceneId, deleteScene = false;
    if (sceneId) p.SetInt(prefs::SceneId.name, *sceneId);
    if (deleteScene) p.DeleteKey(prefs::SceneId.name);
    if (o.fromUnity) p.SetInt(prefs::FromUnity.name, 1);
    if (o.locale) p.SetString(prefs::FeatureLocale.name, *o.locale);
    if (club) p.SetString(prefs::FacepaintUrl.name, ContentAddresses::FacepaintContentUrl(*club));
    if (o.gameMode) p.SetInt(prefs::GameMode.name, *o.gameMode);
    if (o.currentGame) p.SetString(prefs::CurrentGame.name, *o.currentGame);
    if (o.username) p.SetString(prefs::Username.name, *o.username);
    if (o.email) p.SetString(prefs::Email.name, *o.email);
    if (o.accountId) p.SetString(prefs::OrbiId.name, *o.accountId);
    // The free-form lists come last so that they can override the named keys, and deletions come
    // before the sets, so a key in both lists ends up set.
    for (const auto& key : o.deleteKeys) p.DeleteKey(key);
    for (const auto& [key, value] : o.setStrings) p.SetString(key, value);
    for (const auto& [key, value] : o.setInts) p.SetInt(key, value);
    p.Save();
    return engine::Ok();
}

void ApplyPermissions(const RunOptions& o) {
    auto& permissions = engine::Device::Permissions();
    for (const auto& g : o.grant) permissions.Set(PermissionName(g), engine::PermissionState::Granted);
    // Denials follow grants, so for a name in both lists the denial is set last.
    for (const auto& d : o.deny) permissions.Set(PermissionName(d), engine::PermissionState::Denied);
    if (o.onRequest == "keep") return;
    // Only "grant" grants; a text other than "grant" and "keep" denies.
    auto answer = o.onRequest == "grant" ? engine::PermissionState::Granted : engine::PermissionState::Denied;
    for (const auto& name : RuntimePermissions::Both()) permissions.SetAnswerOnRequest(name, answer);
}

}  // namespace qorvote::host
