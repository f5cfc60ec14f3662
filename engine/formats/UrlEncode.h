#pragma once
// Percent-encoding of one URL query value.
//
// Contract: letters, digits and "-._~" stay; every other byte (UTF-8 bytes of non-ASCII text
// included) becomes "%" and two upper-case hex digits, so "&", "+", "=" and spaces survive the
// server's decoding unchanged.
//
// Usage:
//   std::string url = base + "?email=" + engine::UrlEncode(email);
#include <string>
#include <string_view>

namespace engine {

std::string UrlEncode(std::string_view value);
// The reverse, for servers and tests: "%XX" and "+" (as a space) are decoded; a bad escape stays.
std::string UrlDecode(std::string_view value);

}  // namespace engine
