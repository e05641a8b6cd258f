// The mixer's arithmetic, end and loop handling, rendering at tick points,
// and the voice operations that keep voices inside their samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "vuv/sound/mixer.h"

namespace {

using vuv::sound::kFormatSigned16;
using vuv::sound::kFormatSigned8;
using vuv::sound::kFormatUnsigned8;

// The 22050 Hz rate is set once here and has to survive the ZQMixerReset calls in the tests.
// Voices hold raw pointers into the vectors given to Play, so a vector must outlive the mixing
// that reads it.
struct MixerFixture : ::testing::Test {
  MixerFixture() {
    ZQMixerInit(mixer);
    ZQMixerSetOutputRate(mixer, 22050);
  }
  ~MixerFixture() override { ZQMixerFree(mixer); }

  // Voice 0 plays `bytes` from the start; step 1.0 unless given.
  ZQMixerVoice& Play(const std::vector<std::uint8_t>& bytes, std::int8_t format, std::int16_t volume, int pan = 8,
                     std::uint32_t step = 0x10000, int voice = 0) {
    // The order matters: ZQVoiceSetSample fills in start, so position can be taken from it only
    // afterwards. The step is written directly, past the period arithmetic, so that expected
    // outputs depend on the mix alone. The fraction is left as it was; a test that needs a clean
    // one resets the mixer first or lets the voice end.
    ZQMixerVoice& v = mixer.voices[voice];
    ZQVoiceSetSample(v, bytes.data(), bytes.data() + bytes.size(), nullptr, 4281, format);
    ZQVoiceSetVolume(v, volume);
    ZQVoiceSetPan(v, pan);
    v.step = step;
    v.position = v.start;
    return v;
  }

  std::vector<std::int16_t> Mix(int n) {
    // Stereo output is interleaved, two values a frame. The filler 12345 shows up in a comparison
    // if the mixer leaves an entry unwritten, which also covers silence.
    std::vector<std::int16_t> out(mixer.stereo ? 2 * n : n, 12345);
    ZQMixerMix(mixer, out.data(), n);
    return out;
  }

  ZQMixer mixer;
};

// The expected steps agree with t = (rateFactor * (period >> 1)) >> 12 and step = ((14143864 / t)
// << 10) / (22050 >> 5), all in whole numbers. First row: 4281 * 856 >> 12 = 894, 14143864 / 894 =
// 15820, and 15820 * 1024 / 689 = 23511.
TEST(ZQVoiceSetPeriod, StepTable) {
  struct Row {
    std::uint32_t rateFactor;
    std::int32_t period;
    std::uint32_t step;
    const char* why;
  } rows[] = {
      {4281, 1712, 23511, "an 8000 Hz effect at 22050 Hz"},
      {3107, 1712, 32389, "an 11025 Hz effect"},
      {4281, 1713, 23511, "odd periods are halved by a shift"},
      {48, 1024, 3503462, "t = 6: (14143864 / t) << 10 passes 2^31"},
      {8, 1024, 21020779, "t = 1"},
      {1, 1712, 777, "t = 0 leaves the step as it was"},
  };
  // The row with t = 1 shifts up to 14483316736, which no longer fits 32 bits, so it fails if the
  // shift is done in 32-bit arithmetic.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    ZQMixerVoice voice;
    voice.rateFactor = row.rateFactor;
    voice.outputRate = 22050;
    voice.step = 777;
    ZQVoiceSetPeriod(voice, row.period);
    EXPECT_EQ(voice.step, row.step);
    // 777 is the starting step. The last row expects it back because 1 * 856 >> 12 is 0, which
    // cannot be a divisor; its period is left unchecked.
    if (row.step != 777) {
      EXPECT_EQ(voice.period, static_cast<std::uint32_t>(row.period >> 1));
    }
  }
}

