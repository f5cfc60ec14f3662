/*
 * Keeps builds in a vector searched linearly by name; a replaced build keeps its position. Find
 * returns a pointer into that vector, so a later Add may invalidate it.
 */
#include "host/lib/BuildCatalog.h"

namespace qorvote::host {

void BuildCatalog::Add(Build build) {
    for (auto& b : builds_)
        if (b.name == build.name) {
            b = std::move(build);
            return;
        }
    builds_.push_back(std::move(build));
}

const Build* BuildCatalog::Find(const std::string& name) const {
    for (const auto& b : builds_)
        if (b.name == name) return &b;
    return nullptr;
}

std::vector<std::string> BuildCatalog::Names() const {
    std::vector<std::string> names;
    for (const auto& b : builds_) names.push_back(b.name);
    return names;
}

}  // namespace qorvote::host
