#pragma once
// Worlds for the world source tests: built by the engine and saved, or made
// straight in the stored form with the unusual encodings a file may carry.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "worldsrc/stored_world.h"
#include "worldsrc/world_source.h"

namespace yrk::testing {

using worldsrc::Bytes;

// Starts the engine state the loader needs (element table, texts, store).
class WorldSourceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Whether the engine's loader takes the file without repair.
  static bool EngineLoads(const Bytes& file);
  // Unpacks and packs; the packed bytes (empty, with a failure, when either
  // step fails).
  static Bytes RoundTrip(const Bytes& file, worldsrc::SourceFiles* source = nullptr);
};

// A world of 1..4 random boards built with the engine and saved by it.
Bytes RandomEngineWorld(std::mt19937& rng);
// A stored world with random content in unusual but loadable encodings:
// split and count-0 runs, elements above the table, string bytes behind the
// text, shared-script references the engine would not choose, padding and
// trailing bytes, the old header.
worldsrc::StoredWorld RandomStoredWorld(std::mt19937& rng);
// A small plain world of two boards saved by the engine, strings without
// leftover bytes.
Bytes PlainEngineWorld();

}  // namespace yrk::testing
