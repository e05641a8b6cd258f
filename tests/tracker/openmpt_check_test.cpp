// Independent check of playback against openmpt123, a public module player:
// one module rendered by our player through the mixer and by openmpt123, both
// at 22050 Hz mono with nearest-sample resampling. Note onsets must agree
// within one tick, pitches on average and each note's level against the
// others'; the differences are printed too. The renders stay in the build
// folder for listening.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "check_modules.h"
#include "fixtures.h"

namespace {

constexpr int kRate = 22050;
const int kTempos[] = {105, 125, 175};  // the playback song's three patterns

using Signal = std::vector<double>;

void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples) {
  std::ofstream out(path, std::ios::binary);
  auto text = [&](const char* t) { out.write(t, 4); };
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
  text("RIFF");
  u32(36 + bytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  text("data");
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// The 16-bit mono samples of a WAV file, scaled to -1..1.
Signal ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Signal signal;
  for (std::size_t at = 12; at + 8 <= file.size();) {
    std::uint32_t size;
    std::memcpy(&size, &file[at + 4], 4);
    if (std::string(&file[at], 4) == "data") {
      for (std::size_t i = at + 8; i + 1 < file.size() && i < at + 8 + size; i += 2) {
        std::int16_t v;
        std::memcpy(&v, &file[i], 2);
        signal.push_back(v / 32768.0);
      }
      break;
    }
    at += 8 + size + (size & 1);
  }
  return signal;
}

Signal RenderOurs(const std::vector<std::uint8_t>& bytes, std::size_t length, const std::string& wav) {
  tracker_test::Rig rig(bytes);
  std::vector<std::int16_t> out(length);
  for (std::size_t at = 0; at < length; at += 2000) {
    ZQMixerRender(rig.mixer, out.data() + at, static_cast<int>(std::min<std::size_t>(2000, length - at)));
  }
  WriteWav(wav, out);
  return ReadWav(wav);
}

struct Note {
  std::size_t onset;
  double frequency;
  double level;  // RMS, dB
};

// Notes are separated by silence: an onset is the first loud sample after at
// least `gap` quiet ones.
std::vector<Note> FindNotes(const Signal& s) {
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  const double threshold = peak * 0.02;
  const std::size_t gap = 1000, body = 2000;
  std::vector<Note> notes;
  std::size_t quiet = gap;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) <= threshold) {
      ++quiet;
      continue;
    }
    if (quiet >= gap && i + 400 + body < s.size()) {
      // Rising zero crossings, placed between samples, over the sustained part.
      std::size_t from = i + 400, to = from + body;
      double first = -1, last = -1, energy = 0;
      int crossings = 0;
      for (std::size_t k = from; k < to; ++k) {
        energy += s[k] * s[k];
        if (s[k - 1] < 0 && s[k] >= 0) {
          double t = static_cast<double>(k - 1) + s[k - 1] / (s[k - 1] - s[k]);
          if (first < 0) first = t;
          last = t;
          ++crossings;
        }
      }
      double frequency = crossings > 1 ? (crossings - 1) * kRate / (last - first) : 0;
      notes.push_back({i, frequency, 10 * std::log10(energy / static_cast<double>(body) + 1e-20)});
    }
    quiet = 0;
  }
  return notes;
}

TEST(OpenmptCheck, NotesAgreeInOnsetPitchAndLevel) {
  if (std::system("openmpt123 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "openmpt123 is not installed";
  const std::string dir = CHECK_OUTPUT_DIR;
  std::vector<std::uint8_t> bytes = s3m::WriteS3M(check::PlaybackSong()).bytes;
  {
    std::ofstream out(dir + "/playback.s3m", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::size_t length = 0;
  for (int tempo : kTempos) length += std::size_t{64} * 6 * (kRate / (2 * tempo / 5));
  Signal ours = RenderOurs(bytes, length, dir + "/playback-ours.wav");
  std::string command = "openmpt123 --quiet --render --force --samplerate 22050 --channels 1 --no-float --filter 1 "
                        "--ramping 0 --output-type wav '" + dir + "/playback.s3m' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::rename((dir + "/playback.s3m.wav").c_str(), (dir + "/playback-openmpt.wav").c_str());
  Signal theirs = ReadWav(dir + "/playback-openmpt.wav");

  std::vector<Note> a = FindNotes(ours), b = FindNotes(theirs);
  ASSERT_EQ(a.size(), 30u);
  ASSERT_EQ(b.size(), a.size());
  double worstOnset = 0, worstCents = 0, sumCents = 0, sumLevel = 0;
  std::vector<double> levels;
  for (std::size_t n = 0; n < a.size(); ++n) {
    SCOPED_TRACE(n);
    const int tick = kRate / (2 * kTempos[n / 10] / 5);
    double onset = std::abs(static_cast<double>(a[n].onset) - static_cast<double>(b[n].onset));
    EXPECT_LE(onset, tick);
    worstOnset = std::max(worstOnset, onset / tick);
    double cents = 1200 * std::log2(a[n].frequency / b[n].frequency);
    EXPECT_LT(std::abs(cents), 25) << "a pitch far off the reference's";
    worstCents = std::max(worstCents, std::abs(cents));
    sumCents += cents;
    levels.push_back(a[n].level - b[n].level);
    sumLevel += levels.back();
  }
  double meanLevel = sumLevel / static_cast<double>(levels.size()), spread = 0;
  for (double l : levels) spread = std::max(spread, std::abs(l - meanLevel));
  std::printf("playback against openmpt123, %zu notes at tempos 105, 125, 175:\n", a.size());
  std::printf("  onsets: at most %.2f of a tick apart\n", worstOnset);
  std::printf("  pitch: ours %.1f cents from theirs on average, at most %.1f\n", sumCents / static_cast<double>(a.size()),
              worstCents);
  std::printf("  level: ours %.1f dB from theirs on average; notes differ from that by at most %.2f dB\n", meanLevel,
              spread);
  // The overall level is the mixer's own gain; each note's level against it,
  // and the pitch on average, must match the reference's.
  EXPECT_LT(spread, 0.5) << "notes louder or softer against each other than the reference's";
  EXPECT_LT(std::abs(sumCents / static_cast<double>(a.size())), 5) << "the pitch drifts from the reference's";
  RecordProperty("worst_onset_ticks", std::to_string(worstOnset));
  RecordProperty("mean_cents", std::to_string(sumCents / static_cast<double>(a.size())));
  RecordProperty("level_spread_db", std::to_string(spread));
}

}  // namespace