// A voice contributes sample * volume, times 768 / voice count, shifted right by 6. Unsigned bytes
// are taken around 128, so 255 counts as 127 and 127 * 256 * 192 >> 6 = 97536. With 5 voices the
// factor is 768 / 5 = 153, and -153 >> 6 is -3.
TEST_F(MixerFixture, MonoOutputArithmetic) {
  struct Row {
    int voices;
    std::int8_t format;
    std::uint8_t byte;
    std::int16_t volume;
    std::int16_t out;
    const char* why;
  } rows[] = {
      {4, kFormatUnsigned8, 255, 256, 32767, "97536 clamps"},
      {4, kFormatUnsigned8, 129, 64, 192, "(1 * 64 * 192) >> 6"},
      {5, kFormatSigned8, 0xFF, 1, -3, "an arithmetic shift, not a division (-2)"},
      {1, kFormatUnsigned8, 0, 256, -32767, "negative overload clamps to -32767, not -32768"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // The reset sets the voice count, which decides the output factor, and clears the voices, so
    // Play has to come after it.
    ZQMixerReset(mixer, row.voices);
    std::vector<std::uint8_t> bytes(4, row.byte);
    Play(bytes, row.format, row.volume);
    EXPECT_EQ(Mix(1)[0], row.out);
  }
}

// Stereo shifts by 5 where mono shifts by 6. The first value gets pan sixteenths and the second 15
// - pan, so the shares add up to 15/16. At pan 8, -17 * 8 / 16 = -8 gives -8 * 192 >> 5 = -48, and
// -17 * 7 / 16 = -7 gives -42.
TEST_F(MixerFixture, StereoPanSplitTruncatesTowardZero) {
  struct Row {
    int pan;
    std::int16_t first, second;
  } rows[] = {
      {15, -90, 0},   // (-17 * 15) / 16 = -15, where >> 4 would give -16 (-96 out)
      {0, 0, -90},
      {8, -48, -42},  // -8 and -7 sixteenths
  };
  mixer.stereo = true;
  ZQMixerReset(mixer, 4);
  std::vector<std::uint8_t> bytes(4, 0xEF);  // -17 signed
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pan);
    // No reset is needed between rows: Play moves the position back, and a step of exactly 1.0
    // leaves no fraction behind.
    Play(bytes, kFormatSigned8, 1, row.pan);
    auto out = Mix(1);
    EXPECT_EQ(out[0], row.first);
    EXPECT_EQ(out[1], row.second);
  }
}

TEST_F(MixerFixture, SixteenBitVoicesStereoOnly) {
  // 291, 0, -1 little-endian; (291 * 100) / 256 = 113, 15/16 of it 105.
  std::vector<std::uint8_t> bytes = {0x23, 0x01, 0x00, 0x00, 0xFF, 0xFF};
  mixer.stereo = true;
  ZQMixerReset(mixer, 4);
  // Dividing by 256 along with the volume brings a 16-bit sample to the range of the 8-bit
  // products, after which it is scaled like one: 105 * 192 >> 5 = 630. Pan 15 leaves the second
  // value of the frame at 0.
  ZQMixerVoice& voice = Play(bytes, kFormatSigned16, 100, 15);
  auto out = Mix(4);
  EXPECT_EQ(out, (std::vector<std::int16_t>{630, 0, 0, 0, 0, 0, 0, 0}));  // -1 * 100 / 256 truncates to 0
  EXPECT_EQ(voice.position, nullptr) << "three values, two bytes each, then the end";

  mixer.stereo = false;
  // The stereo pass left the position null, which would be silent anyway, so the voice is started
  // again to make the mono check mean something.
  Play(bytes, kFormatSigned16, 100, 15);
  EXPECT_EQ(Mix(3), (std::vector<std::int16_t>{0, 0, 0}));
  EXPECT_EQ(voice.position, voice.start) << "silent in mono, and it does not advance";
}

TEST_F(MixerFixture, EndAndLoop) {
  // Signed values 10..50, volume 64, N = 3: each output is the value * 256.
  std::vector<std::uint8_t> bytes = {10, 20, 30, 40, 50};
  ZQMixerReset(mixer, 3);
  // The exact positions are 0, 1.5, 3, 4.5 and 6. The whole part alone picks the sample, without
  // interpolation, so 1.5 plays 20 and 4.5 plays 50. The factor is 768 / 3 = 256, and volume 64
  // cancels the shift by 6.
  ZQMixerVoice& voice = Play(bytes, kFormatSigned8, 64, 8, 0x18000);  // 1.5 per sample
  EXPECT_EQ(Mix(6), (std::vector<std::int16_t>{2560, 5120, 10240, 12800, 0, 0}))
      << "positions 0, 1, 3, 4, then past the end: idle for the rest of the chunk";
  EXPECT_EQ(voice.position, nullptr);
  EXPECT_EQ(voice.fraction, 0u);

  // This start relies on the fraction 0 just checked. Position 6 goes back to offset 2, dropping
  // the whole-sample overshoot; then come 3.5 and 5.0, which is the end itself and loops again:
  // 30, 40, 30, 40.
  Play(bytes, kFormatSigned8, 64, 8, 0x18000).loopStart = bytes.data() + 2;
  EXPECT_EQ(Mix(8), (std::vector<std::int16_t>{2560, 5120, 10240, 12800, 7680, 10240, 7680, 10240}))
      << "after the end the loop start, with the fraction kept";
}

