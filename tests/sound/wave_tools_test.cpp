// The sample tools, with the engine's readers as their round trip: the WAVE
// writer, the kPCM encoder and the synthesiser's recipes and mastering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "adpcm_encoder.h"
#include "synth.h"
#include "vuv/sound/sample.h"
#include "wave_check.h"
#include "wave_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(WriteWave, ReadsBackThroughTheEngine) {
  // The lengths 3, 1000 and 1 cover both parities: with the 44 bytes of headers the files come to
  // 48, 1044 and 46 bytes.
  for (Bytes pcm : {Bytes{0, 128, 255}, Bytes(1000, 7), Bytes{42}}) {
    SCOPED_TRACE(pcm.size());
    wavetools::WaveFormat format;
    format.rate = 22050;
    Bytes file = wavetools::WriteWave(format, pcm);
    EXPECT_EQ(file.size(), 44 + pcm.size() + (pcm.size() & 1)) << "an odd data chunk is padded";
    // The sample borrows the file's bytes through a bare pointer, so file has to stay alive and
    // unchanged until the last check.
    ZQSample sample;
    sample.data = file.data();
    sample.dataSize = static_cast<std::uint32_t>(file.size());
    ASSERT_EQ(ZQParseWave(sample), 0);
    EXPECT_EQ(sample.rate, 22050);
    // The parsed size must leave out the pad byte: 3 for the first row, although 4 bytes follow
    // its data header.
    EXPECT_EQ(Bytes(sample.pcmData, sample.pcmData + sample.pcmSize), pcm);
  }
}

// The engine plays every WAVE file as mono 8-bit PCM: the tools take only
// those, at a rate it takes, and say why they refuse the others.
TEST(WaveRefusal, TakesOnlyMono8BitPcm) {
  const struct {
    std::uint16_t tag, channels;
    std::uint32_t rate;
    std::uint16_t bits;
    const char* refusal;  // the start of the reason; "" when taken
  } cases[] = {
      {1, 1, 8000, 8, ""},
      {1, 1, 22050, 8, ""},
      {1, 1, 65535, 8, ""},
      {1, 1, 8000, 16, "16-bit samples"},
      {1, 1, 44100, 24, "24-bit samples"},
      {3, 1, 8000, 32, "floating-point samples"},
      {1, 2, 8000, 8, "stereo"},
      {1, 6, 8000, 8, "6 channels"},
      {0x20, 1, 8000, 4, "compressed samples (format tag 32)"},
      {0xFFFE, 1, 8000, 8, "the extensible format"},
      {1, 1, 0, 8, "a rate of 0 Hz"},
      {1, 1, 96000, 8, "a rate of 96000 Hz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    Bytes file = wavetools::WriteWave({c.tag, c.channels, c.rate, c.bits}, Bytes(100, 128));
    const std::string why = wavetools::WaveRefusal(file);
    // A search from position 0 tests for a prefix, which an empty refusal passes whatever the
    // reason says. The next check therefore decides the accepted rows.
    EXPECT_EQ(why.rfind(c.refusal, 0), 0u) << why;
    EXPECT_EQ(why.empty(), *c.refusal == 0) << why;
  }
  // Not a wave file as the engine reads one: the format chunk must come first.
  Bytes file = wavetools::WriteWave({}, Bytes(100, 128));
  // The format chunk ends at byte 36 (12 + 8 + 16), so 30 bytes cut the file off inside it.
  EXPECT_EQ(wavetools::WaveRefusal(Bytes(file.begin(), file.begin() + 30)).rfind("not a RIFF WAVE", 0), 0u);
  // Byte 12 is the first letter of the format chunk's name.
  file[12] = 'X';
  EXPECT_EQ(wavetools::WaveRefusal(file).rfind("not a RIFF WAVE", 0), 0u);
  // The name is put back first, so that the size alone is at fault: byte 16 is its low byte, and
  // 14 is less than the 16 bytes of PCM fields.
  file[12] = 'f', file[16] = 14;
  EXPECT_EQ(wavetools::WaveRefusal(file).rfind("a format chunk shorter", 0), 0u);
}

// Samples of a sine at 8000 Hz, starting at phase 0. The amplitude must stay within 32767, or the
// cast to 16 bits would not keep the value.
std::vector<std::int16_t> Sine(double hertz, double amplitude, int count) {
  std::vector<std::int16_t> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hertz * i / 8000))));
  }
  return out;
}

