#pragma once
// This system's settings of the build: host addresses, signing keys, host class names, platform
// kind. Read by engine::ReadSettings (file, then QV_ environment variables; errors name the
// setting, never its value). Keys:
//   static_content_host, regional_content_host, game_server, season_game_server, logo_host
//       an address with its scheme, http:// or https://, no path ("https://content.example.org")
//   season_vote_score_endpoint   a full http(s) address of the season-vote score request
//   data_signing_key, vote_signing_key, season_vote_signing_key   40 letters and digits each
//   host_activity_class, common_activity_class, analytics_class, analytics_activity_class,
//   player_class                 Java class names ("com.example.app.MainActivity")
//   club_code                    optional: the club's own code in the feeds, 1 to 8 letters and
//                                digits (default "STG"): its home games read "vs", others "at"
//   extra_ca_bundle              optional: a PEM file of extra trusted certificates
//   platform                     optional: "android" or "desktop" (default "desktop")
// Every key but the optional ones must be present and well-formed, or Load() fails with a message
// naming each bad setting. The development server reads the same file for its signing keys.
//
// Usage:
//   auto loaded = qorvote::Settings::Load("content/settings/dev.settings");
//   if (!loaded.ok()) { std::cerr << loaded.error(); return 2; }
//   qorvote::Settings::SetCurrent(loaded.value());
//   const std::string& key = qorvote::Settings::Current().dataSigningKey;
#include <string>
#include <string_view>

#include "engine/formats/SettingsReader.h"

namespace engine {
struct DeviceSetup;
}

namespace qorvote {

struct Settings {
    std::string staticContentHost;
    std::string regionalContentHost;
    std::string gameServer;
    std::string seasonGameServer;
    std::string logoHost;
    std::string seasonVoteScoreEndpoint;

    std::string dataSigningKey;
    std::string voteSigningKey;
    std::string seasonVoteSigningKey;

    std::string hostActivityClass;
    std::string commonActivityClass;
    std::string analyticsClass;
    std::string analyticsActivityClass;
    std::string playerClass;

    std::string clubCode = "STG";
    std::string extraCaBundle;  // empty: system bundle only
    bool isAndroid = false;

    using Environment = engine::SettingsEnvironment;

    // The file at path, overridden by the process environment.
    static engine::Result<Settings> Load(const std::string& path);
    // Only the process environment.
    static engine::Result<Settings> FromEnvironment();
    // A settings text and an explicit environment (tests).
    static engine::Result<Settings> FromText(std::string_view text, const Environment& environment = {});
    // The process environment's QV_ variables.
    static Environment ProcessEnvironment() { return engine::ProcessSettingsEnvironment(); }

    // The settings the module uses; SetCurrent is called by the host at the start of each run and by
    // a test at its start. A reference from Current() stays valid after a later SetCurrent.
    static const Settings& Current();
    static void SetCurrent(Settings settings);
    static bool HasCurrent();

    // The device's share of the settings: the platform kind, the extra CA bundle and the player
    // class (in module/common, beside the device it fills).
    void ApplyTo(engine::DeviceSetup& setup) const;
};

}  // namespace qorvote
