#include "s3m_effects.h"

#include <algorithm>

namespace vuv::tracker {
namespace {

using E = S3MEffects;

constexpr int kEffectCount = 23;        // 0 none, 1 = A .. 22 = V
constexpr int kPeriodLowest = 56;       // portamento limits
constexpr int kPeriodHighest = 27392;
constexpr int kFinePortamento = 0xE0 * 4;  // E/F speeds from here on are fine slides, not played

constexpr E::Ops kEffects[kEffectCount] = {
    {nullptr, nullptr},                        // none
    {E::SetSpeed, nullptr},                    // A
    {E::JumpToOrder, nullptr},                 // B
    {E::PatternBreak, nullptr},                // C
    {E::VolumeSlideRow, E::VolumeSlideTick},   // D
    {E::PortamentoSpeed, E::PortamentoDownTick},  // E
    {E::PortamentoSpeed, E::PortamentoUpTick},    // F
    {E::TonePortamentoRow, E::TonePortamentoTick},  // G
    {E::VibratoRow, E::VibratoTick},           // H
    {nullptr, nullptr},                        // I
    {nullptr, nullptr},                        // J
    {E::VolumeSlideRow, E::VibratoVolumeSlideTick},  // K
    {nullptr, nullptr},                        // L
    {nullptr, nullptr},                        // M
    {nullptr, nullptr},                        // N
    {E::SampleOffset, nullptr},                // O
    {nullptr, nullptr},                        // P
    {nullptr, nullptr},                        // Q
    {nullptr, nullptr},                        // R
    {E::SpecialRow, E::SpecialTick},           // S
    {E::SetTempo, nullptr},                    // T
    {nullptr, nullptr},                        // U
    {E::GlobalVolume, nullptr},                // V
};

}  // namespace

void S3MEffects::Row(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry) {
  if (entry.effect < kEffectCount && kEffects[entry.effect].row) kEffects[entry.effect].row(player, channel, entry);
}

void S3MEffects::Tick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry) {
  if (entry.effect < kEffectCount && kEffects[entry.effect].tick) kEffects[entry.effect].tick(player, channel, entry);
}

// A00 is ignored, as Scream Tracker does: speed 0 would make every tick a row.
void S3MEffects::SetSpeed(ZQS3MPlayer& player, int, const ZQS3MRowEntry& entry) {
  if (entry.parameter != 0) player.speed = entry.parameter;
}

void S3MEffects::JumpToOrder(ZQS3MPlayer& player, int, const ZQS3MRowEntry& entry) {
  player.jump = ZQS3MPlayer::Jump{true, entry.parameter, 0};
}

// The break's row is not used: playing goes on at row 0 of the next order.
// (Taking it would let a parameter of 64 or more skip a second order.)
void S3MEffects::PatternBreak(ZQS3MPlayer& player, int, const ZQS3MRowEntry&) {
  player.jump = ZQS3MPlayer::Jump{true, static_cast<std::uint16_t>(player.orderPosition + 1), 0};
}

void S3MEffects::SlideVolume(ZQS3MPlayer& player, int channel, int delta) {
  ZQS3MChannelState& state = player.channels[channel];
  state.volume = static_cast<std::int16_t>(std::clamp(state.volume + delta, 0, 64));
  player.applyVolume(channel);
}

// On the first tick only the fine forms act (DxF up, DFy down), and the
// plain ones too when the module asks for fast slides.
void S3MEffects::VolumeSlideRow(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry) {
  ZQS3MChannelState& state = player.channels[channel];
  if (entry.parameter != 0) state.lastVolumeSlide = entry.parameter;
  int x = state.lastVolumeSlide >> 4;
  int y = state.lastVolumeSlide & 15;
  if (y == 15 && x != 15) {
    SlideVolume(player, channel, x);
  } else if (x == 15 && y != 0) {
    SlideVolume(player, channel, -y);
  } else if (player.s3mModule->song().fastVolumeSlides && (x == 0 || y == 0)) {
    SlideVolume(player, channel, y == 0 ? x : -y);
  }
}

void S3MEffects::VolumeSlideTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry&) {
  int x = player.channels[channel].lastVolumeSlide >> 4;
  int y = player.channels[channel].lastVolumeSlide & 15;
  if (y == 0) {
    SlideVolume(player, channel, x);
  } else if (x == 0) {
    SlideVolume(player, channel, -y);
  }
}

