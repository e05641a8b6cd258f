// World units, region masks, the game record's bytes and the checks that
// tell a damaged record from one play can resume.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "display.h"
#include "field_fixture.h"
#include "game_record.h"
#include "world.h"

namespace {
using namespace kabloomo;
using fieldfixture::FieldTest;

// A pixel is 256/3 world units and the fraction is lost both ways: 10 pixels give 853.33, kept as
// 853, and 853 * 3 / 256 is 9.99, read back as 9. Whole cells survive, as 21 pixels are exactly
// 1792. On the way back negatives round down, so -85 gives -1 and not 0.
TEST(WorldUnits, ConvertWithTheirTruncations) {
  struct Row {
    std::int16_t pixels;
    std::int32_t world;
    std::int16_t back;  // px(world(pixels))
  } rows[] = {
      {21, 1792, 21}, {1, 85, 0}, {-1, -85, -1}, {10, 853, 9}, {240, 20480, 240}, {3, 256, 3}, {0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pixels);
    EXPECT_EQ(PixelsToWorld(r.pixels), r.world);
    EXPECT_EQ(WorldToPixels(r.world), r.back);
  }
  EXPECT_EQ(WorldToPixels(85), 0);
  EXPECT_EQ(WorldToPixels(1792), 21);
}

class RegionMaskTest : public FieldTest {};

// The play area of 20480 units a side is cut into four by four areas of 5120, and bit row * 4 +
// column stands for one of them. Edges count as touching, so the point (5120, 5120) sets bits 0,
// 1, 4 and 5, which is 0x0033. Parts of a box outside the play area add no bits.
TEST_F(RegionMaskTest, MarksEveryTouchedArea) {
  struct Row {
    std::int16_t x, y, w, h;
    std::uint16_t mask;
    const char* what;
  } rows[] = {
      {0, 0, 0, 0, 0x0001, "a point at the origin"},
      {0, 0, 5120, 0, 0x0003, "a right edge on the first quarter touches area 1"},
      {0, 0, 5119, 0, 0x0001, "one unit short of it does not"},
      {0, 0, 20480, 20480, 0xFFFF, "the whole play area"},
      {19000, 19000, 1792, 1792, 0x8000, "the bottom right cell"},
      {5120, 5120, 0, 0, 0x0033, "a point on a corner touches four areas"},
      {-100, 0, 200, 1792, 0x0001, "a box over the left edge"},
      {-300, 0, 200, 1792, 0x0000, "a box wholly left of the play area"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(RegionMask(r.x, r.y, r.w, r.h), r.mask);
  }
}

// A small game in progress: a few fields of every width set.
GameRecord SmallGame() {
  // The copy is taken after clearing, so a field not set below is zero. The list of golden bytes
  // relies on this.
  ClearPlayState();
  GameRecord r = Game();
  // Four different bytes, so a wrong byte order would show. The same goes for the counter value
  // and the frame counter below.
  r.checksum = 0xA1B2C3D4;
  r.gameType = 1;
  r.difficulty = 2;
  r.phase = 6;
  r.danger = 1;
  FieldObject& counter = r.fixed[kScoreCounter];
  counter.kind = kKindScoreCounter;
  counter.state = kStateCounter;
  counter.x = -2;
  SetCounterValue(counter, 0x01020304);
  FieldObject& egg = r.eggs[1];
  egg.kind = kKindEgg;
  egg.state = kStateAttached;
  egg.regionMask = 0x8001;
  egg.vy = -3;
  egg.angle = 300;
  // Zero would be a link to slot 0, so the links of an egg without neighbours have to be set to
  // kNoLink.
  for (std::int16_t& link : egg.links) link = kNoLink;
  egg.links[2] = 127;
  SetEggColour(egg, 17);
  SetEggSpecial(egg, 36);
  SetEggDecoration(egg, -7, 4);
  r.visitMarks[127] = 1;
  // Fills the queue to its full 16 entries with different colours, so an entry written to the
  // wrong place is noticed. The last one holds colour 20, the highest that passes, as 21 is
  // refused further down.
  for (std::uint32_t i = 0; i < 15; ++i) r.queue[i] = {1 + i, 0};
  r.queue[15] = {20, 34};
  r.queueLength = 16;
  r.coloursPresent[0] = 5;
  r.colourCount = 1;
  r.frameCounter = 0x11223344;
  r.multiplier = 4;
  r.shakeChance = -1;
  // -20480 is 0xFFFFB000, whose lowest byte is 0. That is why the golden list starts this field at
  // its second byte, 14169.
  r.boxGreatest[1] = -20480;
  r.creaturesHit = 0x0506;
  r.levelName[0] = 'K';
  r.instructionsPage = 2;
  return r;
}

TEST(GameRecordBytes, SmallGameMatchesItsBytesAndReadsBack) {
  const GameRecord game = SmallGame();
  // The buffer starts as 0xEE, so a byte the writer skips, padding included, differs from the
  // expected 0 and fails the comparison.
  std::vector<std::uint8_t> bytes(kGameRecordSize, 0xEE);
  WriteGameRecord(game, bytes.data());
  // Every byte that is not 0, by offset; the egg is slot 1 of the pool at
  // 2308, so its fields start at 2396.
  const std::vector<std::pair<std::size_t, std::uint8_t>> golden = {
      {0, 0xD4},     {1, 0xC3},     {2, 0xB2},     {3, 0xA1},     {4, 1},        {8, 2},
      {12, 6},       {16, 1},       {20, 8},       {24, 11},      {40, 0xFE},    {41, 0xFF},
      {42, 0xFF},    {43, 0xFF},                                  // the score counter, x = -2
      {92, 0x04},    {93, 0x03},    {94, 0x02},    {95, 0x01},    // its value at 72
      {2396, 1},     {2400, 2},     {2404, 0x01},  {2405, 0x80},  // the egg: kind, state, mask
      {2444, 0xFD},  {2445, 0xFF},  {2446, 0xFF},  {2447, 0xFF},  // vy = -3
      {2448, 0x2C},  {2449, 0x01},                                // angle 300
      {2450, 0xFF},  {2451, 0xFF},  {2452, 0xFF},  {2453, 0xFF},  {2454, 127},   {2456, 0xFF},
      {2457, 0xFF},  {2458, 0xFF},  {2459, 0xFF},  {2460, 0xFF},  {2461, 0xFF},  // links, 127 on the right
      {2464, 17},    {2468, 36},    {2474, 0xF9},  {2475, 4},                    // colour, special, decoration
      {13827, 1},                                                                // the last visit mark
      {13948, 20},   {13952, 34},                                                // queue entry 15
      {13956, 5},    {14106, 16},   {14116, 1},    {14144, 0x44}, {14145, 0x33}, {14146, 0x22},
      {14147, 0x11}, {14148, 4},    {14152, 0xFF}, {14153, 0xFF}, {14169, 0xB0}, {14170, 0xFF},
      {14171, 0xFF},  // greatest y = -20480
      {14180, 0x06}, {14181, 0x05}, {14182, 'K'},  {14246, 2},
  };
  std::vector<std::uint8_t> expected(kGameRecordSize, 0);
  // Queue entries lie eight bytes apart with the colour first: entry 15 is at 13828 + 8 * 15 =
  // 13948, where the list above has its 20. The colours of the entries before it are filled in by
  // the loop below.
  for (const auto& [offset, value] : golden) expected[offset] = value;
  // Queue colours 1-15.
  for (std::size_t i = 0; i < 15; ++i) expected[13828 + 8 * i] = static_cast<std::uint8_t>(1 + i);
  // Compared one by one so that a failure names the offset, which leads to the field in the list
  // above.
  for (std::size_t i = 0; i < kGameRecordSize; ++i) {
    if (bytes[i] != expected[i]) ADD_FAILURE() << "byte " << i << ": " << int(bytes[i]) << " not " << int(expected[i]);
  }

  // Reading and writing again must give the same bytes. That catches a field the reader drops,
  // even one the checks below do not name.
  GameRecord back{};
  ASSERT_TRUE(ReadGameRecord(bytes.data(), bytes.size(), &back));
  std::vector<std::uint8_t> again(kGameRecordSize);
  WriteGameRecord(back, again.data());
  EXPECT_EQ(again, bytes);
  EXPECT_EQ(back.eggs[1].links[2], 127);
  EXPECT_EQ(EggDecorationX(back.eggs[1]), -7);
  // A buffer one byte too short is refused.
  EXPECT_FALSE(ReadGameRecord(bytes.data(), bytes.size() - 1, &back));
}

// The undamaged record is asserted valid first; otherwise the rows below could pass for a reason
// that has nothing to do with their damage.
TEST(GameRecordFieldsValid, OneBadFieldMakesARecordDamaged) {
  ASSERT_TRUE(GameRecordFieldsValid(SmallGame()));
  // Zeros pass even where the smallest real value is higher: multiplier 0 is accepted here, while
  // multiplier 1 is refused below.
  GameRecord blank{};
  EXPECT_TRUE(GameRecordFieldsValid(blank)) << "the record of no game";

  // Each row changes a valid record just enough to break one rule. The rules reach past the eggs
  // in play: the link of 200 sits in slot 7, which is free, and still counts as damage.
  struct Row {
    const char* what;
    std::function<void(GameRecord&)> damage;
  } rows[] = {
      {"game type 2", [](GameRecord& r) { r.gameType = 2; }},
      {"difficulty 3", [](GameRecord& r) { r.difficulty = 3; }},
      {"phase 9", [](GameRecord& r) { r.phase = 9; }},
      {"a kind past the tables", [](GameRecord& r) { r.eggs[1].kind = 14; }},
      {"a state past the tables", [](GameRecord& r) { r.eggs[1].state = 18; }},
      {"a pool slot in use that is no egg", [](GameRecord& r) { r.eggs[1].kind = kKindWall; }},
      {"a free slot with a state", [](GameRecord& r) { r.eggs[3].state = kStateAttached; }},
      {"a fixed slot of the wrong kind", [](GameRecord& r) { r.fixed[kScoreCounter].kind = kKindEgg; }},
      {"a link past the pool", [](GameRecord& r) { r.eggs[1].links[0] = 128; }},
      {"a link below -1", [](GameRecord& r) { r.eggs[1].links[5] = -2; }},
      {"a link of a freed slot", [](GameRecord& r) { r.eggs[7].links[1] = 200; }},
      {"colour 0 on a live egg", [](GameRecord& r) { SetEggColour(r.eggs[1], 0); }},
      {"colour 25", [](GameRecord& r) { SetEggColour(r.eggs[1], 25); }},
      {"special 24", [](GameRecord& r) { SetEggSpecial(r.eggs[1], 24); }},
      {"special 37", [](GameRecord& r) { SetEggSpecial(r.eggs[1], 37); }},
      {"a sprite frame past the table",
       [](GameRecord& r) {
         // The slot is empty in SmallGame, so it gets a matching kind and state first. That leaves
         // the frame as the one thing wrong with it.
         r.fixed[kCreature].kind = kKindSprite;
         r.fixed[kCreature].state = kStateCreature;
         SetSpriteFrame(r.fixed[kCreature], 18);
       }},
      {"a banner frame past the table",
       [](GameRecord& r) {
         r.fixed[kGuideBanner].kind = kKindBanner;
         r.fixed[kGuideBanner].state = kStateTimedBanner;
         SetBannerFrame(r.fixed[kGuideBanner], 20);
       }},
      {"a slingshot angle of 0",
       [](GameRecord& r) {
         // No angle is set: the 0 left from the cleared record is the damage. Kind and state only
         // bring the slot into use.
         r.fixed[kSlingshot].kind = kKindSlingshot;
         r.fixed[kSlingshot].state = kStateShown;
       }},
      {"an angle of 360", [](GameRecord& r) { r.eggs[1].angle = 360; }},
      {"a queue of 17", [](GameRecord& r) { r.queueLength = 17; }},
      {"a next entry past the queue",
       [](GameRecord& r) {
         // The queue is shortened as well, because entry 3 would lie inside the full queue of 16.
         r.queueLength = 2;
         r.nextQueueEntry = 3;
       }},
      {"a queue colour of 21", [](GameRecord& r) { r.queue[3].colour = 21; }},
      {"18 colours present", [](GameRecord& r) { r.colourCount = 18; }},
      {"a present colour of 18", [](GameRecord& r) { r.coloursPresent[0] = 18; }},
      {"a gauge step of 0",
       [](GameRecord& r) {
         // As with the slingshot, the step of 0 is what the cleared record already holds.
         r.fixed[kGauge].kind = kKindGauge;
         r.fixed[kGauge].state = kStateGauge;
       }},
      {"combo 10", [](GameRecord& r) { r.combo = 10; }},
      {"multiplier 1", [](GameRecord& r) { r.multiplier = 1; }},
      {"multiplier 5", [](GameRecord& r) { r.multiplier = 5; }},
      {"a name without its terminator",
       [](GameRecord& r) {
         // Overwrites the whole array, its last element included, so no zero is left to end the
         // name.
         for (std::uint16_t& c : r.levelName) c = 'A';
       }},
      {"instructions page 3", [](GameRecord& r) { r.instructionsPage = 3; }},
      {"a speed no mover makes", [](GameRecord& r) { r.eggs[1].vx = 1 << 16; }},
      {"a place far off the field", [](GameRecord& r) { r.eggs[1].y = -(1 << 20); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh record for each row keeps the damage of one from hiding what the next one does.
    GameRecord r = SmallGame();
    row.damage(r);
    EXPECT_FALSE(GameRecordFieldsValid(r));
  }
}

}  // namespace
