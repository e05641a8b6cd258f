// The three-stream compressor: greedy hash-chain matching with one step of
// lazy evaluation. At each position it weighs every form the block can say
// by the bytes it saves (length minus its cost in the three streams):
//   run          op 1, 0, m + one data byte      4 bytes, 4..255 repeats
//   near copy    op = count, d = distance         2 bytes, count <= distance <= 255
//   far copy     op = 511 - distance, d = count   2 bytes, 256..508 back, count < op
//   absolute     op 2, m, u16 position (, u16)    4 or 6 bytes, source in the first 64 KiB
// and literals: op 0 per byte, or op 1 n with n data bytes. A match between
// literals also costs the header of the literals after it, so there it must
// save more than that; and a block that still comes out larger than its
// literals alone (random bytes) is written as literals.
#include <algorithm>
#include <array>

#include "pack.h"

namespace vuvpack {
namespace {

constexpr std::size_t kHeaderLength = 28;
constexpr int kHashBits = 15;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kNearMax = 255;
constexpr std::size_t kFarMax = 508;
constexpr std::size_t kAbsoluteLimit = 65536;  // positions the u16 reaches
constexpr std::size_t kLongest = 65535;
constexpr std::size_t kNiceLength = 255;  // a match this long ends the search
constexpr std::int32_t kNone = -1;
constexpr long kLiteralHeader = 2;  // op 1 n

enum class Form { kLiteral, kRun, kNear, kFar, kAbsolute };

struct Token {
  Form form = Form::kLiteral;
  std::size_t length = 1;
  std::size_t cost = 1;
  std::size_t source = 0;  // distance (near, far) or position (absolute)
  long savings() const { return static_cast<long>(length) - static_cast<long>(cost); }
};

bool Better(const Token& a, const Token& b) {
  return a.savings() > b.savings() || (a.savings() == b.savings() && a.length > b.length);
}

class Compressor {
 public:
  Compressor(const std::uint8_t* bytes, std::size_t size, const CompressOptions& options)
      : in_(bytes), size_(size), options_(options), prev_(size, kNone) {
    head_.fill(kNone);
    lowHead_.fill(kNone);
  }

  std::vector<std::uint8_t> run();

 private:
  std::size_t hash(std::size_t at) const {
    const std::uint32_t v = static_cast<std::uint32_t>(in_[at]) << 16 | in_[at + 1] << 8 | in_[at + 2];
    return (v * 2654435761u) >> (32 - kHashBits);
  }
  void insert(std::size_t at);
  Token best(std::size_t at) const;
  void consider(std::size_t at, std::size_t from, Token* best) const;
  bool pays(std::size_t at, const Token& t) const;
  void literals(std::size_t end);
  // The streams' size with every byte a literal.
  std::size_t LiteralsSize() const { return size_ + size_ / 255 * 2 + std::min<std::size_t>(size_ % 255, 2); }
  void emit(const Token& t);

