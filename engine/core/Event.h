#pragma once
// engine::Event<Args...>: a list of callbacks raised by its owner.
// - Raising with no listener does nothing.
// - A handler added during a raise waits for the next raise; one removed during a raise is skipped.
// - A handler added with an owner is tied to the owner's life: once the owner is destroyed the
//   handler is dropped, so no callback ever reaches a destroyed object.
//
//   engine::Event<int> MenuItemClick;
//   auto id = MenuItemClick.Add(*this, [this](int i) { Open(i); });
//   MenuItemClick.Raise(2);
//   MenuItemClick.Remove(id);
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using HandlerId = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    HandlerId Add(Handler handler) { return Push(std::move(handler), nullptr, false); }
    HandlerId Add(const Object& owner, Handler handler) { return Push(std::move(handler), owner.Token(), true); }

    void Remove(HandlerId id) {
        for (auto& e : entries_)
            if (e.id == id) e.removed = true;
        if (raising_ == 0) Compact();
    }
    // Drops every handler tied to `owner`.
    void RemoveAll(const Object& owner) {
        auto token = owner.Token();
        for (auto& e : entries_)
            if (e.owned && e.owner == token) e.removed = true;
        if (raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.removed = true;
        if (raising_ == 0) Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        const size_t count = entries_.size();  // handlers added now wait for the next raise
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) continue;
            if (entries_[i].owned && !entries_[i].owner->alive) {
                entries_[i].removed = true;
                continue;
            }
            Handler h = entries_[i].handler;  // the handler may remove itself while running
            h(args...);
        }
        if (--raising_ == 0) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    // Live handlers (owned ones whose owner still lives).
    int Count() const {
        int n = 0;
        for (const auto& e : entries_)
            if (!e.removed && (!e.owned || e.owner->alive)) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
        WeakLife owner;
        bool owned;
        bool removed = false;
    };

    HandlerId Push(Handler handler, WeakLife owner, bool owned) {
        HandlerId id = ++nextId_;
        entries_.push_back(Entry{id, std::move(handler), std::move(owner), owned});
        return id;
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed || (e.owned && !e.owner->alive); });
    }

    std::vector<Entry> entries_;
    HandlerId nextId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
