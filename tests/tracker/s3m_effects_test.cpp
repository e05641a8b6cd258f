// Rows as the player plays them: unpacking, notes, volumes and effects, each
// checked tick by tick on the channel's voice.
#include <gtest/gtest.h>

#include <functional>

#include "fixtures.h"
#include "vuv/tracker/s3m_player.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tracker_test::Field;
using tracker_test::Rig;

constexpr std::uint8_t kC4 = s3m::Note(4, 0);  // period 1712 * 16 >> 5 = 856

// Volume is left at the cell's default; a test that needs one sets it afterwards.
s3m::Cell Cell(std::uint8_t note, std::uint8_t instrument, std::uint8_t effect = 0, std::uint8_t parameter = 0) {
  s3m::Cell cell;
  cell.note = note;
  cell.instrument = instrument;
  cell.effect = effect;
  cell.parameter = parameter;
  return cell;
}
// Without a note or instrument, the row leaves what is sounding to the effect alone.
s3m::Cell Effect(std::uint8_t effect, std::uint8_t parameter) { return Cell(s3m::kNoNote, 0, effect, parameter); }

// Instruments 1: a 256-byte loop from 64; 2: 2048 bytes looping from 1024;
// 3: 2048 bytes that end. All at volume 40.
s3m::Song EffectSong() {
  s3m::Song song = tracker_test::SmallSong(2);
  // Unlike SmallSong's 0 and 1, these pans can't be mistaken for a voice's zero.
  song.pans = {5, 9};
  s3m::Instrument looping;
  looping.data.assign(2048, 100);
  looping.loop = true;
  looping.loopBegin = 1024;
  looping.volume = 40;
  song.instruments.push_back(looping);
  // Differs only in the loop flag, so the two sample offset cases past the end differ for that
  // reason alone.
  s3m::Instrument ending = looping;
  ending.loop = false;
  song.instruments.push_back(ending);
  return song;
}

