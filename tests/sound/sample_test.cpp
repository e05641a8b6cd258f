// Samples: the ADPCM decoder, the WAVE reader on good and broken files,
// loading from resources with the kPCM fallback, conversion, and the table.
#include <gtest/gtest.h>

#include <vector>

#include "ce/testing_resources.h"
#include "vuv/sound/globals.h"
#include "vuv/sound/sample.h"
#include "wave_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Decode(const Bytes& codes) {
  // A code byte holds two 4-bit codes and each yields one sample. The decoder is given no output
  // length, so the caller must provide twice the input size.
  Bytes out(2 * codes.size());
  ZQDecodeAdpcm4(codes.data(), static_cast<std::uint32_t>(codes.size()), out.data());
  return out;
}

TEST(ZQDecodeAdpcm4, Vectors) {
  // The value starts at 0 and the step at 127. Code 0 adds an eighth of the step, 127 / 8 = 15,
  // and would shrink the step if 127 were not its floor. The output is the value's high byte
  // around 128, so 60 still plays as 128.
  EXPECT_EQ(Decode({0x00, 0x00}), (Bytes{128, 128, 128, 128})) << "value 15, 30, 45, 60; step held at 127";
  EXPECT_EQ(Decode({0x77}), (Bytes{128, 131})) << "value 238 then 808";

  vuv::sound::Adpcm4State state;
  // Code 7 adds 15/8 of the step and then raises the step about 2.4 times: 127 * 15 / 8 = 238 with
  // step 304, then 304 * 15 / 8 = 570, making 808.
  EXPECT_EQ(vuv::sound::DecodeAdpcm4Code(state, 7), 128);
  EXPECT_EQ(state.value, 238);
  EXPECT_EQ(state.step, 304);
  vuv::sound::DecodeAdpcm4Code(state, 7);
  EXPECT_EQ(state.value, 808);
  EXPECT_EQ(state.step, 729);

  // Code 15 is code 7 with the sign bit set. Twelve codes in one direction carry the value well
  // past its limit, so without the clamp it would wrap to the other sign.
  Bytes up = Decode(Bytes(6, 0x77)), down = Decode(Bytes(6, 0xFF));
  EXPECT_EQ(up.back(), 255) << "the value stops at 32767";
  EXPECT_EQ(down.back(), 0) << "and at -32768, played as -32767";
  // The output byte 0 cannot tell -32768 from -32767, so the same codes are run again on a state
  // that can be inspected.
  state = {};
  for (int i = 0; i < 12; ++i) vuv::sound::DecodeAdpcm4Code(state, 15);
  EXPECT_EQ(state.value, -32768);
  EXPECT_EQ(state.step, 24576) << "the step stops at its cap";
}

// The rate is 32 bits wide so that a test can write 65536, one more than a sample's 16-bit rate
// can hold.
Bytes Wave(std::uint32_t rate, const Bytes& data) {
  wavetools::WaveFormat format;
  format.rate = rate;
  return wavetools::WriteWave(format, data);
}

void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  // RIFF numbers are little-endian. The four bytes are overwritten in place and must already
  // exist.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes Insert(Bytes b, std::size_t at, const Bytes& more) {
  // The file is taken by value, so the caller's copy stays intact. The RIFF size at offset 4 is
  // not adjusted, so the good files built this way also need a reader that accepts a stale one.
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
  return b;
}

