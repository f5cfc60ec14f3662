// The desktop stand-ins of the platform plug-ins and the device locator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Texture.h"
#include "engine/device/Device.h"
#include "engine/device/DeviceIdentity.h"
#include "engine/formats/Image.h"
#include "engine/formats/Timestamp.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

// Runs each test against a device set up as Android, with its data under a temporary folder
// belonging to that test. The device is reached through static calls, so its state is shared by
// the whole process: the constructor sets it up and the destructor resets it, which keeps one
// test's settings out of the next.
class PluginsTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so `folder` is already usable here although
    // it is declared further down.
    PluginsTest() {
        engine::DeviceSetup setup;
        setup.dataFolder = folder / "data";
        setup.isAndroid = true;
        setup.playerClass = "test.engine.Player";
        engine::Device::Setup(setup);
    }
    // This body runs before the members are destroyed, so the device is let go while its data
    // folder still exists.
    ~PluginsTest() override { engine::Device::Reset(); }
    // Must stay declared before `folder`: members initialise in declaration order, and `folder` is
    // bound to what temp.path() returns.
    testsupport::TempFolder temp{"plugins"};
    const fs::path& folder = temp.path();
};

TEST_F(PluginsTest, JavaBridgeRecordsCallsAndFailsUnknownOnes) {
    auto& bridge = engine::Device::Bridge();
    int quits = 0;
    // The handlers capture locals of this test by reference, so they may be called only while the
    // test body is running.
    bridge.Register("test.host.Activity")
        .Constructor()
        .Method("quitUnityActivity", [&](engine::JavaObject&, const engine::JavaArgs&) {
            ++quits;
            return engine::JavaResult{};
        })
        .Method("startIntent", [](engine::JavaObject& self, const engine::JavaArgs& args) {
            self.fields["intent"] = args.at(0);
            return engine::JavaResult{};
        });
    bridge.Register("test.host.Analytics")
        .StaticMethod("getIntentForStartPageView", [&](const engine::JavaArgs& args) {
            auto intent = std::make_shared<engine::JavaObject>("android.content.Intent", 99);
            // Argument 1 is the string "Facepaint" in the call below; argument 0 is the activity
            // and argument 2 the flag.
            intent->fields["major"] = args.at(1);
            return engine::JavaResult(engine::JavaValue(intent));
        })
        .StaticMethod("broken", [](const engine::JavaArgs&) -> engine::JavaResult {
            // The bridge has to catch this and turn it into a failed result reading "Java
            // exception: boom"; if it escaped, the table below could not be built.
            throw std::runtime_error("boom");
        });
    auto activity = std::make_shared<engine::JavaObject>("test.host.Activity", 1000);
    // The same class name as `playerClass` in the fixture's setup, which is how CurrentActivity()
    // comes to return this object.
    bridge.Register("test.engine.Player").StaticField("currentActivity", activity);

    auto current = bridge.CurrentActivity();
    ASSERT_TRUE(current.ok());
    EXPECT_EQ(current.object(), activity);

    auto obj = bridge.New("test.host.Activity");
    ASSERT_TRUE(obj.ok());
    EXPECT_TRUE(bridge.Call(obj.object(), "quitUnityActivity").ok());
    EXPECT_EQ(quits, 1);
    auto intent = bridge.CallStatic("test.host.Analytics", "getIntentForStartPageView",
                                    {current.object(), std::string("Facepaint"), true});
    ASSERT_TRUE(intent.ok());
    EXPECT_TRUE(bridge.Call(obj.object(), "startIntent", {intent.object()}).ok());

    // The failing calls run while the array is being initialised, from top to bottom, and the loop
    // afterwards only compares their results. Moving a row therefore also moves its entry in the
    // call record checked at the end.
    struct Bad {
        const char* what;
        engine::JavaResult result;
        std::string error;
    } bad[] = {
        {"unknown class", bridge.New("test.host.Missing"), "Java class not found"},
        {"no constructor", bridge.New("test.host.Analytics"), "Java constructor not found"},
        {"unknown method", bridge.Call(obj.object(), "nope"), "Java method not found: nope"},
        {"unknown static", bridge.CallStatic("test.host.Analytics", "nope"), "Java method not found: nope"},
        {"null object", bridge.Call(nullptr, "quitUnityActivity"), "Java call on a null object: quitUnityActivity"},
        {"throwing method", bridge.CallStatic("test.host.Analytics", "broken"), "Java exception: boom"},
        {"unknown field", bridge.GetStatic("test.engine.Player", "other"), "Java field not found: other"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(b.result.ok()) << b.what;
        EXPECT_EQ(b.result.error(), b.error) << b.what;
    }
    // The bridge still works after failed calls.
    EXPECT_TRUE(bridge.Call(obj.object(), "quitUnityActivity").ok());
    EXPECT_EQ(quits, 2);

    // Calls are recorded in the order made, failed ones included, while registrations leave no
    // entry. So 0 is the field read by CurrentActivity(), 1 the construction, 2 quitUnityActivity,
    // 3 getIntentForStartPageView, 4 startIntent and 5 the first row of the table. A bridge call
    // added earlier in the test shifts these indexes.
    auto calls = bridge.Calls();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, engine::JavaCall::Kind::StaticField);
    EXPECT_EQ(calls[1].kind, engine::JavaCall::Kind::Construct);
    EXPECT_EQ(calls[2].member, "quitUnityActivity");
    EXPECT_EQ(calls[2].objectId, obj.object()->Id());
    EXPECT_TRUE(calls[2].ok);
    // std::get throws when another type is held, so this checks the recorded argument's type as
    // well as its value.
    EXPECT_EQ(std::get<std::string>(calls[3].args[1]), "Facepaint");
    EXPECT_EQ(std::get<bool>(calls[3].args[2]), true);
    EXPECT_FALSE(calls[5].ok);  // the unknown class
}

