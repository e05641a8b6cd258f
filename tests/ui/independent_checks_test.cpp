// Checks by programs written apart from the engine: the glyph order's code
// points against Python's Unicode names, fitting and wrapping against a
// Python model of the rules, and a form record that Python's struct built.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "ui_fixture.h"
#include "vuv/ui/form_record.h"
#include "vuv/ui/text.h"

namespace {

namespace fs = std::filesystem;

class IndependentChecks : public uifixture::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("vuv-ui-checks-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    UiTest::TearDown();
  }
  // Runs a script of this folder with the arguments; its exit status.
  int Python(const std::string& script, const std::string& args) {
    const std::string command = "python3 " + std::string(UI_TEST_DIR) + "/" + script + " " + args;
    // The value of std::system is 0 when the script ran and ended with 0. How other results are
    // encoded depends on the platform, so the tests compare it with 0 and nothing else.
    return std::system(command.c_str());
  }
  fs::path dir_;
};

TEST_F(IndependentChecks, GlyphOrderCodePointsHaveTheirUnicodeNames) {
  const fs::path file = dir_ / "glyphs.txt";
  std::ofstream out(file);
  char hex[8];
  for (int p = 0; p < ZQGLYPH_COUNT; ++p) {
    // At least four hex digits, one code point per line in glyph order, so 'A' is written as 0041.
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(ZQGlyphOrder[p]));
    out << hex << "\n";
  }
  // Closing writes out what is still buffered; otherwise the script could read a file that is cut
  // short.
  out.close();
  // The table has one more entry after its last glyph, a 0 that ends it.
  EXPECT_EQ(ZQGlyphOrder[ZQGLYPH_COUNT], 0);
  EXPECT_EQ(Python("glyph_names.py", file.string()), 0);
}

TEST_F(IndependentChecks, FittingAndWrappingMatchAModelOfTheRules) {
  // The fixture's font, and characters of every class: glyphs of several
  // widths, one whose blob is missing, a space, a line feed, characters
  // without a glyph.
  const std::u16string alphabet = u"AWiMa\u00E9\u00EE0 \n\"\u20ACAAaa  ";
  std::ostringstream json;
  json << "{\"space\": " << uifixture::kSpaceWidth << ", \"spacing\": " << uifixture::kSpacing
       << ", \"lineHeight\": " << uifixture::kLineHeight << ", \"glyphs\": {";
  bool first = true;
  for (char16_t c : alphabet) {
    const std::uint16_t glyph = ZQGlyphIndex(c, uifixture::kFont);
    // Characters without a glyph are left out of the map, which is how the model learns of them.
    // Letters repeated in the alphabet write the same key again with the same advance, so it does
    // not matter which one is kept.
    if (glyph == ZQGLYPH_NONE) continue;
    json << (first ? "" : ", ") << "\"" << static_cast<int>(c) << "\": " << ZQGlyphAdvance(c, uifixture::kFont);
    first = false;
  }
  json << "}, \"cases\": [";
  // The standard fixes the sequence of this generator for a given seed. Taking remainders instead
  // of using a distribution keeps the cases the same with every library, so a failing case can be
  // run again.
  std::mt19937 random(19);
  for (int k = 0; k < 3000; ++k) {
    std::u16string text(random() % 41, u' ');
    // A, a and the space each fill 3 of the 18 places, so they come up more often and leave words
    // to wrap at.
    for (char16_t& c : text) c = alphabet[random() % alphabet.size()];
    const int len = static_cast<int>(text.size());
    // Start runs from 0 to two past the end of the text, while end stays within it. Width runs
    // from -5 to 84, so empty texts, starts past the end and widths of zero or less are among the
    // cases.
    const int start = static_cast<int>(random() % (len + 3));
    const int end = static_cast<int>(random() % (len + 1));
    const int width = static_cast<int>(random() % 90) - 5;
    const int mode = static_cast<int>(random() % 2);
    const auto w16 = static_cast<std::int16_t>(width);
    ZQRect rect{};
    std::uint16_t most = 0;
    ZQMeasureWrappedText(text.c_str(), uifixture::kFont, w16, &rect, &most);
    json << (k ? ", " : "") << "{\"text\": [";
    // Characters are written as numbers, so the quote and the line feed need no escaping in the
    // JSON.
    for (int i = 0; i < len; ++i) json << (i ? ", " : "") << static_cast<int>(text[i]);
    json << "], \"start\": " << start << ", \"end\": " << end << ", \"width\": " << width << ", \"mode\": " << mode
         << ", \"fit\": "
         << ZQFitChars(text.c_str(), static_cast<std::int16_t>(start), w16, uifixture::kFont,
                       static_cast<std::uint8_t>(mode))
         << ", \"back\": "
         << ZQFitCharsBackward(text.c_str(), static_cast<std::int16_t>(end), w16, uifixture::kFont,
                               static_cast<std::uint8_t>(mode))
         << ", \"measure\": [" << rect.width << ", " << rect.height << ", " << most << "]}";
  }
  json << "]}";
  const fs::path file = dir_ / "cases.json";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the script opens it.
  std::ofstream(file) << json.str();
  EXPECT_EQ(Python("wrap_model.py", file.string()), 0) << "seed 19";
}