TEST(ZQParseWave, GoodAndBrokenFiles) {
  const Bytes pcm = {1, 2, 3, 4, 5};
  // In this minimal file the format size is at offset 16, the id "data" at 36, its size at 40 and
  // the samples from 44; the edits below rely on that.
  const Bytes good = Wave(8000, pcm);
  // A "LIST" chunk of odd size, with its pad byte, before "data".
  const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  Bytes fmt18 = Insert(good, 36, {0, 0});
  PutU32(fmt18, 16, 18);
  Bytes noData = good;
  // Chunk ids are case-sensitive, so "Data" is skipped as an unknown chunk and the search runs out
  // of file.
  noData[36] = 'D';
  Bytes dataTooLong = good;
  // 7 is too long for the 5 samples even when a pad byte follows them.
  PutU32(dataTooLong, 40, 7);
  Bytes hugeFormat = good;
  // Sizes near 2^32 would wrap a 32-bit offset back into the file, so comparing the sum with the
  // file size would not catch them.
  PutU32(hugeFormat, 16, 0xFFFFFFFF);
  Bytes hugeChunk = Insert(good, 36, list);
  // After the insertion, offset 40 holds the size of the LIST chunk, not that of the data.
  PutU32(hugeChunk, 40, 0xFFFFFFF0);
  Bytes notRiff = good;
  notRiff[0] = 'X';

  struct Row {
    const char* name;
    Bytes bytes;
    ZQStatus status;
    std::uint16_t rate = 0;
  } rows[] = {
      {"minimal 44-byte header", good, 0, 8000},
      {"format chunk of 18 bytes", fmt18, 0, 8000},
      {"LIST before data", Insert(good, 36, list), 0, 8000},
      {"rate 65535", Wave(65535, pcm), 0, 65535},
      {"rate 0", Wave(0, pcm), -1},
      {"rate 65536", Wave(65536, pcm), -1},
      {"no data chunk", noData, -1},
      {"empty data chunk", Wave(8000, {}), -1},
      {"data past the end", dataTooLong, -1},
      {"format size past the end", hugeFormat, -1},
      {"chunk size past the end", hugeChunk, -1},
      {"truncated header", Bytes(good.begin(), good.begin() + 27), -1},
      {"not RIFF", notRiff, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZQSample sample;
    // The parser copies nothing here: pcmData ends up pointing into the row's bytes, which must
    // stay alive for the comparison.
    sample.data = row.bytes.data();
    sample.dataSize = static_cast<std::uint32_t>(row.bytes.size());
    EXPECT_EQ(ZQParseWave(sample), row.status);
    if (row.status == 0) {
      // 65535 is the largest rate the field can hold; 65536 cut to 16 bits would be 0, so it has
      // to be rejected instead.
      EXPECT_EQ(sample.rate, row.rate);
      EXPECT_EQ(Bytes(sample.pcmData, sample.pcmData + sample.pcmSize), pcm);
    } else {
      EXPECT_EQ(sample.pcmData, nullptr) << "nothing half-read";
      EXPECT_EQ(sample.rate, 0);
    }
  }
}

ce::testing::ResourceEntry Resource(const char16_t* type, unsigned id, Bytes data) {
  ce::testing::ResourceEntry entry;
  entry.type.text = type;
  entry.name.id = id;
  entry.data = std::move(data);
  return entry;
}

struct ResourceFixture : ::testing::Test {
  ~ResourceFixture() override {
    // Samples loaded from resources point into the resource data, so they are unloaded before the
    // resources are replaced by an empty list.
    vuv::sound::UnloadSampleResources();
    vuv::sound::Globals().output.reset();
    ce::testing::UseResources({});
  }
};

TEST_F(ResourceFixture, LoadsWaveThenKpcm) {
  const Bytes wave = Wave(11025, {9, 8, 7}), codes = {0x77, 0x00};
  Bytes broken = wave;
  broken[36] = 'D';
  ce::testing::UseResources({
      Resource(u"WAVE", 4000, wave),
      Resource(u"kPCM", 4001, codes),
      Resource(u"WAVE", 4002, wave),
      Resource(u"kPCM", 4002, codes),
      Resource(u"WAVE", 4003, broken),
      Resource(u"kPCM", 4003, codes),
      Resource(u"kPCM", 4004, {}),
  });
  struct Row {
    unsigned id;
    ZQStatus status;
    std::uint32_t kind;
    const char* why;
  } rows[] = {
      {4000, 0, vuv::sound::kSampleKindPcm, "a wave"},
      {4001, 0, vuv::sound::kSampleKindCompressed, "kPCM when there is no wave"},
      {4002, 0, vuv::sound::kSampleKindPcm, "the wave first"},
      {4003, -1, 0, "a broken wave is not replaced by the kPCM"},
      {4004, -1, 0, "empty kPCM"},
      {4005, -1, 0, "neither"},
  };
  // The fallback depends on whether a wave resource exists, not on whether it parses: 4001 has
  // none and falls back, 4003 has a broken one and fails. A failed load must leave kind, loaded
  // and storage at 0.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    ZQSample sample;
    EXPECT_EQ(ZQLoadSample(sample, nullptr, row.id), row.status);
    EXPECT_EQ(sample.kind, row.kind);
    EXPECT_EQ(sample.loaded, row.status == 0 ? 1u : 0u);
    EXPECT_EQ(sample.storage, row.status == 0 ? vuv::sound::kStorageResource : 0u);
  }

  ZQSample sample;
  ASSERT_EQ(ZQLoadSample(sample, nullptr, 4000), 0);
  EXPECT_EQ(sample.rate, 11025);
  EXPECT_EQ(Bytes(sample.pcmData, sample.pcmData + sample.pcmSize), (Bytes{9, 8, 7})) << "played in place";
  // Converting to the kind a sample already has succeeds without work. There is no way back to
  // compressed, hence -18.
  EXPECT_EQ(ZQConvertSample(sample, vuv::sound::kSampleKindPcm), 0);
  EXPECT_EQ(ZQConvertSample(sample, vuv::sound::kSampleKindCompressed), -18);

  ASSERT_EQ(ZQLoadSample(sample, nullptr, 4001), 0);
  EXPECT_EQ(sample.pcmData, nullptr) << "decoded only when first played";
  // Decoding turns two code bytes into four samples in a buffer the sample owns, and lets go of
  // the resource. The codes carry no rate, so 8000 is the fixed one.
  ASSERT_EQ(ZQConvertSample(sample, vuv::sound::kSampleKindPcm), 0);
  EXPECT_EQ(sample.kind, vuv::sound::kSampleKindPcm);
  EXPECT_EQ(sample.storage, vuv::sound::kStorageOwnBuffer);
  EXPECT_EQ(sample.resource, nullptr);
  EXPECT_EQ(sample.rate, 8000);
  EXPECT_EQ(sample.dataSize, 4u);
  EXPECT_EQ(Bytes(sample.pcmData, sample.pcmData + sample.pcmSize), Decode(codes));
  // An unchanged pointer after the second conversion shows that no new buffer was made.
  const std::uint8_t* decoded = sample.pcmData;
  EXPECT_EQ(ZQConvertSample(sample, vuv::sound::kSampleKindPcm), 0);
  EXPECT_EQ(sample.pcmData, decoded) << "and only once";

  ZQFreeSample(sample);
  EXPECT_EQ(sample.loaded, 0u);
  EXPECT_EQ(sample.kind, 0u);
  EXPECT_EQ(sample.storage, 0u);
  EXPECT_EQ(sample.pcmData, nullptr);
}

