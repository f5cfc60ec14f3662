#pragma once
// The form of an address that may go to the log: the path and query only, with the value of a
// "sign" query parameter replaced by "…". The scheme and host are settings of the build and the
// signature proves the request, so neither reaches the log; the request itself is unchanged.
//
//   engine::Log("Starting Motm: " + qorvote::AddressForLog(dataURL));
//   AddressForLog("https://host/argame2/score?ts=1&sign=ab12")  // "/argame2/score?ts=1&sign=…"
#include <string>
#include <string_view>

namespace qorvote {

std::string AddressForLog(std::string_view url);

}  // namespace qorvote