TEST(ZQS3MPlayer, UnpacksRows) {
  // `channel` is the one entry compared, and `consumed` counts the bytes read, including the
  // closing 0 if there is one.
  struct Case {
    const char* what;
    Bytes bytes;
    int channel;
    ZQS3MRowEntry entry;
    std::size_t consumed;
  };
  // The first byte of an event holds the channel in its low five bits and flags for what follows:
  // 0x20 note and instrument, 0x40 volume, 0x80 effect and parameter. So 0x83 is an effect on
  // channel 3. An event cut short leaves its entry empty, though its bytes count as read.
  const Case cases[] = {
      {"note and instrument", {0x21, 0x40, 0x01, 0x00}, 1, {0x40, 1, 0, 0, 0}, 4},
      {"volume, stored plus one", {0x42, 0x20, 0x00}, 2, {0, 0, 0x21, 0, 0}, 3},
      {"effect and parameter", {0x83, 0x04, 0x12, 0x00}, 3, {0, 0, 0, 4, 0x12}, 4},
      {"everything, on channel 31", {0xFF, 0x30, 2, 64, 1, 3, 0x00}, 31, {0x30, 2, 65, 1, 3}, 7},
      {"the row ends at its 0", {0x21, 0x40, 0x01, 0x00, 0x22, 0x41, 0x01, 0x00}, 2, {}, 4},
      {"the pattern ends mid-event", {0x21, 0x40}, 1, {}, 2},
      {"the pattern ends without a 0", {0x81, 0x01, 0x05}, 1, {0, 0, 0, 1, 5}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<ZQS3MRowEntry, kZQS3MChannels> row;
    row[c.channel].note = 99;  // stale from the last row
    const std::uint8_t* read = c.bytes.data();
    ZQS3MPlayer::unpackRow(read, c.bytes.data() + c.bytes.size(), row);
    // unpackRow moves `read` itself, which is how the next row is found.
    EXPECT_EQ(static_cast<std::size_t>(read - c.bytes.data()), c.consumed);
    const ZQS3MRowEntry& e = row[c.channel];
    EXPECT_EQ(e.note, c.entry.note);
    EXPECT_EQ(e.instrument, c.entry.instrument);
    EXPECT_EQ(e.volume, c.entry.volume);
    EXPECT_EQ(e.effect, c.entry.effect);
    EXPECT_EQ(e.parameter, c.entry.parameter);
  }
  // Even with no bytes to read, the old row must be cleared, or its notes would play again.
  std::array<ZQS3MRowEntry, kZQS3MChannels> row;
  row[0].note = 99;
  const std::uint8_t* none = nullptr;
  ZQS3MPlayer::unpackRow(none, nullptr, row);  // an empty pattern
  EXPECT_EQ(row[0].note, 0);
}

TEST(ZQS3MPlayer, StartsAndStopsNotes) {
  s3m::Song song = EffectSong();
  s3m::Pattern& p = song.patterns[0];
  p.at(0, 0) = Cell(kC4, 1);
  p.at(0, 1) = Cell(s3m::Note(5, 0), 0);  // no instrument yet: nothing to play
  // The cell has a note, but the effect makes it a target to slide to rather than a note to start.
  p.at(1, 0) = Cell(s3m::Note(4, 4), 0, s3m::kTonePortamento, 0);
  p.at(2, 0) = Cell(s3m::kNoteCut, 0);
  p.at(3, 0).volume = 10;
  // Comes after the cut on row 2, so it shows that an instrument without a note doesn't wake a
  // silent voice.
  p.at(4, 0) = Cell(s3m::kNoNote, 1);
  p.at(5, 0) = Cell(kC4, 1);
  p.at(6, 0) = Cell(kC4, 1);
  Bytes bytes = tracker_test::Pack(song);
  // Both bytes are changed after packing and before the rig loads them. The voice is still silent
  // from row 2, so whether each row starts a note is plain from its position.
  bytes[tracker_test::FieldOffset(bytes, 0, 5, 0, Field::kNote)] = 0x4C;      // semitone 12: not played
  bytes[tracker_test::FieldOffset(bytes, 0, 6, 0, Field::kInstrument)] = 7;   // no such instrument
  Rig rig(bytes);
  const ZQS3MInstrument& ramp = rig.module.song().instruments[0];
  ZQMixerVoice& voice = rig.Voice(0);

  rig.Tick();
  EXPECT_EQ(voice.start, ramp.start);
  EXPECT_EQ(voice.end, ramp.end);
  EXPECT_EQ(voice.loopStart, ramp.loopStart);
  EXPECT_EQ(voice.rateFactor, 4055u);
  EXPECT_EQ(voice.format, 0);
  EXPECT_EQ(voice.position, ramp.start);
  EXPECT_EQ(voice.pan, 5);
  EXPECT_EQ(voice.volume, 40);
  EXPECT_EQ(voice.period, 856u);
  EXPECT_EQ(rig.player.channelState(0).period, 856);
  // One above the note's octave 4, the same 5 as the shift in kC4's period.
  EXPECT_EQ(rig.player.channelState(0).octave, 5);
  EXPECT_EQ(rig.Voice(1).position, nullptr);
  EXPECT_EQ(rig.player.channelState(1).period, 0);

  // Moves the voice off the sample's start. Without this, a restarted note would have the same
  // position as one left alone, and the next check would prove nothing.
  std::int16_t out[100];
  ZQMixerMix(rig.mixer, out, 100);
  const std::uint8_t* playing = voice.position;
  rig.RunToRow(1);
  EXPECT_EQ(voice.position, playing) << "a tone portamento row must not restart the note";
  rig.RunToRow(2);
  EXPECT_EQ(voice.position, nullptr);
  rig.RunToRow(3);
  EXPECT_EQ(rig.player.channelState(0).volume, 10);
  EXPECT_EQ(voice.volume, 10);
  rig.RunToRow(4);
  EXPECT_EQ(voice.volume, 40) << "an instrument alone sets its volume";
  EXPECT_EQ(voice.position, nullptr);
  rig.RunToRow(5);
  EXPECT_EQ(voice.position, nullptr) << "semitone 12 is not a note";
  rig.RunToRow(6);
  EXPECT_EQ(voice.position, ramp.start) << "an unknown instrument keeps the channel's";
}

TEST(ZQS3MPlayer, VoiceVolumeFromGlobalChannelAndMusicVolumes) {
  struct Case {
    std::uint8_t global, channel;
    int music;
    std::int16_t voice;
  };
  // Divisions in order: ((63 * 33) / 64 * 255) / 256 is 31, where one product would give 32.
  const Case cases[] = {{64, 64, 256, 64}, {64, 64, 0, 0}, {63, 33, 255, 31}, {64, 32, 512, 64}, {40, 64, 256, 40}};
  // A music volume of 256 changes nothing and 512 doubles: 64 * 32 / 64 = 32, then 32 * 512 / 256
  // = 64.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice);
    s3m::Song song = EffectSong();
    song.globalVolume = c.global;
    song.patterns[0].at(0, 0) = Cell(kC4, 1);
    song.patterns[0].at(0, 0).volume = c.channel;
    Rig rig(song);
    // Set before the first tick, so that the note on row 0 gets its volume from it.
    rig.player.setMasterVolume(c.music);
    rig.Tick();
    EXPECT_EQ(rig.Voice(0).volume, c.voice);
  }
}

