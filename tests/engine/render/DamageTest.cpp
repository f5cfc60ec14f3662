// What changed between two frames' lists of draws, and the few boxes it is drawn again in.
#include "engine/render/Damage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Damage;
using engine::DrawMark;
using engine::PixelBox;

namespace {

std::string Show(const std::vector<PixelBox>& boxes) {
    std::string s;
    for (const PixelBox& b : boxes)
        s += "[" + std::to_string(b.x0) + "," + std::to_string(b.y0) + " " + std::to_string(b.x1) + "," +
             std::to_string(b.y1) + ")";
    return s;
}

// Whether every pixel of `b` lies in one of `boxes`.
bool Covered(const std::vector<PixelBox>& boxes, PixelBox b) {
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            bool in = false;
            for (const PixelBox& k : boxes) in |= x >= k.x0 && x < k.x1 && y >= k.y0 && y < k.y1;
            if (!in) return false;
        }
    return true;
}

long long Area(const std::vector<PixelBox>& boxes) {
    long long a = 0;
    for (const PixelBox& b : boxes) a += b.area();
    return a;
}

}  // namespace

TEST(DamageTest, OnlyWhatChangedIsDrawnAgainAndTheRestIsLeft) {
    // Three draws, bottom to top: a backdrop over the 200 x 200 surface, a card, a label.
    const DrawMark backdrop{1, 10, {0, 0, 200, 200}}, card{2, 20, {10, 10, 50, 50}}, label{3, 30, {100, 100, 140, 120}};
    struct Case {
        const char* what;
        std::vector<DrawMark> next;
        std::vector<PixelBox> mustRedraw;  // every pixel of these, and (with a few pixels of slack) little else
        bool whole = false;
    };
    DrawMark moved = card, recoloured = label, turned = card;
    moved.bounds = {60, 10, 100, 50};
    recoloured.look = 31;
    turned.bounds = {5, 5, 55, 55};
    turned.look = 21;
    DrawMark newcomer{4, 40, {150, 10, 170, 30}};
    const Case cases[] = {
        {"nothing changed", {backdrop, card, label}, {}},
        {"the card moved: where it was and where it is", {backdrop, moved, label}, {{10, 10, 50, 50}, {60, 10, 100, 50}}},
        {"the label's look changed in place", {backdrop, card, recoloured}, {{100, 100, 140, 120}}},
        {"the card turned, growing", {backdrop, turned, label}, {{5, 5, 55, 55}}},
        {"the card is gone", {backdrop, label}, {{10, 10, 50, 50}}},
        {"a new draw on top", {backdrop, card, label, newcomer}, {{150, 10, 170, 30}}},
        {"a new draw under the card", {backdrop, newcomer, card, label}, {{150, 10, 170, 30}}},
        // The order changed: where the two meet they may now show the other way round. The label
        // is drawn again (a match never goes back); the card, drawn again with it, alone is not.
        {"the label under the card now", {backdrop, label, card}, {{100, 100, 140, 120}}},
        {"the backdrop's look changed: nearly all of it, so all", {{1, 11, {0, 0, 200, 200}}, card, label}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Damage damage;
        std::vector<DrawMark> first{backdrop, card, label};
        EXPECT_TRUE(damage.Next(first, 0, 200, 200).whole) << "a frame not seen before is drawn whole";
        std::vector<DrawMark> next = c.next;
        const Damage::Result& r = damage.Next(next, 0, 200, 200);
        EXPECT_EQ(r.whole, c.whole);
        if (c.whole) continue;
        EXPECT_LE(r.boxes.size(), engine::kDamageBoxes);
        for (const PixelBox& b : c.mustRedraw) EXPECT_TRUE(Covered(r.boxes, b)) << Show(r.boxes);
        EXPECT_LE(Area(r.boxes), Area(c.mustRedraw)) << Show(r.boxes);
    }
}

TEST(DamageTest, WhatLiesUnderItAllTheSurfaceAndForgettingDrawItWhole) {
    Damage damage;
    auto next = [&](uint64_t base, int w, int h) {
        std::vector<DrawMark> marks{{1, 1, {10, 10, 20, 20}}};
        return damage.Next(marks, base, w, h).whole;
    };
    EXPECT_TRUE(next(7, 100, 100));
    EXPECT_FALSE(next(7, 100, 100));
    EXPECT_TRUE(next(8, 100, 100)) << "another clear colour";
    EXPECT_TRUE(next(8, 100, 120)) << "another size";
    EXPECT_FALSE(next(8, 100, 120));
    damage.Forget();
    EXPECT_TRUE(next(8, 100, 120));
}

TEST(DamageTest, BoxesAreFewCoverAllAndCutNoUncutMark) {
    // Many small changes in two far apart groups: joined into few boxes, every pixel kept.
    std::vector<PixelBox> raw;
    for (int i = 0; i < 40; ++i) raw.push_back({i * 3, 0, i * 3 + 2, 10});
    for (int i = 0; i < 40; ++i) raw.push_back({500 + i, 500, 501 + i, 520});
    std::vector<PixelBox> joined = raw;
    engine::JoinBoxes(joined, 8);
    EXPECT_LE(joined.size(), 8u);
    for (const PixelBox& b : raw) EXPECT_TRUE(Covered(joined, b)) << Show(joined);
    EXPECT_LT(Area(joined), 2 * (120 * 10 + 40 * 20)) << "the two groups are not one box round both";

    // A box inside another, one across it, one beside it: one box, no pixel added.
    std::vector<PixelBox> nested{{0, 0, 100, 100}, {10, 10, 20, 20}, {50, 0, 150, 100}, {150, 0, 160, 100}};
    engine::JoinBoxes(nested, 8);
    EXPECT_EQ(Show(nested), "[0,0 160,100)");

    // A change that meets a turned card's corner redraws the whole card (its edges stay as they
    // were drawn), but not more.
    Damage damage;
    const DrawMark turnedCard{1, 1, {100, 100, 200, 200}, true}, dot{2, 1, {190, 190, 210, 210}};
    std::vector<DrawMark> marks{turnedCard, dot};
    damage.Next(marks, 0, 1000, 1000);
    DrawMark moved = dot;
    moved.bounds = {195, 195, 215, 215};
    marks = {turnedCard, moved};
    const Damage::Result& r = damage.Next(marks, 0, 1000, 1000);
    ASSERT_FALSE(r.whole);
    EXPECT_TRUE(Covered(r.boxes, turnedCard.bounds)) << Show(r.boxes);
    EXPECT_TRUE(Covered(r.boxes, {190, 190, 215, 215})) << Show(r.boxes);
    EXPECT_LE(Area(r.boxes), 115 * 115) << Show(r.boxes);
}
