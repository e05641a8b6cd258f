// High-score tables: ranking and insertion, the checksum and its modular
// power, scrambling, stored records good and tampered, default texts,
// drawing, the name dialog and the owner's name.
#include <unistd.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "ce/registry.h"
#include "ce/shell.h"
#include "engine_bundle.h"
#include "engine_fixture.h"
#include "highscore_draw.h"
#include "highscore_record.h"
#include "highscore_text.h"
#include "vuv/highscore.h"

namespace {

using Table = std::unique_ptr<ZQHighscoreTable, void (*)(ZQHighscoreTable*)>;

// The deleter is part of the type, so a table goes back through ZQFreeHighscoreTable when its
// handle leaves scope. Tests pass Make(...).get() straight into a call; the temporary lives until
// the end of that full expression, long enough for the call.
Table Make(std::uint16_t count, std::uint32_t order) {
  return Table(ZQCreateHighscoreTable(count, order), ZQFreeHighscoreTable);
}

// 2500, 2000, 1500, 1000, 500 (or their order reversed for lower-is-better).
Table Kabloomo(std::uint32_t order = 0) {
  // Scores are written straight into the entries, best first for the given order: with a non-zero
  // order, entry 0 gets scores[4], which is 500, and entry 4 gets 2500. Because this bypasses
  // ZQInsertHighscore, the checksum has to be computed by hand afterwards, or a stored copy would
  // be refused on reading.
  Table t = Make(5, order);
  const std::uint32_t scores[] = {2500, 2000, 1500, 1000, 500};
  for (int i = 0; i < 5; ++i) t->entries[static_cast<std::size_t>(i)].score = scores[order ? 4 - i : i];
  t->checksum = ZQComputeHighscoreChecksum(t.get());
  return t;
}

// Lists the scores in rank order, so one comparison covers both values and positions.
std::vector<std::uint32_t> Scores(const ZQHighscoreTable& t) {
  std::vector<std::uint32_t> out;
  for (const ZQHighscoreEntry& e : t.entries) out.push_back(e.score);
  return out;
}

std::u16string Name(const char16_t* n) { return std::u16string(n); }

class Highscores : public EngineTest {
 protected:
  // The fixture bundle supplies the default texts that later tests ask for by number. Version 1 is
  // what a stored record must carry to be read, and a lowest encoding of 0 lets both encodings
  // through; single tests change the latter and must put it back.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(ce::testing::UseBundle(EngineBundle("highscore_fixture")));
    vuv::AppDescription().highscoreVersion = 1;
    vuv::AppDescription().lowestHighscoreEncoding = 0;
  }
};

TEST_F(Highscores, PositionsAndTheTieRule) {
  // For the higher-is-better table, 501 beats the last score of 500 and takes place 4, while 500
  // only ties and gets -1. Reversed, the table runs 500 to 2500, so 1000 ties with entry 1 and
  // lands at 2, and 2499 just beats the last.
  const struct {
    std::uint32_t order;
    std::uint32_t score;
    int position;
  } cases[] = {
      {0, 500, -1},  {0, 501, 4},  {0, 2000, 2}, {0, 3000, 0}, {0, 0, -1},  // equal goes below
      {1, 2500, -1}, {1, 2499, 4}, {1, 1000, 2}, {1, 1, 0},    {1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << " score " << c.score);
    EXPECT_EQ(ZQGetHighscorePosition(Kabloomo(c.order).get(), c.score), c.position);
  }
  // With no entries there is no place to give. A fresh single entry holds 0, so a score of 1 beats
  // it and takes place 0.
  EXPECT_EQ(ZQGetHighscorePosition(Make(0, 0).get(), 10), -1);
  EXPECT_EQ(ZQGetHighscorePosition(Make(1, 0).get(), 1), 0);
  // A lower-is-better table made empty takes nothing until filled from defaults.
  EXPECT_EQ(ZQGetHighscorePosition(Make(3, 1).get(), 1), -1);
}