// Both permissions start as ShouldAsk. CAMERA is granted directly, while the storage permission
// gets its prepared answer, Denied, through Request(). The request covers both names, yet leaves
// the granted one as it was.
TEST_F(PluginsTest, PermissionsAnswerPerName) {
    auto& p = engine::Device::Permissions();
    const std::vector<std::string> both = {"android.permission.WRITE_EXTERNAL_STORAGE",
                                           "android.permission.CAMERA"};
    EXPECT_EQ(p.Check(both), (std::vector{engine::PermissionState::ShouldAsk, engine::PermissionState::ShouldAsk}));
    p.Set("android.permission.CAMERA", engine::PermissionState::Granted);
    p.SetAnswerOnRequest("android.permission.WRITE_EXTERNAL_STORAGE", engine::PermissionState::Denied);
    p.Request(both);
    EXPECT_EQ(p.Check(both), (std::vector{engine::PermissionState::Denied, engine::PermissionState::Granted}));
    EXPECT_EQ(p.Requested(), both);
    // Pins the enumerator's number, so reordering the enum fails here.
    EXPECT_EQ(int(engine::PermissionState::ShouldAsk), 2);
}

TEST_F(PluginsTest, GalleryShareClipboardBrowser) {
    auto tex = engine::Texture::Create(5, 4, "snap");
    tex->SetPixel(0, 0, engine::Color(0, 1, 0, 1));
    auto first = engine::Device::Share().SaveToGallery(*tex, "Veza Zaviz");
    // Saving the same texture to the same album again must give a second file, not overwrite the
    // first.
    auto second = engine::Device::Share().SaveToGallery(*tex, "Veza Zaviz");
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok());
    EXPECT_NE(first.value(), second.value());
    EXPECT_EQ(first.value().parent_path().filename(), "Veza Zaviz");
    auto bytes = engine::ReadFile(first.value());
    auto decoded = engine::image::Decode(std::span<const uint8_t>(bytes.value()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 5);
    // Comparing every byte after reading the file back shows that the saved format loses nothing,
    // alpha and row order included.
    EXPECT_EQ(decoded->rgba, tex->rgba);
    EXPECT_FALSE(engine::Device::Share().SaveToGallery(*tex, "").ok());

    auto shared = engine::Device::Share().SharePicture(*tex, "");
    ASSERT_TRUE(shared.ok());
    // Exactly one item: the gallery saves above do not count as shared. The assertion also guards
    // the index on the next line.
    ASSERT_EQ(engine::Device::Share().SharedItems().size(), 1u);
    EXPECT_TRUE(fs::exists(engine::Device::Share().SharedItems()[0].file));

    engine::Device::Clipboard().SetText("#Club #Facepaint");
    EXPECT_EQ(engine::Device::Clipboard().Text(), "#Club #Facepaint");

    std::string opened;
    engine::Device::Browser().SetOpener([&](const std::string& url) { opened = url; });
    engine::Device::Browser().Open("https://sponsor.test/page?a=1");
    EXPECT_EQ(engine::Device::Browser().Opened(), std::vector<std::string>{"https://sponsor.test/page?a=1"});
    EXPECT_EQ(opened, "https://sponsor.test/page?a=1");
}

