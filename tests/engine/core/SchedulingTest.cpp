// Routines, timed calls and events: the waits and orders the behaviours rely on.
#include <thread>

#include "Fixture.h"
#include "engine/core/Event.h"
#include "engine/core/MainThread.h"

using namespace enginetest;
using Journal = std::vector<std::string>;

namespace {

// Collects notes stamped with the frame they were made in, so comparing a journal checks both the
// order of steps and their timing.
struct Host : engine::Behaviour {
    Journal j;
    void Note(std::string s) { j.push_back(std::move(s) + "@" + std::to_string(engine::Time::frameCount())); }
};

// StartRoutine runs the body up to its first wait, so "begin" lands in frame 0. The later notes
// show how far each kind of wait carries the routine.
engine::Routine Waits(Host* h) {
    h->Note("begin");
    co_await engine::NextFrame{};
    h->Note("next");
    co_await engine::Seconds{0.1};  // 6 frames of 1/60 s
    h->Note("seconds");
    co_await engine::EndOfFrame{};
    h->Note("end-of-frame");
}

engine::Routine Child(Host* h) {
    h->Note("child");
    co_await engine::NextFrame{};
    h->Note("child done");
}

// Awaiting another routine runs it at once: the child's first note has the parent's frame number.
// The parent goes on in the same frame in which the child ends, not one frame later.
engine::Routine Parent(Host* h) {
    h->Note("parent");
    co_await Child(h);
    h->Note("parent resumed");
}

// Anything with Ready and Result can be awaited: Ready is polled, and Result becomes the value of
// the co_await. The flag belongs to the test and must outlive the wait.
struct Pending {
    bool* flag;
    int value;
    bool Ready() const { return *flag; }
    int Result() { return value; }
};

engine::Routine AwaitsRequest(Host* h, bool* flag) {
    int v = co_await Pending{flag, 42};
    h->Note("got " + std::to_string(v));
}

}  // namespace

TEST_F(EngineTest, RoutineWaitsForFrameSecondsAndEndOfFrame) {
    auto& h = engine::GameObject::Create("h").AddComponent<Host>();
    h.StartRoutine(Waits(&h));
    // Covers frames 1 to 8, one more than the last expected note needs, so a wait that ran long or
    // a stray extra note would show.
    Frames(8);
    // NextFrame resumes in frame 1 and six frames of waiting lead to frame 7. EndOfFrame then
    // resumes within that same frame, hence 7 twice.
    EXPECT_EQ(h.j, (Journal{"begin@0", "next@1", "seconds@7", "end-of-frame@7"}));
}

TEST_F(EngineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    auto& h = engine::GameObject::Create("h").AddComponent<Host>();
    h.StartRoutine(Parent(&h));
    Frames(2);
    EXPECT_EQ(h.j, (Journal{"parent@0", "child@0", "child done@1", "parent resumed@1"}));
}

TEST_F(EngineTest, RoutineAwaitsAnythingPollable) {
    auto& h = engine::GameObject::Create("h").AddComponent<Host>();
    bool ready = false;
    h.StartRoutine(AwaitsRequest(&h, &ready));
    // Three polls find the flag false. It is raised between frames, so the fourth frame is the
    // first to see it.
    Frames(3);
    EXPECT_TRUE(h.j.empty());
    ready = true;
    Frames(1);
    EXPECT_EQ(h.j, (Journal{"got 42@4"}));
}

namespace {
// Fails on its second look, as a download whose answer cannot be read would.
struct Throwing {
    // Counts the calls to Ready in the test's own variable, which can still be read after the
    // routine and this object are gone.
    int* looks;
    bool Ready() const {
        if (++*looks > 1) throw std::runtime_error("unreadable answer");
        return false;
    }
    int Result() { return 0; }
};

engine::Routine AwaitsThrowing(Host* h, int* looks) {
    h->Note("waiting");
    co_await Throwing{looks};
    h->Note("never");
}
}  // namespace