TEST_F(Highscores, InsertionShiftsDropsAndCutsTheName) {
  Table t = Kabloomo();
  // 3000 beats every entry, so the others move down one and 500 falls off the end. The name field
  // keeps eleven characters, the trailing space of "A name far " being the eleventh.
  EXPECT_EQ(ZQInsertHighscore(t.get(), 3000, u"A name far too long", 9), 0);
  EXPECT_EQ(Scores(*t), (std::vector<std::uint32_t>{3000, 2500, 2000, 1500, 1000}));
  EXPECT_EQ(Name(t->entries[0].name), u"A name far ");
  EXPECT_EQ(t->entries[0].extra, 9u);
  // Insertion must refresh the checksum itself; a caller that stores the table straight afterwards
  // does not recompute it.
  EXPECT_EQ(t->checksum, ZQComputeHighscoreChecksum(t.get()));
  EXPECT_EQ(ZQInsertHighscore(t.get(), 1001, u"Last", 0), 4);
  EXPECT_EQ(Scores(*t), (std::vector<std::uint32_t>{3000, 2500, 2000, 1500, 1001}));
  // A snapshot of the whole encoded record shows that a refused insertion alters nothing, whether
  // scores, names or checksum. The tie with the last entry, 1001, is what gets refused.
  auto before = vuv::highscore::Encode(*t);
  EXPECT_EQ(ZQInsertHighscore(t.get(), 1001, u"Tie", 0), -1);
  EXPECT_EQ(vuv::highscore::Encode(*t), before);
}

// The modular power against Python's pow on random triples near 2^32.
TEST_F(Highscores, ModularPowerAgreesWithPython) {
  // The fixed seed repeats the same triples on each run. Base and modulus lie between 0xFFEFFFFF
  // and 0xFFFFFFFF, so intermediate products come close to 2^64 and would expose arithmetic done
  // in 32 bits. They are drawn independently, so the base can also exceed the modulus.
  std::mt19937 random(20260419);
  std::uniform_int_distribution<std::uint32_t> low(0, 1u << 20);
  std::vector<std::array<std::uint32_t, 3>> triples;
  for (int i = 0; i < 40; ++i) {
    triples.push_back({0xFFFFFFFFu - low(random), static_cast<std::uint32_t>(random()), 0xFFFFFFFFu - low(random)});
  }
  // The last triple uses the checksum's own modulus and exponent with the largest residue, modulus
  // minus one.
  triples.push_back({vuv::highscore::kModulus - 1, vuv::highscore::kExponent, vuv::highscore::kModulus});
  std::ostringstream script;
  // The single quotes keep the shell from interpreting the parentheses, and Python accepts the
  // trailing comma the loop leaves. One process answers all triples, one line each in the order
  // given.
  script << "python3 -c 'for v, e, m in [";
  for (const auto& t : triples) script << "(" << t[0] << "," << t[1] << "," << t[2] << "),";
  script << "]: print(pow(v, e, m))'";
  FILE* pipe = popen(script.str().c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // Answers are matched to triples by order alone, so a missing line has to end the test at once;
  // otherwise each later comparison would be off by one.
  for (const auto& t : triples) {
    unsigned long long expected = 0;
    ASSERT_EQ(std::fscanf(pipe, "%llu", &expected), 1) << "python3 gave no answer";
    EXPECT_EQ(vuv::encrypt(t[0], t[1], t[2]), expected) << t[0] << "^" << t[1] << " mod " << t[2];
  }
  EXPECT_EQ(pclose(pipe), 0);
}

TEST_F(Highscores, ChecksumFoldsEveryScoreInBothEncodings) {
  for (std::uint8_t encoding : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    // The encoding is set before the sum is taken, so baseline and variant are computed under the
    // same encoding and differ in a single score.
    Table a = Kabloomo();
    a->encoding = encoding;
    std::uint32_t sum = ZQComputeHighscoreChecksum(a.get());
    for (std::size_t i = 0; i < 5; ++i) {
      Table b = Kabloomo();
      b->encoding = encoding;
      // Raising one entry by one, for example 2500 to 2501, has to change the sum. Trying each
      // index in turn catches a loop that skips the first or last entry.
      b->entries[i].score += 1;
      EXPECT_NE(ZQComputeHighscoreChecksum(b.get()), sum) << "entry " << i;
    }
    // A zero counts as one.
    Table z = Kabloomo(), one = Kabloomo();
    z->encoding = one->encoding = encoding;
    // The tables differ in the last entry alone, 0 against 1, and must give equal sums.
    z->entries[4].score = 0;
    one->entries[4].score = 1;
    EXPECT_EQ(ZQComputeHighscoreChecksum(z.get()), ZQComputeHighscoreChecksum(one.get()));
  }
  EXPECT_EQ(ZQComputeHighscoreChecksum(Make(0, 0).get()), 0u);
}

// Golden vector from this independent script of the rule:
//   key = (0x1A2B3C4D).to_bytes(4, 'little'); k = key[3]
//   for i in range(64): out.append(i ^ k); k = (key[i % 4] + k) % 256
TEST_F(Highscores, ScrambleMatchesItsGoldenVectorAndUndoesItself) {
  // A 64-byte head and two 32-byte entries. Bytes 52 to 55 hold the checksum 0x1A2B3C4D, lowest
  // byte first, and supply the key; byte 57 is the encoding that turns scrambling on.
  std::vector<std::uint8_t> record(128, 0);
  record[52] = 0x4D, record[53] = 0x3C, record[54] = 0x2B, record[55] = 0x1A;
  record[57] = 1;
  for (int i = 0; i < 64; ++i) record[static_cast<std::size_t>(64 + i)] = static_cast<std::uint8_t>(i);
  const std::vector<std::uint8_t> plain = record;
  ZQScrambleHighscoreTable(record.data(), record.size());
  // The first bytes by hand: k starts at 0x1A, so 0 becomes 1a. Then k is 0x4D + 0x1A = 0x67 and 1
  // becomes 66; then 0x3C + 0x67 = 0xA3 and 2 becomes a1.
  const char* golden =
      "1a66a1cdec30779bbe0a356188dc0337428ec9153478bfc3f6226db9a0145b6f"
      "aaf6311d7c80c72b0e5a85f1d86c5387f23e7945a4e82f736692dd2910448bdf";
  for (int i = 0; i < 64; ++i) {
    unsigned byte = 0;
    std::sscanf(golden + 2 * i, "%2x", &byte);
    ASSERT_EQ(record[static_cast<std::size_t>(64 + i)], byte) << "byte " << i;
  }
  EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 64, record.begin()));  // the head stays plain
  // A second pass restores the record because the key stream comes from the checksum in the plain
  // head and not from the data. Scrambling the head as well would lose the key.
  ZQScrambleHighscoreTable(record.data(), record.size());
  EXPECT_EQ(record, plain);
  record[57] = 0;  // encoding 0: nothing to do
  ZQScrambleHighscoreTable(record.data(), record.size());
  // Only the entries are compared, since byte 57 in the head was just changed on purpose.
  EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + 64, record.end()),
            std::vector<std::uint8_t>(plain.begin() + 64, plain.end()));
}