TEST_F(MixerFixture, OneMixEqualsAnySplitAndRender) {
  std::vector<std::uint8_t> a(301), b(77);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint8_t>(i * 37);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 91 + 5);
  for (bool stereo : {false, true}) {
    SCOPED_TRACE(stereo ? "stereo" : "mono");
    // The runs are comparable only from the same state. Play does not touch the fraction, so the
    // reset is what removes the remains of the previous run.
    auto start = [&] {
      mixer.stereo = stereo;
      ZQMixerReset(mixer, 6);
      Play(a, kFormatUnsigned8, 300, 3, 23511).loopStart = a.data() + 100;
      Play(b, kFormatSigned8, -200, 12, 98304, 5).loopStart = b.data();
    };
    start();
    auto whole = Mix(1000);
    // The splits add up to 1000 and include one-frame pieces at either end. Position and fraction
    // must carry over between calls, or the pieces drift from the single mix.
    for (std::vector<int> split : {std::vector<int>{250, 250, 250, 250}, {333, 333, 333, 1}, {1, 127, 129, 743}}) {
      start();
      std::vector<std::int16_t> pieces;
      for (int n : split) {
        auto part = Mix(n);
        pieces.insert(pieces.end(), part.begin(), part.end());
      }
      EXPECT_EQ(pieces, whole);
    }
    start();
    // The tick points cut this render into pieces of 300, 300, 300 and 100 frames. The callback
    // changes nothing, so the cuts must not be audible.
    ZQMixerSetTickCallback(mixer, [](ZQMixer&, void*, std::int32_t) { return 300; }, nullptr);
    std::vector<std::int16_t> rendered(whole.size());
    ZQMixerRender(mixer, rendered.data(), 1000);
    EXPECT_EQ(rendered, whole);
  }
}

TEST_F(MixerFixture, RenderCallsTheTickAtItsPoints) {
  std::vector<int> elapsed;
  // The callback receives the frames since its last call, 0 the first time, and returns the frames
  // until the next one. The recording vector arrives through the context pointer.
  auto tick = [](ZQMixer&, void* context, std::int32_t since) -> std::int32_t {
    static_cast<std::vector<int>*>(context)->push_back(since);
    return 300;
  };
  for (bool stereo : {false, true}) {
    SCOPED_TRACE(stereo ? "stereo" : "mono");
    elapsed.clear();
    mixer.stereo = stereo;
    ZQMixerReset(mixer, 4);
    ZQMixerSetTickCallback(mixer, tick, &elapsed);
    std::vector<std::int16_t> out(2000, 999);
    ZQMixerRender(mixer, out.data(), 450);  // two refills: the tick points carry over
    // The first render ends 150 frames after the tick at 300, so this one must wait 150 more
    // before calling, not a fresh 300. The offset of 900 values is the same 450 frames in stereo.
    ZQMixerRender(mixer, out.data() + (stereo ? 900 : 450), 550);
    EXPECT_EQ(elapsed, (std::vector<int>{0, 300, 300, 300})) << "calls at 0, 300, 600 and 900";
    // Idle voices still write zeros over the 999 filler. In mono the 1000 frames cover half the
    // buffer and the rest must stay untouched.
    EXPECT_EQ(std::count(out.begin(), out.end(), 999), stereo ? 0 : 1000) << "a frame is two values";
  }
}

TEST_F(MixerFixture, ZoobargeStereoMix) {
  std::vector<std::uint8_t> bytes8(4, 16), bytes16 = {0x00, 0x40, 0x00, 0x40};
  // Two differences are tested: the zoobarge stereo factor comes from 1024 instead of 768, and
  // 16-bit voices are passed over.
  for (auto mix : {vuv::sound::StereoMix::kNewest, vuv::sound::StereoMix::kZoobarge}) {
    bool zoobarge = mix == vuv::sound::StereoMix::kZoobarge;
    SCOPED_TRACE(zoobarge ? "zoobarge" : "newest");
    vuv::sound::SetProgramStereoMix(mix);
    ZQMixer own;
    ZQMixerInit(own);
    EXPECT_EQ(own.stereoMix, mix) << "the program's setting reaches every mixer set up";
    ZQMixerFree(own);
    // The fixture's mixer was set up before the program's setting changed, so its own field is
    // written here.
    mixer.stereoMix = mix;

    mixer.stereo = true;
    ZQMixerReset(mixer, 4);
    Play(bytes8, kFormatSigned8, 1, 15);
    ZQMixerVoice& wide = Play(bytes16, kFormatSigned16, 1, 15, 0x10000, 1);
    auto out = Mix(1);
    // 15 * 1024/4 >> 5 = 120 against 15 * 768/4 >> 5 = 90; 0x4000 at volume 1 is 64, 15/16 of it 60.
    EXPECT_EQ(out[0], zoobarge ? 120 : (15 + 60) * 192 >> 5);
    EXPECT_EQ(wide.position, zoobarge ? wide.start : wide.start + 2) << "skipped, and not advanced";

    mixer.stereo = false;
    Play(bytes8, kFormatSigned8, 1);
    EXPECT_EQ(Mix(1)[0], 16 * 192 >> 6) << "mono is the common mix";
  }
  // The setting belongs to the program and outlives this fixture, so it is set to kNewest for the
  // tests that follow.
  vuv::sound::SetProgramStereoMix(vuv::sound::StereoMix::kNewest);
}

