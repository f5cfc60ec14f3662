#pragma once
// The engine: owns every object, the open scene, the frame loop and the schedulers.
//
// One call of Step(dt) is one frame:
//  1. input systems (this frame's keys and pointer);
//  2. fixed steps of 0.02 s, as many as the accumulated time allows: FixedUpdate, then the
//     physics systems (2D trigger contacts) of that step;
//  3. event systems (pointer, drag and click events), poll systems (downloads) and the posts
//     to the main thread; Update; routines waiting for a frame, for time or for a request;
//     timed calls; tweens;
//  4. LateUpdate; draw systems; routines waiting for the end of the frame;
//  5. deferred destroys, then a requested scene load (it replaces every open scene; objects kept
//     with DontDestroyOnLoad stay).
//
// Exactly one engine is current at a time (the one constructed last and not yet destroyed).
//
//   engine::Engine e;
//   e.SetScenes(registry);
//   e.StartScene(0);
//   for (int i = 0; i < 60; ++i) e.Step(1.0 / 60);
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TimedCallScheduler.h"
#include "engine/core/Tween.h"

namespace engine {

class GameObject;
class Behaviour;
class Component;
class RectTransform;

enum class FrameStage { Input, Physics, Events, Poll, Draw };

using SceneBuilder = std::function<void()>;

// Scene builders by build index: what an editor would have produced for each scene.
class SceneRegistry {
public:
    struct Entry {
        std::string name;
        SceneBuilder build;
    };
    void Add(int buildIndex, std::string name, SceneBuilder build) {
        entries_[buildIndex] = Entry{std::move(name), std::move(build)};
    }
    const Entry* Get(int buildIndex) const {
        auto it = entries_.find(buildIndex);
        return it == entries_.end() ? nullptr : &it->second;
    }
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    std::map<int, Entry> entries_;
};

// Builds one object tree under `parent` and returns its root.
using TemplateBuilder = std::function<GameObject&(GameObject* parent)>;

class Engine {
public:
    static constexpr double kFixedStep = 0.02;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Scenes.
    void SetScenes(SceneRegistry registry) {
        scenes_ = std::move(registry);
        reportedMissingScenes_.clear();
    }
    const SceneRegistry& scenes() const { return scenes_; }
    // A build index the registry lacks is logged as an error once (until the registry changes),
    // however often it is asked for, and changes nothing.
    void StartScene(int buildIndex);      // opens a scene now (the host's start)
    void LoadScene(int buildIndex);       // at the end of this frame
    int activeSceneIndex() const { return activeScene_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    int pendingSceneIndex() const { return pendingScene_; }
    int sceneLoadCount() const { return sceneLoads_; }
    Event<int> SceneLoaded;

    // Templates ("prefabs") by path.
    void RegisterTemplate(std::string path, TemplateBuilder build) { templates_[std::move(path)] = std::move(build); }
    bool HasTemplate(std::string_view path) const { return templates_.count(std::string(path)) > 0; }
    GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);

    // While constructing (scene building, templates) lifecycle calls wait until the whole tree
    // is built; see ConstructionScope.
    void BeginConstruction();
    void EndConstruction();

    // The frame.
    void Step(double dt);
    int AddSystem(FrameStage stage, std::function<void()> system);
    void RemoveSystem(int id);

    // Time in seconds since the engine started; the delta of this frame (0.02 inside FixedUpdate).
    double time() const { return time_; }
    double deltaTime() const { return inFixed_ ? kFixedStep : delta_; }
    long long frameCount() const { return frame_; }
    // Frames follow the wall clock (set by FrameRunner on a real clock). Off (virtual time), work
    // handed to a thread of its own may be waited for within the frame, so runs stay reproducible.
    void SetRealTime(bool on) { realTime_ = on; }
    bool realTime() const { return realTime_; }

    // Screen in pixels. Setting the size makes the whole screen safe until SetSafeArea says
    // otherwise.
    void SetScreenSize(int width, int height) { screenW_ = width, screenH_ = height, safeArea_.reset(); }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // The part of the screen clear of a notch, rounded corners and a home indicator, in pixels
    // (origin lower-left).
    void SetSafeArea(Rect r) { safeArea_ = r; }
    Rect safeArea() const { return safeArea_ ? *safeArea_ : Rect(0, 0, float(screenW_), float(screenH_)); }