// Each case fills rows 0 and 1 of channel 0 and reads one value after each
// tick (speed 6: ticks 0-5 of row 0, then of row 1).
TEST(ZQS3MPlayer, PlaysEffectsTickByTick) {
  using Probe = std::function<int(Rig&)>;
  // The channel's own volume, before global volume. D04 leaves tick 0 alone and takes 4 on each of
  // ticks 1 to 5, so 40 ends at 20; the seventh value is row 1's first tick, where nothing slides.
  const Probe volume = [](Rig& r) { return int{r.player.channelState(0).volume}; };
  // Read from the voice, where vibrato shows. H84 moves an eighth of a cycle per tick after the
  // first: 856, 878, 887, 878, 856 on ticks 1 to 5. Row 1 carries on from there into the lower
  // half, 834 and 825, so the position must survive the row change.
  const Probe period = [](Rig& r) { return static_cast<int>(r.Voice(0).period); };
  // Offsets count in 256 bytes, so O04 gives 1024. O08 gives 2048, the full length of instruments
  // 2 and 3, and is already past the end. A silent voice reads -1, to tell it from one at its
  // sample's start.
  const Probe offset = [](Rig& r) {
    return r.Voice(0).position ? static_cast<int>(r.Voice(0).position - r.Voice(0).start) : -1;
  };
  // S8C comes on a row without a note, so the voice still shows 0 until row 1 starts one.
  const Probe pan = [](Rig& r) { return int{r.Voice(0).pan}; };
  // The mixer's volume, after global volume. V32 leaves the sounding note at 40; the instrument on
  // row 1 sets the volume again, and 40 * 32 / 64 = 20.
  const Probe voiceVolume = [](Rig& r) { return int{r.Voice(0).volume}; };
  struct Case {
    const char* what;
    s3m::Cell row0, row1;
    Probe probe;
    // One value per tick, and their number decides how many ticks are run.
    std::vector<int> values;
    int parameter = -1;  // written in place of row 0's, past what the writer allows
    bool fastSlides = false;
  };
  // Portamento moves four period units per parameter step on each tick after the first: E10 adds
  // 16 * 4 = 64 five times, from 856 to 1176. G10 goes 856, 792 and would reach 728, but stops at
  // its target, 762. D0F likewise stops at 0 after 40, 25, 10. Fine volume slides, with an F in
  // one half of the parameter, act once, on tick 0, so DF4 gives 36 at once.
  const Case cases[] = {
      {"D04 slides down on later ticks", Cell(kC4, 1, s3m::kVolumeSlide, 0x04), {}, volume,
       {40, 36, 32, 28, 24, 20, 20}},
      {"D40 slides up", Cell(kC4, 1, s3m::kVolumeSlide, 0x40), {}, volume, {40, 44, 48, 52, 56, 60, 60}},
      {"DF4 slides down once", Cell(kC4, 1, s3m::kVolumeSlide, 0xF4), {}, volume, {36, 36, 36, 36, 36, 36}},
      {"D4F slides up once", Cell(kC4, 1, s3m::kVolumeSlide, 0x4F), {}, volume, {44, 44, 44, 44, 44, 44}},
      {"D00 slides as the last D did", Cell(kC4, 1, s3m::kVolumeSlide, 0x02), Effect(s3m::kVolumeSlide, 0), volume,
       {40, 38, 36, 34, 32, 30, 30, 28, 26, 24, 22, 20}},
      {"D0F stops at 0", Cell(kC4, 1, s3m::kVolumeSlide, 0x0F), {}, volume, {40, 25, 10, 0, 0, 0}},
      {"fast slides act on the first tick too", Cell(kC4, 1, s3m::kVolumeSlide, 0x04), {}, volume,
       {36, 32, 28, 24, 20, 16}, -1, true},
      {"E10 lowers the pitch 64 a tick", Cell(kC4, 1, s3m::kPortamentoDown, 0x10), {}, period,
       {856, 920, 984, 1048, 1112, 1176, 1176}},
      {"EE0 is a fine slide, not played", Cell(kC4, 1, s3m::kPortamentoDown, 0x10), {}, period,
       {856, 856, 856, 856, 856, 856}, 0xE0},
      {"E00 goes on at F's speed", Cell(kC4, 1, s3m::kPortamentoUp, 0x08), Effect(s3m::kPortamentoDown, 0), period,
       {856, 824, 792, 760, 728, 696, 696, 728, 760, 792, 824, 856}},
      {"G slides to its note and stops there", Cell(kC4, 1), Cell(s3m::Note(4, 2), 0, s3m::kTonePortamento, 0x10),
       period, {856, 856, 856, 856, 856, 856, 856, 792, 762, 762, 762, 762}},
      {"H swings the voice around the note", Cell(kC4, 1, s3m::kVibrato, 0x84), Effect(s3m::kVibrato, 0), period,
       {856, 856, 878, 887, 878, 856, 856, 834, 825, 834, 856, 878}},
      {"K goes on with the vibrato", Cell(kC4, 1, s3m::kVibrato, 0x84), Effect(s3m::kVibratoVolumeSlide, 0x02), period,
       {856, 856, 878, 887, 878, 856, 856, 834, 825, 834, 856, 878}},
      {"K slides the volume", Cell(kC4, 1, s3m::kVibrato, 0x84), Effect(s3m::kVibratoVolumeSlide, 0x02), volume,
       {40, 40, 40, 40, 40, 40, 40, 38, 36, 34, 32, 30}},
      {"O04 starts 1024 bytes in", Cell(kC4, 2, s3m::kSampleOffset, 0x04), {}, offset, {1024}},
      {"O past a loop's end goes to the loop", Cell(kC4, 2, s3m::kSampleOffset, 0x07), {}, offset, {1024}, 0x08},
      {"O past the end of a sample that ends stops it", Cell(kC4, 3, s3m::kSampleOffset, 0x07), {}, offset, {-1}, 0x08},
      {"O on a silent channel does nothing", Effect(s3m::kSampleOffset, 0x00), {}, offset, {-1}, 0x04},
      {"S8C pans the next note", Effect(s3m::kSpecial, 0x8C), Cell(kC4, 1), pan, {0, 0, 0, 0, 0, 0, 12}},
      {"SC3 cuts the note on tick 3", Cell(kC4, 1, s3m::kSpecial, 0xC3), {}, voiceVolume, {40, 40, 40, 0, 0, 0, 0}},
      {"V takes effect at the next volume change", Cell(kC4, 1, s3m::kGlobalVolume, 32), Cell(s3m::kNoNote, 1),
       voiceVolume, {40, 40, 40, 40, 40, 40, 20}},
      {"V above 64 counts as 64", Cell(kC4, 1, s3m::kGlobalVolume, 32), Cell(s3m::kNoNote, 1), voiceVolume,
       {40, 40, 40, 40, 40, 40, 40}, 0x50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s3m::Song song = EffectSong();
    song.patterns[0].at(0, 0) = c.row0;
    song.patterns[0].at(1, 0) = c.row1;
    Bytes bytes = tracker_test::Pack(song);
    // Row 0 needs an effect here: without one the offset would be 0, and the write would land in
    // the song's title.
    if (c.parameter >= 0) bytes[tracker_test::ParameterOffset(bytes, 0, 0, 0)] = static_cast<std::uint8_t>(c.parameter);
    if (c.fastSlides) {
      // Stored low byte first. This is the only change from the plain D04 case, so the extra slide
      // on tick 0, giving 36 instead of 40, comes from the version.
      bytes[0x28] = 0x00;  // tracker version 0x1300
      bytes[0x29] = 0x13;
    }
    Rig rig(bytes);
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      rig.Tick();
      seen.push_back(c.probe(rig));
    }
    EXPECT_EQ(seen, c.values);
  }
}

