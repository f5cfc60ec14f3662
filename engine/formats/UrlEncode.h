#pragma once
// Percent-encoding of one URL query value.
//
// Contract: letters, digits and "-._~" stay; every other byte (UTF-8 bytes of non-ASCII text
// included) becomes "%" and two upper-case hex digits, so "&", "+", "=" and spaces survive the
// server's decoding unchanged.
//
// UrlPathSegment is the same encoding for one segment of a path, and never a dot segment ("."
// and ".." become "%2E" and "%2E%2E"), so outside text cannot point an address at another folder.
//
// Usage:
//   std::string url = base + "?email=" + engine::UrlEncode(email);
//   std::string folder = host + "/clubs/" + engine::UrlPathSegment(code) + "/";
#include <string>
#include <string_view>

namespace engine {

std::string UrlEncode(std::string_view value);
std::string UrlPathSegment(std::string_view text);
// The reverse, for servers and tests: "%XX" and "+" (as a space) are decoded; a bad escape stays.
std::string UrlDecode(std::string_view value);

}  // namespace engine
