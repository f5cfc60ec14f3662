/*
 * Keeps a mutex-guarded queue of work that any thread can fill and RunPending empties on the
 * thread that calls it. Each item may carry its owner's life record, which decides at run time
 * whether it still runs.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

namespace engine::MainThread {
namespace {
struct Item {
    WeakLife owner;  // empty: no owner
    std::function<void()> work;
};
std::mutex mutex;
std::vector<Item> queue;
}  // namespace

void Post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    queue.push_back(Item{nullptr, std::move(work)});
}

void Post(const Object& owner, std::function<void()> work) { Post(owner.Token(), std::move(work)); }

void Post(WeakLife owner, std::function<void()> work) {
    if (!owner) owner = std::make_shared<const Life>(Life{false});  // a null record: owner unknown, never run
    std::lock_guard lock(mutex);
    queue.push_back(Item{std::move(owner), std::move(work)});
}

int RunPending() {
    std::vector<Item> items;
    {
        std::lock_guard lock(mutex);
        // Taking the whole queue lets the work run without the lock, so it may post again; such
        // posts wait for the next call.
        items.swap(queue);
    }
    int ran = 0;
    for (auto& item : items) {
        // Tested right before each item, so work that destroys an owner also stops that owner's
        // later items in this batch.
        if (item.owner && !item.owner->alive) continue;
        item.work();
        ++ran;
    }
    return ran;
}

void DropPending() {
    std::vector<Item> items;
    std::lock_guard lock(mutex);
    items.swap(queue);
}  // the dropped work is destroyed here, after the lock

int PendingCount() {
    std::lock_guard lock(mutex);
    return static_cast<int>(queue.size());
}

}  // namespace engine::MainThread