TEST(ZQS3MPlayer, PortamentoStopsAtItsLimits) {
  s3m::Song song = EffectSong();
  // 0xDF is the largest parameter below the fine slides that start at 0xE0. It adds 223 * 4 = 892
  // per tick.
  song.patterns[0].at(0, 0) = Cell(s3m::Note(0, 1), 1, s3m::kPortamentoDown, 0xDF);  // C#0: period 12928
  // Speed 20 leaves 19 sliding ticks, enough to pass the limit: 12928 + 19 * 892 = 29876, held at
  // 27392. Five ticks at speed 6 would only reach 17388. It sits on channel 1 because channel 0's
  // effect is taken.
  song.patterns[0].at(0, 1) = Effect(s3m::kSetSpeed, 20);
  song.patterns[0].at(1, 0) = Cell(s3m::Note(7, 0), 1, s3m::kPortamentoUp, 0x10);   // C-7: period 107
  Rig rig(song);
  for (int i = 0; i < 20; ++i) rig.Tick();
  EXPECT_EQ(rig.player.channelState(0).period, 27392);
  // The first of these two ticks starts the C-7 and the second slides it: 107 - 64 = 43, held at
  // 56.
  rig.Tick();
  rig.Tick();
  EXPECT_EQ(rig.player.channelState(0).period, 56);
}

