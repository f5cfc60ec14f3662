#pragma once
// The settings of the build: host addresses, signing keys, host class names, platform kind.
//
// Source: a settings file of "key = value" lines ('#' starts a comment line; blank lines are
// skipped; spaces around key and value are dropped), then the environment: QV_ followed by the key
// in capitals (QV_GAME_SERVER) overrides the file. Keys:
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
//
// Contract: every key but the optional ones must be present and well-formed; otherwise Load()
// throws SettingsError whose text names each bad setting (and the line, for file errors) but never
// shows a value, since values include the signing keys. Unknown keys are errors too, to catch typos.
//
// Usage:
//   engine::Settings::SetCurrent(engine::Settings::Load("content/settings/dev.settings"));
//   std::string url = engine::Settings::Current().gameServer + "/argame2/frostwings/score";
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

    using Environment = std::map<std::string, std::string>;

    // The file at path, overridden by the process environment.
    static Settings Load(const std::string& path);
    // Only the process environment.
    static Settings FromEnvironment();
    // A settings text and an explicit environment (tests).
    static Settings FromText(std::string_view text, const Environment& environment = {});
    // The process environment's QV_ variables.
    static Environment ProcessEnvironment();

    // The settings the engine uses; SetCurrent is called once by the host or a test at start.
    static const Settings& Current();
    static void SetCurrent(Settings settings);
    static bool HasCurrent();
};

}  // namespace engine