TEST_F(PluginsTest, IdentityClockAndPlatform) {
    std::string id = engine::Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(engine::DeviceIdentity::Get(folder / "data"), id);  // kept in the data folder
    // A different folder gets an identity of its own. This call also has to leave the folder in
    // place, because the stream below cannot create a missing one.
    EXPECT_NE(engine::DeviceIdentity::Get(folder / "other"), id);
    {
        // The inner scope closes the stream, so the text is on disk before the identity is read
        // again.
        std::ofstream garbage(folder / "other" / "device_id");
        garbage << "not an id";
    }
    // The text written is 9 characters long, so a result of 32 shows it was not handed back as the
    // identity.
    EXPECT_EQ(engine::DeviceIdentity::Get(folder / "other").size(), 32u);

    auto& clock = engine::Device::WallClock();
    clock.Set(engine::WallClock::FromUnixSeconds(1700000000));
    EXPECT_EQ(engine::TimestampText(clock.Now()), "1700000000");
    // 1700000000 s plus 1500 ms is 1700000001.5 s; the text drops the fraction instead of rounding
    // up to 1700000002.
    clock.Advance(std::chrono::milliseconds(1500));
    EXPECT_EQ(engine::TimestampText(clock.Now()), "1700000001");
    clock.UseRealTime();
    EXPECT_GT(engine::UnixSeconds(clock.Now()), 1700000000);

    EXPECT_TRUE(engine::Device::IsAndroid());
    // The fixture's destructor resets again after this, so Reset() must tolerate a device that is
    // already gone.
    engine::Device::Reset();
    EXPECT_FALSE(engine::Device::IsAndroid());
    EXPECT_THROW(engine::Device::Preferences(), std::logic_error);
}

// A data folder the identity cannot be written to: the run still has one identity, says once why
// it is not kept, and the next start (the folder writable again) saves a new one that then stays.
TEST_F(PluginsTest, AnIdentityThatCannotBeSavedHoldsForTheRunAndTheNextStartSavesIt) {
    // `block` takes the case's root folder and returns the data folder to use; `unblock` takes the
    // same root and undoes the obstacle. `cause` is the system's error text expected in the log
    // line.
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> block;  // makes the data folder unwritable
        std::function<void(const fs::path&)> unblock;
        const char* cause;
    };
    const Case cases[] = {
        {"read-only folder",
         [](const fs::path& at) {
             fs::create_directories(at / "data");
             // Replaces the whole permission set: the folder can still be listed and entered, but
             // no file can be created in it.
             fs::permissions(at / "data", fs::perms::owner_read | fs::perms::owner_exec);
             return at / "data";
         },
         [](const fs::path& at) { fs::permissions(at / "data", fs::perms::owner_all); }, "Permission denied"},
        {"folder under a file",
         [](const fs::path& at) {
             // A regular file stands where a parent folder is needed, so the path cannot be
             // resolved, even by root. The check that skips a case therefore never skips this one.
             testsupport::WriteFile(at / "blocked", "a file where the folder should be");
             return at / "blocked" / "data";
         },
         [](const fs::path& at) { fs::remove(at / "blocked"); }, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path at = folder / c.name;
        fs::create_directories(at);
        fs::path data = c.block(at);
        // Permissions do not hold back root: that case then has nothing to show.
        if (::access(data.c_str(), W_OK) == 0) continue;
        engine::DeviceSetup setup;
        setup.dataFolder = data;

        std::string first;
        {
            // Capturing starts before Setup so that a message from either Setup or the first
            // lookup is seen. The scope ends before the next start, whose log is checked
            // separately.
            engine::LogCapture capture;
            engine::Device::Setup(setup);
            first = engine::Device::UniqueIdentifier();
            EXPECT_EQ(first.size(), 32u);
            EXPECT_EQ(engine::Device::UniqueIdentifier(), first);  // the same all run long
            // The identity is asked for twice above, so a count of one shows that the second
            // lookup does not repeat the message.
            int failures = 0;
            for (const auto& line : capture.Texts())
                if (line.find("Device identity") != std::string::npos) {
                    ++failures;
                    EXPECT_NE(line.find(c.cause), std::string::npos) << line;
                    EXPECT_NE(line.find((data / "device_id").string()), std::string::npos) << line;
                }
            EXPECT_EQ(failures, 1);
        }

        c.unblock(at);
        engine::LogCapture capture;
        // Setup is called without a Reset in between, so it must itself drop the identity held by
        // the previous run. In the second case the data folder does not exist yet, and has to be
        // created for the save to work.
        engine::Device::Setup(setup);  // the next start
        std::string second = engine::Device::UniqueIdentifier();
        EXPECT_NE(second, first);  // the first was never kept
        EXPECT_EQ(testsupport::ReadFile(data / "device_id"), second + "\n");
        EXPECT_FALSE(capture.ContainsSubstring("Device identity"));
        engine::Device::Setup(setup);
        // Setup has dropped the held identity again, so this one comes from the file, without the
        // newline that ends it there.
        EXPECT_EQ(engine::Device::UniqueIdentifier(), second);
    }
}

}  // namespace
