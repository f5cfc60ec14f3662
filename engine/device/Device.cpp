/*
 * Keeps one process-wide set of device services and hands out references into it. Setup swaps in a
 * fresh set and fills it from the settings, while the Set functions replace single entries.
 * Accessors for services that may be absent check first and throw; the others dereference
 * directly. The step added by Install looks the set up again on each run, so it follows later
 * replacements.
 */
#include "engine/device/Device.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/device/DeviceIdentity.h"

namespace engine {

namespace {

struct Services {
    std::shared_ptr<engine::PreferencesStore> preferences;
    std::shared_ptr<engine::Storage> storage;
    std::shared_ptr<engine::HttpClient> http;
    std::shared_ptr<engine::Permissions> permissions;
    std::shared_ptr<engine::Share> share;
    // This and the next three have no setter and are created with the set, so their accessors need
    // no null check.
    std::shared_ptr<engine::Clipboard> clipboard = std::make_shared<engine::Clipboard>();
    std::shared_ptr<engine::Browser> browser = std::make_shared<engine::Browser>();
    std::shared_ptr<engine::JavaBridge> bridge = std::make_shared<engine::JavaBridge>();
    std::shared_ptr<engine::WallClock> clock = std::make_shared<engine::WallClock>();
    std::filesystem::path dataFolder;
    std::string uniqueId;
    bool isAndroid = false;
};

Services& S() {
    static Services services;
    return services;
}

template <class T>
T& Need(const std::shared_ptr<T>& p, const char* what) {
    if (!p) throw std::logic_error(std::string("Device: no ") + what + " has been set up");
    return *p;
}

}  // namespace

void Device::Setup(const DeviceSetup& setup) {
    // Starting from an empty set also drops the cached identifier, so the next request reads it
    // from the new data folder.
    Reset();
    Services& s = S();
    s.dataFolder = setup.dataFolder;
    std::error_code ec;
    std::filesystem::create_directories(setup.dataFolder, ec);
    s.preferences = PreferencesStore::Open(
        setup.preferencesFile.empty() ? setup.dataFolder / "preferences.db" : setup.preferencesFile);
    s.storage = std::make_shared<engine::Storage>(setup.dataFolder);
    s.http = std::make_shared<engine::HttpClient>(setup.http);
    s.permissions = std::make_shared<engine::Permissions>();
    s.share = std::make_shared<engine::Share>(
        setup.galleryFolder.empty() ? setup.dataFolder / "gallery" : setup.galleryFolder);
    s.bridge->SetPlayerClass(setup.playerClass);
    s.isAndroid = setup.isAndroid;
}

// References handed out earlier dangle after this unless another shared_ptr keeps the service
// alive.
void Device::Reset() { S() = Services{}; }

int Device::Install(Engine& engine) {
    return engine.AddSystem(FrameStage::Poll, [] {
        Services& s = S();
        // The null checks let a frame run before Setup or after Reset.
        if (s.http) s.http->Poll();
        if (s.preferences) s.preferences->Refresh();
    });
}

engine::PreferencesStore& Device::Preferences() { return Need(S().preferences, "preferences store"); }
engine::Storage& Device::Storage() { return Need(S().storage, "storage"); }
engine::HttpClient& Device::Http() { return Need(S().http, "HTTP client"); }
bool Device::HasHttp() { return S().http != nullptr; }
engine::Permissions& Device::Permissions() { return Need(S().permissions, "permission plug-in"); }
engine::Share& Device::Share() { return Need(S().share, "share plug-in"); }
engine::Clipboard& Device::Clipboard() { return *S().clipboard; }
engine::Browser& Device::Browser() { return *S().browser; }
engine::JavaBridge& Device::Bridge() { return *S().bridge; }
engine::WallClock& Device::WallClock() { return *S().clock; }
bool Device::IsAndroid() { return S().isAndroid; }

std::string Device::UniqueIdentifier() {
    Services& s = S();
    // Caching matters when the identifier file can't be written: each call to Get would then make
    // a different identifier.
    if (s.uniqueId.empty()) {
        // An empty folder would turn the path into plain "device_id", relative to the working
        // directory.
        if (s.dataFolder.empty()) throw std::logic_error("Device: no data folder has been set up");
        s.uniqueId = DeviceIdentity::Get(s.dataFolder);
    }
    return s.uniqueId;
}

// Passing null makes the accessor throw again.
void Device::SetPreferences(std::shared_ptr<engine::PreferencesStore> store) { S().preferences = std::move(store); }
void Device::SetStorage(std::shared_ptr<engine::Storage> storage) { S().storage = std::move(storage); }
void Device::SetHttp(std::shared_ptr<engine::HttpClient> client) { S().http = std::move(client); }
void Device::SetAndroid(bool isAndroid) { S().isAndroid = isAndroid; }

}  // namespace engine
