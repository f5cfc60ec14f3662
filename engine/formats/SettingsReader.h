#pragma once
// The reader of a build's settings: a settings file of "key = value" lines ('#' starts a comment
// line; blank lines are skipped; spaces around key and value are dropped), then the environment:
// QV_ followed by the key in capitals (QV_GAME_SERVER) overrides the file. Which keys exist and
// what each must look like is the caller's table; the reader knows only the kinds of value.
//
// Contract: every key of the table but the optional ones must be present and well-formed;
// otherwise the reader fails with a message that names each bad setting (and the line, for file
// errors) but never shows a value, since values include signing keys. Keys outside the table
// are errors too, to catch typos. Host values lose their trailing slashes.
//
// Usage:
//   constexpr engine::SettingKey kKeys[] = {{"game_server", engine::SettingKind::Host},
//                                           {"extra_ca_bundle", engine::SettingKind::File, true}};
//   auto v = engine::ReadSettingsFile("dev.settings", kKeys);
//   if (v.ok()) server = v->at("game_server");   // "https://game.example.org"
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

enum class SettingKind {
    Host,       // http:// or https:// and a host name, no path
    Address,    // a full http:// or https:// address
    Key,        // 40 letters and digits
    JavaClass,  // a Java class name ("com.example.app.MainActivity")
    Code,       // a short code: 1 to 8 letters and digits ("RVL")
    File,       // a readable file
    Platform,   // "android" or "desktop"
};

struct SettingKey {
    std::string_view name;
    SettingKind kind;
    bool optional = false;
};

// Environment variables by name (only the QV_ ones matter).
using SettingsEnvironment = std::map<std::string, std::string>;
// The checked values by key; an optional key left out is absent.
using SettingValues = std::map<std::string, std::string, std::less<>>;

Result<SettingValues> ReadSettings(std::string_view text, const SettingsEnvironment& environment,
                                   std::span<const SettingKey> keys);
// The file at path, overridden by the process environment.
Result<SettingValues> ReadSettingsFile(const std::string& path, std::span<const SettingKey> keys);
// The process environment's QV_ variables.
SettingsEnvironment ProcessSettingsEnvironment();

}  // namespace engine
