#include "module/common/Settings.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace qorvote {

namespace {

using engine::SettingKind;

struct Entry {
    engine::SettingKey key;
    std::string Settings::*member;  // null for the platform
};

const Entry kEntries[] = {
    {{"static_content_host", SettingKind::Host}, &Settings::staticContentHost},
    {{"regional_content_host", SettingKind::Host}, &Settings::regionalContentHost},
    {{"game_server", SettingKind::Host}, &Settings::gameServer},
    {{"season_game_server", SettingKind::Host}, &Settings::seasonGameServer},
    {{"logo_host", SettingKind::Host}, &Settings::logoHost},
    {{"season_vote_score_endpoint", SettingKind::Address}, &Settings::seasonVoteScoreEndpoint},
    {{"data_signing_key", SettingKind::Key}, &Settings::dataSigningKey},
    {{"vote_signing_key", SettingKind::Key}, &Settings::voteSigningKey},
    {{"season_vote_signing_key", SettingKind::Key}, &Settings::seasonVoteSigningKey},
    {{"host_activity_class", SettingKind::JavaClass}, &Settings::hostActivityClass},
    {{"common_activity_class", SettingKind::JavaClass}, &Settings::commonActivityClass},
    {{"analytics_class", SettingKind::JavaClass}, &Settings::analyticsClass},
    {{"analytics_activity_class", SettingKind::JavaClass}, &Settings::analyticsActivityClass},
    {{"player_class", SettingKind::JavaClass}, &Settings::playerClass},
    {{"club_code", SettingKind::Code, true}, &Settings::clubCode},
    {{"extra_ca_bundle", SettingKind::File, true}, &Settings::extraCaBundle},
    {{"platform", SettingKind::Platform, true}, nullptr},
};

const std::vector<engine::SettingKey>& Keys() {
    static const std::vector<engine::SettingKey> keys = [] {
        std::vector<engine::SettingKey> k;
        for (const auto& e : kEntries) k.push_back(e.key);
        return k;
    }();
    return keys;
}

Settings FromValues(const engine::SettingValues& values) {
    Settings s;
    for (const auto& e : kEntries) {
        auto it = values.find(e.key.name);
        if (it == values.end()) continue;
        if (e.member) s.*(e.member) = it->second;
        else s.isAndroid = it->second == "android";
    }
    return s;
}

std::mutex& CurrentMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const Settings>& CurrentSlot() {
    static std::shared_ptr<const Settings> slot;
    return slot;
}

}  // namespace

engine::Result<Settings> Settings::FromText(std::string_view text, const Environment& environment) {
    auto values = engine::ReadSettings(text, environment, Keys());
    if (!values.ok()) return engine::Fail(values.error());
    return FromValues(values.value());
}

engine::Result<Settings> Settings::Load(const std::string& path) {
    auto values = engine::ReadSettingsFile(path, Keys());
    if (!values.ok()) return engine::Fail(values.error());
    return FromValues(values.value());
}

engine::Result<Settings> Settings::FromEnvironment() { return FromText({}, ProcessEnvironment()); }

const Settings& Settings::Current() {
    std::lock_guard lock(CurrentMutex());
    if (!CurrentSlot()) throw std::logic_error("no settings loaded");  // the host or test sets them first
    return *CurrentSlot();
}

void Settings::SetCurrent(Settings settings) {
    std::lock_guard lock(CurrentMutex());
    // The copies replaced are kept to the end of the process, on purpose: Current() hands out a
    // reference, which code started under the earlier settings (a routine waiting across frames, a
    // request on a worker thread) may still read after the next run or test sets its own. A copy is
    // a few strings, set once per run or test, so the list stays small; freeing one would be a use
    // after free that no caller could see coming.
    static std::vector<std::shared_ptr<const Settings>> retired;
    if (CurrentSlot()) retired.push_back(CurrentSlot());
    CurrentSlot() = std::make_shared<const Settings>(std::move(settings));
}

bool Settings::HasCurrent() {
    std::lock_guard lock(CurrentMutex());
    return CurrentSlot() != nullptr;
}

}  // namespace qorvote
