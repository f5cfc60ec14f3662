/*
 * Owns the game objects, takes their behaviours through the lifecycle, and runs the frame. Hooks
 * may change the world while it is being walked, so RequestDestroy() and LoadScene() only queue
 * work that Step() carries out after drawing. Objects made between BeginConstruction() and
 * EndConstruction() stay dormant until the outermost build ends, then wake in creation order.
 * OnEnable queues a behaviour for Start, and ticks reach it only once Start has begun.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Workers.h"

namespace engine {
namespace {
// The engine constructed last. A destructor clears it only when it still points to that engine, so
// a newer one stays current.
Engine* current = nullptr;

// Lists a parent before its children, an order OnActiveChanged() depends on.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (auto* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

Engine::Engine() { current = this; }

Engine::~Engine() {
    // Comes first, while the current pointer is still set, because OnDisable and OnDestroy hooks
    // may call Engine::Current().
    CloseScenes();
    routines_.Clear();
    timedCalls_.Clear();
    tweens_.Clear();
    // A post still in flight when a run ends arrives (bounded by its own time-out) before the
    // process can move on to static destruction.
    Workers::WaitAll();
    MainThread::DropPending();  // posts for this engine's objects must not run in a later one
    if (current == this) current = nullptr;
}

void Engine::CloseScenes() {
    std::vector<GameObject*> all;
    // Takes the roots kept across scene loads as well, unlike LoadSceneNow().
    for (auto* root : roots_) all.push_back(&root->gameObject());
    DestroyNow(all, {});
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) ProcessDestroys();
}

Engine& Engine::Current() {
    if (!current) {
        LogError("No engine is running");
        std::abort();
    }
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

// ---- objects and lifecycle -------------------------------------------------------------------

GameObject& Engine::NewObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject& go = *owned;
    go.name = std::move(name);
    // A child takes its parent's index, so one made under a kept object (index -1) is kept too.
    go.sceneIndex_ = parent ? parent->sceneIndex_ : activeScene_;
    objects_.push_back(std::move(owned));
    // The transform has to exist before the linking below, since parent and child lists hold
    // transforms, not objects.
    go.AddComponent<RectTransform>();
    RectTransform* self = go.transform_;
    if (parent) {
        self->parent_ = parent->transform_;
        parent->transform_->children_.push_back(self);
    } else {
        roots_.push_back(self);
    }
    go.activeInHierarchy_ = go.activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (constructionDepth_ > 0) {
        go.inConstruction_ = true;
        constructionQueue_.push_back(&go);
    }
    return go;
}

void Engine::OnComponentAttached(GameObject& go, Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    // Inactive behaviours are listed too; the tick loops skip them by their flags, so activation
    // needs no list change.
    updaters_.push_back(b);
    fixedUpdaters_.push_back(b);
    lateUpdaters_.push_back(b);
    b->registered_ = true;
    // Awake is put off here: EndConstruction() or a later activation reaches the behaviour through
    // ActivateBehaviours().
    if (go.inConstruction_ || !go.activeInHierarchy_) return;
    b->awoken_ = true;
    b->Awake();
    // Awake may have disabled the behaviour, switched its object off, or already caused OnEnable,
    // so the state is checked afresh.
    if (b->enabled_ && go.activeInHierarchy_ && !b->enabledInLifecycle_ && b->IsAlive()) {
        b->enabledInLifecycle_ = true;
        b->OnEnable();
        if (!b->started_) {
            pendingStart_.push_back(b);
            // The token goes in at the same index as the pointer, which lets RunPendingStarts()
            // see that a behaviour has died without touching it.
            pendingStartLife_.push_back(b->Token());
        }
    }
}

void Engine::ActivateBehaviours(GameObject& go) {
    // Walks by index and reads the size each turn, because Awake and OnEnable may add components.
    // Those were already woken on attachment, and their flags prevent a second call.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        if (!go.activeInHierarchy_) return;
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (!b || b->destroyPending_) continue;
        if (!b->awoken_) {
            // Set before the call, so an Awake that switches its own object off and on does not
            // run again.
            b->awoken_ = true;
            b->Awake();
        }
        if (b->enabled_ && !b->enabledInLifecycle_ && go.activeInHierarchy_) {
            b->enabledInLifecycle_ = true;
            b->OnEnable();
            if (!b->started_) {
                pendingStart_.push_back(b);
                pendingStartLife_.push_back(b->Token());
            }
        }
    }
}

void Engine::OnActiveChanged(GameObject& root, bool wasActive) {
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    std::vector<GameObject*> turnedOn, turnedOff;
    for (auto* g : tree) {
        // The root's old state comes from the caller; the others still hold theirs. Parents are
        // updated first: switching off A makes its active child B go from true to false, while a
        // child with activeSelf_ false stays false and gets no hook.
        bool before = (g == &root) ? wasActive : g->activeInHierarchy_;
        auto* p = g->parentObject();
        bool now = g->activeSelf_ && (!p || p->activeInHierarchy_);
        g->activeInHierarchy_ = now;
        // The new state is stored even for objects under construction, but their hooks wait for
        // EndConstruction().
        if (g->inConstruction_ || before == now) continue;
        (now ? turnedOn : turnedOff).push_back(g);
    }
    for (auto* g : turnedOff) {
        for (auto& c : g->components_) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            if (b->enabledInLifecycle_) {
                b->enabledInLifecycle_ = false;
                b->OnDisable();
            }
            routines_.StopAll(*b);  // an inactive object runs no routines
        }
    }
    for (auto* g : turnedOn)
        if (g->IsAlive()) ActivateBehaviours(*g);
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
    GameObject& go = b.gameObject();
    // Nothing is lost by returning: enabled_ is already stored, and ActivateBehaviours() reads it
    // when the object wakes.
    if (go.inConstruction_ || !go.activeInHierarchy_) return;
    if (b.enabled_) {
        if (!b.awoken_) {
            b.awoken_ = true;
            b.Awake();
        }
        if (!b.enabledInLifecycle_ && b.enabled_) {
            b.enabledInLifecycle_ = true;
            b.OnEnable();
            if (!b.started_) {
                pendingStart_.push_back(&b);
                pendingStartLife_.push_back(b.Token());
            }
        }
    } else if (b.enabledInLifecycle_) {
        // Routines are left running here; only deactivating the object stops them, in
        // OnActiveChanged().
        b.enabledInLifecycle_ = false;
        b.OnDisable();
    }
}

void Engine::BeginConstruction() { ++constructionDepth_; }

void Engine::EndConstruction() {
    // A nested build, such as Instantiate() within a scene builder, leaves waking to the outermost
    // one, so hooks see the whole tree.
    if (--constructionDepth_ > 0) return;
    std::vector<GameObject*> built;
    // Emptied before hooks run, so objects that an Awake instantiates go into a queue of their
    // own.
    built.swap(constructionQueue_);
    std::unordered_set<GameObject*> alive;
    for (auto& o : objects_) alive.insert(o.get());
    // All flags are cleared before the first hook, so an Awake that switches another new object on
    // or off gets the normal lifecycle for it.
    for (auto* g : built)
        if (alive.count(g)) g->inConstruction_ = false;
    for (auto* g : built)
        if (alive.count(g) && g->IsAlive() && g->activeInHierarchy_) ActivateBehaviours(*g);
}

void Engine::RequestDestroy(GameObject& go) {
    if (go.destroyPending_) return;
    go.destroyPending_ = true;
    destroyObjects_.push_back(&go);
}

void Engine::RequestDestroy(Component& c) {
    if (c.destroyPending_) return;
    // Refused because the hierarchy is linked through transforms; an object without one could not
    // be walked or detached.
    if (&c == c.gameObject_->transform_) {
        LogError("Destroying the transform of '" + c.gameObject_->name + "' is not allowed");
        return;
    }
    c.destroyPending_ = true;
    destroyComponents_.push_back(&c);
}

void Engine::DontDestroyOnLoad(GameObject& go) {
    GameObject* root = &go;
    while (root->parentObject()) root = root->parentObject();
    if (root != &go) LogWarning("DontDestroyOnLoad only works for root objects; keeping '" + root->name + "'");
    // Index -1 marks the whole tree as belonging to no scene, and LoadSceneNow() passes over roots
    // that carry it.
    SetSceneIndexTree(*root, -1);
}

void Engine::SetSceneIndexTree(GameObject& go, int index) {
    std::vector<GameObject*> tree;
    CollectSubtree(go, tree);
    for (auto* g : tree) g->sceneIndex_ = index;
}

void Engine::ProcessDestroys() {
    // Hooks run by DestroyNow() may ask for more destruction. Each round takes the queues as they
    // are, and the loop ends when a round adds nothing.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto objs = std::move(destroyObjects_);
        auto comps = std::move(destroyComponents_);
        destroyObjects_.clear();
        destroyComponents_.clear();
        DestroyNow(std::move(objs), std::move(comps));
    }
}

// Works in phases: collect the doomed trees, call the hooks while all the objects still exist,
// remove engine references, and only then free memory. Freeing earlier would leave hooks or lists
// with dangling pointers.
void Engine::DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> components) {
    std::unordered_set<GameObject*> doomedSet;
    std::vector<GameObject*> doomed;
    for (auto* r : roots) {
        // A parent and its child may both be requested; the child is then already in the set and
        // is destroyed once, with the parent.
        if (doomedSet.count(r)) continue;
        std::vector<GameObject*> tree;
        CollectSubtree(*r, tree);
        for (auto* g : tree)
            if (doomedSet.insert(g).second) doomed.push_back(g);
    }
    // Requests still queued for what goes now must not outlive it.
    std::erase_if(destroyObjects_, [&](GameObject* g) { return doomedSet.count(g) > 0; });
    std::erase_if(destroyComponents_, [&](Component* c) {
        return doomedSet.count(c->gameObject_) > 0 ||
               std::find(components.begin(), components.end(), c) != components.end();
    });
    std::vector<Behaviour*> behaviours;
    std::vector<Component*> loose;  // components destroyed on their own
    for (auto* g : doomed) {
        // Set on descendants too, so a hook that asks to destroy an object already on its way out
        // queues nothing.
        g->destroyPending_ = true;
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    }
    for (auto* c : components) {
        // A component whose object goes as well was collected with that object; adding it here
        // would call its hooks twice.
        if (doomedSet.count(c->gameObject_)) continue;
        loose.push_back(c);
        if (auto* b = dynamic_cast<Behaviour*>(c)) behaviours.push_back(b);
    }
    for (auto* b : behaviours)
        if (b->enabledInLifecycle_) {
            b->enabledInLifecycle_ = false;
            b->OnDisable();
        }
    // Runs after the whole OnDisable pass, and only for behaviours that had Awake, so one that
    // never woke gets no OnDestroy.
    for (auto* b : behaviours)
        if (b->awoken_) b->OnDestroy();

    std::unordered_set<Behaviour*> gone(behaviours.begin(), behaviours.end());
    routines_.DropOwners(gone);
    auto drop = [&](std::vector<Behaviour*>& list) { std::erase_if(list, [&](Behaviour* b) { return gone.count(b) > 0; }); };
    drop(updaters_);
    drop(fixedUpdaters_);
    drop(lateUpdaters_);
    // Entries are blanked rather than erased, which keeps the indexes in step with
    // pendingStartLife_.
    for (size_t i = 0; i < pendingStart_.size(); ++i)
        if (gone.count(pendingStart_[i])) pendingStart_[i] = nullptr;

    for (auto* g : doomed) {
        auto* p = g->transform_->parent_;
        // Only the top of each doomed tree is unlinked from a surviving parent or the root list;
        // inner links vanish with their objects.
        if (p && doomedSet.count(&p->gameObject())) continue;
        auto& list = p ? p->children_ : roots_;
        std::erase(list, g->transform_);
    }
    // Everything is marked dead before any object is freed, so liveness tokens already read false
    // while destructors run.
    for (auto* g : doomed) {
        for (auto& c : g->components_) c->MarkDead();
        g->MarkDead();
    }
    for (auto* c : loose) {
        c->MarkDead();
        auto& list = c->gameObject_->components_;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return doomedSet.count(o.get()) > 0; });
    std::erase(constructionQueue_, nullptr);
    std::erase_if(constructionQueue_, [&](GameObject* g) { return doomedSet.count(g) > 0; });
}

// ---- scenes and templates --------------------------------------------------------------------

void Engine::StartScene(int buildIndex) { LoadSceneNow(buildIndex); }

void Engine::ReportMissingScene(int buildIndex) {
    // Each missing index is logged once, however often it is asked for.
    if (!reportedMissingScenes_.insert(buildIndex).second) return;
    LogError("Scene with build index " + std::to_string(buildIndex) +
             " couldn't be loaded because it has not been added to the build settings");
}

void Engine::LoadScene(int buildIndex) {
    if (!scenes_.Get(buildIndex)) {
        ReportMissingScene(buildIndex);
        return;
    }
    // A later request in the same frame replaces this one; Step() loads the scene after drawing
    // and pending destroys.
    pendingScene_ = buildIndex;
}

void Engine::LoadSceneNow(int buildIndex) {
    const auto* entry = scenes_.Get(buildIndex);
    if (!entry) {
        ReportMissingScene(buildIndex);
        return;
    }
    std::vector<GameObject*> leaving;
    for (auto* r : roots_)
        if (r->gameObject().sceneIndex_ != -1) leaving.push_back(&r->gameObject());
    DestroyNow(leaving, {});
    // Clears what the leaving scene's hooks asked to destroy, before the new scene is built.
    ProcessDestroys();
    // Set before the builder runs, because NewObject() gives parentless objects this index.
    activeScene_ = buildIndex;
    activeSceneName_ = entry->name;
    ++sceneLoads_;
    auto build = entry->build;  // the builder may replace the registry
    BeginConstruction();
    build();
    EndConstruction();
    // By now the active objects have had Awake and OnEnable, but Start waits for the next
    // RunPendingStarts().
    SceneLoaded.Raise(buildIndex);
}

GameObject* Engine::Instantiate(std::string_view path, GameObject* parent) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        LogError("Template not found: " + std::string(path));
        return nullptr;
    }
    // Copied, so the builder may change the template table while it runs.
    auto build = it->second;
    BeginConstruction();
    GameObject& root = build(parent);
    EndConstruction();
    return &root;
}

// ---- the frame -------------------------------------------------------------------------------

int Engine::AddSystem(FrameStage stage, std::function<void()> system) {
    int id = nextSystemId_++;
    systems_.push_back(System{id, stage, std::move(system)});
    return id;
}

void Engine::RemoveSystem(int id) {
    for (auto& s : systems_)
        if (s.id == id) {
            // Only blanked here, since RunSystems() may be walking the list; the entry is erased
            // when a stage has finished.
            s.run = nullptr;
            systemsDirty_ = true;
        }
}

void Engine::RunSystems(FrameStage stage) {
    // The count is fixed up front, so a system added during the stage first runs at a later one.
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        if (systems_[i].stage != stage || !systems_[i].run) continue;
        // Run from a copy, because the system may remove itself or add others and so move the
        // list's storage.
        auto run = systems_[i].run;
        run();
    }
    if (systemsDirty_) {
        systemsDirty_ = false;
        std::erase_if(systems_, [](const System& s) { return !s.run; });
    }
}

void Engine::Step(double dt) {
    ++frame_;
    delta_ = dt;
    time_ += dt;

    RunSystems(FrameStage::Input);

    fixedAccumulator_ += dt;
    // Runs as many fixed steps as the saved time covers and carries the rest over: were the step
    // 0.02, a frame of 0.05 would run two and keep 0.01. The small tolerance stops rounding error
    // from delaying a step that is due.
    while (fixedAccumulator_ + 1e-9 >= kFixedStep) {
        fixedAccumulator_ -= kFixedStep;
        inFixed_ = true;
        RunPendingStarts();
        TickFixed();
        RunSystems(FrameStage::Physics);
        inFixed_ = false;
    }

    RunSystems(FrameStage::Events);
    RunSystems(FrameStage::Poll);
    MainThread::RunPending();
    // Follows the event, poll and main-thread work, so behaviours created there get Start and
    // their first Update in this frame.
    RunPendingStarts();
    TickUpdate();
    routines_.Run(frame_, time_, false);
    timedCalls_.Run(time_);
    tweens_.Update(static_cast<float>(dt));

    TickLate();
    RunSystems(FrameStage::Draw);
    routines_.Run(frame_, time_, true);

    ProcessDestroys();
    if (pendingScene_ >= 0) {
        int next = pendingScene_;
        // Cleared before loading, so a LoadScene() call from the new scene's hooks is kept for the
        // next frame.
        pendingScene_ = -1;
        LoadSceneNow(next);
    }
    routines_.Sweep();
}

void Engine::RunPendingStarts() {
    // Start may enable further behaviours, which join the emptied queues and are started in the
    // next round of this same call.
    while (!pendingStart_.empty()) {
        auto list = std::move(pendingStart_);
        auto lives = std::move(pendingStartLife_);
        pendingStart_.clear();
        pendingStartLife_.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            Behaviour* b = list[i];
            // The token is checked before b is read. A behaviour disabled meanwhile is dropped and
            // queued again when enabled; one queued twice that way is stopped by started_.
            if (!b || !lives[i]->alive || b->started_ || !b->enabledInLifecycle_) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

void Engine::TickFixed() {
    for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
        Behaviour* b = fixedUpdaters_[i];
        if (b->started_ && b->enabledInLifecycle_ && b->wantsFixed_) b->FixedUpdate();
    }
    if (tickDirty_) CompactTickLists();
}

void Engine::TickUpdate() {
    // Indexing holds up when an Update adds behaviours to the list. They have not started yet, so
    // this pass skips them.
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Behaviour* b = updaters_[i];
        if (b->started_ && b->enabledInLifecycle_ && b->wantsUpdate_) b->Update();
    }
    if (tickDirty_) CompactTickLists();
}

void Engine::TickLate() {
    for (size_t i = 0; i < lateUpdaters_.size(); ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (b->started_ && b->enabledInLifecycle_ && b->wantsLate_) b->LateUpdate();
    }
    if (tickDirty_) CompactTickLists();
}

// Called only after a tick loop has ended, since erasing during the walk would shift entries and
// skip some. A behaviour leaves just the lists whose base hook it ran and stays in the others.
void Engine::CompactTickLists() {
    tickDirty_ = false;
    std::erase_if(updaters_, [](Behaviour* b) { return !b->wantsUpdate_; });
    std::erase_if(fixedUpdaters_, [](Behaviour* b) { return !b->wantsFixed_; });
    std::erase_if(lateUpdaters_, [](Behaviour* b) { return !b->wantsLate_; });
}

}  // namespace engine
