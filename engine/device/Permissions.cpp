/*
 * Keeps permission states in memory behind one mutex. Check reads states_, which changes through
 * Set or when Request copies over a prepared answer from answers_, so an answer has to be set
 * before the request it is meant for.
 */
#include "engine/device/Permissions.h"

namespace engine {

PermissionState Permissions::Check(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = states_.find(name);
    return it == states_.end() ? PermissionState::ShouldAsk : it->second;
}

std::vector<PermissionState> Permissions::Check(const std::vector<std::string>& names) const {
    std::vector<PermissionState> out;
    out.reserve(names.size());
    // Each Check takes the mutex itself, so holding it around this loop would deadlock; a change
    // made by another thread can fall between two answers.
    for (const auto& n : names) out.push_back(Check(n));
    return out;
}

void Permissions::Request(const std::vector<std::string>& names) {
    std::lock_guard lock(mutex_);
    for (const auto& n : names) {
        requested_.push_back(n);
        auto it = answers_.find(n);
        if (it != answers_.end()) states_[n] = it->second;
    }
}

void Permissions::Set(const std::string& name, PermissionState state) {
    std::lock_guard lock(mutex_);
    states_[name] = state;
}

void Permissions::SetAnswerOnRequest(const std::string& name, PermissionState answer) {
    std::lock_guard lock(mutex_);
    answers_[name] = answer;
}

std::vector<std::string> Permissions::Requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

}  // namespace engine
