/*
 * Plays sound against a clock that is moved from outside, with no real device: a buffer takes as
 * long as its frames would at the format's rate. A player queues a buffer, blocks in waitPlayed
 * until it is due, then releases it; what has played is counted, captured and written to a WAV
 * file. The clock's owner asks nextGate for the earliest due time, moves the clock there and calls
 * waitGatePassed so that the players catch up. Streams and device share `lock_` and `changed_`,
 * and whatever can end a wait notifies `changed_`.
 */
#include "headless/audio.h"

#include <algorithm>
#include <deque>

namespace ce::host {

// One open device. Its buffers play back to back from an anchor: the frame
// count `anchorFrame` was reached at `anchorMs`; a buffer is due once the
// clock has reached the time of its last frame. A paused or stalled stream
// is frozen: nothing becomes due, and the time frozen is added to the
// anchor when it plays on.
class HeadlessStream : public AudioStream {
 public:
  HeadlessStream(std::shared_ptr<HeadlessAudio> audio, const AudioFormat& format)
      : audio_(std::move(audio)), format_(format) {
    // Takes the device's lock, so the creator must not hold it. The device keeps a plain pointer
    // to the stream, which the destructor removes under the same lock.
    std::lock_guard guard(audio_->lock_);
    anchorMs_ = audio_->clock_;
    audio_->streams_.push_back(this);
  }

  ~HeadlessStream() override {
    std::lock_guard guard(audio_->lock_);
    auto& all = audio_->streams_;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    --audio_->activity_.openNow;
    // A waitGatePassed may be waiting for this stream's gate, which is now gone.
    audio_->changed_.notify_all();
  }

  std::uint64_t queue(const std::uint8_t* bytes, std::size_t size) override {
    std::lock_guard guard(audio_->lock_);
    // 0 reports the failure; it cannot be mistaken for a buffer, as numbers start at 1.
    if (audio_->failWrites_ > 0) {
      --audio_->failWrites_;
      return 0;
    }
    // For a frozen stream the time counts only up to the moment it froze, because the restart adds
    // the frozen time to the anchor.
    if (entries_.empty()) {
      // A device that ran dry played silence until now.
      std::uint64_t now = frozen() ? frozenSince_ : audio_->clock_;
      // `dry` is when the last scheduled frame ended. At 8000 Hz, 800 frames from 0 ms end at 100
      // ms; a buffer queued at 150 ms adds 50 * 8000 / 1000 = 400 silent frames and starts at a
      // new anchor of 150 ms.
      std::uint64_t dry = dueOf(scheduledFrames_);
      if (now > dry) {
        audio_->recordSilence(*this, (now - dry) * format_.rate / 1000);
        anchorMs_ = now;
        anchorFrame_ = scheduledFrames_;
      }
    }
    scheduledFrames_ += size / frameBytes();
    entries_.push_back({++lastNumber_, scheduledFrames_, std::vector<std::uint8_t>(bytes, bytes + size)});
    audio_->changed_.notify_all();
    return lastNumber_;
  }

  bool waitPlayed(std::uint64_t number) override {
    std::unique_lock lock(audio_->lock_);
    for (;;) {
      // The entry is looked up again after every wake, since release or reset may have removed it
      // while the lock was given up; the wait then ends with false.
      const Entry* entry = find(number);
      if (!entry || audio_->detached_) return false;
      if (!frozen() && audio_->clock_ >= dueOf(entry->endFrame)) {
        // The sound is recorded here, so a buffer nobody waits for leaves no trace. The entry
        // stays queued until release, and its gate stays in force until then.
        audio_->record(*this, entry->bytes.data(), entry->bytes.size());
        ++audio_->activity_.buffersPlayed;
        return true;
      }
      audio_->changed_.wait(lock);
    }
  }

