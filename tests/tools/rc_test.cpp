// The resource compiler, read back through the layer's own bundle reader and
// resource calls.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "accelerators.h"
#include "bundle.h"
#include "ce/resources.h"
#include "ce/testing_resources.h"
#include "rc.h"

namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

// A RIFF WAVE file of four zero bytes: format chunk {tag, channels, rate,
// bits} and the data chunk.
std::string Wave(int tag, int channels, std::uint32_t rate, int bits) {
  std::string w;
  // Appends the low byte first, as RIFF files store numbers. u32 builds on it by writing the low
  // half before the high half.
  auto u16 = [&](std::uint32_t v) { w += static_cast<char>(v & 0xFF), w += static_cast<char>(v >> 8 & 0xFF); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  // The RIFF size counts what follows it: 4 for "WAVE", 8 + 16 for the format chunk and 8 + 4 for
  // the data chunk, together 40.
  w += "RIFF", u32(40), w += "WAVEfmt ", u32(16), u16(static_cast<std::uint32_t>(tag));
  // The order is channels, sample rate, byte rate, block size, bits. The byte rate repeats the
  // sample rate and the block size is 1, since a mono 8-bit sample takes one byte.
  u16(static_cast<std::uint32_t>(channels)), u32(rate), u32(rate), u16(1), u16(static_cast<std::uint32_t>(bits));
  w += "data", u32(4), w += std::string(4, '\0');
  return w;
}

// Folder writes source trees under a temporary root, and Use compiles one and installs it for the
// resource calls. Tests of refusals and of the command line call the compiler directly instead,
// because Use treats a refusal as a failure.
class Rc : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vuvrc-test-XXXXXX").string();
    // The template string is changed in place to the name of the new directory. If that fails, the
    // test body doesn't run.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // Ends the use of this test's bundle, which would otherwise still answer lookups in the next
    // test.
    ce::testing::UseLinkedResources();
    fs::remove_all(root_);
  }

  // The name has to be new within a test, as files already in a folder of that name would be
  // compiled along with these. Paths may contain subfolders, which are created as needed.
  fs::path Folder(const std::string& name, const Files& files) {
    fs::path folder = root_ / name;
    for (const auto& [path, content] : files) {
      fs::create_directories((folder / path).parent_path());
      std::ofstream(folder / path, std::ios::binary) << content;
    }
    return folder;
  }

  // Compiles and installs the bundle as the program's resources.
  void Use(const fs::path& folder, const std::vector<fs::path>& generated = {}) {
    std::vector<std::uint8_t> bundle;
    std::vector<std::string> errors;
    // A fatal assertion leaves only this helper, not the test that called it, so the checks after
    // a failed Use still run. The test on errors.empty() keeps the message from indexing an empty
    // list.
    ASSERT_TRUE(vuvrc::CompileFolder(folder, generated, bundle, errors)) << (errors.empty() ? "" : errors[0]);
    // The layer's own reader must accept the bundle before it is installed, so a malformed bundle
    // shows up here and not as a failed lookup later.
    ASSERT_EQ(ce::bundle::Parse(bundle.data(), bundle.size()).status, ce::bundle::Status::Ok);
    ASSERT_TRUE(ce::testing::UseBundle(bundle));
  }

  fs::path root_;
};

std::string Payload(ce::LPCWSTR name, ce::LPCWSTR type) {
  // The marker "<missing>" keeps an absent resource apart from one of length zero. The explicit
  // length keeps zero bytes in the data, as in pic.bin.
  ce::HRSRC found = ce::FindResource(nullptr, name, type);
  if (!found) return "<missing>";
  const void* bytes = ce::LockResource(ce::LoadResource(nullptr, found));
  return std::string(static_cast<const char*>(bytes), ce::SizeofResource(nullptr, found));
}

std::u16string String(ce::UINT id) {
  const ce::WCHAR* text = nullptr;
  // With a buffer size of 0, LoadString stores a pointer to the text in the resource instead of
  // copying it, hence the cast. The returned length bounds the copy, so no terminating zero is
  // relied on. A length of 0 counts as missing.
  int length = ce::LoadString(nullptr, id, reinterpret_cast<ce::LPWSTR>(&text), 0);
  return length ? std::u16string(text, static_cast<std::size_t>(length)) : u"<missing>";
}

