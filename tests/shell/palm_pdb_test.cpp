// The settings database against Debian's Palm::PDB (libpalm-perl): the
// module reads a file the engine wrote, and the engine reads one the module
// wrote.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "settings_fixture.h"
#include "vuv/prefs.h"
#include "vuv/settings_db.h"

namespace {

using namespace settings_test;

// Checks the settings file in both directions with a Perl script as the other party: the engine
// writes and the script prints what it reads, or the script writes from lines on its standard
// input and the engine loads the result. Both sides meet at the host path of kDefaultFile, and
// Records() supplies the same four records to each test. Order matters in the comparisons, because
// the engine puts a new record in front of the older ones but keeps the order of a file it loaded.
const std::string kScript = (std::filesystem::path(__FILE__).parent_path() / "palm_check.pl").string();

// Makes one shell word of a path, spaces included. The text must hold no single quote, which would
// end the word early.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Runs the script; its output, or "" with a failure recorded.
std::string RunPerl(const std::string& arguments, const std::string& input = {}) {
  // One file per test process: the tests run side by side.
  std::string inputFile =
      std::filesystem::temp_directory_path() / ("vuv-palm-input-" + std::to_string(getpid()) + ".txt");
  // The temporary stream closes at the end of this statement, so the input is complete before the
  // shell opens it.
  std::ofstream(inputFile) << input;
  std::string command = "perl " + Quoted(kScript) + " " + arguments + " < " + Quoted(inputFile) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // The comma records the failure first, then makes the empty string the result.
  if (!pipe) return ADD_FAILURE() << command, "";
  std::string out;
  // An int keeps a 0xFF byte distinct from EOF. Reading to the end before pclose keeps the script
  // from blocking on a full pipe.
  for (int c; (c = std::fgetc(pipe)) != EOF;) out += static_cast<char>(c);
  int status = pclose(pipe);
  std::filesystem::remove(inputFile);
  EXPECT_EQ(status, 0) << command << "\n" << out << "(Palm::PDB comes with Debian's libpalm-perl)";
  return out;
}

std::string Hex(const Bytes& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) out += {digits[b >> 4], digits[b & 15]};
  return out;
}

struct Record {
  std::string type;
  ZQPrefsId id;
  std::uint8_t saved;
  Bytes data;
};

// The byte patterns wrap: settings[86] is 258 mod 256 = 2, and game[256] starts again at 255. Each
// type text must agree with what RecordType makes of id and saved: it ends in SA for 1 and in UN
// for 0.
std::vector<Record> Records() {
  Bytes settings(196), game(300);
  for (std::size_t i = 0; i < settings.size(); ++i) settings[i] = static_cast<std::uint8_t>(i * 3);
  for (std::size_t i = 0; i < game.size(); ++i) game[i] = static_cast<std::uint8_t>(255 - i);
  return {{"ZQSA", vuv::kEnginePrefsId, 1, settings},
          {"ZQUN", vuv::kEnginePrefsId, 0, Bytes{10, 0, 0xFF, 0xFF, 0, 2, 0, 0, 0, 2, 0, 0}},
          {"gaUN", vuv::PrefsId('g', 'a'), 0, game},
          {"C3SA", vuv::PrefsId('C', '3'), 1, Bytes{0x26}}};
}

using PalmDatabase = SettingsTest;

TEST_F(PalmDatabase, PalmPdbReadsTheFileTheEngineWrote) {
  ASSERT_EQ(ZQOpenSettings(), 0);
  const std::vector<Record> records = Records();
  for (const Record& r : records)
    ASSERT_EQ(ZQWritePreferences(r.id, r.saved, r.data.data(), static_cast<std::uint32_t>(r.data.size())), 0);
  ASSERT_EQ(ZQCloseSettings(), 0);

  std::ostringstream expected;
  expected << "name Kabloomo-Settings\nflags Backup Bundle ResDB\nversion 1\ntype PREF\ncreator ZqZZ\n";
  // Each write of a new record put it at the front, so the file lists C3SA first and ZQSA, written
  // first, last.
  for (auto r = records.rbegin(); r != records.rend(); ++r)
    expected << "resource " << r->type << " 0 " << Hex(r->data) << "\n";
  EXPECT_EQ(RunPerl("read " + Quoted(ce::testing::HostPath(kDefaultFile))), expected.str());
}

