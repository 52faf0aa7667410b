/*
 * Checks that the world has health 100 without any setup call.
 */
#include <gtest/gtest.h>

#include "world/model.h"

TEST(Smoke, WorldExists) { EXPECT_EQ(yrk::TheWorld.Info.Health, 100); }