TEST_F(Rc, CompilesEveryFormat) {
  const std::string tune = Wave(1, 1, 8000, 8);
  // This file lies outside the source folder and is handed over by its path. The WAVE line in
  // data.raw finds it by its bare name, tune.wav.
  fs::path generated = Folder("gen", {{"tune.wav", tune}}) / "tune.wav";
  // The folder mixes formats and subfolders. README.str holds no valid string line, so the compile
  // succeeds only if that file is skipped.
  fs::path folder = Folder("res", {
      {"strings.str", "# texts\n\n1 \"Tab\\there \\\"q\\\" \\\\ \\x41\\u00e9 \xC3\xA9 \xF0\x9F\x98\x80\"\r\n"
                      "17 \"second block\"\n"},
      {"more/extra.str", "2 \"from another file\"\n"},
      {"README.str", "this is no string table"},
      {"keys.acc", "ACCELERATORS 10\nVK_RETURN, 1\n\"x\", 2\n\"q\", 3, VIRTKEY, CONTROL\nVK_F1, 4, VIRTKEY, SHIFT, ALT\n"},
      {"data.raw", "kBST 7 pic.bin\nRCDATA Name1 more/blob.bin\nWAVE 3 tune.wav\n"},
      {"pic.bin", std::string("\0\1\2", 3)},
      {"more/blob.bin", "blob"},
      {"install.txt", "key SOFTWARE\\Apps\\Test Game\nfile a.dat\nfile b.dat more/blob.bin\n"},
      {"a.dat", "first file"},
  });
  Use(folder, {generated});

  EXPECT_EQ(String(1), u"Tab\there \"q\" \\ A\u00e9 \u00e9 \U0001F600");
  EXPECT_EQ(String(2), u"from another file");  // the same block as 1, from another file
  EXPECT_EQ(String(17), u"second block");
  // Strings are stored in blocks of 16, so id 3 shares a block with 1 and 2. The block is found,
  // but the empty slot has to read as length 0.
  EXPECT_EQ(String(3), u"<missing>");

  ce::HRSRC table = ce::FindResource(nullptr, ce::MAKEINTRESOURCE(10), ce::RT_ACCELERATOR());
  ASSERT_NE(table, nullptr);
  auto keys = ce::detail::ParseAccelerators(static_cast<const ce::BYTE*>(ce::LockResource(ce::LoadResource(nullptr, table))),
                                            ce::SizeofResource(nullptr, table));
  ASSERT_EQ(keys.size(), 4u);
  // VK_ names imply FVIRTKEY even where the source doesn't say so. A quoted letter stays as
  // written without VIRTKEY, but with it "q" becomes 'Q', because the virtual-key codes of letters
  // are their capitals.
  const ce::ACCEL expected[] = {{ce::FVIRTKEY, ce::VK_RETURN, 1},
                                {0, 'x', 2},
                                {ce::FVIRTKEY | ce::FCONTROL, 'Q', 3},
                                {ce::FVIRTKEY | ce::FSHIFT | ce::FALT, ce::VK_F1, 4}};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(keys[i].fVirt, expected[i].fVirt);
    EXPECT_EQ(keys[i].key, expected[i].key);
    EXPECT_EQ(keys[i].cmd, expected[i].cmd);
  }
  // Four entries of 8 bytes each. The end is marked by a flag on the last entry, not by an extra
  // one, which would make 40 bytes.
  EXPECT_EQ(ce::SizeofResource(nullptr, table), 32u);  // the last entry ended the table

  EXPECT_EQ(Payload(ce::MAKEINTRESOURCE(7), u"kBST"), std::string("\0\1\2", 3));
  // The source spells it Name1; resource names are matched without regard to case.
  EXPECT_EQ(Payload(u"name1", ce::RT_RCDATA()), "blob");
  EXPECT_EQ(Payload(ce::MAKEINTRESOURCE(3), u"WAVE"), tune);

  // The list is rewritten with a number for each file, counted from 1, and that number is the id
  // of its content under VUVFILE. For b.dat the content comes from more/blob.bin, but only the
  // installed name stays in the list.
  EXPECT_EQ(Payload(ce::MAKEINTRESOURCE(1), u"VUVINST"), "key SOFTWARE\\Apps\\Test Game\nfile 1 a.dat\nfile 2 b.dat\n");
  EXPECT_EQ(Payload(ce::MAKEINTRESOURCE(1), u"VUVFILE"), "first file");
  EXPECT_EQ(Payload(ce::MAKEINTRESOURCE(2), u"VUVFILE"), "blob");
}

