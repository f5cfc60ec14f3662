#pragma once
// Work posted from any thread to run on the main thread, once a frame, in posting order
// (after the poll systems, before Update). A post with an owner is dropped if the owner has been
// destroyed by the time it would run.
//
//   std::thread([token = Token()] {
//       auto result = Post(...);                       // off the main thread
//       engine::MainThread::Post([=] { OnVoted(result); });
//   }).detach();
#include <functional>

#include "engine/core/Object.h"

namespace engine::MainThread {

void Post(std::function<void()> work);
void Post(const Object& owner, std::function<void()> work);
// Runs what has been posted so far; the engine calls it once a frame.
int RunPending();
int PendingCount();

}  // namespace engine::MainThread