TEST_F(Highscores, WrittenTablesReadBackInBothEncodings) {
  for (std::uint8_t encoding : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    Table t = Kabloomo();
    // Kabloomo took its checksum before the encoding was changed. The insertion that follows
    // recomputes it, so the order of these two steps matters for a record that must read back.
    t->encoding = encoding;
    ZQInsertHighscore(t.get(), 2200, u"Dot", 4);
    t->nameSlots[1][0] = u'Q';
    t->lastPosition = 2;
    ASSERT_EQ(ZQWriteHighscoreTable(t.get(), 0x6830), 0);
    // 64 bytes of head plus five entries of 32 make the 224 bytes stored.
    std::vector<std::uint8_t> stored(7 * 32);
    ASSERT_EQ(ZQReadPreferences(0x6830, vuv::kSaved, stored.data(), 7 * 32), 0);
    // Encode gives the plain form whatever the encoding, which shows that writing scrambles a copy
    // and leaves the table in memory readable. The stored head must match it in both cases, the
    // stored entries only with encoding 0.
    std::vector<std::uint8_t> plain = vuv::highscore::Encode(*t);
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 64, stored.begin()));
    EXPECT_EQ(std::equal(plain.begin() + 64, plain.end(), stored.begin() + 64), encoding == 0);

    Table back = Make(5, 0);
    ASSERT_EQ(ZQReadHighscoreTable(back.get(), 0x6830), 0);
    // Comparing encoded records covers the name slot and last position set above along with the
    // scores.
    EXPECT_EQ(vuv::highscore::Encode(*back), plain);
  }
}