  void release(std::uint64_t number) override {
    std::lock_guard guard(audio_->lock_);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.number == number; }),
                   entries_.end());
    audio_->changed_.notify_all();
  }

  void pause(bool paused) override {
    std::lock_guard guard(audio_->lock_);
    if (paused) {
      ++audio_->activity_.pauses;
      // A stream that is already frozen keeps its first moment, so a pause during a stall is not
      // counted twice. A buffer due at 500 ms, paused at 200 and restarted at 450, is due at 750.
      if (!frozen()) frozenSince_ = audio_->clock_;
      paused_ = true;
    } else {
      ++audio_->activity_.restarts;
      audio_->activity_.restartTimes.push_back(audio_->clock_);
      // A restart also brings a stalled driver back.
      if (frozen()) anchorMs_ += audio_->clock_ - frozenSince_;
      paused_ = stalled_ = false;
    }
    audio_->changed_.notify_all();
  }

  void reset() override {
    std::lock_guard guard(audio_->lock_);
    ++audio_->activity_.resets;
    entries_.clear();
    audio_->changed_.notify_all();
  }

  // lock_ held.
  void stall() {
    if (!frozen()) frozenSince_ = audio_->clock_;
    stalled_ = true;
  }

  std::optional<std::uint64_t> gate() const {
    // A frozen or empty stream has no gate, so the clock's owner does not wait for it. Otherwise
    // the front buffer is the earliest, as ends only grow along the queue.
    if (frozen() || entries_.empty()) return std::nullopt;
    return dueOf(entries_.front().endFrame);
  }

  const AudioFormat& format() const { return format_; }
  std::size_t frameBytes() const { return 2 * format_.channels; }

 private:
  struct Entry {
    std::uint64_t number;
    std::uint64_t endFrame;  // frames scheduled up to its end
    std::vector<std::uint8_t> bytes;
  };

  bool frozen() const { return paused_ || stalled_; }

  // When frame `frame` has played: rounded up to the next millisecond.
  std::uint64_t dueOf(std::uint64_t frame) const {
    // Rounding up keeps a buffer from being due before its last frame: 1000 frames at 22050 Hz
    // take 45.35 ms and are due after 46. `frame` must not be below `anchorFrame_`, as the
    // difference is unsigned.
    return anchorMs_ + ((frame - anchorFrame_) * 1000 + format_.rate - 1) / format_.rate;
  }

  const Entry* find(std::uint64_t number) const {
    for (const Entry& e : entries_) {
      if (e.number == number) return &e;
    }
    return nullptr;
  }

  std::shared_ptr<HeadlessAudio> audio_;
  AudioFormat format_;
  std::deque<Entry> entries_;
  std::uint64_t lastNumber_ = 0;
  std::uint64_t scheduledFrames_ = 0;
  std::uint64_t anchorMs_ = 0;
  std::uint64_t anchorFrame_ = 0;
  bool paused_ = false;
  bool stalled_ = false;
  std::uint64_t frozenSince_ = 0;
};

HeadlessAudio::HeadlessAudio(std::string wavPath) : wavPath_(std::move(wavPath)) {}

unsigned HeadlessAudio::devices() {
  std::lock_guard guard(lock_);
  return deviceCount_;
}

std::unique_ptr<AudioStream> HeadlessAudio::open(const std::shared_ptr<HeadlessAudio>& self, unsigned id,
                                                 const AudioFormat& format) {
  {
    // The lock is held for this block only, because the stream's constructor takes it again.
    // `openNow` is raised here and lowered by the stream's destructor.
    std::lock_guard guard(lock_);
    if (id >= deviceCount_ || refused_.count(id) || detached_) return nullptr;
    ++activity_.opens;
    ++activity_.openNow;
    activity_.lastDevice = static_cast<int>(id);
    activity_.lastFormat = format;
  }
  return std::make_unique<HeadlessStream>(self, format);
}

void HeadlessAudio::clockMovedTo(std::uint64_t elapsed) {
  std::lock_guard guard(lock_);
  clock_ = elapsed;
  changed_.notify_all();
}

// `lock_` must be held. After detach there is no gate, so waitGatePassed returns at once.
std::optional<std::uint64_t> HeadlessAudio::nextGateLocked() {
  std::optional<std::uint64_t> earliest;
  if (detached_) return earliest;
  for (const HeadlessStream* s : streams_) {
    if (auto g = s->gate(); g && (!earliest || *g < *earliest)) earliest = g;
  }
  return earliest;
}

std::optional<std::uint64_t> HeadlessAudio::nextGate() {
  std::lock_guard guard(lock_);
  return nextGateLocked();
}

void HeadlessAudio::waitGatePassed(std::uint64_t gate) {
  std::unique_lock lock(lock_);
  // To be called once the clock has reached `gate`. With buffers due at 40 and 60, waiting for 40
  // ends when the first is released and 60 is the next gate.
  changed_.wait(lock, [&] {
    auto next = nextGateLocked();
    return !next || *next > gate;
  });
}

void HeadlessAudio::detach() {
  std::lock_guard guard(lock_);
  detached_ = true;
  changed_.notify_all();
}

void HeadlessAudio::setDevices(unsigned count) {
  std::lock_guard guard(lock_);
  deviceCount_ = count;
}

void HeadlessAudio::refuse(unsigned id, bool refuse) {
  std::lock_guard guard(lock_);
  if (refuse) {
    refused_.insert(id);
  } else {
    refused_.erase(id);
  }
}

void HeadlessAudio::stall() {
  std::lock_guard guard(lock_);
  // Only streams open at this moment freeze, each until its own restart.
  for (HeadlessStream* s : streams_) s->stall();
  changed_.notify_all();
}

