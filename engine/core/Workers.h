#pragma once
// Worker threads for blocking work (a signed post, a vote) that must not hold up a frame, and
// that shutdown waits for.
//
// Contract:
// - Start runs `work` on a thread of its own at once. `limit` is how long the work may take at
//   most (its own time-out, e.g. the HTTP time-out of the post it makes, plus a margin).
// - WaitAll blocks until every started worker has ended, but never past the latest of their
//   deadlines (start + limit), a worker started meanwhile included: a worker that outlives its
//   own limit is left running, the count of
//   those left is returned as false and logged once as a warning. The engine calls it when it
//   ends, so a post still in flight at the end of a run arrives before the process moves on to
//   static destruction.
// - Any thread may start workers; the bookkeeping never goes away (it outlives static
//   destruction), so a worker left running never touches freed memory of this unit.
// - A worker must not touch its owner object: take what it needs by value on the main thread,
//   and post results back with MainThread::Post(owner's Token(), ...).
//
//   engine::Workers::Start(std::chrono::seconds(13), [url, headers, life = Token()] {
//       auto answer = engine::http::Send("POST", url, headers, &body, 12000, options);
//       engine::MainThread::Post(life, [this, ok = answer.ok()] { OnPosted(ok); });
//   });
#include <chrono>
#include <functional>

namespace engine::Workers {

void Start(std::chrono::milliseconds limit, std::function<void()> work);
// Workers started and not yet ended.
int Running();
// Puts the calling thread below the main thread, for work whose result a later frame takes
// (decoding a picture, making a drawn copy): on a machine with few cores it then does not hold
// up the frame being made.
void YieldToFrames();
// See the contract; true when every worker ended.
bool WaitAll();

}  // namespace engine::Workers
