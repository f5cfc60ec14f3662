/*
 * Picks the scene to open from the stored "scene_id", but holds the choice back until the
 * facepaint texts have been dealt with. The texts routine raises textsPending_, leaves the
 * download to a worker through TextsFetch and lowers the flag when the answer is there;
 * CheckSceneId then dispatches and Update repeats that every frame. LoadScene and LoadFacePaintURL
 * only store an id for Update to find, while LoadFacePaint requests its scene at once. The
 * configuration takes a separate road, from GetConfig to OnConfigReceived.
 */
#include "module/dispatch/SceneDispatcher.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "module/config/ConfigDocument.h"
#include "module/config/ConfigFetch.h"
#include "module/common/ContentAddresses.h"
#include "module/config/FacepaintTexts.h"
#include "module/common/HostActivity.h"
#include "module/common/AddressForLog.h"
#include "module/common/PrefKeys.h"
#include "module/common/SceneIndices.h"

namespace qorvote {

namespace {
// The texts file fetched on a worker, its answer handed to the main thread.
class TextsFetch {
public:
    // The worker's lambda holds its own shared pointer, so the object outlives a routine that is
    // dropped in mid-fetch. The time given to the worker is 3000 ms above the request's own limit,
    // which leaves a timed-out request room to hand over its answer.
    static std::shared_ptr<TextsFetch> Start(const std::string& url) {
        auto fetch = std::make_shared<TextsFetch>();
        engine::Workers::Start(std::chrono::milliseconds(FacepaintTexts::kFetchTimeoutMs + 3000), [fetch, url] {
            // Blocks before the lock is taken, so Done() can be polled meanwhile without stalling
            // a frame.
            auto answer = engine::http::GetBlocking(url, FacepaintTexts::kFetchTimeoutMs);
            std::lock_guard lock(fetch->mutex_);
            fetch->answer_ = std::move(answer);
            // Set under the same lock as answer_, which is not written again. A caller that has
            // seen done_ true can therefore read Answer() without locking.
            fetch->done_ = true;
            fetch->ended_.notify_all();
        });
        return fetch;
    }
    bool Done() {
        std::lock_guard lock(mutex_);
        return done_;
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        // The condition covers a spurious wake-up as well as a worker that finished before the
        // wait began.
        ended_.wait(lock, [this] { return done_; });
    }
    // Once Done().
    const engine::HttpResponse& Answer() const { return answer_; }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    engine::HttpResponse answer_;
};
}  // namespace

SceneDispatcher::SceneDispatcher() : languageURL(ContentAddresses::DefaultLanguageUrl()) {}

void SceneDispatcher::OnEnable() {
    if (prefs::Get(prefs::FromUnity) != 1) return;
    engine::Log("Returning from facepaint: removing its objects");
    // Reset here so that the next enable skips the removal unless the key is set to 1 again.
    prefs::Set(prefs::FromUnity, -1);
    if (auto* manager = engine::GameObject::Find("AssetBundleManager")) engine::Destroy(*manager);
    if (auto* manager = engine::GameObject::Find("GameManager")) engine::Destroy(*manager);
}

void SceneDispatcher::Start() {
    // Only kept for later: the request itself is made in GetConfig.
    configURL = ContentAddresses::ConfigUrlFromPrefs();
    const std::string language = prefs::LanguagePart(prefs::Get(prefs::FeatureLocale));
    if (language == "en")
        SetLabel("Loading...");
    else if (language == "es")
        SetLabel("Cargando...");
    StartRoutine(LoadLanguageTextsFromURL());
}

void SceneDispatcher::Update() {
    if (textsPending_) return;  // the feature opens with the texts it will show
    dispatchSceneTo(prefs::Get(prefs::SceneId));
}

// Dispatches at the end whether or not the texts could be stored. After a failure the label and
// the panel are set first, yet an id that has a scene still opens it.
engine::Routine SceneDispatcher::LoadLanguageTextsFromURL() {
    const std::string code = prefs::LanguagePart(prefs::Get(prefs::FeatureLocaleOrSpanish));
    // The fetch runs on a worker so the frames go on meanwhile; on the virtual clock this frame
    // waits for it, as the dispatch has always come in the first frame there.
    auto fetch = TextsFetch::Start(languageURL);
    textsPending_ = true;
    if (engine::Engine::Current().realTime()) {
        while (!fetch->Done()) co_await engine::NextFrame{};
    } else {
        fetch->Wait();
    }
    // Lowered before the outcome is looked at, so a failed file cannot keep Update from
    // dispatching.
    textsPending_ = false;
    std::string fetchError;
    if (!FacepaintTexts::Store(fetch->Answer(), code, &fetchError)) {
        // Uses the shared key's name with this object's own fallback, so a stored text comes first
        // and the scene's text second.
        SetLabel(prefs::Get(prefs::StringKey{prefs::ErrorTextForTexts.name, textsErrorText}));
        ShowWarningPanel();
        // A file that never came is not called unreadable: the log says what failed, and where.
        if (!fetchError.empty())
            engine::Log("WWW Error: " + fetchError + " (" + AddressForLog(languageURL) + ")");
        else
            engine::Log("Error parsing Language XML");
    }
    CheckSceneId();
    co_await engine::NextFrame{};
}

void SceneDispatcher::CheckSceneId() {
    engine::Log(std::to_string(prefs::Get(prefs::SceneIdForLog)));
    dispatchSceneTo(prefs::Get(prefs::SceneId));
}

// Example: id 1 gives build index 3 and loads it. Id 2 has no scene in the Module table, so the
// panel shows and the label keeps its last text; only -2 empties it.
void SceneDispatcher::dispatchSceneTo(int id) {
    if (int buildIndex = FeatureBuildIndex(id, Dispatchers::Module); buildIndex >= 0) {
        engine::SceneManager::LoadScene(buildIndex);
        return;
    }
    if (id == -2) SetLabel("");
    ShowWarningPanel();
}

// Loads nothing in this call: it stores the content address and then id 0, which a later Update
// turns into build index 1.
void SceneDispatcher::LoadFacePaintURL(const std::string& tricode) {
    engine::Log(tricode);
    prefs::Set(prefs::FacepaintUrl, ContentAddresses::FacepaintContentUrl(tricode));
    prefs::Set(prefs::SceneId, 0);
}

void SceneDispatcher::LoadFacePaint() {
    engine::Log("Loading facepaint..");
    engine::SceneManager::LoadScene(SceneIndex::FacepaintEntry);
}

void SceneDispatcher::LoadScene(int sceneID) { prefs::Set(prefs::SceneId, sceneID); }

// The text lasts only while the stored id is not -2, since dispatching that id empties the label.
void SceneDispatcher::ShowPermissionError() {
    SetLabel(prefs::Get(prefs::CameraText));
    ShowWarningPanel();
}

void SceneDispatcher::Back() { HostActivity::Back(); }

void SceneDispatcher::QuitUnityAndroid() { HostActivity::QuitUnityAndroid(); }

// Call it after Start, which gives configURL its value.
void SceneDispatcher::GetConfig() {
    StartRoutine(WaitForConfigRequest(ConfigFetch::Request(configURL)));
    engine::Log("Getting Config");
}

// Takes the request by value so that the coroutine's own frame keeps it; a reference to the
// caller's temporary would dangle after the first suspension.
engine::Routine SceneDispatcher::WaitForConfigRequest(engine::HttpRequest request) {
    co_await ConfigFetch::Wait(std::move(request),
                               [this](const std::string& body) { OnConfigReceived(body); });
}

void SceneDispatcher::OnConfigReceived(const std::string& message) {
    ConfigDocument::ParseAndAnnounce(message);
}

engine::JavaResult SceneDispatcher::GetCurrentActivity() { return HostActivity::GetCurrentActivity(); }

// Runs again every frame while the id has no scene, so it has to stay harmless to repeat.
void SceneDispatcher::ShowWarningPanel() {
    if (WarningPanel) WarningPanel->SetShown(true);
}

void SceneDispatcher::SetLabel(const std::string& text) {
    if (errorText) errorText->SetText(text);
}

}  // namespace qorvote
