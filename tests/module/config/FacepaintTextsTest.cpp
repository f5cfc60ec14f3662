// The facepaint texts file: fetched from the content host, copied by exact language code.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/device/Device.h"
#include "module/common/ContentAddresses.h"
#include "module/config/FacepaintTexts.h"
#include "module/common/PrefKeys.h"
#include "tests/module/ModuleFixture.h"

namespace {

namespace FacepaintTexts = qorvote::FacepaintTexts;
// Has no leading slash, as content files are written by relative path; the server faults below add
// the slash themselves.
const std::string kPath = "qor/shared/Unity/LanguageFacePaint.xml";

// Builds one language element with all eight texts, each a fixed word plus the tag, so a stored
// text shows both its attribute and the element it came from.
std::string Element(const std::string& code, const std::string& tag) {
    return "<Language Code=\"" + code + "\" SplashText=\"splash " + tag + "\" ErrorText=\"error " + tag +
           "\" MediaSaveText=\"saved " + tag + "\" CameraText=\"camera " + tag + "\" ShareButtonText=\"share " +
           tag + "\" SaveButtonText=\"save " + tag + "\" DeleteButtonText=\"delete " + tag +
           "\" HeaderText=\"header " + tag + "\"/>";
}
std::string File(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Languages>" + elements + "</Languages>";
}

// Reads back the eight keys. The fallback <missing> tells a key that was never written from one
// stored as an empty text.
std::map<std::string, std::string> StoredTexts() {
    std::map<std::string, std::string> out;
    for (auto key : qorvote::prefs::FacepaintTextKeys)
        out[std::string(key)] = engine::Device::Preferences().GetString(key, "<missing>");
    return out;
}
// The expected counterpart of Element: tag EN1 gives "splash EN1" for SplashText. The words in
// both must be changed together.
std::map<std::string, std::string> TextsTagged(const std::string& tag) {
    return {{"SplashText", "splash " + tag},     {"ErrorText", "error " + tag},
            {"MediaSaveText", "saved " + tag},   {"CameraText", "camera " + tag},
            {"ShareButtonText", "share " + tag}, {"SaveButtonText", "save " + tag},
            {"DeleteButtonText", "delete " + tag}, {"HeaderText", "header " + tag}};
}
// What StoredTexts returns when no key was written.
std::map<std::string, std::string> Untouched() {
    std::map<std::string, std::string> out;
    for (auto key : qorvote::prefs::FacepaintTextKeys) out[std::string(key)] = "<missing>";
    return out;
}

class FacepaintTextsTest : public qvtest::ModuleTest {
protected:
    std::string url() { return qorvote::ContentAddresses::DefaultLanguageUrl(); }
};

// The load returns true in every row, even where no element matches: the result tells that the
// file was fetched and parsed, not that texts were found. Codes are compared whole and with case,
// so neither EN nor en-GB matches en.
TEST_F(FacepaintTextsTest, MatchingByExactCode) {
    struct Case {
        const char* what;
        std::string file;
        std::string code;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"the element of the code", File(Element("en", "EN1") + Element("es", "ES1")), "en", TextsTagged("EN1")},
        {"two equal codes: the last wins", File(Element("es", "first") + Element("en", "x") + Element("es", "second")),
         "es", TextsTagged("second")},
        {"capital code matches nothing", File(Element("en", "EN1")), "EN", Untouched()},
        {"no element of the code", File(Element("en", "EN1")), "fr", Untouched()},
        {"code compared whole", File(Element("en-GB", "GB")), "en", Untouched()},
        {"elements elsewhere are not read", "<Root><Languages>" + Element("en", "deep") + "</Languages></Root>",
         "en", Untouched()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the texts of the row before, which would otherwise hide that a row stored
        // nothing.
        engine::Device::Preferences().DeleteAll();
        WriteContent(kPath, c.file);
        EXPECT_TRUE(FacepaintTexts::LoadAndStore(url(), c.code));
        EXPECT_EQ(StoredTexts(), c.expected);
    }
}

TEST_F(FacepaintTextsTest, MissingAttributesAreStoredAsEmptyAndTheStoreIsSaved) {
    engine::Device::Preferences().SetString("HeaderText", "old header");
    engine::Device::Preferences().SetString("SplashText", "old splash");
    // HeaderText stands on a child element, where it is not read. The language element itself
    // lacks it, so the old header is overwritten with an empty text.
    WriteContent(kPath, File("<Language Code=\"ca\" SplashText=\"Hola\"><Child HeaderText=\"no\"/>text</Language>"));
    EXPECT_TRUE(FacepaintTexts::LoadAndStore(url(), "ca"));
    auto stored = StoredTexts();
    EXPECT_EQ(stored["SplashText"], "Hola");
    EXPECT_EQ(stored["HeaderText"], "");
    EXPECT_EQ(stored["CameraText"], "");

    // Another connection to the same file (the host's) sees the texts.
    auto other = engine::PreferencesStore::Open(engine::Device::Preferences().File());
    EXPECT_EQ(other->GetString("SplashText", "<missing>"), "Hola");
    EXPECT_EQ(other->GetString("ErrorText", "<missing>"), "");
}

// The table is built first, and each arrange step runs just before its own load, so the rows
// depend on their order. The text stored at the start must survive all of them.
TEST_F(FacepaintTextsTest, FailuresLeaveEarlierTextsInPlace) {
    engine::Device::Preferences().SetString("ErrorText", "earlier error");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string url;
        long timeoutMs;
    } cases[] = {
        {"not well-formed", [&] { WriteContent(kPath, "<Languages><Language Code=\"en\"></Languages>"); }, url(),
         FacepaintTexts::kFetchTimeoutMs},
        {"not found", [] {}, Url("/qor/shared/Unity/Missing.xml"), FacepaintTexts::kFetchTimeoutMs},
        {"server error",
         [&] {
             // Writes a valid file with the requested language, so the 503 is the only reason to
             // fail. The file stays in place for the time-out row.
             WriteContent(kPath, File(Element("es", "x")));
             // The fault applies to one request, so it does not reach the next row.
             server->SetFault("/" + kPath, {.kind = devserver::Fault::Kind::Status, .status = 503, .times = 1});
         },
         url(), FacepaintTexts::kFetchTimeoutMs},
        {"time-out",
         [&] {
             // The answer is held back for 1500 ms while this row allows 300 ms.
             server->SetFault("/" + kPath, {.kind = devserver::Fault::Kind::Delay,
                                            .delay = std::chrono::milliseconds(1500), .times = 1});
         },
         url(), 300},
        {"nobody listening", [] {}, "http://127.0.0.1:1/LanguageFacePaint.xml", FacepaintTexts::kFetchTimeoutMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        EXPECT_FALSE(FacepaintTexts::LoadAndStore(c.url, "es", c.timeoutMs));
        EXPECT_EQ(engine::Device::Preferences().GetString("ErrorText"), "earlier error");
        // A key that was never set must not appear either, so a failed load leaves no partly
        // written texts.
        EXPECT_FALSE(engine::Device::Preferences().HasKey("SplashText"));
    }
}

TEST_F(FacepaintTextsTest, TheSampleTextsFileHasTheFourLanguages) {
    // Copies the repository's sample to the path that the test's address points to.
    WriteContent(kPath, qvtest::ReadFile(qvtest::SourceDir() / "content/static" / kPath));
    for (const char* code : {"en", "es", "ca", "eu"}) {
        // Each language has to bring its own texts, not those left by the one before.
        engine::Device::Preferences().DeleteAll();
        EXPECT_TRUE(FacepaintTexts::LoadAndStore(url(), code));
        // An attribute that the sample leaves out or empty is stored as an empty text and fails
        // here, with its language and key in the message.
        for (const auto& [key, value] : StoredTexts()) EXPECT_FALSE(value.empty()) << code << " " << key;
    }
}

}  // namespace
