/*
 * Checks how settings text and environment values become one settings object, and how bad input is
 * refused. Most tests start from the same valid text and change one line or add one, so that a
 * single fault decides the result. Environment values are passed in as a map, so these tests do
 * not depend on the variables of the process. The last test is the one that sets the process-wide
 * current settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "module/common/Settings.h"
#include "tests/support/Files.h"

namespace {

// Keys made up for the test; they only need the right shape.
const std::string kDataKey = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcd";
// Each of the three keys has exactly 40 letters and digits, and they differ, so a key stored in
// the wrong field fails a comparison.
const std::string kVoteKey = "Zz9Yy8Xx7Ww6Vv5Uu4Tt3Ss2Rr1Qq0PpOoNnMmLl";
const std::string kSeasonKey = "0000000000111111111122222222223333333333";

std::string ValidText() {
    return "# test settings\n"
           "static_content_host = https://static.test\n"
           "regional_content_host = https://regional.test/\n"
           "game_server = https://game.test:8443\n"
           "season_game_server = http://season.test\n"
           "logo_host = https://logos.test\n"
           "season_vote_score_endpoint = https://season.test/argame2/score\n"
           "data_signing_key = " + kDataKey + "\n"
           "vote_signing_key=" + kVoteKey + "\n"
           "season_vote_signing_key = " + kSeasonKey + "\r\n"
           "host_activity_class = com.example.host.DispatcherActivity\n"
           "common_activity_class = com.example.common.DispatcherActivity\n"
           "analytics_class = com.example.analytics.Service\n"
           "analytics_activity_class = com.example.analytics.Activity\n"
           "player_class = com.example.engine.Player\n"
           "\n"
           "platform = android\n";
}

// Puts another line in place of the one that sets the key, which must be present in the text. The
// search includes the newline before the key, so vote_signing_key does not match inside
// season_vote_signing_key. Both spellings, with and without a space before the equals sign, are
// tried.
std::string Replace(std::string text, const std::string& key, const std::string& line) {
    size_t at = text.find("\n" + key + " =");
    if (at == std::string::npos) at = text.find("\n" + key + "=");
    // Steps over the newline that was part of the match. The newline at the end of the line is
    // kept too, so an empty replacement leaves a blank line and the line count stays the same.
    ++at;
    size_t end = text.find('\n', at);
    return text.replace(at, end - at, line);
}

// An environment name is QV_ plus the setting's name in capitals, and its value wins over the
// file: the game server and the platform change here, while the other settings keep the file's
// values.
TEST(Settings, ReadsFileAndEnvironmentOverrides) {
    auto s = qorvote::Settings::FromText(ValidText(), {{"QV_GAME_SERVER", "https://other.test"},
                                                      {"QV_PLATFORM", "desktop"}})
                 .value();
    EXPECT_EQ(s.staticContentHost, "https://static.test");
    EXPECT_EQ(s.regionalContentHost, "https://regional.test");  // trailing slash dropped
    EXPECT_EQ(s.gameServer, "https://other.test");
    EXPECT_EQ(s.seasonVoteScoreEndpoint, "https://season.test/argame2/score");
    EXPECT_EQ(s.dataSigningKey, kDataKey);
    EXPECT_EQ(s.voteSigningKey, kVoteKey);
    // This line of the text ends in CR LF, so equality also shows that the carriage return is not
    // taken into the key.
    EXPECT_EQ(s.seasonVoteSigningKey, kSeasonKey);
    EXPECT_EQ(s.playerClass, "com.example.engine.Player");
    EXPECT_TRUE(s.extraCaBundle.empty());
    EXPECT_FALSE(s.isAndroid);
    // Without the override the file's own platform counts, which shows that the false above came
    // from the environment.
    EXPECT_TRUE(qorvote::Settings::FromText(ValidText())->isAndroid);
    EXPECT_EQ(s.clubCode, "STG");  // the default when the file names no club
    EXPECT_EQ(qorvote::Settings::FromText(ValidText() + "club_code = RVL\n")->clubCode, "RVL");
}

// Each row breaks one rule. The short key has 39 characters; the key with a symbol has 39 digits
// plus an exclamation mark, so its length is right and the symbol alone is at fault. For an
// unknown setting the name may be shown but not its value.
TEST(Settings, ErrorsNameTheSettingAndNeverShowValues) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;  // part of the error
        std::string secret;    // must not appear in the error
    } cases[] = {
        {"missing key", Replace(ValidText(), "vote_signing_key", ""), "setting vote_signing_key is missing", kVoteKey},
        {"short key", Replace(ValidText(), "data_signing_key", "data_signing_key = " + kDataKey.substr(1)),
         "setting data_signing_key must be 40 letters and digits", kDataKey.substr(1)},
        {"key with a symbol", Replace(ValidText(), "season_vote_signing_key", "season_vote_signing_key = " + kSeasonKey.substr(1) + "!"),
         "setting season_vote_signing_key must be 40 letters and digits", kSeasonKey.substr(1)},
        {"host without scheme", Replace(ValidText(), "logo_host", "logo_host = logos.test"),
         "setting logo_host must be http:// or https://", "logos.test"},
        {"ftp host", Replace(ValidText(), "game_server", "game_server = ftp://files.test"),
         "setting game_server must be http:// or https://", "files.test"},
        {"host with a path", Replace(ValidText(), "static_content_host", "static_content_host = https://s.test/qor"),
         "setting static_content_host must be", "s.test"},
        {"bad class name", Replace(ValidText(), "player_class", "player_class = com..bad"),
         "setting player_class must be a Java class name", "com..bad"},
        {"no such CA file", ValidText() + "extra_ca_bundle = /no/such/file.pem\n",
         "setting extra_ca_bundle names no readable file", "/no/such/file.pem"},
        {"club code with a slash", ValidText() + "club_code = R/L\n", "setting club_code must be", "R/L"},
        {"bad platform", Replace(ValidText(), "platform", "platform = ios"), "setting platform must be", "ios"},
        {"line without =", ValidText() + kVoteKey + "\n", "line 18: expected key = value", kVoteKey},
        {"unknown key", ValidText() + "game_sever = x\n", "line 18: unknown setting game_sever", "= x"},
    };
    for (const auto& c : cases) {
        auto read = qorvote::Settings::FromText(c.text);
        // Stops the test here, because the error text read next exists only when reading failed.
        ASSERT_FALSE(read.ok()) << c.what << ": no error";
        const std::string& message = read.error();
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(message.find(c.secret), std::string::npos) << c.what << ": " << message;
    }
}

// An empty file is enough when the environment supplies every required setting. Platform, club
// code and CA bundle are not set here, so they are not required.
TEST(Settings, EnvironmentAloneAndBadEnvironmentValues) {
    qorvote::Settings::Environment env;
    auto base = qorvote::Settings::FromText(ValidText()).value();
    env["QV_STATIC_CONTENT_HOST"] = base.staticContentHost;
    env["QV_REGIONAL_CONTENT_HOST"] = base.regionalContentHost;
    env["QV_GAME_SERVER"] = base.gameServer;
    env["QV_SEASON_GAME_SERVER"] = base.seasonGameServer;
    env["QV_LOGO_HOST"] = base.logoHost;
    env["QV_SEASON_VOTE_SCORE_ENDPOINT"] = base.seasonVoteScoreEndpoint;
    env["QV_DATA_SIGNING_KEY"] = kDataKey;
    env["QV_VOTE_SIGNING_KEY"] = kVoteKey;
    env["QV_SEASON_VOTE_SIGNING_KEY"] = kSeasonKey;
    env["QV_HOST_ACTIVITY_CLASS"] = base.hostActivityClass;
    env["QV_COMMON_ACTIVITY_CLASS"] = base.commonActivityClass;
    env["QV_ANALYTICS_CLASS"] = base.analyticsClass;
    env["QV_ANALYTICS_ACTIVITY_CLASS"] = base.analyticsActivityClass;
    env["QV_PLAYER_CLASS"] = base.playerClass;
    EXPECT_EQ(qorvote::Settings::FromText("", env)->voteSigningKey, kVoteKey);

    // The file still holds a valid vote key, yet reading fails: an override is checked by the same
    // rule and does not fall back to the file. The error names the setting without its value.
    env["QV_VOTE_SIGNING_KEY"] = "tooshort";
    auto bad = qorvote::Settings::FromText(ValidText(), env);
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("vote_signing_key"), std::string::npos);
    EXPECT_EQ(bad.error().find("tooshort"), std::string::npos);
}

TEST(Settings, DevelopmentFileOfTheRepositoryLoads) {
    // The file is read in binary, so its line endings reach the parser unchanged. If it cannot be
    // opened the text stays empty and so lacks the required settings.
    auto s = qorvote::Settings::FromText([] {
        std::string path = (testsupport::SourceDir() / "content" / "settings" / "dev.settings").string();
        FILE* f = std::fopen(path.c_str(), "rb");
        std::string text;
        if (f) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
            std::fclose(f);
        }
        return text;
    }()).value();
    EXPECT_EQ(s.dataSigningKey.size(), 40u);
    EXPECT_NE(s.dataSigningKey, s.voteSigningKey);
    EXPECT_NE(s.voteSigningKey, s.seasonVoteSigningKey);
}

TEST(Settings, CurrentIsReplaceable) {
    // The current settings belong to the process, not to this test, and they stay set when it
    // ends.
    qorvote::Settings::SetCurrent(qorvote::Settings::FromText(ValidText()).value());
    ASSERT_TRUE(qorvote::Settings::HasCurrent());
    EXPECT_EQ(qorvote::Settings::Current().logoHost, "https://logos.test");
}

}  // namespace