// A mixing output that plays effects or not.
class EffectsOutput : public ZQMixerOutput {
 public:
  // The answer decides whether LoadSampleResources loads anything.
  explicit EffectsOutput(int effects) : effects_(effects) {}
  ZQStatus open() override { return 0; }
  ZQStatus close() override { return 0; }
  ZQStatus run(int) override { return 0; }
  int getDeviceType() override { return 3; }
  int supportsSoundEffects() override { return effects_; }

 private:
  int effects_;
};

TEST_F(ResourceFixture, TableHoldsTheIdsThatLoad) {
  auto& globals = vuv::sound::Globals();
  globals.output = std::make_unique<EffectsOutput>(1);
  ce::testing::UseResources({});
  EXPECT_EQ(vuv::sound::LoadSampleResources(nullptr), -18) << "none loaded";

  ce::testing::UseResources({Resource(u"WAVE", 4000, Wave(8000, {1})), Resource(u"kPCM", 4003, {0x12})});
  // Ids count from 4000, so 4000 and 4003 land in entries 0 and 3. The gaps stay null and do not
  // make the call fail.
  EXPECT_EQ(vuv::sound::LoadSampleResources(nullptr), 0);
  for (int i = 0; i < vuv::sound::kSampleSlots; ++i) {
    EXPECT_EQ(globals.samples[i] != nullptr, i == 0 || i == 3) << "entry " << i;
  }
  vuv::sound::ConvertSampleResources();
  // Entry 3 was a kPCM sample, so converting the table ahead of play spares its first start the
  // decoding.
  EXPECT_EQ(globals.samples[3]->kind, vuv::sound::kSampleKindPcm);
  int channel = 0;
  EXPECT_EQ(globals.output->playSample(globals.samples[1].get(), 1712, 10, &channel, 0), -5)
      << "an empty entry plays nothing";
  EXPECT_EQ(channel, -1);
  vuv::sound::UnloadSampleResources();
  EXPECT_EQ(globals.samples[0], nullptr);

  globals.output = std::make_unique<EffectsOutput>(0);
  // The resources from before are still installed, so the empty table comes from the output's
  // answer and not from missing ids.
  EXPECT_EQ(vuv::sound::LoadSampleResources(nullptr), 0) << "an output without effects loads nothing";
  EXPECT_EQ(globals.samples[0], nullptr);
}

}  // namespace
