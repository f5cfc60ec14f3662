/*
 * Checks hashing, time conversion and URL encoding against fixed answers, mostly by running small
 * tables through one function. The tests share no state. The hash test over parts also compares
 * two ways of calling Sha512Hex with each other, on two threads at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/formats/Sha512.h"
#include "engine/formats/Timestamp.h"
#include "engine/formats/UrlEncode.h"

namespace {

TEST(Sha512, KnownVectors) {
    struct Case {
        std::string text, hex;
    } cases[] = {
        {"", "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
        {"abc", "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {"P\xc3\xa9rez \xc3\xb1", "c45a7fb68ff91d78c417cd5f028c8426552b6eff3af1f9c00ac243891b9a1ac4ec12305a0fa418a233b01b9dcc864ae08e793c4d33c608bc74b6e4e0714b18b6"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Sha512Hex(c.text), c.hex) << c.text;
}

// Parts are hashed as the one text they make, on any thread (each has its own context).
TEST(Sha512, PartsHashAsTheirConcatenation) {
    // An empty list and a list of empty strings must both hash like empty text. One case splits
    // the two bytes of é between parts, so parts must be joined as bytes, not as characters.
    const std::vector<std::vector<std::string_view>> cases = {
        {}, {"abc"}, {"a", "", "bc"}, {"", ""}, {"fan@example.org", "K3y", "1700000000"},
        {"P\xc3", "\xa9rez"}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
    };
    auto check = [&] {
        for (const auto& parts : cases) {
            std::string joined;
            for (auto p : parts) joined += p;
            EXPECT_EQ(engine::Sha512Hex(std::span<const std::string_view>(parts)), engine::Sha512Hex(joined)) << joined;
        }
        EXPECT_EQ(engine::Sha512Hex({"a", "b", "c"}), engine::Sha512Hex("abc"));
    };
    // Both threads run the same check at the same time. The lambda holds cases by reference, so
    // the thread must be joined before this function returns.
    std::thread other(check);
    check();
    other.join();
}

TEST(Timestamp, WholeSecondsCutTowardZero) {
    using namespace std::chrono;
    system_clock::time_point t(milliseconds(1700000000999));
    EXPECT_EQ(engine::TimestampText(t), "1700000000");
    // Minus 1.5 seconds gives -1, where rounding down would give -2.
    EXPECT_EQ(engine::UnixSeconds(system_clock::time_point(milliseconds(-1500))), -1);
    // 2^33 seconds does not fit a signed 32-bit integer, so the result stops at the largest one
    // instead of wrapping.
    EXPECT_EQ(engine::UnixSeconds(system_clock::time_point(seconds(1LL << 33))), 2147483647);
    EXPECT_EQ(engine::TimestampText(system_clock::time_point{}), "0");
}

TEST(UrlEncode, QueryValues) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a&b", "a%26b"},
        {"a+b@c.com", "a%2Bb%40c.com"},
        {"two words", "two%20words"},
        {"\xc3\xb1", "%C3%B1"},
        {"safe-._~AZaz09", "safe-._~AZaz09"},
        {"=?/#%", "%3D%3F%2F%23%25"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::UrlEncode(c.in), c.out) << c.in;
        EXPECT_EQ(engine::UrlDecode(engine::UrlEncode(c.in)), c.in) << c.in;
    }
    // Decoding accepts more than UrlEncode writes: a plus becomes a space, though the encoder
    // writes %20, and the incomplete %2 at the end stays as it is.
    EXPECT_EQ(engine::UrlDecode("a+b%2"), "a b%2");
}

// Dots are encoded only when the whole segment is "." or "..". In "../x" the slash becomes %2F, so
// the dots are no longer a segment of their own and stay.
TEST(UrlEncode, PathSegmentsAreNeverDotSegments) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {".", "%2E"}, {"..", "%2E%2E"}, {"...", "..."}, {"../x", "..%2Fx"}, {"Veza Zaviz", "Veza%20Zaviz"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::UrlPathSegment(c.in), c.out) << c.in;
}

}  // namespace
