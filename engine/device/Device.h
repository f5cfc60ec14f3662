#pragma once
// The device's services, filled by the host (or a test) at start and reached from anywhere.
//
// Contract: each service is set once (Setup fills them all with the desktop stand-ins) and stays
// until Reset(); asking for one that was never set throws std::logic_error naming it. Install()
// hooks the once-a-frame work into an engine's poll stage: the HTTP client moves its transfers
// on, and the preferences store takes in what another process wrote. Setting services is not
// thread-safe; using them is as safe as each service says.
//
//   engine::DeviceSetup setup;
//   setup.dataFolder = "/tmp/qv/data";
//   engine::Device::Setup(setup);
//   engine::Device::Install(engine::Engine::Current());
//   engine::Device::Preferences().SetInt("scene_id", 1);
#include <filesystem>
#include <memory>
#include <string>

#include "engine/device/Browser.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Http.h"
#include "engine/device/JavaBridge.h"
#include "engine/device/Permissions.h"
#include "engine/device/PreferencesStore.h"
#include "engine/device/Share.h"
#include "engine/device/Storage.h"
#include "engine/device/WallClock.h"

namespace engine {

class Engine;

struct DeviceSetup {
    std::filesystem::path dataFolder;       // the app's persistent data folder
    std::filesystem::path preferencesFile;  // empty: dataFolder / "preferences.db"
    std::filesystem::path galleryFolder;    // empty: dataFolder / "gallery"
    bool isAndroid = false;
    HttpOptions http;
    std::string playerClass;                // the Java class whose static field is the activity
};

class Device {
public:
    static void Setup(const DeviceSetup& setup);
    static void Reset();
    static int Install(Engine& engine);

    static engine::PreferencesStore& Preferences();
    static engine::Storage& Storage();
    static engine::HttpClient& Http();
    static bool HasHttp();
    static engine::Permissions& Permissions();
    static engine::Share& Share();
    static engine::Clipboard& Clipboard();
    static engine::Browser& Browser();
    static engine::JavaBridge& Bridge();
    static engine::WallClock& WallClock();
    static bool IsAndroid();
    // Stable across runs: kept in the data folder.
    static std::string UniqueIdentifier();

    static void SetPreferences(std::shared_ptr<engine::PreferencesStore> store);
    static void SetStorage(std::shared_ptr<engine::Storage> storage);
    static void SetHttp(std::shared_ptr<engine::HttpClient> client);
    static void SetAndroid(bool isAndroid);
};

}  // namespace engine
