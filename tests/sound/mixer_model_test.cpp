// The mixer against an independent model of it, written in Python from the
// mixer's description alone: random voices (formats, volumes, pans, steps,
// fractions, loops, positions), random voice counts, mono and stereo, both
// stereo mixes, mixed in random pieces. Output and final voice state must
// agree bit for bit. The seed is printed; VUV_MIXER_SEED replays one.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "vuv/sound/mixer.h"

namespace {

using vuv::sound::kFormatSigned16;

// Places in the sample memory are kept as byte offsets, not pointers, so that one case can be
// written out as JSON for the model and turned into real pointers for the engine. An empty
// position or loop stands for a null pointer.
struct VoiceCase {
  int format = 0;
  int volume = 0;
  int pan = 0;
  std::uint32_t step = 0;
  std::uint32_t fraction = 0;
  std::size_t start = 0, end = 0;
  std::optional<std::size_t> position, loop;
};

// active and the number of voices are drawn separately, so a case may describe voices past the
// active count, or activate more than it describes. chunks holds the frames asked for in each
// successive mix call.
struct Case {
  bool zoobarge = false;
  bool stereo = false;
  int active = 1;
  std::vector<std::uint8_t> memory;
  std::vector<VoiceCase> voices;
  std::vector<int> chunks;
};

// Both sides fill this in the same form: output runs on across the chunks, with two values a frame
// in stereo, and positions are offsets into the case's memory.
struct Result {
  std::vector<int> output;
  std::vector<std::optional<std::size_t>> positions;
  std::vector<std::uint32_t> fractions;
};

// --- random cases -----------------------------------------------------------

Case RandomCase(std::mt19937& rng) {
  // Both bounds are included. Every draw advances the one generator, so adding, removing or
  // reordering a draw changes everything after it, and an old seed no longer gives the same cases.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](int percent) { return pick(1, 100) <= percent; };
  Case c;
  c.zoobarge = chance(30);
  c.stereo = chance(60);
  c.active = pick(1, 32);
  c.memory.resize(pick(64, 3000));
  for (auto& b : c.memory) b = static_cast<std::uint8_t>(pick(0, 255));
  int voices = pick(1, 32);
  for (int i = 0; i < voices; ++i) {
    VoiceCase v;
    static const int kFormats[] = {0, 1, 3};
    v.format = kFormats[pick(0, 2)];
    // Most volumes stay within 600 of zero; the rest cover the whole signed 16-bit range, which is
    // all the voice's field can hold.
    v.volume = chance(80) ? pick(-600, 600) : pick(-32768, 32767);
    v.pan = pick(0, 15);
    int speed = pick(0, 9);
    // About one voice in ten stands still, six in ten take steps up to 0x30000 and three in ten go
    // on up to 0x200000.
    v.step = speed == 0 ? 0 : speed < 7 ? pick(0, 0x30000) : pick(0x30000, 0x200000);
    v.fraction = static_cast<std::uint32_t>(pick(0, 65535));
    const int unit = v.format == kFormatSigned16 ? 2 : 1;
    // Lengths are whole samples: with 1000 bytes of 16-bit memory, unit is 2 and the count at most
    // 1000 / 4 = 250, so 500 bytes. Three in ten are capped at 8 samples, so that ends and loops
    // come up often.
    int length = unit * pick(1, chance(30) ? 8 : static_cast<int>(c.memory.size()) / (2 * unit));
    v.start = static_cast<std::size_t>(unit * pick(0, (static_cast<int>(c.memory.size()) - length) / unit));
    v.end = v.start + length;
    // Position and loop fall on a sample boundary and strictly before end: 10 bytes of 16-bit data
    // allow offsets 0 to 8 from start. A loop starting at end would hold no sample.
    if (!chance(10)) v.position = v.start + unit * pick(0, length / unit - 1);
    if (chance(50)) v.loop = v.start + unit * pick(0, length / unit - 1);
    c.voices.push_back(v);
  }
  int total = pick(1, 1500);
  while (total > 0) {
    // Pieces of one to three frames are mixed in often, to test that state carries over between
    // calls. The minimum makes the pieces add up to exactly total.
    int piece = std::min(total, chance(30) ? pick(1, 3) : pick(1, 600));
    c.chunks.push_back(piece);
    total -= piece;
  }
  return c;
}

std::string ToJson(const Case& c) {
  std::ostringstream out;
  auto index = [&](const std::optional<std::size_t>& v) { return v ? std::to_string(*v) : std::string("null"); };
  out << "{\"variant\": \"" << (c.zoobarge ? "zoobarge" : "newest") << "\", \"stereo\": "
      << (c.stereo ? "true" : "false") << ", \"active\": " << c.active << ",\n \"memory\": [";
  // The conversion to int matters: a std::uint8_t would be streamed as a character, not a number.
  for (std::size_t i = 0; i < c.memory.size(); ++i) out << (i ? "," : "") << int{c.memory[i]};
  out << "],\n \"voices\": [";
  for (std::size_t i = 0; i < c.voices.size(); ++i) {
    const VoiceCase& v = c.voices[i];
    out << (i ? ",\n  " : "") << "{\"format\": " << v.format << ", \"volume\": " << v.volume << ", \"pan\": " << v.pan
        << ", \"step\": " << v.step << ", \"fraction\": " << v.fraction << ", \"start\": " << v.start
        << ", \"position\": " << index(v.position) << ", \"loop\": " << index(v.loop) << ", \"end\": " << v.end
        << "}";
  }
  out << "],\n \"chunks\": [";
  for (std::size_t i = 0; i < c.chunks.size(); ++i) out << (i ? "," : "") << c.chunks[i];
  out << "]}\n";
  return out.str();
}

// --- the C++ side -----------------------------------------------------------

Result MixWithEngine(const Case& c) {
  ZQMixer mixer;
  ZQMixerInit(mixer);
  ZQMixerSetOutputRate(mixer, 22050);
  ZQMixerReset(mixer, c.active);
  mixer.stereo = c.stereo;
  mixer.stereoMix = c.zoobarge ? vuv::sound::StereoMix::kZoobarge : vuv::sound::StereoMix::kNewest;
  const std::uint8_t* base = c.memory.data();
  // Voices are filled after the initialising and reset calls, so those cannot disturb them. Voices
  // beyond the case's list stay as those calls left them.
  for (std::size_t i = 0; i < c.voices.size(); ++i) {
    const VoiceCase& v = c.voices[i];
    ZQMixerVoice& voice = mixer.voices[i];
    voice.format = static_cast<std::int8_t>(v.format);
    voice.volume = static_cast<std::int16_t>(v.volume);
    voice.pan = static_cast<std::int16_t>(v.pan);
    voice.step = v.step;
    voice.fraction = v.fraction;
    voice.start = base + v.start;
    voice.end = base + v.end;
    voice.position = v.position ? base + *v.position : nullptr;
    voice.loopStart = v.loop ? base + *v.loop : nullptr;
  }
  Result r;
  for (int n : c.chunks) {
    // n counts frames, so stereo needs twice as many values.
    std::vector<std::int16_t> out(c.stereo ? 2 * n : n);
    ZQMixerMix(mixer, out.data(), n);
    r.output.insert(r.output.end(), out.begin(), out.end());
  }
  for (std::size_t i = 0; i < c.voices.size(); ++i) {
    const ZQMixerVoice& voice = mixer.voices[i];
    // Subtracting base turns the pointer back into an offset the model can be compared with; a
    // null pointer becomes an empty value.
    r.positions.push_back(voice.position ? std::optional<std::size_t>(voice.position - base) : std::nullopt);
    r.fractions.push_back(voice.fraction);
  }
  ZQMixerFree(mixer);
  return r;
}

// --- the model's side: its answer is {"output": [...], "voices": [{...}]} --

// Just enough JSON for that answer: objects, arrays, integers and null.
class Reader {
 public:
  explicit Reader(std::string text) : text_(std::move(text)) {}