    // The application asked to quit.
    void Quit() { quitRequested_ = true; }
    // Every object goes now (OnDisable, OnDestroy), as when the application ends: what the host
    // does when the module's activity closes.
    void CloseScenes();
    bool quitRequested() const { return quitRequested_; }

    // Objects.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    const std::vector<RectTransform*>& RootTransforms() const { return roots_; }
    int RoutineCount() const { return routines_.Count(); }
    int InvokeCount() const { return timedCalls_.Count(); }

    // The schedulers the engine steps; behaviours start their routines and timed calls on them.
    RoutineScheduler& routines() { return routines_; }
    TimedCallScheduler& timedCalls() { return timedCalls_; }
    tween::TweenRunner& tweens() { return tweens_; }

    // A bare object (what GameObject's constructor asks for): a root when `parent` is null.
    GameObject& NewObject(std::string name, GameObject* parent);

private:
    // The lifecycle as objects and behaviours report it: only they call these.
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;  // reorders the roots
    friend void Destroy(GameObject& object);
    friend void Destroy(Component& component);
    friend void DontDestroyOnLoad(GameObject& object);
    void OnComponentAttached(GameObject& go, Component& c);
    void OnActiveChanged(GameObject& root, bool wasActiveInHierarchy);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void RequestDestroy(GameObject& go);
    void RequestDestroy(Component& c);
    void MarkTickListsDirty() { tickDirty_ = true; }
    void DontDestroyOnLoad(GameObject& go);
    std::vector<RectTransform*>& RootTransformsMutable() { return roots_; }

    struct System {
        int id;
        FrameStage stage;
        std::function<void()> run;
    };

    void RunSystems(FrameStage stage);
    void RunPendingStarts();
    void TickUpdate();
    void TickFixed();
    void TickLate();
    void CompactTickLists();
    void ProcessDestroys();
    void DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> components);
    void LoadSceneNow(int buildIndex);
    void ReportMissingScene(int buildIndex);
    void ActivateBehaviours(GameObject& go);
    void SetSceneIndexTree(GameObject& go, int index);

    SceneRegistry scenes_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<RectTransform*> roots_;
    std::vector<Behaviour*> updaters_, fixedUpdaters_, lateUpdaters_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<WeakLife> pendingStartLife_;
    std::vector<GameObject*> constructionQueue_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    RoutineScheduler routines_;
    TimedCallScheduler timedCalls_;
    std::vector<System> systems_;
    tween::TweenRunner tweens_;
    int constructionDepth_ = 0;
    int activeScene_ = -1;
    std::string activeSceneName_;
    int pendingScene_ = -1;
    std::set<int> reportedMissingScenes_;
    int sceneLoads_ = 0;
    int nextSystemId_ = 1;
    double time_ = 0, delta_ = 0, fixedAccumulator_ = 0;
    bool realTime_ = false;
    long long frame_ = 0;
    bool inFixed_ = false;
    bool tickDirty_ = false;
    bool systemsDirty_ = false;
    bool quitRequested_ = false;
    int screenW_ = 1080, screenH_ = 1920;
    std::optional<Rect> safeArea_;
};

// RAII: every object and component made while it lives gets Awake / OnEnable after it ends.
class ConstructionScope {
public:
    ConstructionScope() { Engine::Current().BeginConstruction(); }
    ~ConstructionScope() { Engine::Current().EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

// The engine's static facades, as the behaviours use them.
namespace Screen {
inline int width() { return Engine::Current().screenWidth(); }
inline int height() { return Engine::Current().screenHeight(); }
inline Rect safeArea() { return Engine::Current().safeArea(); }
}  // namespace Screen

namespace Time {
inline double time() { return Engine::Current().time(); }
inline float deltaTime() { return static_cast<float>(Engine::Current().deltaTime()); }
inline long long frameCount() { return Engine::Current().frameCount(); }
}  // namespace Time

namespace SceneManager {
inline void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
inline int GetActiveSceneIndex() { return Engine::Current().activeSceneIndex(); }
}  // namespace SceneManager

namespace Application {
inline void Quit() { Engine::Current().Quit(); }
}  // namespace Application

inline GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr) {
    return Engine::Current().Instantiate(path, parent);
}

}  // namespace engine
