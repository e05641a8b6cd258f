// A fresh play field for each test: the game record and the effects pool
// zeroed, the stand-ins' record emptied, the 240 by 240 layout, the random
// generator seeded; helpers that place eggs on the hexagonal grid and read
// back what the stand-ins saw.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "field_object.h"
#include "stand_in_log.h"

namespace fieldfixture {

// The grid of the tests: row r lies 1536 units below row r - 1, and even
// rows start half a cell left of odd ones. Row -1 is where the hidden row
// hangs.
constexpr std::int32_t kLeft = 5120, kTop = 3072;
std::int32_t CellX(int column, int row);
std::int32_t CellY(int row);

class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // An egg in pool slot `slot`, linked to the eggs around it.
  kabloomo::FieldObject& PutEgg(int slot, int column, int row, std::uint32_t colour,
                                std::uint32_t state = kabloomo::kStateAttached, std::uint32_t special = 0);
  // A hidden row over `columns` cells in the slots from `firstSlot`.
  void PutHiddenRow(int firstSlot, int columns);

  std::vector<kabloomo::stand_in::Call> CallsNamed(const std::string& name) const;
  std::vector<int> Sounds() const;
  // The names of the calls, one a line, with their arguments.
  std::string Transcript(const std::vector<std::string>& names) const;
};

}  // namespace fieldfixture