TEST_F(IndependentChecks, AFormRecordBuiltWithStructReadsBack) {
  const fs::path file = dir_ / "form.bin";
  // The script writes the record, so without its success there is nothing to read and the test
  // stops here.
  ASSERT_EQ(Python("form_record.py", file.string()), 0);
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // A header of 49 bytes, an image of 22 + 7 and a label of 22 + 8.
  ASSERT_EQ(bytes.size(), 49u + 29u + 30u);
  FormsRecordHeader h{};
  ASSERT_TRUE(FormsReadHeader(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &h));
  EXPECT_EQ(h.frame[0], 410);
  EXPECT_EQ(h.frame[7], 417);
  EXPECT_EQ(h.frameAlpha, 201);
  EXPECT_EQ(h.titleBar[0], 420);
  EXPECT_EQ(h.titleBar[2], 422);
  EXPECT_EQ(h.titleBarAlpha, 202);
  EXPECT_EQ(h.titleFont, 100);
  EXPECT_EQ(h.titleAlpha, 203);
  EXPECT_EQ(h.titleStringId, 0xFFFF);
  EXPECT_EQ(h.bodyAlpha, 204);
  EXPECT_EQ(h.bodyRgb[2], 30);
  EXPECT_EQ(h.controlAlpha, 205);
  EXPECT_EQ(h.controlRgb[0], 40);
  EXPECT_EQ(h.contentWidthIndex, 0);
  EXPECT_EQ(h.contentHeightIndex, 0xFFFF);
  EXPECT_EQ(h.marginIndex, 2);
  EXPECT_EQ(h.firstFocusId, 8);
  EXPECT_EQ(h.controlCount, 2);

  auto texts = std::make_unique<FormsRecordTexts>();
  // The header asks for a fitted height, which is not known while controls are read, so the
  // context's content height is 0.
  const FormsReadContext context{100, 0, 4, 0, 255, nullptr};
  FormsControlDesc d{};
  std::uint32_t size = 0;
  ASSERT_EQ(FormsReadControl(bytes.data() + 49, 59, context, &d, texts.get(), &size), FORMS_READ_OK);
  EXPECT_EQ(size, 29u);
  EXPECT_EQ(d.id, 7);
  EXPECT_EQ(d.x.point, 10);
  EXPECT_EQ(d.y.point, 0);  // all of a height that fits
  EXPECT_EQ(d.alignment, 2u);
  EXPECT_EQ(d.neighbours[0], 1);
  EXPECT_EQ(d.neighbours[3], 0xFFFF);
  EXPECT_EQ(d.image.blob, 452);
  EXPECT_EQ(d.image.alpha, 99);
  EXPECT_FALSE(d.image.width.given);
  EXPECT_EQ(d.image.height.value, 50);
  // The second control starts at 49 + 29 = 78. The same description is used again, so each field
  // checked below must have been set anew by this read.
  ASSERT_EQ(FormsReadControl(bytes.data() + 78, 30, context, &d, texts.get(), &size), FORMS_READ_OK);
  EXPECT_EQ(size, 30u);
  EXPECT_EQ(d.id, 8);
  EXPECT_TRUE(d.x.relative);
  EXPECT_EQ(d.x.reference, 7);
  EXPECT_EQ(d.x.anchor, 2);
  EXPECT_EQ(d.x.offset, -7);
  EXPECT_EQ(d.y.anchor, 4);
  EXPECT_EQ(d.y.offset, 4);
  EXPECT_EQ(d.alignment, 1u);
  EXPECT_EQ(d.text, nullptr);
  EXPECT_EQ(d.label.width.value, 20);
  EXPECT_FALSE(d.label.height.given);
  EXPECT_EQ(d.label.font, 100);
}

}  // namespace
