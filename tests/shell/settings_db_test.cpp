// The settings database: records in memory, the file's layout, where it
// lies, and what survives damaged files and failed writes.
#include <string>
#include <vector>

#include "settings_fixture.h"
#include "vuv/prefs.h"
#include "vuv/settings_db.h"

namespace {

using namespace settings_test;
using ce::testing::FileOp;

constexpr ZQPrefsId kGame = vuv::PrefsId('g', 'a');
constexpr ZQPrefsId kEngine = vuv::kEnginePrefsId;

Bytes Filled(std::size_t size, std::uint8_t first) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(first + i);
  return b;
}

void Write(ZQPrefsId id, std::uint8_t saved, const Bytes& data) {
  ASSERT_EQ(ZQWritePreferences(id, saved, data.data(), static_cast<std::uint32_t>(data.size())), 0);
}

Bytes Read(ZQPrefsId id, std::uint8_t saved, std::size_t size) {
  Bytes out(size, 0xEE);
  if (ZQReadPreferences(id, saved, out.data(), static_cast<std::uint32_t>(size)) != 0) return {};
  return out;
}

using SettingsDatabase = SettingsTest;

TEST_F(SettingsDatabase, FirstStartCreatesAnEmptyFileAndTheStopWritesTheRecordsNewestFirst) {
  ASSERT_EQ(ZQOpenSettings(), 0);
  Bytes created = ReadHostFile(kDefaultFile);
  ASSERT_EQ(created.size(), 80u);
  EXPECT_EQ(std::string(created.begin(), created.begin() + 18), std::string("Kabloomo-Settings\0", 18));
  EXPECT_EQ(U16(created, 32), 0x0809u);
  EXPECT_EQ(U16(created, 34), 1u);
  EXPECT_EQ(U32(created, 60), 0x50524546u);  // "PREF"
  EXPECT_EQ(U32(created, 64), kCreator);
  EXPECT_EQ(U16(created, 76), 0u);

  Write(kEngine, vuv::kSaved, Filled(196, 1));
  Write(kEngine, vuv::kUnsaved, Filled(12, 100));
  ASSERT_EQ(ZQCloseSettings(), 0);
  Bytes file = ReadHostFile(kDefaultFile);
  ASSERT_EQ(file.size(), 308u);
  EXPECT_EQ(U16(file, 76), 2u);
  EXPECT_EQ(U32(file, 78), 0x5A51554Eu);  // "ZQUN", the newest
  EXPECT_EQ(U16(file, 82), 0u);
  EXPECT_EQ(U32(file, 84), 100u);
  EXPECT_EQ(U32(file, 88), 0x5A515341u);  // "ZQSA"
  EXPECT_EQ(U32(file, 94), 112u);
  EXPECT_EQ(U16(file, 98), 0u);  // the gap
  EXPECT_EQ(Bytes(file.begin() + 100, file.begin() + 112), Filled(12, 100));
  EXPECT_EQ(Bytes(file.begin() + 112, file.end()), Filled(196, 1));

  // The next start reads them back.
  ASSERT_EQ(ZQOpenSettings(), 0);
  EXPECT_EQ(Read(kEngine, vuv::kSaved, 196), Filled(196, 1));
  EXPECT_EQ(Read(kEngine, vuv::kUnsaved, 12), Filled(12, 100));
}