  // The keys may come in any order, but an unknown one fails the read. On failure r may be partly
  // filled, so the caller must drop it.
  bool ReadResult(Result& r) {
    if (!Expect('{')) return false;
    do {
      std::string key;
      if (!String(key) || !Expect(':')) return false;
      if (key == "output") {
        if (!Array([&] {
              std::optional<long long> v;
              return Integer(v) && v && (r.output.push_back(static_cast<int>(*v)), true);
            }))
          return false;
      } else if (key == "voices") {
        if (!Array([&] { return Voice(r); })) return false;
      } else {
        return false;
      }
    } while (Expect(','));
    return Expect('}');
  }

 private:
  // Other keys are passed over if their value is an integer or null. A fraction is required, while
  // a missing position counts as null.
  bool Voice(Result& r) {
    std::optional<long long> position, fraction;
    if (!Expect('{')) return false;
    do {
      std::string key;
      std::optional<long long> v;
      if (!String(key) || !Expect(':') || !Integer(v)) return false;
      if (key == "position") position = v;
      if (key == "fraction") fraction = v;
    } while (Expect(','));
    if (!fraction) return false;
    r.positions.push_back(position ? std::optional<std::size_t>(*position) : std::nullopt);
    r.fractions.push_back(static_cast<std::uint32_t>(*fraction));
    return Expect('}');
  }