// E, F and G share one speed per channel; a parameter of 0 keeps it.
void S3MEffects::PortamentoSpeed(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry) {
  if (entry.parameter != 0) {
    player.channels[channel].portamentoSpeed = static_cast<std::int16_t>(player.stepUnit * entry.parameter);
  }
}

void S3MEffects::PortamentoDownTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry&) {
  ZQS3MChannelState& state = player.channels[channel];
  if (state.portamentoSpeed >= kFinePortamento) return;
  state.period = static_cast<std::int16_t>(std::min(state.period + state.portamentoSpeed, kPeriodHighest));
  player.applyPeriod(channel, state.period);
}

void S3MEffects::PortamentoUpTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry&) {
  ZQS3MChannelState& state = player.channels[channel];
  if (state.portamentoSpeed >= kFinePortamento) return;
  state.period = static_cast<std::int16_t>(std::max(state.period - state.portamentoSpeed, kPeriodLowest));
  player.applyPeriod(channel, state.period);
}

// The target is the row note's period in its own octave.
void S3MEffects::TonePortamentoRow(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry) {
  ZQS3MChannelState& state = player.channels[channel];
  if (entry.note != 0 && entry.note < 254 && (entry.note & 15) <= 11) {
    state.targetPeriod = static_cast<std::uint32_t>((player.periodTable[entry.note & 15] * 16) >> ((entry.note >> 4) + 1));
  }
  PortamentoSpeed(player, channel, entry);
}

void S3MEffects::TonePortamentoTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry&) {
  ZQS3MChannelState& state = player.channels[channel];
  if (state.targetPeriod == 0) return;  // no note to slide to yet
  int target = static_cast<int>(state.targetPeriod);
  int period = state.period < target ? std::min(state.period + state.portamentoSpeed, target)
                                     : std::max(state.period - state.portamentoSpeed, target);
  state.period = static_cast<std::int16_t>(period);
  player.applyPeriod(channel, period);
}

void S3MEffects::VibratoRow(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry) {
  if (entry.parameter == 0) return;
  ZQS3MChannelState& state = player.channels[channel];
  state.vibratoSpeed = entry.parameter >> 4;
  state.vibratoDepth = static_cast<std::uint8_t>(player.stepUnit * (entry.parameter & 15));
}

// The voice swings around the channel's period, which stays as it was.
void S3MEffects::VibratoTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry&) {
  ZQS3MChannelState& state = player.channels[channel];
  int position = state.vibratoPosition;
  int offset = (player.vibratoTable[position & 31] * state.vibratoDepth) >> 7;
  if (position < 0) offset = -offset;
  player.applyPeriod(channel, state.period + offset);
  position += state.vibratoSpeed;
  if (position >= 32) position -= 64;
  state.vibratoPosition = static_cast<std::int8_t>(position);
}

void S3MEffects::VibratoVolumeSlideTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry) {
  VolumeSlideTick(player, channel, entry);
  VibratoTick(player, channel, entry);
}

void S3MEffects::SampleOffset(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry) {
  if (ZQMixerVoice* voice = player.channelVoice(channel)) ZQVoiceSetOffset(*voice, entry.parameter * 256u);
}

// S8x: the pan the channel's next note takes.
void S3MEffects::SpecialRow(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry) {
  if ((entry.parameter >> 4) == 8) player.channels[channel].pan = entry.parameter & 15;
}

// SCx: the note is cut on tick x.
void S3MEffects::SpecialTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry) {
  if ((entry.parameter >> 4) != 0xC || player.tick != (entry.parameter & 15)) return;
  if (ZQMixerVoice* voice = player.channelVoice(channel)) ZQVoiceSetVolume(*voice, 0);
}

void S3MEffects::SetTempo(ZQS3MPlayer& player, int, const ZQS3MRowEntry& entry) { player.setTempo(entry.parameter); }

// Limited like every other volume.
void S3MEffects::GlobalVolume(ZQS3MPlayer& player, int, const ZQS3MRowEntry& entry) {
  player.globalVolume = std::min<std::uint8_t>(entry.parameter, 64);
}

}  // namespace vuv::tracker