TEST_F(SettingsDatabase, RecordsAreReadOnlyWithTheirExactSizeAndReplacedInPlace) {
  Write(kGame, vuv::kSaved, Filled(10, 1));
  Write(kGame, vuv::kUnsaved, Filled(5, 50));
  Write(kEngine, vuv::kSaved, Filled(3, 9));
  for (std::size_t wrong : {9, 11, 0}) {
    Bytes dest(12, 0xEE);
    EXPECT_EQ(ZQReadPreferences(kGame, vuv::kSaved, dest.data(), static_cast<std::uint32_t>(wrong)), -1) << wrong;
    EXPECT_EQ(dest, Bytes(12, 0xEE)) << wrong;
  }
  EXPECT_EQ(ZQGetPreferencesSize(kGame, vuv::kSaved), 10u);
  EXPECT_EQ(ZQGetPreferencesSize(kGame, vuv::kUnsaved), 5u);
  EXPECT_EQ(ZQGetPreferencesSize(vuv::PrefsId('n', 'o'), vuv::kSaved), 0u);
  EXPECT_EQ(ZQWritePreferences(kGame, vuv::kSaved, Bytes(65536).data(), 65536), -1);

  Write(kGame, vuv::kSaved, Filled(20, 7));
  EXPECT_EQ(Read(kGame, vuv::kSaved, 20), Filled(20, 7));
  EXPECT_EQ(Read(kGame, vuv::kUnsaved, 5), Filled(5, 50));
  // One record, still in the oldest place.
  const auto& records = vuv::settings::TheDatabase().records;
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records.back().type, vuv::settings::RecordType(kGame, vuv::kSaved));
  EXPECT_EQ(records.back().size, 20u);
}

TEST_F(SettingsDatabase, AFailedAllocationKeepsTheOldRecord) {
  Write(kGame, vuv::kSaved, Filled(8, 1));
  vuv::settings::testing::FailAllocations(0);
  EXPECT_EQ(ZQWritePreferences(kGame, vuv::kSaved, Filled(30, 5).data(), 30), -1);
  EXPECT_EQ(Read(kGame, vuv::kSaved, 8), Filled(8, 1));
  vuv::settings::testing::FailAllocations(0);
  EXPECT_EQ(ZQWritePreferences(kEngine, vuv::kSaved, Filled(4, 5).data(), 4), -1);
  EXPECT_EQ(ZQGetPreferencesSize(kEngine, vuv::kSaved), 0u);
}

// A file of another origin: its header fields come back unchanged (only the
// count follows the records), a record of another resource id is kept, and
// data are found by their offsets.
TEST_F(SettingsDatabase, KeepsTheHeaderAndForeignRecordsOfAnExistingFile) {
  Bytes file(78, 0);
  for (int i = 0; i < 32; ++i) file[i] = static_cast<std::uint8_t>('A' + i % 26);  // no terminator
  for (std::size_t i = 32; i < 76; ++i) file[i] = static_cast<std::uint8_t>(i);
  file[77] = 2;
  auto entry = [&](std::uint32_t type, unsigned id, std::uint32_t offset) {
    for (int s = 24; s >= 0; s -= 8) file.push_back(static_cast<std::uint8_t>(type >> s));
    file.insert(file.end(), {static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)});
    for (int s = 24; s >= 0; s -= 8) file.push_back(static_cast<std::uint8_t>(offset >> s));
  };
  entry(0x67615341, 0, 104);  // "gaSA", after four stray bytes
  entry(0x67615341, 7, 107);  // the same type with resource id 7
  file.insert(file.end(), {0, 0, 0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3, 4, 5});
  ASSERT_EQ(file.size(), 109u);
  WriteHostFile(kDefaultFile, file);

  ASSERT_EQ(ZQOpenSettings(), 0);
  EXPECT_EQ(Read(kGame, vuv::kSaved, 3), (Bytes{1, 2, 3}));
  Write(kEngine, vuv::kSaved, Bytes{9});
  ASSERT_EQ(ZQCloseSettings(), 0);
  Bytes written = ReadHostFile(kDefaultFile);
  ASSERT_EQ(written.size(), 78u + 30 + 2 + 1 + 3 + 2);
  // The block offsets named no block (they point past the file): written as none.
  EXPECT_EQ(Bytes(written.begin(), written.begin() + 52), Bytes(file.begin(), file.begin() + 52));
  EXPECT_EQ(Bytes(written.begin() + 52, written.begin() + 60), Bytes(8, 0));
  EXPECT_EQ(Bytes(written.begin() + 60, written.begin() + 76), Bytes(file.begin() + 60, file.begin() + 76));
  EXPECT_EQ(U16(written, 76), 3u);
  EXPECT_EQ(U32(written, 98), 0x67615341u);
  EXPECT_EQ(U16(written, 102), 7u);
  EXPECT_EQ(Bytes(written.end() - 6, written.end()), (Bytes{9, 1, 2, 3, 4, 5}));
}

