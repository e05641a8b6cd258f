// The S3M player's life cycle and its sequencing: orders, rows and ticks.
#include <algorithm>

#include "s3m_effects.h"
#include "vuv/tracker/s3m_player.h"

namespace {

constexpr std::int32_t kIdleAnswer = 8000;
constexpr int kRowsPerPattern = 64;

// A half sine, the vibrato's shape.
constexpr std::uint8_t kVibratoTable[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212,
                                            224, 235, 244, 250, 253, 255, 253, 250, 244, 235, 224,
                                            212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

std::int32_t PlayerTick(ZQMixer& mixer, void* context, std::int32_t elapsed) {
  return static_cast<ZQS3MPlayer*>(context)->onMixerTick(mixer, elapsed);
}

}  // namespace

ZQS3MPlayer::ZQS3MPlayer() : periodTable(kZQPeriodTable.data()), vibratoTable(kVibratoTable) {}

const ZQS3MModule* ZQS3MPlayer::s3m() const { return s3mModule && s3mModule->isLoaded() ? s3mModule : nullptr; }

ZQStatus ZQS3MPlayer::attachDevice(ZQSoundOutput& output) {
  auto* mixing = output.supportsMixing() ? dynamic_cast<ZQMixerOutput*>(&output) : nullptr;
  if (!mixing) return -18;
  attach(mixing->getMixer(), mixing, mixing->channelCount);
  return 0;
}

ZQStatus ZQS3MPlayer::attachMixer(ZQMixer& mixer) {
  attach(mixer, nullptr, firstMusicVoice);
  return 0;
}

// Under the player's lock, and the lock of the device being joined: its
// refill may already be mixing `target` (the device's own mixer) and running
// the tick on the device's thread.
void ZQS3MPlayer::attach(ZQMixer& target, ZQMixerOutput* output, std::uint16_t firstVoice) {
  {
    Guard guard(*this, output ? output : device);
    device = output;
    firstMusicVoice = firstVoice;
    mixer = &target;
    ZQMixerReset(target, firstMusicVoice + usedChannels);
    ZQMixerSetTickCallback(target, PlayerTick, this);
  }
  reset();
}

void ZQS3MPlayer::setModule(ZQMusicModule* newModule) {
  {
    Guard guard(*this);
    module = nullptr;
    s3mModule = nullptr;
    if (mixer) ZQMixerStopAll(*mixer);
    auto* typed = dynamic_cast<const ZQS3MModule*>(newModule);
    usedChannels = static_cast<std::int16_t>(typed ? typed->usedChannels() : 0);
    if (mixer) ZQMixerReset(*mixer, firstMusicVoice + usedChannels);
    module = newModule;
    s3mModule = typed;
  }
  reset();
}

void ZQS3MPlayer::reset() {
  Guard guard(*this);
  const ZQS3MModule* m = s3m();
  if (mixer) {
    ZQMixerStopAll(*mixer);
    if (m) {
      setTempo(m->song().initialTempo);
      speed = m->song().initialSpeed;
    }
  }
  jump = Jump{};
  // Every channel starts afresh, so a restarted song sounds as it did the
  // first time (slide and vibrato memories included).
  channels = {};
  for (int c = 0; c < usedChannels; ++c) channels[c].pan = m ? m->song().channels[c].pan : 0;
  newPattern = true;
  orderPosition = 0;
  currentPattern = 0;
  row = 0;
  tick = 0;
  samplesCounted = 0;
  rowBuffer = {};
  readPosition = readEnd = nullptr;
  if (m) globalVolume = m->song().globalVolume;
  if (mixer) {
    mixer->samplesUntilTick = 0;
    mixer->samplesSinceTick = 0;
  }
}

void ZQS3MPlayer::setTempo(int value) {
  tempo = static_cast<std::uint8_t>(std::clamp(value, 32, 255));
  int rate = mixer ? mixer->outputRate : 0;
  samplesPerTick = std::max(1, rate / ((2 * tempo) / 5));
}

void ZQS3MPlayer::setMasterVolume(int volume) {
  Guard guard(*this);
  musicVolume = std::clamp(volume, 0, 0xFFFF);
  for (int c = 0; c < usedChannels; ++c) applyVolume(c);
}

void ZQS3MPlayer::setChannelVolume(int channel, int volume) {
  if (channel < 0 || channel >= kZQS3MChannels) return;
  Guard guard(*this);
  channels[channel].volume = static_cast<std::int16_t>(std::clamp(volume, 0, 64));
  applyVolume(channel);
}

ZQMixerVoice* ZQS3MPlayer::channelVoice(int channel) {
  if (!mixer || channel < 0 || channel >= kZQS3MChannels) return nullptr;
  int voice = firstMusicVoice + channel;
  return voice < mixer->voiceCount ? &mixer->voices[voice] : nullptr;
}

void ZQS3MPlayer::applyVolume(int channel) {
  ZQMixerVoice* voice = channelVoice(channel);
  if (!voice) return;
  std::int32_t volume = ((globalVolume * channels[channel].volume) / 64 * musicVolume) / 256;
  ZQVoiceSetVolume(*voice, static_cast<std::int16_t>(std::min<std::int32_t>(volume, INT16_MAX)));
}

void ZQS3MPlayer::applyPeriod(int channel, int period) {
  if (ZQMixerVoice* voice = channelVoice(channel)) ZQVoiceSetPeriod(*voice, 2 * period);
}

void ZQS3MPlayer::setOrderPosition(int order) {
  Guard guard(*this);
  orderPosition = static_cast<std::uint16_t>(std::clamp(order, 0, 0xFFFF));
  row = 0;
  tick = 0;
  samplesCounted = 0;
  newPattern = true;
  jump = Jump{};
}

ZQS3MPlayer::Position ZQS3MPlayer::position() {
  Guard guard(*this);
  return Position{orderPosition, currentPattern, row, tick, speed, tempo, samplesPerTick, globalVolume};
}

std::int32_t ZQS3MPlayer::onMixerTick(ZQMixer&, std::int32_t elapsed) {
  ce::EnterCriticalSection(&playerLock);
  const ZQS3MModule* m = s3m();
  if (!m) {
    ce::LeaveCriticalSection(&playerLock);
    return kIdleAnswer;
  }
  if (!newPattern) samplesCounted += elapsed;
  do {
    if (samplesCounted >= samplesPerTick) {
      samplesCounted = 0;
      ++tick;
    }
    // ">=" throughout: a jump past the order list or a slower speed set
    // mid-row must not run on for ever.
    if (tick >= speed) {
      tick = 0;
      if (jump.pending) {
        row = jump.row;
        orderPosition = jump.order;
        newPattern = true;
        jump.pending = false;
      } else {
        ++row;
      }
    }
    if (row >= kRowsPerPattern) {
      row = 0;
      ++orderPosition;
      newPattern = true;
    }
    if (orderPosition >= m->song().orderCount) orderPosition = 0;
    if (samplesCounted != 0) break;
    if (tick == 0) {
      startRow();
    } else {
      runTickEffects();
    }
  } while (newPattern);
  std::int32_t answer = samplesPerTick - samplesCounted;
  ce::LeaveCriticalSection(&playerLock);
  return answer;
}

// Skips 254 markers and follows 255 back to order 0. The loader only takes
// order lists that reach a pattern from order 0 before any 255, so from any
// position a pattern comes within twice the list's length.
bool ZQS3MPlayer::enterPattern() {
  const ZQS3MModule::Song& song = s3mModule->song();
  for (int step = 0; step < 2 * song.orderCount + 2; ++step) {
    if (orderPosition >= song.orderCount) orderPosition = 0;
    std::uint8_t entry = song.orders[orderPosition];
    if (entry == 255) {
      orderPosition = 0;
    } else if (entry == 254) {
      ++orderPosition;
    } else {
      currentPattern = entry;
      // An order naming a pattern the file does not hold plays an empty one.
      const ZQS3MPattern* pattern = entry < song.patternCount ? &song.patterns[entry] : nullptr;
      readPosition = pattern ? pattern->rows : nullptr;
      readEnd = pattern ? pattern->end : nullptr;
      row = 0;
      tick = 0;
      samplesCounted = 0;
      newPattern = false;
      return true;
    }
  }
  newPattern = false;
  readPosition = readEnd = nullptr;
  return false;
}

void ZQS3MPlayer::startRow() {
  if (newPattern) enterPattern();
  unpackRow(readPosition, readEnd, rowBuffer);
  for (int c = 0; c < usedChannels; ++c) {
    startNote(c, rowBuffer[c]);
    vuv::tracker::S3MEffects::Row(*this, c, rowBuffer[c]);
  }
}

void ZQS3MPlayer::runTickEffects() {
  for (int c = 0; c < usedChannels; ++c) vuv::tracker::S3MEffects::Tick(*this, c, rowBuffer[c]);
}
