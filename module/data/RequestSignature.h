#pragma once
// The signing rule of every signed request to the game server: the request's identifying values,
// then the signing key, then the timestamp "ts", concatenated without separators, hashed with
// SHA-512 over the UTF-8 bytes and written as 128 lower-case hex digits. The key goes only into
// the hashed text: never into an address, a body or the log.
//
// One ts per request: take it once and use the same text in the signed text and in the query.
// Values are signed as they are (unencoded); only the address gets the percent-encoded form.
//
// WithStamp is the one writer of the signed query's "ts" and "sign".
//
//   auto stamp = qorvote::SignRequest({email, state}, settings.dataSigningKey);
//   url = WithStamp(url + "?state=" + state, stamp) + "&email=" + UrlEncode(email);
#include <initializer_list>
#include <string>
#include <string_view>

namespace qorvote {

struct RequestStamp {
    std::string ts;
    std::string sign;
};

// Whole seconds since 1970-01-01 UTC by the device's wall clock, in decimal.
std::string RequestTimestamp();

// The signature of an already concatenated text.
std::string GetSHA512_Managed(std::string_view text);

// Signs values + key + ts with the given ts.
std::string SignValues(std::initializer_list<std::string_view> values, std::string_view key,
                       std::string_view ts);

// Takes ts now and signs with it.
RequestStamp SignRequest(std::initializer_list<std::string_view> values, std::string_view key);

// The address with the stamp's "ts" and "sign" appended: "&ts=…&sign=…", or "?ts=…&sign=…" when the
// address has no query yet.
std::string WithStamp(std::string url, const RequestStamp& stamp);

}  // namespace qorvote
