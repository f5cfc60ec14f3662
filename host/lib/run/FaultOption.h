#pragma once
// The embedded server's fault option: "/PATH=drop", "/PATH=status:404", "/PATH=delay:1500",
// "/PATH=truncate" (a path ending in "/*" stands for a folder).
#include <string>
#include <utility>

#include "devserver/server/FaultTable.h"
#include "engine/base/Result.h"

namespace qorvote::host {

engine::Result<std::pair<std::string, devserver::Fault>> ParseFault(const std::string& text);

}  // namespace qorvote::host