  const std::uint8_t* in_;
  std::size_t size_;
  CompressOptions options_;
  std::array<std::int32_t, 1 << kHashBits> head_;
  // The newest position below 64 KiB per hash: absolute copies still reach
  // it when the chain from the head has run out of near places.
  std::array<std::int32_t, 1 << kHashBits> lowHead_;
  std::vector<std::int32_t> prev_;
  std::vector<std::uint8_t> actions_, instructions_, data_;
  std::size_t literalStart_ = 0;
};

void Compressor::insert(std::size_t at) {
  if (at + kMinMatch > size_) return;
  const std::size_t h = hash(at);
  prev_[at] = head_[h];
  head_[h] = static_cast<std::int32_t>(at);
  if (at < kAbsoluteLimit) lowHead_[h] = static_cast<std::int32_t>(at);
}

// Weighs a copy of the bytes at `from` to `at`.
void Compressor::consider(std::size_t at, std::size_t from, Token* best) const {
  const std::size_t distance = at - from;
  const bool absolute = from < kAbsoluteLimit;
  const std::size_t limit = std::min(size_ - at, absolute ? kLongest : kNearMax);
  std::size_t length = 0;
  while (length < limit && in_[from + length] == in_[at + length]) ++length;
  if (length < kMinMatch) return;
  Token t;
  if (distance <= kNearMax) {
    t = Token{Form::kNear, std::min({length, distance, kNearMax}), 2, distance};
    if (t.length >= kMinMatch && Better(t, *best)) *best = t;
  } else if (distance <= kFarMax) {
    t = Token{Form::kFar, std::min(length, 510 - distance), 2, distance};
    if (t.length >= kMinMatch && Better(t, *best)) *best = t;
  }
  if (absolute) {
    t = Token{Form::kAbsolute, length, length <= 255 ? 4u : 6u, from};
    if (Better(t, *best)) *best = t;
  }
}

Token Compressor::best(std::size_t at) const {
  Token best;
  if (at + kMinMatch > size_) return best;
  // Runs of one byte: the run form, or a near copy of the run behind.
  std::size_t run = 1;
  while (at + run < size_ && run < kNearMax && in_[at + run] == in_[at]) ++run;
  if (run >= 4) best = Token{Form::kRun, run, 4, 0};
  std::size_t behind = 0;
  while (behind < kNearMax && behind < at && in_[at - 1 - behind] == in_[at]) ++behind;
  if (behind >= kMinMatch && std::min(run, behind) >= kMinMatch) {
    Token t{Form::kNear, std::min(run, behind), 2, behind};
    if (Better(t, best)) best = t;
  }
  const std::size_t h = hash(at);
  int steps = options_.chainDepth;
  std::int32_t from = head_[h];
  while (steps-- > 0) {
    const bool unusable = from != kNone && at - static_cast<std::size_t>(from) > kFarMax &&
                          static_cast<std::size_t>(from) >= kAbsoluteLimit;
    if (from == kNone) break;
    if (unusable) {
      // Past the near window: go on among the first 64 KiB, where every
      // place is usable again.
      if (lowHead_[h] == kNone) break;
      from = lowHead_[h];
    }
    consider(at, static_cast<std::size_t>(from), &best);
    if (best.length >= kNiceLength && best.form != Form::kRun) break;
    from = prev_[static_cast<std::size_t>(from)];
  }
  return best;
}

// A match with literals before it and after it splits them, and the ones
// after need a header of their own: it must save more than that. A match
// that another follows splits nothing.
bool Compressor::pays(std::size_t at, const Token& t) const {
  if (t.savings() > kLiteralHeader || literalStart_ == at) return t.savings() > 0;
  const std::size_t after = at + t.length;
  return t.savings() > 0 && (after >= size_ || best(after).savings() > 0);
}

void Compressor::literals(std::size_t end) {
  while (literalStart_ < end) {
    const std::size_t n = std::min<std::size_t>(end - literalStart_, 255);
    if (n >= 3) {
      actions_.push_back(1);
      actions_.push_back(static_cast<std::uint8_t>(n));
    } else {
      actions_.insert(actions_.end(), n, 0);
    }
    data_.insert(data_.end(), in_ + literalStart_, in_ + literalStart_ + n);
    literalStart_ += n;
  }
}

void Compressor::emit(const Token& t) {
  switch (t.form) {
    case Form::kLiteral:
      return;
    case Form::kRun:
      actions_.insert(actions_.end(), {1, 0, static_cast<std::uint8_t>(t.length)});
      data_.push_back(in_[literalStart_]);
      break;
    case Form::kNear:
      actions_.push_back(static_cast<std::uint8_t>(t.length));
      instructions_.push_back(static_cast<std::uint8_t>(t.source));
      break;
    case Form::kFar:
      actions_.push_back(static_cast<std::uint8_t>(511 - t.source));
      instructions_.push_back(static_cast<std::uint8_t>(t.length));
      break;
    case Form::kAbsolute:
      actions_.push_back(2);
      actions_.push_back(t.length <= 255 ? static_cast<std::uint8_t>(t.length) : 0);
      instructions_.push_back(static_cast<std::uint8_t>(t.source >> 8));
      instructions_.push_back(static_cast<std::uint8_t>(t.source));
      if (t.length > 255) {
        actions_.push_back(static_cast<std::uint8_t>(t.length >> 8));
        actions_.push_back(static_cast<std::uint8_t>(t.length));
      }
      break;
  }
  literalStart_ += t.length;
}

void PutU32LE(std::vector<std::uint8_t>& out, std::size_t at, std::size_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::vector<std::uint8_t> Compressor::run() {
  std::size_t at = 0;
  Token next = best(0);
  while (at < size_) {
    Token t = next;
    insert(at);
    next = at + 1 < size_ ? best(at + 1) : Token{};
    if (t.form == Form::kLiteral || (options_.lazy && next.savings() > t.savings() + 1) || !pays(at, t)) {
      ++at;
      continue;
    }
    literals(at);
    emit(t);
    for (std::size_t k = at + 1; k < at + t.length; ++k) insert(k);
    at += t.length;
    next = at < size_ ? best(at) : Token{};
  }
  literals(size_);
  if (actions_.size() + instructions_.size() + data_.size() > LiteralsSize()) {
    actions_.clear(), instructions_.clear(), data_.clear();
    literalStart_ = 0;
    literals(size_);
  }

  // Header: format 1, its length, the six bytes shipped blocks carry, the
  // unpacked size, the three stream lengths and a zero word.
  std::vector<std::uint8_t> block(kHeaderLength, 0);
  block[0] = 1;
  block[1] = static_cast<std::uint8_t>(kHeaderLength);
  block[2] = 1;
  block[4] = 31;
  PutU32LE(block, 8, size_);
  PutU32LE(block, 12, actions_.size());
  PutU32LE(block, 16, instructions_.size());
  PutU32LE(block, 20, data_.size());
  block.insert(block.end(), actions_.begin(), actions_.end());
  block.insert(block.end(), instructions_.begin(), instructions_.end());
  block.insert(block.end(), data_.begin(), data_.end());
  return block;
}

}  // namespace

std::vector<std::uint8_t> CompressBlock(const std::uint8_t* bytes, std::size_t size, const CompressOptions& options) {
  return Compressor(bytes, size, options).run();
}

}  // namespace vuvpack