// Records of the right size altered in one field: refused, the live table
// untouched, and the defaults then load as a game would have them.
TEST_F(Highscores, TamperedRecordsAreRefusedAndTheDefaultsLoad) {
  Table good = Kabloomo();
  good->encoding = 1;
  // The encoding was changed after Kabloomo summed the scores, so the sum is taken again; each
  // refusal below then stems from the one altered byte.
  good->checksum = ZQComputeHighscoreChecksum(good.get());
  const std::vector<std::uint8_t> plain = vuv::highscore::Encode(*good);
  // Values are XORed into the stored byte. Count 5 becomes 205, encoding 1 becomes 6 and version 1
  // becomes 8. A bad shape gives -1, a failed checksum -13 and another version -14, so a caller
  // can tell them apart.
  const struct {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
    ZQStatus status;
  } cases[] = {
      {"count", 0, 200, -1},          // would have the entries read past the record
      {"order", 48, 1, -1},           //
      {"encoding", 57, 7, -1},        //
      {"checksum", 52, 0x55, -13},    //
      {"a score", 64 + 32, 0x77, -13},  // the second entry's lowest byte, scrambled or not
      {"version", 56, 9, -14},        //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> stored = plain;
    ZQScrambleHighscoreTable(stored.data(), stored.size());
    // XOR works equally on scrambled and plain bytes: the low byte of 2000 (0x7D0) goes from 0xD0
    // to 0xA7, so the score unscrambles to 1959 and the sum no longer fits.
    stored[c.offset] ^= c.value;
    ASSERT_EQ(ZQWritePreferences(0x6831, vuv::kSaved, stored.data(), static_cast<std::uint32_t>(stored.size())), 0);
    Table live = Make(5, 0);
    // The live table is captured before the read, because a refused record must not leave it half
    // filled.
    const std::vector<std::uint8_t> before = vuv::highscore::Encode(*live);
    EXPECT_EQ(ZQReadHighscoreTable(live.get(), 0x6831), c.status);
    EXPECT_EQ(vuv::highscore::Encode(*live), before);
    EXPECT_EQ(ZQResetHighscoreTable(live.get(), 50), 0);
    EXPECT_EQ(Scores(*live), (std::vector<std::uint32_t>{2500, 2000, 1500, 1000, 500}));
  }
}

TEST_F(Highscores, ReadingChecksVersionEncodingAndTheShapeOfWhatCameBack) {
  Table t = Kabloomo();
  t->version = 0;
  // The checksum is valid, so the -14 below comes from the version and not from damaged scores.
  t->checksum = ZQComputeHighscoreChecksum(t.get());
  ASSERT_EQ(ZQWriteHighscoreTable(t.get(), 0x6832), 0);
  EXPECT_EQ(ZQReadHighscoreTable(Make(5, 0).get(), 0x6832), -14);  // stored before the version became 1

  t->version = 1;
  ASSERT_EQ(ZQWriteHighscoreTable(t.get(), 0x6832), 0);
  vuv::AppDescription().lowestHighscoreEncoding = 1;
  EXPECT_EQ(ZQReadHighscoreTable(Make(5, 0).get(), 0x6832), -14);  // encoding 0 no longer accepted
  // Set back at once: the records read further down also use encoding 0.
  vuv::AppDescription().lowestHighscoreEncoding = 0;

  // Unterminated names and an impossible last position come back safe.
  std::vector<std::uint8_t> r = vuv::highscore::Encode(*t);
  // Bytes 4 to 47 are two name slots of eleven characters, filled here with no terminator. The
  // loop does the same to the 24 name bytes of each entry. The checksum is left as it was and
  // still passes, so names and last position need checks of their own on reading.
  std::fill(r.begin() + 4, r.begin() + 48, 0x41);
  for (std::size_t e = 0; e < 5; ++e) std::fill(r.begin() + 64 + 32 * e + 4, r.begin() + 64 + 32 * e + 28, 0x42);
  r[2] = 9;
  ASSERT_EQ(ZQWritePreferences(0x6833, vuv::kSaved, r.data(), static_cast<std::uint32_t>(r.size())), 0);
  Table back = Make(5, 0);
  ASSERT_EQ(ZQReadHighscoreTable(back.get(), 0x6833), 0);
  EXPECT_EQ(back->lastPosition, -1);
  // Twelve characters fill the field, and the last gives way to the terminator: eleven remain. A
  // slot holds eleven and returns ten.
  EXPECT_EQ(Name(back->entries[4].name).size(), 11u);
  EXPECT_EQ(Name(back->nameSlots[0]).size(), 10u);

  // Nothing stored: a table never stored fails its checksum; another size is not read.
  EXPECT_EQ(ZQReadHighscoreTable(Make(5, 0).get(), 0x6834), -13);
  // The stored record has 224 bytes and a table of four needs 192, so this ends with the same -13
  // as a missing record.
  EXPECT_EQ(ZQReadHighscoreTable(Make(4, 0).get(), 0x6832), -13);
}

