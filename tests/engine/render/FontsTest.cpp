// Fonts by family: an installed family is its own face, an unknown one falls back to the default.
#include <gtest/gtest.h>

#include "engine/render/Fonts.h"

namespace {

using namespace engine::fonts;

TEST(FontsTest, FamiliesResolveToTheirOwnFaceOrFallBack) {
    // The second family the project installs (scripts/setup) for the match vote.
    ASSERT_TRUE(IsInstalled("Roboto Condensed"));
    EXPECT_NE(Face("Roboto Condensed", false), Face(false));
    EXPECT_NE(Face("Roboto Condensed", true), Face("Roboto Condensed", false));
    EXPECT_EQ(Face("Roboto Condensed Bold", false), Face("Roboto Condensed", true)) << "a family's bold name";
    EXPECT_EQ(Face("Roboto Condensed", false), Face("Roboto Condensed", false)) << "loaded once";

    EXPECT_FALSE(IsInstalled("No Such Family Anywhere"));
    EXPECT_EQ(Face("No Such Family Anywhere", false), Face(false));
    EXPECT_EQ(Face("DejaVu Sans", true), Face(true));
    EXPECT_EQ(Face("", false), Face(false));
}

}  // namespace
