// Checks against other programs' readers and decoders: sox reads the files
// our writer makes, we read the files sox makes (also with a chunk before
// "data"), and our kPCM decoder gives ffmpeg's Yamaha ADPCM output, mapped
// to 8 bits, byte for byte. Skipped where sox or ffmpeg is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "adpcm_encoder.h"
#include "synth.h"
#include "vuv/sound/sample.h"
#include "wave_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

bool Installed(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The command's standard output; nothing when it fails.
std::optional<Bytes> Output(const std::string& command) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  Bytes out;
  std::uint8_t buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.insert(out.end(), buffer, buffer + got);
  if (pclose(pipe) != 0) return std::nullopt;
  return out;
}

std::string RunText(const std::string& command) {
  auto out = Output(command);
  std::string text = out ? std::string(out->begin(), out->end()) : std::string();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// In a folder of this process's own, since other runs of these tests may
// share the temporary folder; it goes when the process ends.
std::string TempPath(const std::string& name) {
  struct Folder {
    Folder() : path(std::filesystem::path(::testing::TempDir()) / ("sound_external_" + std::to_string(getpid()))) {
      std::filesystem::create_directories(path);
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
  };
  static Folder folder;
  return (folder.path / name).string();
}

void Save(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

Bytes Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The PCM bytes and rate the engine reads from a wave file.
std::optional<std::pair<Bytes, std::uint16_t>> EngineRead(const Bytes& file) {
  ZQSample sample;
  sample.data = file.data();
  sample.dataSize = static_cast<std::uint32_t>(file.size());
  if (ZQParseWave(sample) != 0) return std::nullopt;
  return std::make_pair(Bytes(sample.pcmData, sample.pcmData + sample.pcmSize), sample.rate);
}

TEST(WaveFiles, SoxReadsOurs) {
  if (!Installed("soxi")) GTEST_SKIP() << "sox is not installed";
  struct Row {
    std::uint32_t rate;
    std::uint16_t channels, bits;
    std::size_t frames;
  } rows[] = {{8000, 1, 8, 1001}, {22050, 2, 16, 500}, {11025, 1, 8, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rate);
    wavetools::WaveFormat format;
    format.rate = row.rate;
    format.channels = row.channels;
    format.bitsPerSample = row.bits;
    Bytes data(row.frames * row.channels * row.bits / 8);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const std::string path = TempPath("ours.wav");
    Save(path, wavetools::WriteWave(format, data));
    EXPECT_EQ(RunText("soxi -r '" + path + "'"), std::to_string(row.rate));
    EXPECT_EQ(RunText("soxi -c '" + path + "'"), std::to_string(row.channels));
    EXPECT_EQ(RunText("soxi -b '" + path + "'"), std::to_string(row.bits));
    EXPECT_EQ(RunText("soxi -s '" + path + "'"), std::to_string(row.frames));
    if (row.bits == 8) {
      EXPECT_EQ(Output("sox '" + path + "' -t u8 -"), data);
    }
  }
}

// A "LIST" chunk of odd size, padded, placed before "data" as tagging tools do.
Bytes WithListChunk(Bytes file) {
  const std::string id = "data";
  auto data = std::search(file.begin() + 12, file.end(), id.begin(), id.end());
  const Bytes list = {'L', 'I', 'S', 'T', 13, 0, 0, 0, 'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 1, 0, 0, 0, 'x', 0};
  file.insert(data, list.begin(), list.end());
  const auto riff = static_cast<std::uint32_t>(file.size() - 8);
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  return file;
}

TEST(WaveFiles, WeReadSoxs) {
  if (!Installed("sox")) GTEST_SKIP() << "sox is not installed";
  for (int rate : {8000, 22050}) {
    SCOPED_TRACE(rate);
    const std::string path = TempPath("sox.wav");
    ASSERT_TRUE(Output("sox -n -r " + std::to_string(rate) + " -c 1 -b 8 -e unsigned-integer '" + path +
                    "' synth 0.3 sine 440"));
    const std::optional<Bytes> expected = Output("sox '" + path + "' -t u8 -");
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->size(), static_cast<std::size_t>(rate * 3 / 10));
    for (bool list : {false, true}) {
      SCOPED_TRACE(list ? "with LIST" : "as sox wrote it");
      const Bytes file = list ? WithListChunk(Load(path)) : Load(path);
      auto read = EngineRead(file);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->second, rate);
      EXPECT_EQ(read->first, *expected);
    }
  }
}

// Decoders of this scheme have been known to cap the step at 24567 where
// the engine caps it at 24576; streams are compared up to the last whole
// byte before the step passes 24567, so the check is about everything else.
Bytes BelowTheStepCap(const Bytes& codes) {
  vuv::sound::Adpcm4State state;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    for (unsigned code : {codes[i] & 0x0Fu, static_cast<unsigned>(codes[i] >> 4)}) {
      vuv::sound::DecodeAdpcm4Code(state, code);
      if (state.step > 24567) return Bytes(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return codes;
}

// ffmpeg's 16-bit samples of the codes, mapped as the engine maps its values.
std::optional<Bytes> FfmpegDecode(const Bytes& codes) {
  wavetools::WaveFormat yamaha;
  yamaha.tag = 0x0020;
  yamaha.bitsPerSample = 4;
  const std::string path = TempPath("yamaha.wav");
  Save(path, wavetools::WriteWave(yamaha, codes));
  auto pcm = Output("ffmpeg -v error -i '" + path + "' -f s16le -acodec pcm_s16le -");
  if (!pcm) return std::nullopt;
  Bytes mapped;
  for (std::size_t i = 0; i + 1 < pcm->size(); i += 2) {
    int v = static_cast<std::int16_t>((*pcm)[i] | ((*pcm)[i + 1] << 8));
    mapped.push_back(static_cast<std::uint8_t>((std::max(v, -32767) >> 8) + 128));
  }
  return mapped;
}

TEST(ZQDecodeAdpcm4, MatchesFfmpegsYamahaDecoder) {
  if (!Installed("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  std::vector<Bytes> streams;
  // Random codes, steered to shrink the step once it passes 10000, so that
  // the streams roam the whole range of steps without reaching the cap.
  std::mt19937 rng(7);
  for (int n = 0; n < 6; ++n) {
    vuv::sound::Adpcm4State state;
    auto code = [&] {
      unsigned c = static_cast<unsigned>(state.step > 10000 ? rng() % 4 : rng() % 8) | (rng() % 2 ? 8u : 0u);
      vuv::sound::DecodeAdpcm4Code(state, c);
      return c;
    };
    Bytes codes(3000);
    for (auto& b : codes) {
      unsigned low = code();
      b = static_cast<std::uint8_t>(low | (code() << 4));
    }
    streams.push_back(codes);
  }
  // An effect as the tools make it.
  std::string error;
  auto recipe = wavetools::ParseRecipe("tone sine 300 1200 length=0.5\nnoise start=0.2 length=0.2 level=0.2\n", error);
  ASSERT_TRUE(recipe) << error;
  streams.push_back(wavetools::EncodeAdpcm4(wavetools::MasterSigned16(wavetools::Render(*recipe), -10)));

  for (std::size_t n = 0; n < streams.size(); ++n) {
    SCOPED_TRACE(n);
    const Bytes codes = BelowTheStepCap(streams[n]);
    ASSERT_GE(codes.size(), 100u) << "a stream too short to say much";
    Bytes ours(2 * codes.size());
    ZQDecodeAdpcm4(codes.data(), static_cast<std::uint32_t>(codes.size()), ours.data());
    auto theirs = FfmpegDecode(codes);
    ASSERT_TRUE(theirs) << "ffmpeg failed";
    EXPECT_EQ(ours, *theirs);
  }
}

}  // namespace
