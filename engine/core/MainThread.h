#pragma once
// Work posted from any thread to run on the main thread, once a frame, in posting order
// (after the poll systems, before Update). A post with an owner is dropped if the owner has been
// destroyed by the time it would run. A worker thread must not touch its owner object (it may be
// gone already): take the owner's Token() on the main thread and post with that. What is still
// queued when the engine ends is dropped with it, so it never runs in a later engine.
//
//   engine::Workers::Start(limit, [this, life = Token()] {
//       auto result = Post(...);                       // off the main thread
//       engine::MainThread::Post(life, [this, result] { OnVoted(result); });
//   });
#include <functional>

#include "engine/core/Object.h"

namespace engine::MainThread {

void Post(std::function<void()> work);
void Post(const Object& owner, std::function<void()> work);
// The owner's life record, taken on the main thread (the form for worker threads).
void Post(WeakLife owner, std::function<void()> work);
// Runs what has been posted so far; the engine calls it once a frame.
int RunPending();
int PendingCount();
// Drops everything queued (the engine calls it when it ends).
void DropPending();

}  // namespace engine::MainThread
