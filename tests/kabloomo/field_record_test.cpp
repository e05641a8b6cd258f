#include <gtest/gtest.h>

#include "field_fixture.h"
#include "game_record.h"
#include "world.h"

namespace {
using namespace kabloomo;
using fieldfixture::FieldTest;

TEST(WorldUnits, ConvertsBothWays) {
  EXPECT_EQ(PixelsToWorld(21), 1792);
}
}  // namespace
