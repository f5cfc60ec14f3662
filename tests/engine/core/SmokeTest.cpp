/*
 * Builds an engine, steps it once and tears it down.
 */
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
TEST(Smoke, Builds) { engine::Engine e; e.Step(0.016); SUCCEED(); }