TEST_F(Highscores, DefaultTextParser) {
  // Each text starts with the number of lines to use, then has name, score and an optional extra
  // value per line. One bad line refuses the whole text, so a table is not built from part of it.
  const struct {
    const char16_t* text;
    bool ok;
    std::vector<std::uint32_t> scores;
  } cases[] = {
      {u"2\nAnn,30,1\nBob,20\n", true, {30, 20}},
      {u"2\r\nAnn,30\r\nBob,20\r\n", true, {30, 20}},
      {u"1\nAnn,30\nextra lines are ignored\n", true, {30}},
      {u"1\nAnn,4294967295,4294967295", true, {4294967295u}},  // no final line break
      {u"1\nAnn,4294967296\n", false, {}},                      // past 32 bits
      {u"1\nAnn,3x\n", false, {}},
      {u"1\nAnn,30,\n", false, {}},
      {u"1\n,30\n", false, {}},  // no name
      {u"1\nAnn\n", false, {}},
      {u"3\nAnn,1\nBob,2\n", false, {}},  // too few lines
      {u"0\n", false, {}},
      {u"65\n", false, {}},
      {u"-1\nAnn,1\n", false, {}},
      {u"", false, {}},
  };
  for (const auto& c : cases) {
    std::u16string text(c.text);
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    std::vector<ZQHighscoreEntry> entries;
    ASSERT_EQ(vuv::highscore::ParseDefaultText(text.data(), text.size(), entries), c.ok);
    // After a refusal the contents of entries are not part of what is checked.
    if (!c.ok) continue;
    std::vector<std::uint32_t> scores;
    for (const ZQHighscoreEntry& e : entries) scores.push_back(e.score);
    EXPECT_EQ(scores, c.scores);
  }
  std::vector<ZQHighscoreEntry> none;
  // The length is given explicitly, since building the string from the literal alone would stop at
  // the NUL and test a different text.
  const std::u16string nul(u"1\n\0Ann,3\n", 9);  // a name that a NUL would cut short
  EXPECT_FALSE(vuv::highscore::ParseDefaultText(nul.data(), nul.size(), none));
  std::u16string longName = u"1\nAbcdefghijklmnop,5\n";
  std::vector<ZQHighscoreEntry> entries;
  ASSERT_TRUE(vuv::highscore::ParseDefaultText(longName.data(), longName.size(), entries));
  // Sixteen letters are cut to the same eleven that insertion keeps; too long a name is not an
  // error.
  EXPECT_EQ(Name(entries[0].name), u"Abcdefghijk");
}