TEST_F(EngineTest, AnExceptionWhileWaitingEndsOnlyThatRoutineWithAnErrorLine) {
    auto& h = engine::GameObject::Create("h").AddComponent<Host>();
    int looks = 0;
    bool ready = false;
    engine::LogCapture log;
    h.StartRoutine(AwaitsThrowing(&h, &looks));
    // A second routine on the same behaviour shows that the exception ends one routine and not its
    // neighbours.
    h.StartRoutine(AwaitsRequest(&h, &ready));
    Frames(2);  // the first frame's look throws inside the engine, not in the routine's own code
    ready = true;
    Frames(2);
    EXPECT_EQ(h.j, (Journal{"waiting@0", "got 42@3"}));
    // One look at the co_await itself and one in the first frame, which throws. No third look in
    // the later frames means the routine was really dropped.
    EXPECT_EQ(looks, 2);
    EXPECT_TRUE(log.Contains("Exception in routine: unreadable answer"));
}

// Three routines stand at the same wait and each is ended in a different way: a by its id, b by
// destroying its object, c by switching its object off.
TEST_F(EngineTest, StoppedRoutinesAndRoutinesOfDestroyedOrInactiveObjectsNeverResume) {
    auto& a = engine::GameObject::Create("a").AddComponent<Host>();
    auto& b = engine::GameObject::Create("b").AddComponent<Host>();
    auto& c = engine::GameObject::Create("c").AddComponent<Host>();
    auto id = a.StartRoutine(Waits(&a));
    b.StartRoutine(Waits(&b));
    c.StartRoutine(Waits(&c));
    EXPECT_TRUE(a.IsRoutineRunning(id));
    a.StopRoutine(id);
    EXPECT_FALSE(a.IsRoutineRunning(id));
    Journal* bj = &b.j;  // read before b is freed
    // The size is copied out now because the journal lives inside b and goes with it. The value 1
    // also shows that the body ran up to its first wait before any frame.
    size_t bBefore = bj->size();
    engine::Destroy(b.gameObject());
    c.gameObject().SetActive(false);
    Frames(10);
    EXPECT_EQ(a.j, (Journal{"begin@0"}));
    EXPECT_EQ(bBefore, 1u);
    EXPECT_EQ(c.j, (Journal{"begin@0"}));
    // Ended routines are released, not merely left waiting: the engine holds none of the three.
    EXPECT_EQ(engine.RoutineCount(), 0);
    engine::LogCapture log;
    c.StartRoutine(Waits(&c));  // inactive object: refused
    EXPECT_TRUE(log.ContainsSubstring("inactive"));
}

// The routine stops itself while its own body is running. The call returns into the body, and the
// stop takes effect at the next co_await, which is not resumed.
TEST_F(EngineTest, StopAllRoutinesFromInsideARoutine) {
    struct Self : Host {
        engine::Routine Run() {
            Note("run");
            StopAllRoutines();
            co_await engine::NextFrame{};
            Note("never");
        }
    };
    auto& s = engine::GameObject::Create("s").AddComponent<Self>();
    s.StartRoutine(s.Run());
    Frames(3);
    EXPECT_EQ(s.j, (Journal{"run@0"}));
}

TEST_F(EngineTest, TimedCallsRepeatCancelByNameAndCancelFromInside) {
    auto& h = engine::GameObject::Create("h").AddComponent<Host>();
    int once = 0, repeat = 0, cancelled = 0;
    h.Invoke("Once", 0.05, [&] { ++once; });
    // Runs at about 0, 0.1 and 0.2 s, and the third call cancels the series. Without the cancel,
    // the second that is simulated below would bring several more calls.
    h.InvokeRepeating("Tick", 0.0, 0.1, [&] {
        if (++repeat == 3) h.CancelInvoke("Tick");  // from inside the call
    });
    h.Invoke("Never", 0.05, [&] { ++cancelled; });
    EXPECT_TRUE(h.IsInvoking("Never"));
    h.CancelInvoke("Never");
    EXPECT_FALSE(h.IsInvoking("Never"));
    Seconds(1.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 3);
    EXPECT_EQ(cancelled, 0);
    // Without a name the question covers every timed call of the behaviour: "Once" has run, and
    // the other two were cancelled.
    EXPECT_FALSE(h.IsInvoking());
}