TEST_F(Rc, RefusesBadSourcesWithFileLineAndReason) {
  struct Row {
    Files files;
    std::string where;  // file:line
    std::string reason;
  };
  // A file "f" containing "data" is added to every row, so a source that names f fails for the
  // reason under test and not for a missing file. In the last row, string 3 belongs to block 3 /
  // 16 + 1 = 1, which the raw STRING 1 has already taken. Type 10 likewise is RCDATA by number.
  const Row rows[] = {
      {{{"s.str", "x \"a\""}}, "s.str:1", "bad string id"},
      {{{"s.str", "# ok\n70000 \"a\""}}, "s.str:2", "bad string id"},
      {{{"s.str", "1 \"open"}}, "s.str:1", "missing closing quote"},
      {{{"s.str", "1 \"a\\q\""}}, "s.str:1", "unknown escape \\q"},
      {{{"s.str", "1 \"\\x4\""}}, "s.str:1", "\\x needs 2 hex digits"},
      {{{"s.str", "1 \"\\u12G4\""}}, "s.str:1", "\\u needs 4 hex digits"},
      {{{"s.str", "1 \"a\" b"}}, "s.str:1", "unexpected text"},
      {{{"s.str", "1 \"\xFF\""}}, "s.str:1", "not valid UTF-8"},
      {{{"s.str", "1 \"\xC0\xAF\""}}, "s.str:1", "not valid UTF-8"},  // overlong "/"
      {{{"a.str", "5 \"a\""}, {"b.str", "\n5 \"b\""}}, "b.str:2", "already defined at "},
      {{{"k.acc", "VK_RETURN, 1"}}, "k.acc:1", "expected \"ACCELERATORS ID\""},
      {{{"k.acc", "ACCELERATORS 1\nVK_NOPE, 1"}}, "k.acc:2", "unknown key"},
      {{{"k.acc", "ACCELERATORS 1\n\"ab\", 1"}}, "k.acc:2", "one character"},
      {{{"k.acc", "ACCELERATORS 1\n\"a\", 1, SHIFT"}}, "k.acc:2", "need VIRTKEY"},
      {{{"k.acc", "ACCELERATORS 1\n\"+\", 1, VIRTKEY"}}, "k.acc:2", "VIRTKEY needs a letter"},
      {{{"k.acc", "ACCELERATORS 1\nVK_F1, 1, BOGUS"}}, "k.acc:2", "unknown flag"},
      {{{"k.acc", "ACCELERATORS 1\nVK_F1, 70000"}}, "k.acc:2", "bad command"},
      {{{"k.acc", "ACCELERATORS 1\nVK_F1 1"}}, "k.acc:2", "expected \", COMMAND\""},
      {{{"k.acc", "# keys\nACCELERATORS 1\n"}}, "k.acc:2", "without entries"},
      {{{"d.raw", "kBST 7 nowhere.bin"}}, "d.raw:1", "no such file"},
      {{{"d.raw", "kBST 7"}}, "d.raw:1", "missing path"},
      {{{"d.raw", "99999 7 f"}}, "d.raw:1", "bad type"},
      {{{"d.raw", "kBST 7x f"}}, "d.raw:1", "bad id"},
      {{{"d.raw", std::string("kBST a\0b f", 10)}}, "d.raw:1", "id holds a zero character"},
      // WAVE data play as mono 8-bit PCM, whatever the format chunk says.
      {{{"d.raw", "WAVE 4000 f"}}, "d.raw:1", "f: not a RIFF WAVE file"},
      {{{"d.raw", "wave 4000 w.wav"}, {"w.wav", Wave(1, 1, 8000, 16)}}, "d.raw:1", "w.wav: 16-bit samples"},
      {{{"d.raw", "WAVE 4000 w.wav"}, {"w.wav", Wave(1, 2, 8000, 8)}}, "d.raw:1", "w.wav: stereo"},
      {{{"d.raw", "WAVE 4000 w.wav"}, {"w.wav", Wave(3, 1, 8000, 32)}}, "d.raw:1", "w.wav: floating-point"},
      {{{"d.raw", "WAVE 4000 w.wav"}, {"w.wav", Wave(2, 1, 8000, 4)}}, "d.raw:1", "w.wav: compressed samples"},
      {{{"d.raw", "WAVE 4000 w.wav"}, {"w.wav", Wave(1, 1, 96000, 8)}}, "d.raw:1", "w.wav: a rate of 96000 Hz"},
      {{{"install.txt", "file f"}}, "install.txt:1", "missing \"key PATH\""},
      {{{"install.txt", "key K\nfile ../f"}}, "install.txt:2", "plain name"},
      {{{"install.txt", "key K\nfile a\\b f"}}, "install.txt:2", "plain name"},
      {{{"install.txt", "key K\nkey L"}}, "install.txt:2", "a second \"key\" line"},
      {{{"install.txt", "key K\nfile f\nfile F"}}, "install.txt:3", "listed twice"},
      {{{"install.txt", "key K\nfile g"}}, "install.txt:2", "no such file: g"},
      {{{"install.txt", "key K\ncopy f"}}, "install.txt:2", "expected \"key PATH\""},
      // One resource from two sources, names compared as the layer compares them.
      {{{"a.raw", "RCDATA 5 f"}, {"b.raw", "10 5 f"}}, "b.raw:1", "already defined at "},
      {{{"a.raw", "kBST Pic f"}, {"b.raw", "KBST PIC f"}}, "b.raw:1", "already defined at "},
      {{{"a.raw", "STRING 1 f"}, {"b.str", "3 \"c\""}}, "b.str:1", "already defined at "},
  };
  int n = 0;
  for (const Row& row : rows) {
    Files files = row.files;
    files.emplace_back("f", "data");
    // A folder for each row, case0, case1 and so on, so that no row sees the sources of another.
    fs::path folder = Folder("case" + std::to_string(n++), files);
    std::vector<std::uint8_t> bundle;
    std::vector<std::string> errors;
    SCOPED_TRACE(row.where + ": " + row.reason);
    EXPECT_FALSE(vuvrc::CompileFolder(folder, {}, bundle, errors));
    // The output stays empty on refusal, so a caller can't pick up a partly built bundle.
    EXPECT_TRUE(bundle.empty());
    // A single mistake gives a single message. The assertion also makes the errors[0] below valid.
    ASSERT_EQ(errors.size(), 1u);
    std::string prefix = (folder / row.where).string() + ": ";
    // rfind with start position 0 can match only at the beginning, so the message has to open with
    // the full path and line. For a clash between two files, that is the later definition.
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(row.reason), std::string::npos) << errors[0];
  }
}

