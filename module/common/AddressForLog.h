#pragma once
// The form of an address that may go to the log: the path and query only. The scheme and host are
// settings of the build, which never reach the log.
//
//   engine::Log("Starting Motm: " + qorvote::AddressForLog(dataURL));
#include <string>
#include <string_view>

namespace qorvote {

std::string AddressForLog(std::string_view url);

}  // namespace qorvote
