#include "field_fixture.h"

#include <algorithm>

#include "eggs.h"
#include "engine.h"
#include "game_record.h"
#include "layout_table.h"

namespace fieldfixture {

using namespace kabloomo;

// CellX(0, 0) is 5120 - 896 = 4224 and CellX(0, 1) is 5120. Row -1 counts as odd, since -1 % 2 is
// -1.
std::int32_t CellX(int column, int row) { return kLeft + column * 1792 - (row % 2 == 0 ? 896 : 0); }
std::int32_t CellY(int row) { return kTop + row * 1536; }

void FieldTest::SetUp() {
  ClearPlayState();
  stand_in::Reset();
  stand_in::Control().eggDecorations = false;
  SetCurrentLayout(&kLayoutMode67);
  vuv::shell::SeedRandom(1);
}

FieldObject& FieldTest::PutEgg(int slot, int column, int row, std::uint32_t colour, std::uint32_t state,
                               std::uint32_t special) {
  FieldObject& egg = PoolEgg(slot);
  EggInit(egg, colour, special, state, CellX(column, row), CellY(row), 0, 0, true);
  return egg;
}

void FieldTest::PutHiddenRow(int firstSlot, int columns) {
  for (int c = 0; c < columns; ++c) PutEgg(firstSlot + c, c, -1, 1, kStateHidden);
}

std::vector<stand_in::Call> FieldTest::CallsNamed(const std::string& name) const {
  std::vector<stand_in::Call> out;
  std::copy_if(stand_in::Calls().begin(), stand_in::Calls().end(), std::back_inserter(out),
               [&](const stand_in::Call& c) { return c.name == name; });
  return out;
}

// The first argument of the call is taken as the sound, so a recorded call must have at least one.
std::vector<int> FieldTest::Sounds() const {
  std::vector<int> out;
  for (const stand_in::Call& c : CallsNamed("AppPlaySound")) out.push_back(c.args[0]);
  return out;
}

std::string FieldTest::Transcript(const std::vector<std::string>& names) const {
  std::string out;
  for (const stand_in::Call& c : stand_in::Calls()) {
    if (std::find(names.begin(), names.end(), c.name) == names.end()) continue;
    out += c.name;
    for (std::int32_t a : c.args) out += " " + std::to_string(a);
    out += "\n";
  }
  return out;
}

}  // namespace fieldfixture