TEST_F(EngineTest, TimedCallsEndWithTheirBehaviour) {
    auto& h = engine::GameObject::Create("h").AddComponent<Host>();
    int calls = 0;
    h.InvokeRepeating("Tick", 0.1, 0.1, [&] { ++calls; });
    // Calls fall due at 0.1 and 0.2 s. The next would come at 0.3 s, after the object has been
    // destroyed.
    Seconds(0.25);
    EXPECT_EQ(calls, 2);
    engine::Destroy(h.gameObject());
    Seconds(1.0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(engine.InvokeCount(), 0);
}

TEST_F(EngineTest, EventsAddAndRemoveDuringRaiseAndOwnedHandlersDieWithTheirOwner) {
    engine::Event<int> ev;
    ev.Raise(1);  // no listener: nothing happens
    Journal j;
    // Declared before the first handler because that handler captures it by reference. It is read
    // only during the raise, when it already holds the id of the second handler.
    engine::HandlerId second = 0;
    ev.Add([&](int v) {
        j.push_back("first " + std::to_string(v));
        ev.Remove(second);                                          // skipped in this raise
        ev.Add([&](int w) { j.push_back("late " + std::to_string(w)); });  // waits for the next raise
    });
    second = ev.Add([&](int v) { j.push_back("second " + std::to_string(v)); });
    ev.Raise(2);
    // The first handler changes the list while it is being walked: the removed handler no longer
    // runs, and the added one does not run yet.
    EXPECT_EQ(j, (Journal{"first 2"}));

    engine::Event<> owned;
    auto& owner = engine::GameObject::Create("owner").AddComponent<Host>();
    int hits = 0;
    owned.Add(owner, [&] { ++hits; });
    owned.Raise();
    engine::Destroy(owner.gameObject());
    // Destruction is carried out by the frame, so one must pass before the second raise.
    Frames(1);
    owned.Raise();
    EXPECT_EQ(hits, 1);
    // The handler has left the list; it is not just skipped.
    EXPECT_EQ(owned.Count(), 0);
}

TEST_F(EngineTest, MainThreadPostsFromOtherThreadsRunInOrderOnTheNextFrame) {
    auto& h = engine::GameObject::Create("h").AddComponent<Host>();
    auto& gone = engine::GameObject::Create("gone").AddComponent<Host>();
    std::vector<int> order;
    int droppedCalls = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) engine::MainThread::Post(h, [&order, i] { order.push_back(i); });
        engine::MainThread::Post(gone, [&] { ++droppedCalls; });
    });
    // Joining first puts all the posts in the queue before the frame starts, so one frame has to
    // run the whole batch.
    worker.join();
    engine::Destroy(gone.gameObject());
    Frames(1);  // the destroy happens at the end of this frame, after the posts ran
    EXPECT_EQ(order.size(), 100u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // One, despite the variable's name: the owner was marked for destruction but still existed
    // when the posts ran.
    EXPECT_EQ(droppedCalls, 1);

    // A worker that outlives its owner: it carries the owner's life record, taken on the main
    // thread, and its post is dropped because the owner went before the post could run.
    auto& later = engine::GameObject::Create("later").AddComponent<Host>();
    // Taken while the object still exists and captured by value, so the worker touches no part of
    // the destroyed behaviour.
    engine::WeakLife life = later.Token();
    engine::Destroy(later.gameObject());
    Frames(1);
    int lateCalls = 0, unownedCalls = 0;
    std::thread([&, life] {
        engine::MainThread::Post(life, [&] { ++lateCalls; });
        engine::MainThread::Post(engine::WeakLife{}, [&] { ++lateCalls; });  // no record: nobody to run for
        engine::MainThread::Post([&] { ++unownedCalls; });
    }).join();
    Frames(1);
    EXPECT_EQ(lateCalls, 0);
    EXPECT_EQ(unownedCalls, 1);
    // Dropped posts leave the queue too; they do not wait there for an owner.
    EXPECT_EQ(engine::MainThread::PendingCount(), 0);
}

// Uses no fixture because it needs two engines, one after the other, under its own control.
TEST(MainThreadTeardown, PostsStillQueuedWhenTheEngineEndsNeverRunInTheNextOne) {
    engine::SetLogToStderr(false);
    int calls = 0;
    {
        engine::Engine first;
        // Joined but not followed by a step, so the post is still queued when the first engine is
        // destroyed.
        std::thread([&] { engine::MainThread::Post([&] { ++calls; }); }).join();
    }
    EXPECT_EQ(engine::MainThread::PendingCount(), 0);
    engine::Engine second;
    // A post left over from the first engine would run in this step.
    second.Step(1.0 / 60);
    EXPECT_EQ(calls, 0);
    engine::SetLogToStderr(true);
}