  template <typename Element>
  bool Array(Element element) {
    if (!Expect('[')) return false;
    if (Expect(']')) return true;
    do {
      if (!element()) return false;
    } while (Expect(','));
    return Expect(']');
  }

  bool String(std::string& out) {
    if (!Expect('"')) return false;
    std::size_t close = text_.find('"', at_);
    if (close == std::string::npos) return false;
    out = text_.substr(at_, close - at_);
    at_ = close + 1;
    return true;
  }

  // An integer, or null (an empty answer).
  bool Integer(std::optional<long long>& out) {
    Skip();
    if (text_.compare(at_, 4, "null") == 0) {
      at_ += 4;
      out.reset();
      return true;
    }
    std::size_t used = 0;
    try {
      // The longest long long has 20 characters, so 24 are enough and the rest of a long answer is
      // not copied for each number. No digits or an overflow throws, and the read fails.
      out = std::stoll(text_.substr(at_, 24), &used);
    } catch (...) {
      return false;
    }
    at_ += used;
    return true;
  }

  // Moves past c only when it is next, which lets the loops use it to test for a comma.
  bool Expect(char c) {
    Skip();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }

  void Skip() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }

  std::string text_;
  std::size_t at_ = 0;
};

std::optional<Result> RunModel(const std::string& python, const std::string& casePath) {
  std::string command = "'" + python + "' '" VUV_MIXER_MODEL "' '" + casePath + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string text;
  char buffer[65536];
  // The pipe is drained before pclose, since the model could otherwise block on a full pipe and
  // never exit.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  if (pclose(pipe) != 0) return std::nullopt;
  Result r;
  if (!Reader(text).ReadResult(r)) return std::nullopt;
  return r;
}

std::string Python() {
#ifdef VUV_PYTHON
  return VUV_PYTHON;
#else
  return {};
#endif
}

TEST(ZQMixerMix, AgreesWithTheIndependentModel) {
  const std::string python = Python();
  if (python.empty() || !std::filesystem::exists(VUV_MIXER_MODEL)) GTEST_SKIP() << "no Python or no model";
  unsigned seed = 20240611;
  // Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0.
  if (const char* given = std::getenv("VUV_MIXER_SEED")) seed = static_cast<unsigned>(std::strtoul(given, nullptr, 0));
  std::printf("mixer model comparison: seed %u\n", seed);
  std::mt19937 rng(seed);
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("mixer_model_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);

  constexpr int kCases = 80;
  for (int n = 0; n < kCases; ++n) {
    const Case c = RandomCase(rng);
    const std::string path = (folder / ("case" + std::to_string(n) + ".json")).string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // model opens it.
    std::ofstream(path) << ToJson(c);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", case " + std::to_string(n) + ": " + path);

    std::optional<Result> model = RunModel(python, path);
    ASSERT_TRUE(model) << "the model failed or answered something unreadable";
    const Result engine = MixWithEngine(c);
    // Sizes are compared first because the loop below indexes both outputs by the engine's size.
    ASSERT_EQ(model->output.size(), engine.output.size());
    for (std::size_t i = 0; i < engine.output.size(); ++i) {
      ASSERT_EQ(engine.output[i], model->output[i]) << "output value " << i;
    }
    ASSERT_EQ(model->positions.size(), c.voices.size());
    for (std::size_t i = 0; i < c.voices.size(); ++i) {
      EXPECT_EQ(engine.positions[i], model->positions[i]) << "position of voice " << i;
      EXPECT_EQ(engine.fractions[i], model->fractions[i]) << "fraction of voice " << i;
    }
    // The EXPECT checks above report every differing voice without leaving the test, so it has to
    // stop here.
    if (HasFailure()) return;  // the case stays for replaying
    std::filesystem::remove(path);
  }
  // This removes only an empty folder, which it is once every case has agreed and its file is
  // gone.
  std::filesystem::remove(folder);
}

}  // namespace