TEST_F(MixerFixture, ResetCapsTheVoiceCountAndClearsVoices) {
  std::vector<std::uint8_t> bytes(8, 200);
  // A loud voice is started first, so that the zeros mixed at the end show that the reset silenced
  // it.
  Play(bytes, kFormatUnsigned8, 256);
  ZQMixerReset(mixer, 36);  // a module of 32 channels after the 4 effect voices
  EXPECT_EQ(mixer.voiceCount, 32);
  EXPECT_EQ(mixer.voices[0].position, nullptr);
  EXPECT_EQ(mixer.voices[31].outputRate, 22050);
  EXPECT_EQ(mixer.voices[31].periodTable, kZQPeriodTable.data());
  EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{0, 0}));
}

// Voices never read outside their samples, whatever they are given.
TEST_F(MixerFixture, VoiceOperationsStayInsideTheSample) {
  std::vector<std::uint8_t> bytes(8, 1);
  const std::uint8_t* start = bytes.data();
  ZQMixerVoice voice;
  // This voice belongs to no mixer, so the rate that the step calculation divides by is set by
  // hand.
  voice.outputRate = 22050;

  ZQVoiceSetSample(voice, start, start + 8, start + 8, 4281, kFormatUnsigned8);
  EXPECT_EQ(voice.loopStart, nullptr) << "a loop at the end is no loop";
  ZQVoiceSetSample(voice, start, start + 7, start + 3, 4281, kFormatSigned16);
  EXPECT_EQ(voice.end, start + 6) << "a 16-bit sample drops its odd byte";
  EXPECT_EQ(voice.loopStart, nullptr) << "and an odd loop offset";

  ZQVoiceSetSample(voice, start, start, nullptr, 4281, kFormatUnsigned8);
  ZQVoiceSetPeriodAndRestart(voice, 1712);
  EXPECT_EQ(voice.position, nullptr) << "an empty sample does not start";
  // Dropping the odd byte leaves this sample with no length, so it falls under the same rule as
  // the empty one.
  ZQVoiceSetSample(voice, start, start + 1, nullptr, 4281, kFormatSigned16);
  ZQVoiceSetPeriodAndRestart(voice, 1712);
  EXPECT_EQ(voice.position, nullptr) << "nor a 16-bit sample of one byte";
  ZQVoiceSetSample(voice, start, start + 8, nullptr, 0, kFormatUnsigned8);
  ZQVoiceSetPeriodAndRestart(voice, 1712);
  EXPECT_EQ(voice.position, nullptr) << "rate factor 0: no sample";

  ZQVoiceSetSample(voice, start, start + 8, start + 2, 4281, kFormatUnsigned8);
  voice.fraction = 0x1234;
  ZQVoiceSetNote(voice, 5, 0);  // C: (1712 * 16 >> 5) * 2 = 1712, halved to 856
  EXPECT_EQ(voice.position, start);
  EXPECT_EQ(voice.period, 856u);
  EXPECT_EQ(voice.step, 23511u);
  EXPECT_EQ(voice.fraction, 0x1234u) << "a restart keeps the fraction";
  ZQVoiceSetOffset(voice, 5);
  EXPECT_EQ(voice.position, start + 5);
  // Offset 8 equals the length and is the first that no longer fits, because end points one past
  // the last byte.
  ZQVoiceSetOffset(voice, 8);
  EXPECT_EQ(voice.position, start + 2) << "an offset past the end continues at the loop";
  ZQVoiceSetSample(voice, start, start + 8, nullptr, 4281, kFormatUnsigned8);
  ZQVoiceSetOffset(voice, 300);
  EXPECT_EQ(voice.position, nullptr) << "or stops a voice without one";

  ZQVoiceSetSample(voice, start, start + 8, nullptr, 4281, kFormatUnsigned8);
  ZQVoiceSetOffset(voice, 6);
  // The start is the same but the end is now at offset 4, so keeping the position at offset 6
  // would read past the sample.
  ZQVoiceSetSample(voice, start, start + 4, nullptr, 4281, kFormatUnsigned8);
  EXPECT_EQ(voice.position, nullptr) << "a position outside a new sample stops the voice";
}

}  // namespace
