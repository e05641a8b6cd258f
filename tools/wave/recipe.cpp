// Reading the text form of a synthesiser recipe.
#include <charconv>
#include <sstream>

#include "synth.h"

namespace wavetools {
namespace {

// Succeeds only if the entire word is a number: "12" passes, while "12x" stops at the x and is
// refused.
bool Number(const std::string& word, double& value) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc{} && ptr == end;
}

std::optional<Waveform> ToneWave(const std::string& word) {
  if (word == "sine") return Waveform::kSine;
  if (word == "square") return Waveform::kSquare;
  if (word == "triangle") return Waveform::kTriangle;
  if (word == "saw") return Waveform::kSaw;
  return std::nullopt;
}

// key=value options of a layer; an empty answer when all were good.
std::string Options(std::istringstream& words, Layer& layer) {
  std::string word;
  while (words >> word) {
    auto equals = word.find('=');
    double value = 0;
    // The value is parsed before the key is looked at, so a missing '=', a malformed number, an
    // unknown key and an out-of-range value all give the same message.
    if (equals == std::string::npos || !Number(word.substr(equals + 1), value)) return "bad option '" + word + "'";
    std::string key = word.substr(0, equals);
    if (key == "start" && value >= 0) layer.start = value;
    else if (key == "length" && value > 0) layer.length = value;
    else if (key == "attack" && value >= 0) layer.attack = value;
    else if (key == "release" && value >= 0) layer.release = value;
    else if (key == "level") layer.level = value;
    else return "bad option '" + word + "'";
  }
  return {};
}

// Handles one line whose keyword has already been read, and returns an empty string on success. A
// repeated rate or peak replaces the earlier one, and applies to all layers wherever it stands,
// since layers are kept in seconds and Hz.
std::string Statement(std::istringstream& words, const std::string& keyword, Recipe& recipe) {
  std::string word;
  double value = 0;
  if (keyword == "rate") {
    // The range tests must come before the cast, as converting a double outside unsigned's range
    // is undefined. 8000.5 casts to 8000, differs from itself and is refused.
    if (!(words >> word) || !Number(word, value) || value < 1 || value > 65535 || value != static_cast<unsigned>(value))
      return "rate must be a whole number of Hz, 1 to 65535";
    recipe.rate = static_cast<unsigned>(value);
  } else if (keyword == "peak") {
    if (!(words >> word) || !Number(word, value) || value > 0) return "peak must be dB at or below 0";
    recipe.peakDb = value;
  } else if (keyword == "tone") {
    Layer layer;
    std::optional<Waveform> wave = words >> word ? ToneWave(word) : std::nullopt;
    if (!wave) return "tone needs a waveform: sine, square, triangle or saw";
    layer.wave = *wave;
    if (!(words >> word) || !Number(word, layer.from) || layer.from <= 0) return "tone needs a frequency in Hz";
    // Without a second frequency the pitch stays constant.
    layer.to = layer.from;
    // The second frequency is optional, so the position is kept in case the next word turns out to
    // be an option.
    std::streampos mark = words.tellg();
    if (words >> word && Number(word, value) && value > 0) {
      layer.to = value;
    } else {
      // In "tone sine 440 length=0.2" the last word is not a number, so the stream goes back and
      // Options reads it. The error state is cleared first because seeking fails on a failed
      // stream.
      words.clear();
      words.seekg(mark);
    }
    // Options consumes the rest of the line, so tone and noise return without the trailing-word
    // test below. The layer is added only once its options are good.
    if (std::string bad = Options(words, layer); !bad.empty()) return bad;
    recipe.layers.push_back(layer);
    return {};
  } else if (keyword == "noise") {
    Layer layer;
    layer.wave = Waveform::kNoise;
    if (std::string bad = Options(words, layer); !bad.empty()) return bad;
    recipe.layers.push_back(layer);
    return {};
  } else {
    return "unknown statement '" + keyword + "'";
  }
  // Reached by rate and peak alone, which take exactly one value.
  if (words >> word) return "unexpected '" + word + "'";
  return {};
}

}  // namespace

std::optional<Recipe> ParseRecipe(std::string_view text, std::string& error) {
  Recipe recipe;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // With no '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string keyword;
    // Blank and comment-only lines are skipped but still counted, so error messages match the
    // text's own numbering.
    if (!(words >> keyword)) continue;
    if (std::string bad = Statement(words, keyword, recipe); !bad.empty()) {
      error = "line " + std::to_string(number) + ": " + bad;
      return std::nullopt;
    }
  }
  if (recipe.layers.empty()) {
    error = "no tone or noise";
    return std::nullopt;
  }
  return recipe;
}

}  // namespace wavetools
