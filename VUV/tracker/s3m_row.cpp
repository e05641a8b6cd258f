// A row: its packed bytes unpacked, then each channel's note, instrument and
// volume column.
#include <algorithm>

#include "vuv/tracker/s3m_player.h"

namespace {

constexpr std::uint8_t kNoteCut = 254;
constexpr std::uint8_t kTonePortamento = 'G' - '@';

// A note the period table can play: not 0 (the row buffer's "none"), not a
// marker, and a semitone 0..11.
bool Playable(std::uint8_t note) { return note != 0 && note < kNoteCut && (note & 15) <= 11; }

}  // namespace

void ZQS3MPlayer::unpackRow(const std::uint8_t*& read, const std::uint8_t* end,
                            std::array<ZQS3MRowEntry, kZQS3MChannels>& row) {
  row.fill(ZQS3MRowEntry{});
  if (!read) return;
  while (read < end) {
    std::uint8_t what = *read++;
    if (what == 0) return;
    std::ptrdiff_t need = ((what & 0x20) ? 2 : 0) + ((what & 0x40) ? 1 : 0) + ((what & 0x80) ? 2 : 0);
    if (end - read < need) {
      read = end;  // the pattern's bytes ran out mid-event: the rest of it is empty
      return;
    }
    ZQS3MRowEntry& entry = row[what & 31];
    if (what & 0x20) {
      entry.note = *read++;
      entry.instrument = *read++;
    }
    if (what & 0x40) entry.volume = static_cast<std::uint8_t>(*read++ + 1);
    if (what & 0x80) {
      entry.effect = *read++;
      entry.parameter = *read++;
    }
  }
}

void ZQS3MPlayer::startNote(int channel, const ZQS3MRowEntry& entry) {
  const ZQS3MModule::Song& song = s3mModule->song();
  ZQS3MChannelState& state = channels[channel];
  ZQMixerVoice* voice = channelVoice(channel);

  if (entry.instrument != 0 && entry.instrument <= song.instrumentCount) {
    const ZQS3MInstrument& instrument = song.instruments[entry.instrument - 1];
    if (instrument.length != 0) {
      state.instrument = entry.instrument;
      state.volume = std::min<std::int16_t>(instrument.volume, 64);
      applyVolume(channel);
    }
  }

  // A tone portamento row slides to its note instead of starting it.
  if (entry.effect != kTonePortamento) {
    if (entry.note == kNoteCut) {
      if (voice) ZQVoiceStop(*voice);
    } else if (Playable(entry.note) && state.instrument != 0) {
      const ZQS3MInstrument& instrument = song.instruments[state.instrument - 1];
      int octave = (entry.note >> 4) + 1;
      int semitone = entry.note & 15;
      if (voice) {
        ZQVoiceSetSample(*voice, instrument.start, instrument.end, instrument.loopStart, instrument.rateFactor,
                         static_cast<std::int8_t>(instrument.format));
        ZQVoiceSetPan(*voice, state.pan);
        ZQVoiceSetNote(*voice, octave, semitone);
      }
      state.period = static_cast<std::int16_t>((periodTable[semitone] * 16) >> octave);
      state.note = static_cast<std::uint8_t>(semitone);
      state.octave = static_cast<std::uint8_t>(octave);
    }
  }

  if (entry.volume != 0) {
    state.volume = static_cast<std::int16_t>(std::min((entry.volume - 1) & 127, 64));
    applyVolume(channel);
  }
  applyPeriod(channel, state.period);
}
