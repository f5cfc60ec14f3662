/*
 * Checks three independent helpers against literal results: shortening an address for the log,
 * reducing a screen size to a ratio, and reading three numbers from text. The first two tests walk
 * a table and print the failing input. The tests share nothing but the process-wide locale.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "module/common/AddressForLog.h"
#include "module/common/AspectRatio.h"
#include "module/common/OrbiUtility.h"

namespace {

// Just the parameter named exactly sign loses its value: design=1 and signature=2 stay, as does
// whatever follows the signature.
TEST(AddressForLog, KeepsPathAndQueryWithoutHostOrSignature) {
    const std::string sign(128, 'a');
    struct Case {
        std::string url, logged;
    } cases[] = {
        {"https://game.example:8443/argame2/frostwings/score?ts=1800000000&sign=" + sign,
         "/argame2/frostwings/score?ts=1800000000&sign=…"},
        {"https://game.example/argame2/frostwings/visibility?state=true&ts=1&sign=" + sign + "&email=a%40b",
         "/argame2/frostwings/visibility?state=true&ts=1&sign=…&email=a%40b"},
        {"https://game.example/prizes?orbiId=x&target=Matchday%201&sign=" + sign + "#top",
         "/prizes?orbiId=x&target=Matchday%201&sign=…#top"},
        {"https://content.example/qor/shared/Unity/Motm/config.json", "/qor/shared/Unity/Motm/config.json"},
        {"https://content.example", "/"},
        {"https://game.example/a?design=1&signature=2&sign=", "/a?design=1&signature=2&sign=…"},
        {"/argame2/score?ts=1&sign=" + sign, "/argame2/score?ts=1&sign=…"},
    };
    for (const auto& c : cases) EXPECT_EQ(qorvote::AddressForLog(c.url), c.logged) << c.url;
}

// A near match is enough: 750 x 1334 reduces exactly to 375 x 667, but 9 x 16 is expected, since
// 1334 / 750 = 1.7787 is close to 16 / 9 = 1.7778.
TEST(AspectRatio, ScreenSizesGiveSmallWholeRatios) {
    struct Case {
        int w, h;
        float x, y;
    } cases[] = {
        {1080, 1920, 9, 16}, {750, 1334, 9, 16}, {1536, 2048, 3, 4}, {1080, 2340, 6, 13},
        {1200, 1920, 5, 8},  {640, 1136, 40, 71}, {1080, 1800, 3, 5}, {1000, 1000, 1, 1},
    };
    for (const auto& c : cases) {
        engine::Vec2 r = qorvote::AspectRatio::GetAspectRatio(c.w, c.h);
        EXPECT_EQ(r.x, c.x) << c.w << " x " << c.h;
        EXPECT_EQ(r.y, c.y) << c.w << " x " << c.h;
    }
    // A zero height stops at once instead of searching forever.
    EXPECT_EQ(qorvote::AspectRatio::GetAspectRatio(1080, 0).y, 1.0f);
}

TEST(OrbiUtility, Vector3FromText) {
    // C library number parsing follows this locale; one with a decimal comma would stop reading
    // 1.5 at the point.
    std::setlocale(LC_NUMERIC, "C");
    auto v = qorvote::OrbiUtility::GetVector3FromString("1.5,2,3");
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 3.0f);
    // Spaces around a number and exponents are accepted, and the fourth number is ignored.
    auto w = qorvote::OrbiUtility::GetVector3FromString("-0.25, 10 ,1e2,9");
    EXPECT_EQ(w.x, -0.25f);
    EXPECT_EQ(w.y, 10.0f);
    EXPECT_EQ(w.z, 100.0f);
}

}  // namespace