TEST(EncodeAdpcm4, DecodesCloseToItsInput) {
  for (double hertz : {110.0, 440.0, 1500.0}) {
    SCOPED_TRACE(hertz);
    std::vector<std::int16_t> input = Sine(hertz, 10000, 801);  // odd: the last is repeated
    Bytes codes = wavetools::EncodeAdpcm4(input);
    // Two codes share a byte: 801 samples and the repeated one make 802 codes, or 401 bytes.
    ASSERT_EQ(codes.size(), 401u);
    Bytes decoded(2 * codes.size());
    ZQDecodeAdpcm4(codes.data(), static_cast<std::uint32_t>(codes.size()), decoded.data());
    // From the first codes on: the step has to grow from 127 to follow a sudden onset.
    int worst = 0;
    for (std::size_t i = 10; i < input.size(); ++i) {
      // The 16-bit input is brought to the decoder's unsigned 8-bit scale first: 10000 becomes 39
      // + 128 = 167.
      worst = std::max(worst, std::abs((input[i] >> 8) + 128 - decoded[i]));
    }
    // Neighbouring samples differ by up to about 43 of these steps at 1500 Hz but only 13 at 440
    // Hz, so the fastest tone gets the wider limit.
    EXPECT_LE(worst, hertz < 1000 ? 2 : 8) << "in 8-bit steps";
  }
}

TEST(Synthesiser, MastersEffectsToMinusTenDecibels) {
  std::string error;
  auto recipe = wavetools::ParseRecipe(
      "# a falling blip with a click\n"
      "rate 8000\n"
      "tone square 880 440 length=0.2 attack=0.005 release=0.05\n"
      "noise start=0.05 length=0.1 level=0.4   # the click\n",
      error);
  ASSERT_TRUE(recipe) << error;
  EXPECT_EQ(recipe->layers.size(), 2u);
  std::vector<double> signal = wavetools::Render(*recipe);
  // The tone lasts 0.2 s, or 1600 samples at 8000 Hz. The noise ends at 0.15 s and adds no length.
  EXPECT_EQ(signal.size(), 1600u);
  Bytes pcm = wavetools::MasterUnsigned8(signal, recipe->peakDb);
  int peak = 0;
  // Silence is 128 in unsigned 8-bit samples, so the peak is the distance from there.
  for (std::uint8_t b : pcm) peak = std::max(peak, std::abs(b - 128));
  EXPECT_EQ(peak, 40) << "10^(-10/20) of 127";
  // Rendering afresh must give the same noise, sample for sample.
  EXPECT_EQ(wavetools::MasterUnsigned8(wavetools::Render(*recipe), recipe->peakDb), pcm) << "the same every build";
  std::vector<std::int16_t> wide = wavetools::MasterSigned16(signal, -10);
  int widePeak = 0;
  for (std::int16_t v : wide) widePeak = std::max(widePeak, std::abs(int{v}));
  // 32767 times 10^(-10/20) is 10361.8, rounded up.
  EXPECT_EQ(widePeak, 10362);
}

TEST(Synthesiser, RecipeMistakesNameTheirLine) {
  struct Row {
    const char* text;
    const char* error;
  } rows[] = {
      {"", "no tone or noise"},
      {"tone sine 440\nbeep\n", "line 2: unknown statement 'beep'"},
      {"tone hum 440", "line 1: tone needs a waveform: sine, square, triangle or saw"},
      {"tone sine", "line 1: tone needs a frequency in Hz"},
      {"tone sine 440 length=-1", "line 1: bad option 'length=-1'"},
      {"rate 0\ntone sine 440", "line 1: rate must be a whole number of Hz, 1 to 65535"},
      {"peak 3\ntone sine 440", "line 1: peak must be dB at or below 0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string error;
    EXPECT_FALSE(wavetools::ParseRecipe(row.text, error));
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    // Lines count from 1, and the empty recipe has no line to name.
    EXPECT_EQ(error, row.error);
  }
}

}  // namespace