TEST_F(PalmDatabase, TheEngineReadsTheFilePalmPdbWrote) {
  const std::vector<Record> records = Records();
  std::string lines;
  for (const Record& r : records) lines += r.type + " 0 " + Hex(r.data) + "\n";
  lines += "gaUN 3 0102\n";  // another resource id: kept, never read as 'ga'
  RunPerl("write " + Quoted(ce::testing::HostPath(kDefaultFile)) + " Kabloomo-Settings PREF ZqZZ", lines);

  ASSERT_EQ(ZQReadSettingsFile(), 0);
  const vuv::settings::Database& db = vuv::settings::TheDatabase();
  // 0x0800 is Bundle, 0x0008 Backup and 0x0001 ResDB, the flags the script prints by name in the
  // other tests.
  EXPECT_EQ(db.header.attributes, 0x0809);
  EXPECT_EQ(db.header.version, 1);
  EXPECT_EQ(db.header.type, 0x50524546u);
  EXPECT_EQ(db.header.creator, kCreator);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(db.header.name.data())), "Kabloomo-Settings");
  ASSERT_EQ(db.records.size(), records.size() + 1);
  auto stored = db.records.begin();
  for (const Record& r : records) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(stored->type, vuv::settings::RecordType(r.id, r.saved));
    EXPECT_EQ(stored->id, 0);
    EXPECT_EQ(Bytes(stored->data.get(), stored->data.get() + stored->size), r.data);
    Bytes read(r.data.size());
    EXPECT_EQ(ZQReadPreferences(r.id, r.saved, read.data(), static_cast<std::uint32_t>(read.size())), 0);
    EXPECT_EQ(read, r.data);
    ++stored;
  }
  // The loop stepped past the four known records, so this is the extra gaUN line with its two
  // bytes.
  EXPECT_EQ(stored->id, 3);
  EXPECT_EQ(stored->size, 2u);
}

// A file with application info and sort blocks, as other tools write them:
// after the engine added a record and wrote the file again, the module reads
// both blocks back as they were, beside every record.
TEST_F(PalmDatabase, TheBlocksOfAnotherWriterSurviveARewrite) {
  const std::vector<Record> records = Records();
  std::string lines;
  for (const Record& r : records) lines += r.type + " 0 " + Hex(r.data) + "\n";
  const std::string appInfo = "00010203040506070809", sort = "f0e1d2";
  RunPerl("write " + Quoted(ce::testing::HostPath(kDefaultFile)) + " Kabloomo-Settings PREF ZqZZ " + appInfo + " " +
              sort,
          lines);

  ASSERT_EQ(ZQOpenSettings(), 0);
  const Bytes added{7, 7, 7};
  ASSERT_EQ(ZQWritePreferences(vuv::PrefsId('n', 'w'), 1, added.data(), static_cast<std::uint32_t>(added.size())), 0);
  ASSERT_EQ(ZQCloseSettings(), 0);

  std::ostringstream expected;
  expected << "name Kabloomo-Settings\nflags Backup Bundle ResDB\nversion 1\ntype PREF\ncreator ZqZZ\n"
           << "appinfo " << appInfo << "\nsort " << sort << "\nresource nwSA 0 070707\n";
  // Forward here, unlike the first test: these records came from a file and kept its order, with
  // only nwSA put before them.
  for (const Record& r : records) expected << "resource " << r.type << " 0 " << Hex(r.data) << "\n";
  EXPECT_EQ(RunPerl("read " + Quoted(ce::testing::HostPath(kDefaultFile))), expected.str());
}

}  // namespace
