/*
 * Keeps one fault per path in a map under a mutex. Lookup and countdown in Take share one lock, so
 * two requests at once can't both spend a fault's last use.
 */
#include "devserver/server/FaultTable.h"

#include <limits>

namespace devserver {

void FaultTable::Set(const std::string& path, const Fault& fault) {
    Set(path, fault, std::numeric_limits<size_t>::max());
}

bool FaultTable::Set(const std::string& path, const Fault& fault, size_t maxFaults) {
    std::lock_guard lock(mutex_);
    if (fault.times == 0) {
        faults_.erase(path);
        return true;
    }
    // Replacing a path's fault doesn't grow the map, so it works even at the limit.
    if (!faults_.contains(path) && faults_.size() >= maxFaults) return false;
    faults_[path] = fault;
    return true;
}

void FaultTable::Clear(const std::string& path) {
    std::lock_guard lock(mutex_);
    faults_.erase(path);
}

void FaultTable::ClearAll() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<Fault> FaultTable::Take(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    if (it == faults_.end()) {
        size_t best = 0;
        for (auto p = faults_.begin(); p != faults_.end(); ++p) {
            const std::string& key = p->first;
            if (key.size() < 1 || key.back() != '*') continue;
            std::string_view prefix(key.data(), key.size() - 1);
            // The length is stored plus one so that a bare "*", with its empty prefix, scores 1
            // and still beats the starting 0.
            if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() + 1 > best) {
                best = prefix.size() + 1;
                it = p;
            }
        }
        if (it == faults_.end()) return std::nullopt;
    }
    // Copied first, because erase() below invalidates the iterator.
    Fault f = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return f;
}

}  // namespace devserver