TEST_F(Highscores, DefaultTablesFromStrings) {
  // A table made from a text belongs to the caller and is freed like any other. A null result is
  // harmless here, as unique_ptr does not call its deleter for null.
  Table t(ZQGetDefaultHighscoreTable(51), ZQFreeHighscoreTable);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->count, 3);
  EXPECT_EQ(t->order, 0u);
  EXPECT_EQ(t->encoding, 1);
  EXPECT_EQ(t->version, 1);
  EXPECT_EQ(Name(t->entries[1].name), u"Bob");
  EXPECT_EQ(t->entries[1].extra, 7u);
  EXPECT_EQ(t->entries[0].extra, 0u);  // a missing extra
  EXPECT_EQ(t->checksum, ZQComputeHighscoreChecksum(t.get()));
  EXPECT_EQ(ZQGetDefaultHighscoreTable(52), nullptr);  // malformed
  EXPECT_EQ(ZQGetDefaultHighscoreTable(999), nullptr);

  Table five = Make(5, 0);
  // The last position and name slots are set first to show that a reset replaces the entries
  // without touching what the player left behind.
  five->lastPosition = 3;
  five->nameSlots[0][0] = u'Z';
  EXPECT_EQ(ZQResetHighscoreTable(five.get(), 50), 0);
  EXPECT_EQ(Name(five->entries[0].name), u"Steggy");
  EXPECT_EQ(five->lastPosition, 3);  // kept
  EXPECT_EQ(five->nameSlots[0][0], u'Z');
  EXPECT_EQ(ZQResetHighscoreTable(five.get(), 51), -1);  // another count
  EXPECT_EQ(ZQResetHighscoreTable(five.get(), 53), -5);  // empty
  EXPECT_EQ(ZQResetHighscoreTable(five.get(), 999), -5);
  // The three failed resets leave the entries loaded from text 50 in place.
  EXPECT_EQ(Name(five->entries[0].name), u"Steggy");
}

// The drawer is a plain function pointer and cannot capture anything, so the rows are collected in
// a global that each drawing check clears first.
std::vector<std::string> gRows;
void RecordRow(const char16_t* text, std::int16_t x, std::int16_t y, std::uint8_t alignment, std::uint8_t colour) {
  std::u16string t(text);
  // One string per call: "900@200,40/2c5" is the text 900 at x 200, y 40, with alignment 2 and
  // colour 5.
  gRows.push_back(std::string(t.begin(), t.end()) + "@" + std::to_string(x) + "," + std::to_string(y) + "/" +
                  std::to_string(alignment) + "c" + std::to_string(colour));
}

TEST_F(Highscores, DrawingStopsAtTheFirstEmptyScore) {
  vuv::highscore::SetTextDrawer(RecordRow);
  Table t = Make(4, 0);
  ZQInsertHighscore(t.get(), 900, u"Ann", 0);
  ZQInsertHighscore(t.get(), 50, u"Bo", 0);
  // Written directly, since insertion would have ranked 7 above the empty entry and left no gap.
  t->entries[3].score = 7;  // after the empty third entry: not drawn
  gRows.clear();
  // Places go at x 10, names at 30 and scores at 200. The first row is at y 40 and each next one
  // 16 lower, so the second is at 56.
  ZQDrawHighscoreTable(t.get(), 10, 30, 200, 40, 16, 5);
  EXPECT_EQ(gRows, (std::vector<std::string>{"1@10,40/1c5", "Ann@30,40/0c5", "900@200,40/2c5", "2@10,56/1c5",
                                              "Bo@30,56/0c5", "50@200,56/2c5"}));
  gRows.clear();
  ZQDrawHighscoreTable(t.get(), -1, 30, 200, 40, 16, 5);
  // A place column of -1 leaves two texts for each of the two filled rows.
  EXPECT_EQ(gRows.size(), 4u);  // no place numbers
  // Put back so that later tests do not draw into gRows.
  vuv::highscore::SetTextDrawer(nullptr);
}