TEST_F(SettingsDatabase, IsCreatedInTheSaveDirectoryAndReadFromTheInstallDirectoryToo) {
  const std::u16string saved = u"\\My Documents\\Games\\Kabloomo\\Kabloomo-Settings.pdb";
  SetDirectoryValue(u"SaveDir", u"\\My Documents\\Games\\Kabloomo");
  SetDirectoryValue(u"InstallDir", kProgramFolder);
  ASSERT_EQ(ZQOpenSettings(), 0);  // the missing folders are made
  EXPECT_EQ(ReadHostFile(saved).size(), 80u);
  ASSERT_EQ(ZQCloseSettings(), 0);

  // A file only in the install directory is read, and written back there.
  ASSERT_EQ(ce::MoveFile(saved.c_str(), kDefaultFile), 1);
  ASSERT_EQ(ZQOpenSettings(), 0);
  Write(kGame, vuv::kSaved, Bytes{4, 2});
  ASSERT_EQ(ZQCloseSettings(), 0);
  EXPECT_EQ(ReadHostFile(kDefaultFile).size(), 92u);
  EXPECT_FALSE(Exists(saved));
}

TEST_F(SettingsDatabase, APathThatDoesNotFitMakesNoFile) {
  SetDirectoryValue(u"SaveDir", u"\\" + std::u16string(126, u'd'));
  std::u16string title(127, u't');
  title.copy(vuv::shell::State().engine.windowTitle, title.size());
  EXPECT_LT(ZQOpenSettings(), 0);
  Write(kGame, vuv::kSaved, Bytes{1});
  EXPECT_EQ(Read(kGame, vuv::kSaved, 1), Bytes{1});  // records still live in memory
  EXPECT_EQ(ZQCloseSettings(), 0);                   // nothing read, nothing written
  EXPECT_FALSE(Exists(u"\\" + std::u16string(126, u'd')));
}

// A file cut at any length either loads, when the cut falls inside its last
// record (which then has another size and reads as missing), or is set
// aside untouched while the program starts on a fresh file and its defaults.
TEST_F(SettingsDatabase, AFileCutAnywhereIsSetAsideOrLosesOnlyItsLastRecord) {
  const Bytes runtime{7, 0, 25, 0, 16, 0, 0, 0, 16, 0, 0, 0};  // timer 7, period 25, states 16
  Write(kGame, vuv::kUnsaved, Filled(8, 3));
  Write(kGame, vuv::kSaved, Filled(20, 1));
  Write(kEngine, vuv::kUnsaved, runtime);
  ASSERT_EQ(ZQOpenSettings(), 0);
  ASSERT_EQ(ZQCloseSettings(), 0);
  const Bytes whole = ReadHostFile(kDefaultFile);
  const std::size_t lastRecord = whole.size() - 8;
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    vuv::settings::testing::Reset();
    ce::DeleteFile((std::u16string(kDefaultFile) + u".bad").c_str());
    Bytes damaged(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    WriteHostFile(kDefaultFile, damaged);

    ASSERT_EQ(ZQOpenSettings(), 0);
    ZQLoadEngineSettings();
    EXPECT_EQ(Read(kGame, vuv::kUnsaved, 8), Bytes{});
    if (cut >= lastRecord) {
      EXPECT_EQ(Read(kGame, vuv::kSaved, 20), Filled(20, 1));
      EXPECT_EQ(vuv::shell::State().runtime.framePeriod, 25);
      EXPECT_FALSE(Exists(std::u16string(kDefaultFile) + u".bad"));
    } else {
      EXPECT_EQ(ZQGetPreferencesSize(kGame, vuv::kSaved), 0u);
      EXPECT_EQ(vuv::shell::State().runtime.framePeriod, -1);
      EXPECT_TRUE(Exists(std::u16string(kDefaultFile) + u".bad"));
      EXPECT_EQ(ReadHostFile(std::u16string(kDefaultFile) + u".bad"), damaged);
      EXPECT_EQ(ReadHostFile(kDefaultFile).size(), 80u);
    }
  }
}