TEST_F(Rc, CommandLineWritesOnlyGoodBundles) {
  fs::path good = Folder("good", {{"s.str", "1 \"one\""}});
  fs::path bad = Folder("bad", {{"s.str", "1 \"one\"\n1 \"again\""}});
  fs::path out = root_ / "out" / "p.vuvres";
  // The output gets a directory of its own, so that the entries in it can be counted below.
  fs::create_directories(out.parent_path());
  std::string messages;

  EXPECT_EQ(vuvrc::RunCommandLine({"--program", "p", "-o", out.string(), good.string()}, messages), 0) << messages;
  std::ifstream written(out, std::ios::binary);
  // Stream-buffer iterators take the bytes unformatted; formatted input would skip those that look
  // like white space.
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
  std::vector<std::uint8_t> expected;
  std::vector<std::string> errors;
  ASSERT_TRUE(vuvrc::CompileFolder(good, {}, expected, errors));
  // The written file must match a direct compile of the same folder byte for byte, so the output
  // can't depend on the run or on the program name.
  EXPECT_EQ(bytes, expected);

  // A refusal leaves the last good bundle as it was, and no temporary file.
  messages.clear();
  // The exit status is 0 for a written bundle, 1 for refused sources or a missing generated file,
  // and 2 for a bad command line.
  EXPECT_EQ(vuvrc::RunCommandLine({"--program", "p", "-o", out.string(), bad.string()}, messages), 1);
  EXPECT_NE(messages.find((bad / "s.str").string() + ":2: "), std::string::npos) << messages;
  EXPECT_EQ(fs::file_size(out), expected.size());
  // Only p.vuvres may be in the directory; a leftover temporary file would make it two entries.
  EXPECT_EQ(std::distance(fs::directory_iterator(out.parent_path()), fs::directory_iterator()), 1);

  // Emptied between runs so that the search below can't match a message from the run before.
  messages.clear();
  EXPECT_EQ(vuvrc::RunCommandLine({"--program", "p", "-o", out.string(), good.string(), "/nonexistent/gen.bin"},
                                  messages),
            1);
  EXPECT_NE(messages.find("generated file missing"), std::string::npos) << messages;

  // In turn: no arguments, no --program, no -o, an option without its value, and an unknown
  // option. The folder given is a good one, so the status can only come from the arguments.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"-o", out.string(), good.string()}, {"--program", "p", good.string()}, {"--program"},
           {"--program", "p", "-o", out.string(), "--bogus", good.string()}}) {
    EXPECT_EQ(vuvrc::RunCommandLine(args, messages), 2);
  }
}

}  // namespace