// The owner's name, through the registry values of both device families.
TEST_F(Highscores, OwnerNameIsBoundedAndTerminated) {
  // Registry text is UTF-16 with the low byte first. Leaving the terminator out matters because a
  // registry value is not obliged to end in one.
  auto bytes = [](const std::u16string& s, bool terminator) {
    std::vector<std::uint8_t> b;
    for (char16_t c : s) b.push_back(static_cast<std::uint8_t>(c)), b.push_back(static_cast<std::uint8_t>(c >> 8));
    if (terminator) b.push_back(0), b.push_back(0);
    return b;
  };
  const std::u16string full(320, u'n');  // 640 bytes, no terminator
  // 640 bytes is the longest value accepted; two more characters make 644 and the name comes back
  // empty instead of cut. A capacity of 4 leaves room for three characters and the terminator.
  const struct {
    const char* platform;
    const char16_t* value;  // null: no key at all
    std::vector<std::uint8_t> data;
    std::size_t capacity;
    std::u16string name;
  } cases[] = {
      {"pocketpc", u"Owner", bytes(u"Ann Owner", true), 64, u"Ann Owner"},
      {"pocketpc", u"Owner", bytes(u"Ann", false), 64, u"Ann"},
      {"pocketpc", u"Owner", bytes(full, false), 400, full},
      {"pocketpc", u"Owner", bytes(u"Ann Owner", true), 4, u"Ann"},      // a small destination
      {"pocketpc", u"Owner", bytes(full + u"xy", false), 64, u""},       // longer than the value may be
      {"pocketpc", u"Name", bytes(u"Wrong family", true), 64, u""},
      {"smartphone", u"Name", bytes(u"Phone Owner", true), 64, u"Phone Owner"},
      {"smartphone", nullptr, {}, 64, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.platform << " " << c.data.size() << " bytes, capacity " << c.capacity);
    Start({"--platform", c.platform});
    // Each case starts from a deleted key, so a value from start-up or an earlier case cannot
    // answer for this one.
    ce::RegDeleteKey(ce::HKEY_CURRENT_USER, u"ControlPanel\\Owner");
    if (c.value) {
      ce::HKEY key = nullptr;
      ASSERT_EQ(ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, nullptr, 0, 0, nullptr, &key,
                                   nullptr),
                0);
      ce::RegSetValueEx(key, c.value, 0, ce::REG_BINARY, c.data.data(), static_cast<ce::DWORD>(c.data.size()));
      ce::RegCloseKey(key);
    }
    // The filler makes an untouched buffer differ from an empty name, so the cases expecting no
    // name also prove that a terminator was written.
    std::vector<char16_t> name(c.capacity, u'#');
    EXPECT_EQ(ZQGetOwnerName(name.data(), name.size()), name.data());
    EXPECT_EQ(std::u16string(name.data()), c.name);
  }
  ZQOwnerInfo small{};
  small.size = 100;
  EXPECT_EQ(ZQGetOwnerInfo(&small), 0);
}

// The name dialog, run as a game runs it: over the main window, with the
// player's typing and taps from a script.
class NameEntry : public Highscores {
 protected:
  // This does not call the base SetUp: the device needs an owner name at start, and the engine has
  // to be running with a main window for the dialog to open over.
  void SetUp() override {
    Start({"--owner", "Ann Owner"});
    ASSERT_TRUE(ce::testing::UseBundle(EngineBundle("highscore_fixture")));
    ASSERT_EQ(StartEngine(), 0);
    vuv::AppDescription().highscoreVersion = 1;
  }
  // Keys at 10 ms steps from `at` on, then `finish` ("key RETURN" for OK).
  static std::string Typing(std::uint64_t at, const std::string& keys, const std::string& finish) {
    std::string script;
    for (char k : keys) {
      script += std::to_string(at) + (k == '<' ? " key BACK\n" : std::string(" key ") + k + "\n");
      at += 100;
    }
    return script + std::to_string(at) + " " + finish + "\n";
  }
};

