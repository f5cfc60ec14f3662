/*
 * Checks the order in which the engine calls behaviours and when its deferred work takes effect.
 * Most tests build objects, let Recorders write their calls into the shared journal j, step the
 * virtual clock by whole frames and compare the journal with an exact list. Clearing j between
 * steps limits each comparison to the calls since the last one. Scene loads and destroys take
 * effect at the end of a frame, so the tests look both before and after it.
 */
#include "Fixture.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"

using namespace enginetest;
using Journal = std::vector<std::string>;

TEST_F(EngineTest, SceneObjectsAwakeAfterTheWholeSceneIsBuiltThenStartBeforeFirstUpdate) {
    engine::SceneRegistry scenes;
    scenes.Add(0, "first", [&] {
        auto& a = engine::GameObject::Create("a");
        a.AddComponent<Recorder>(&j);
        j.push_back("built a");
        auto& b = engine::GameObject::Create("b", &a);
        // Only b records its ticks, so a appears in the journal with its one-time calls alone.
        b.AddComponent<Recorder>(&j).logTicks = true;
        j.push_back("built b");
    });
    engine.SetScenes(std::move(scenes));
    engine.StartScene(0);
    // Awake and OnEnable run as a pair for each object, parent first, and not as one pass of Awake
    // followed by one of OnEnable.
    EXPECT_EQ(j, (Journal{"built a", "built b", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    j.clear();
    Frames(1);  // 1/60 s: no fixed step yet
    EXPECT_EQ(j, (Journal{"a.Start", "b.Start", "b.Update", "b.LateUpdate"}));
    j.clear();
    // The two frames add up to about 0.033 s, which pays for one 0.02 s step and leaves about
    // 0.013 s. Start does not come again.
    Frames(1);  // 2/60 s > 0.02: one fixed step before Update
    EXPECT_EQ(j, (Journal{"b.FixedUpdate", "b.Update", "b.LateUpdate"}));
}

// A behaviour that asks every frame for a scene the build does not have gets one error line for
// it, not one a frame; another missing scene, or the same one once the registry changed, is
// reported again.
TEST_F(EngineTest, AMissingSceneIsReportedOnceNotEveryFrame) {
    engine::LogCapture log;
    struct Asker : engine::Behaviour {
        int index = 5;
        void Update() override { engine::SceneManager::LoadScene(index); }
    };
    // Builds the full expected log line, since the counts below are taken for this exact text.
    auto missing = [](int i) {
        return "Scene with build index " + std::to_string(i) +
               " couldn't be loaded because it has not been added to the build settings";
    };
    engine::SceneRegistry scenes;
    scenes.Add(0, "zero", [] { engine::GameObject::Create("asker").AddComponent<Asker>(); });
    engine.SetScenes(std::move(scenes));
    engine.StartScene(0);
    // Thirty frames make thirty requests for scene 5 but one log line, and the running scene stays
    // active.
    Frames(30);
    EXPECT_EQ(log.Count(missing(5)), 1);
    EXPECT_EQ(engine.activeSceneIndex(), 0);

    engine::GameObject::Find("asker")->GetComponent<Asker>()->index = 4;
    Frames(30);
    EXPECT_EQ(log.Count(missing(4)), 1);

    // A new registry makes the engine forget what it has reported, even though scene 4 is missing
    // from this one too.
    engine::SceneRegistry again;
    again.Add(0, "zero", [] {});
    engine.SetScenes(std::move(again));
    // Starting a missing scene directly follows the same once-only rule as LoadScene.
    engine.StartScene(7);
    engine.StartScene(7);
    EXPECT_EQ(log.Count(missing(7)), 1);
    engine::SceneManager::LoadScene(4);
    // One report came before the registry changed and one after. No frame has run since, so the
    // asker's own requests add nothing.
    EXPECT_EQ(log.Count(missing(4)), 2);
}

TEST_F(EngineTest, SceneLoadReplacesSceneAtEndOfFrameAndKeepsPersistentObjects) {
    engine::SceneRegistry scenes;
    scenes.Add(0, "zero", [&] {
        engine::GameObject::Create("old").AddComponent<Recorder>(&j);
        auto& keep = engine::GameObject::Create("keep");
        keep.AddComponent<Recorder>(&j);
        engine::DontDestroyOnLoad(keep);
    });
    scenes.Add(1, "one", [&] { engine::GameObject::Create("new").AddComponent<Recorder>(&j); });
    engine.SetScenes(std::move(scenes));
    engine.StartScene(0);
    // Lets the Start calls happen and be cleared away, so they do not appear in the journal of the
    // scene change.
    Frames(1);
    j.clear();

    struct Loader : engine::Behaviour {
        void Update() override {
            engine::SceneManager::LoadScene(1);
            // Looks for the old object right after the request, which shows that LoadScene does
            // not tear the scene down during Update.
            sawOld = engine::GameObject::Find("old") != nullptr;
        }
        bool sawOld = false;
    };
    // The loader sits on the persistent object, so this reference is still valid after the scene
    // has been replaced.
    auto& loader = engine::GameObject::Find("keep")->AddComponent<Loader>();
    Frames(1);  // Start of loader, Update requests the load, load happens at the end of the frame
    EXPECT_TRUE(loader.sawOld);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    // keep has no entry: it is neither disabled nor woken again. new has no Start yet, because the
    // load comes after that frame's Start calls.
    EXPECT_EQ(j, (Journal{"old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable"}));
    EXPECT_EQ(engine::GameObject::Find("old"), nullptr);
    EXPECT_NE(engine::GameObject::Find("keep"), nullptr);
    EXPECT_NE(engine::GameObject::Find("new"), nullptr);
}

TEST_F(EngineTest, DeactivationAndEnablingFollowTheHierarchy) {
    auto& parent = engine::GameObject::Create("p");
    auto& child = engine::GameObject::Create("c", &parent);
    // Switched off before the Recorder is added, so that the component's Awake has to wait for the
    // first activation.
    child.SetActive(false);
    auto& rec = child.AddComponent<Recorder>(&j);
    EXPECT_TRUE(j.empty());  // inactive: no Awake yet
    child.SetActive(true);
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable"}));
    j.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays true while the parent is off, which is how it returns when the
    // parent does.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(j, (Journal{"c.OnDisable"}));
    j.clear();
    // Disabling a behaviour that the hierarchy already holds inactive gives no second OnDisable.
    rec.SetEnabled(false);
    parent.SetActive(true);
    EXPECT_TRUE(j.empty());  // disabled behaviour: no OnEnable
    rec.SetEnabled(true);
    // Enabling it again gives OnEnable alone, since Awake runs once in a behaviour's life.
    EXPECT_EQ(j, (Journal{"c.OnEnable"}));
    Frames(1);
    EXPECT_EQ(rec.updates, 1);
}

TEST_F(EngineTest, DestroyIsDeferredAndTheHandleBecomesNull) {
    auto& go = engine::GameObject::Create("x");
    auto& rec = go.AddComponent<Recorder>(&j);
    engine::GameObject::Create("child", &go).AddComponent<Recorder>(&j);
    // These handles are the way to ask about the objects after the destroy; the plain references
    // above dangle once the frame ends.
    engine::Ref<Recorder> ref = rec;
    engine::Ref<engine::GameObject> goRef = go;
    Frames(1);
    j.clear();
    engine::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(goRef == nullptr);
    // Destroying an object takes its children along. The whole hierarchy is disabled first and
    // destroyed second, parent before child in both passes, so an OnDestroy runs when everything
    // below is already disabled.
    EXPECT_EQ(j, (Journal{"x.OnDisable", "child.OnDisable", "x.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(engine::GameObject::Find("child"), nullptr);
}

TEST_F(EngineTest, OnlyBehavioursThatOverrideUpdateStayOnTheTickList) {
    struct Plain : engine::Behaviour {};
    struct Ticker : engine::Behaviour {
        void Update() override { ++n; }
        int n = 0;
    };
    auto& go = engine::GameObject::Create("t");
    go.AddComponent<Plain>();
    auto& t = go.AddComponent<Ticker>();
    Frames(3);
    // One Update per frame, undisturbed by the behaviour without an Update on the same object.
    EXPECT_EQ(t.n, 3);
}

TEST_F(EngineTest, ConstructionScopeDelaysAwakeUntilFieldsAreSet) {
    struct NeedsField : engine::Behaviour {
        void Awake() override { seen = value; }
        int value = 0, seen = -1;
    };
    NeedsField* b;
    {
        // Awake is held back until this scope closes. Without it, AddComponent would run Awake at
        // once and seen would be 0, because value is set only on the next line.
        engine::ConstructionScope scope;
        b = &engine::GameObject::Create("n").AddComponent<NeedsField>();
        b->value = 7;
    }
    EXPECT_EQ(b->seen, 7);
}

TEST_F(EngineTest, TemplatesInstantiateUnderAParent) {
    // A template is a function that builds a new object on each call, under the parent it is
    // given, and returns the root of what it built.
    engine.RegisterTemplate("Prefab/Row", [](engine::GameObject* parent) -> engine::GameObject& {
        auto& row = engine::GameObject::Create("Row", parent);
        engine::GameObject::Create("Label", &row);
        return row;
    });
    auto& list = engine::GameObject::Create("List");
    auto* a = engine::Instantiate("Prefab/Row", &list);
    auto* b = engine::Instantiate("Prefab/Row", &list);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Counts direct children only: the two rows, not the labels beneath them.
    EXPECT_EQ(list.transform().childCount(), 2);
    EXPECT_NE(a->transform().Find("Label"), nullptr);
    engine::LogCapture log;
    // An unknown template gives a null pointer and a log line, so callers must check the result.
    EXPECT_EQ(engine::Instantiate("Prefab/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Template not found: Prefab/Missing"));
}

TEST_F(EngineTest, SingleInstanceFirstComeAndDestroyedCountsAsNone) {
    struct Holder : engine::Behaviour, engine::SingleInstance<Holder> {
        void Awake() override { ClaimInstance(); }
    };
    auto& first = engine::GameObject::Create("first").AddComponent<Holder>();
    engine::GameObject::Create("second").AddComponent<Holder>();
    // The second holder's claim does not displace the first.
    EXPECT_EQ(Holder::Instance(), &first);
    engine::Destroy(first.gameObject());
    Frames(1);
    // The second holder is still alive but does not move up: a claim is made only in Awake. The
    // slot stays empty until a new holder wakes.
    EXPECT_EQ(Holder::Instance(), nullptr);
    auto& third = engine::GameObject::Create("third").AddComponent<Holder>();
    EXPECT_EQ(Holder::Instance(), &third);
}

TEST_F(EngineTest, UnloadUnusedAssetsFreesOnlyUnreferencedTextures) {
    // Empties the asset registry first, so the counts below include only this test's textures.
    engine::Assets::Clear();
    auto kept = engine::Texture::Create(4, 4, "kept");
    // The weak pointer does not keep the texture alive, and the temporary strong one ends with
    // this statement, leaving the registry as its only owner.
    std::weak_ptr<engine::Texture> dropped = engine::Texture::Create(4, 4, "dropped");
    EXPECT_FALSE(dropped.expired());  // the registry holds it
    EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 1);
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(engine::Assets::LoadedCount(), 1);
    int before = engine::GC::CollectCount();
    engine::GC::Collect();
    // Compared with the earlier value because the counter need not start at zero.
    EXPECT_EQ(engine::GC::CollectCount(), before + 1);
}

TEST_F(EngineTest, UnloadUnusedAssetsAlsoFreesWhatOnlyAnUnusedAssetHeld) {
    engine::Assets::Clear();
    std::weak_ptr<engine::Texture> tex;
    std::weak_ptr<engine::Sprite> sprite;
    {
        // This local pointer ends with the block. After that the texture is held by the registry
        // and by the sprite, which itself has no user.
        auto t = engine::Texture::Create(4, 4, "only in a sprite");
        tex = t;
        sprite = engine::Sprite::Create(t, "unused sprite");
    }
    auto keptSprite = engine::Sprite::Create(engine::Texture::Create(4, 4, "in a kept sprite"));
    EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 2);  // one call frees the sprite and then its texture
    EXPECT_TRUE(sprite.expired());
    EXPECT_TRUE(tex.expired());
    EXPECT_EQ(engine::Assets::LoadedCount(), 2);  // the kept sprite and its texture
    // The first call left nothing behind for a second one to free.
    EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 0);
}

// Does not use the fixture, because the engine must end inside the test. The journal is declared
// outside the inner block so that it can still be written during teardown and read afterwards.
TEST(EngineTeardown, PendingDestroysAndKeptObjectsGoWithTheEngine) {
    engine::SetLogToStderr(false);
    std::vector<std::string> j;
    {
        engine::Engine e;
        auto& kept = engine::GameObject::Create("kept");
        kept.AddComponent<Recorder>(&j);
        engine::DontDestroyOnLoad(kept);
        auto& doomed = engine::GameObject::Create("doomed");
        doomed.AddComponent<Recorder>(&j);
        auto& child = engine::GameObject::Create("child", &kept);
        // Asks for the component alone to be destroyed, while its object's parent is queued below
        // as well. Two requests thus cover the same Recorder.
        engine::Destroy(*child.AddComponent<Recorder>(&j).GetComponent<Recorder>());
        engine::Destroy(doomed);
        engine::Destroy(kept);
    }  // no frame in between: the engine ends with the requests still queued
    // Exactly one call each: a queued destroy is not lost when the engine ends, and overlapping
    // requests do not run OnDestroy twice.
    EXPECT_EQ(std::count(j.begin(), j.end(), "doomed.OnDestroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "kept.OnDestroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "child.OnDestroy"), 1);
    engine::SetLogToStderr(true);
}