// A file that could not be opened or read this time is left where it is:
// nothing is created over it, and nothing is written at the stop.
TEST_F(SettingsDatabase, AFileThatCannotBeReadNowIsNeverReplaced) {
  WriteHostFile(kDefaultFile, Bytes(80, 1));
  const struct {
    FileOp op;
    int count;
  } faults[] = {{FileOp::Open, 2}, {FileOp::Read, 1}};
  for (const auto& fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault.op));
    ce::testing::FailFileOp(fault.op, 0, fault.count);
    EXPECT_LT(ZQOpenSettings(), 0);
    Write(kGame, vuv::kSaved, Bytes{1});
    EXPECT_EQ(ZQCloseSettings(), 0);
    EXPECT_EQ(ReadHostFile(kDefaultFile), Bytes(80, 1));
    EXPECT_FALSE(Exists(std::u16string(kDefaultFile) + u".bad"));
  }
}

// Every storage call of a write is made to fail in turn: each failure leaves
// the previous file whole and no temporary file behind, and is reported.
TEST_F(SettingsDatabase, AWriteThatFailsPartWayKeepsThePreviousFile) {
  Write(kGame, vuv::kSaved, Filled(40, 3));
  Write(kEngine, vuv::kSaved, Filled(196, 1));
  ASSERT_EQ(ZQOpenSettings(), 0);
  ASSERT_EQ(ZQFlushSettings(), 0);
  const Bytes before = ReadHostFile(kDefaultFile);
  Write(kGame, vuv::kSaved, Filled(50, 9));
  Write(kEngine, vuv::kUnsaved, Filled(12, 7));

  for (FileOp op : {FileOp::Create, FileOp::Write, FileOp::Flush, FileOp::Rename}) {
    for (int skip = 0;; ++skip) {
      SCOPED_TRACE("operation " + std::to_string(static_cast<int>(op)) + ", after " + std::to_string(skip));
      ce::testing::FailFileOp(op, skip);
      ZQStatus status = ZQFlushSettings();
      ce::testing::ClearFileFaults();
      if (status == 0) {
        EXPECT_GT(skip, 0);
        break;
      }
      EXPECT_EQ(status, -1);
      EXPECT_EQ(ReadHostFile(kDefaultFile), before);
      EXPECT_FALSE(Exists(std::u16string(kDefaultFile) + u".tmp"));
      ASSERT_LT(skip, 10);
    }
    ASSERT_NE(ReadHostFile(kDefaultFile), before);
    WriteHostFile(kDefaultFile, before);
  }
  ce::testing::FailFileOp(FileOp::Write, 1);
  EXPECT_EQ(ZQCloseSettings(), -1);
  EXPECT_EQ(ReadHostFile(kDefaultFile), before);
  ASSERT_EQ(ZQOpenSettings(), 0);
  EXPECT_EQ(Read(kGame, vuv::kSaved, 40), Filled(40, 3));
}

TEST_F(SettingsDatabase, DeleteFreesTheRecordsAndTheFile) {
  ASSERT_EQ(ZQOpenSettings(), 0);
  Write(kGame, vuv::kSaved, Bytes{1});
  ASSERT_EQ(ZQDeleteSettingsFile(), 0);
  EXPECT_FALSE(Exists(kDefaultFile));
  EXPECT_EQ(ZQGetPreferencesSize(kGame, vuv::kSaved), 0u);
  Write(kGame, vuv::kSaved, Bytes{1});
  EXPECT_EQ(ZQCloseSettings(), 0);
  EXPECT_FALSE(Exists(kDefaultFile));
}

}  // namespace