TEST_F(NameEntry, EntersAtMostSevenCharactersOfTheName) {
  // The field opens with the owner's name, which is why nine backspaces come first. Nine letters
  // are then typed and seven kept, in lower case because no shift is held.
  const struct {
    std::string keys;  // '<' is a backspace
    std::string finish;
    std::uint8_t acceptEmpty;
    bool entered;
    std::u16string name;
  } cases[] = {
      {"", "key RETURN", 0, true, u"Ann Own"},                          // the owner's name, cut
      {"<<<<<<<<<XYZWVUTSR", "press 1", 0, true, u"xyzwvut"},           // typed over it
      {"<<<<<<<<<", "key RETURN", 0, false, u""},                       // empty, refused
      {"<<<<<<<<<", "key RETURN", 1, true, u""},                        // empty, accepted
      {"B", "press 2", 0, false, u""},                                  // Cancel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys + " " + c.finish);
    Table t = Kabloomo();
    ZQSuspendScreen(0);
    // The script is queued before the call, because ZQEnterHighscore does not return until the
    // dialog closes. Times count from the present moment, as the clock runs on between cases.
    ASSERT_TRUE(ce::testing::QueueScript(Typing(ce::testing::Elapsed() + 100, c.keys, c.finish)));
    // The result is 0 for a cancelled or refused name as well, so whether a score was entered
    // shows in the table alone.
    EXPECT_EQ(ZQEnterHighscore(t.get(), 1800, 6120, c.acceptEmpty, 1, 12), 0);
    EXPECT_EQ(ZQIsScreenSuspended(), 0);  // restored
    EXPECT_FALSE(ce::testing::Shell().inputPanelUp);
    if (c.entered) {
      EXPECT_EQ(Scores(*t), (std::vector<std::uint32_t>{2500, 2000, 1800, 1500, 1000}));
      // 1800 ranks between 2000 and 1500, so it takes place 2 and 500 drops out. The name also
      // goes into slot 1, the slot number passed in the call.
      EXPECT_EQ(Name(t->entries[2].name), c.name);
      EXPECT_EQ(t->entries[2].extra, 12u);
      EXPECT_EQ(t->lastPosition, 2);
      EXPECT_EQ(Name(t->nameSlots[1]), c.name);
    } else {
      EXPECT_EQ(Scores(*t), (std::vector<std::uint32_t>{2500, 2000, 1500, 1000, 500}));
      EXPECT_EQ(t->lastPosition, -1);
    }
  }
}

std::vector<std::u16string> gDialogBars;
void NoteDialogBars(ce::HWND, ce::UINT, ce::UINT, ce::DWORD) {
  for (const ce::testing::MenuBarView& bar : ce::testing::MenuBars()) {
    // Bars on the main window are skipped, leaving the one that belongs to the dialog. It exists
    // only while the dialog is open, so it has to be looked at from a timer.
    if (bar.parent != ZQGetMainWindow() && !bar.items.empty()) gDialogBars.push_back(bar.items[0].text);
  }
}

TEST_F(NameEntry, SetsTheShellUpAndRestoresTheSuspension) {
  // Suspension starts at 1 here, where the previous test starts at 0, so a dialog that merely
  // cleared it on leaving would fail.
  ZQSuspendScreen(1);
  testgame::TheGame().logMessages = true;
  ClearCalls();
  gDialogBars.clear();
  std::size_t requests = ce::testing::Shell().fullScreenRequests.size();
  ce::SetTimer(Main(), 77, 100, NoteDialogBars);  // the main window's timers run on under the dialog
  // Cancel comes at 250 and the timer fires every 100, so two ticks fall within the dialog and
  // gDialogBars gets two entries.
  ASSERT_TRUE(ce::testing::QueueScript(std::to_string(ce::testing::Elapsed() + 250) + " press 2\n"));
  Table t = Kabloomo();
  ce::HWND mainBar = ZQGetCurrentMenuBar();
  EXPECT_EQ(ZQEnterHighscore(t.get(), 1800, 6120, 0, 0, 0), 0);
  EXPECT_EQ(ZQGetCurrentMenuBar(), mainBar);  // the dialog's own bar went with it
  ce::KillTimer(Main(), 77);
  EXPECT_EQ(ZQIsScreenSuspended(), 1);
  EXPECT_EQ(gDialogBars, (std::vector<std::u16string>{u"Done", u"Done"}));  // menu bar 7832, on the dialog
  ce::testing::ShellView shell = ce::testing::Shell();
  ASSERT_EQ(shell.fullScreenRequests.size(), requests + 1);
  EXPECT_EQ(shell.fullScreenRequests.back(), ce::SHFS_SHOWTASKBAR);
  // The input panel went up and down again, each time announced to the main window.
  Run(10);
  EXPECT_FALSE(ce::testing::Shell().inputPanelUp);
  EXPECT_EQ(Count("AppOnWindowMessage(26)"), 2);
  ClearCalls();
  // Cancelling left the table unchanged, so 10 is still below the last score of 500. No script is
  // queued, as there should be nothing to close.
  EXPECT_EQ(ZQEnterHighscore(t.get(), 10, 6120, 0, 0, 0), 0);  // does not qualify: no dialog
  Run(10);
  EXPECT_EQ(Count("AppOnWindowMessage(26)"), 0);
}

}  // namespace