// A restarted song must not inherit slide speeds, vibrato or slide memories.
TEST(ZQS3MPlayer, ResetClearsEveryChannel) {
  s3m::Song song = EffectSong();
  // The test uses the last of four channels, so a reset that covered only the first ones would
  // fail.
  song.channels = 4;
  song.pans = {5, 9, 2, 13};
  // Rows 0 to 2 each fill a different memory: vibrato, portamento speed and volume slide. Running
  // to row 3 makes sure all three have played.
  song.patterns[0].at(0, 3) = Cell(kC4, 1, s3m::kVibrato, 0x84);
  song.patterns[0].at(1, 3) = Cell(s3m::kNoNote, 0, s3m::kPortamentoDown, 0x10);
  song.patterns[0].at(2, 3) = Effect(s3m::kVolumeSlide, 0x04);
  Rig rig(song);
  rig.RunToRow(3);
  // Shows there is something to clear; otherwise the zero checks below could pass without a reset.
  ASSERT_NE(rig.player.channelState(3).portamentoSpeed, 0);
  rig.player.reset();
  const ZQS3MChannelState& state = rig.player.channelState(3);
  EXPECT_EQ(state.volume, 0);
  EXPECT_EQ(state.period, 0);
  EXPECT_EQ(state.instrument, 0);
  EXPECT_EQ(state.portamentoSpeed, 0);
  EXPECT_EQ(state.lastVolumeSlide, 0);
  EXPECT_EQ(state.vibratoDepth, 0);
  EXPECT_EQ(state.vibratoSpeed, 0);
  EXPECT_EQ(state.vibratoPosition, 0);
  // Pan goes back to the song's value for this channel, not to zero like the rest.
  EXPECT_EQ(state.pan, 13);
  EXPECT_EQ(rig.Voice(3).position, nullptr);
}

}  // namespace