void HeadlessAudio::failWrites(int count) {
  std::lock_guard guard(lock_);
  // The count is shared: each failing queue call, on whichever stream, uses up one.
  failWrites_ = count;
}

void HeadlessAudio::capture(bool on) {
  std::lock_guard guard(lock_);
  capturing_ = on;
}

std::vector<std::int16_t> HeadlessAudio::captured() {
  std::lock_guard guard(lock_);
  return captured_;
}

AudioActivity HeadlessAudio::activity() {
  std::lock_guard guard(lock_);
  return activity_;
}

void HeadlessAudio::record(const HeadlessStream& stream, const std::uint8_t* bytes, std::size_t size) {
  if (capturing_) {
    // Samples are 16 bits, low byte first: 0x34, 0x12 gives 0x1234. An odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
      captured_.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
  }
  if (wavPath_.empty() || wavFailed_) return;
  // The first sound to be written fixes the file's format; sound in another rate or channel count
  // is captured but left out of the file.
  if (!wav_) wavFormat_ = stream.format();
  if (wavFormat_.rate != stream.format().rate || wavFormat_.channels != stream.format().channels) return;
  writeWav(bytes, size);
}

void HeadlessAudio::recordSilence(const HeadlessStream& stream, std::uint64_t frames) {
  // Written in pieces, so that a long silence needs no large buffer.
  static const std::uint8_t kZeros[4096] = {};
  std::uint64_t bytes = frames * stream.frameBytes();
  while (bytes > 0) {
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, sizeof(kZeros)));
    record(stream, kZeros, piece);
    bytes -= piece;
  }
}

namespace {

void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The 44-byte header of a PCM WAV file of `dataBytes` bytes.
void WavHeader(std::uint8_t (&h)[44], const AudioFormat& f, std::uint32_t dataBytes) {
  const std::uint32_t blockAlign = 2 * f.channels;
  std::copy_n("RIFF", 4, h);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  PutLe(h + 4, 36 + dataBytes, 4);
  std::copy_n("WAVEfmt ", 8, h + 8);
  PutLe(h + 16, 16, 4);
  PutLe(h + 20, 1, 2);  // PCM
  PutLe(h + 22, f.channels, 2);
  PutLe(h + 24, f.rate, 4);
  PutLe(h + 28, f.rate * blockAlign, 4);
  PutLe(h + 32, blockAlign, 2);
  PutLe(h + 34, 16, 2);
  std::copy_n("data", 4, h + 36);
  PutLe(h + 40, dataBytes, 4);
}

}  // namespace

// The header is rewritten after every buffer, so the file is whole however
// the run ends.
void HeadlessAudio::writeWav(const std::uint8_t* bytes, std::size_t size) {
  if (!wav_) {
    wav_ = std::fopen(wavPath_.c_str(), "wb");
    if (!wav_) {
      std::fprintf(stderr, "vuv: cannot write the sound to %s\n", wavPath_.c_str());
      wavFailed_ = true;
      return;
    }
  }
  // A WAV file's sizes are 32-bit.
  if (wavBytes_ + size > 0xFFFFFFFFu - 36) return;
  std::uint8_t header[44];
  // The total grows first, so that the header already counts the bytes appended after it.
  wavBytes_ += size;
  WavHeader(header, wavFormat_, static_cast<std::uint32_t>(wavBytes_));
  bool ok = std::fseek(wav_, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof(header), wav_) == sizeof(header) &&
            std::fseek(wav_, 0, SEEK_END) == 0 && std::fwrite(bytes, 1, size, wav_) == size &&
            std::fflush(wav_) == 0;
  // One failure ends all further writing, and the message appears once.
  if (!ok) {
    std::fprintf(stderr, "vuv: cannot write the sound to %s\n", wavPath_.c_str());
    wavFailed_ = true;
  }
}

HeadlessAudio::~HeadlessAudio() {
  if (wav_) std::fclose(wav_);
  // Nothing was played: the file asked for still comes, with no samples in it.
  if (!wav_ && !wavPath_.empty() && !wavFailed_) {
    std::uint8_t header[44];
    WavHeader(header, AudioFormat{}, 0);
    std::FILE* file = std::fopen(wavPath_.c_str(), "wb");
    bool ok = file && std::fwrite(header, 1, sizeof header, file) == sizeof header;
    // fclose runs even after a failed write, and its result counts because buffered bytes may
    // reach the file only then.
    if (file) ok = std::fclose(file) == 0 && ok;
    std::fprintf(stderr,
                 ok ? "vuv: the program played no sound; %s holds no samples\n"
                    : "vuv: the program played no sound, and %s cannot be written\n",
                 wavPath_.c_str());
  }
}

}  // namespace ce::host
