// Effect channels: the choice by priority, how a sound starts on its voice,
// the master volume, pending restarts, and the engine calls on the output.
#include <gtest/gtest.h>

#include <vector>

#include "vuv/sound/globals.h"
#include "vuv/sound/output.h"

namespace {

// The mixing output as a device would open it, without hardware.
class TestOutput : public ZQMixerOutput {
 public:
  ZQStatus open() override {
    // Channels and voices are both 4, so the effect channels use up the whole mixer and no music
    // voices follow them.
    setChannelCount(4);
    ZQMixerReset(mixer, 4);
    setOutputRate(22050);
    return 0;
  }
  ZQStatus close() override { return 0; }
  ZQStatus run(int) override { return 0; }
  int getDeviceType() override { return 3; }
  int supportsMixing() override { return mixing; }

  // Set to 0 by a test to make the engine calls meet an output that does not mix.
  int mixing = 1;
};

// Nothing in these tests mixes, so a started voice stays busy until a test stops it. That is what
// lets the priority tests fill all four channels and keep them full.
struct OutputFixture : ::testing::Test {
  OutputFixture() {
    output.open();
    sample.loaded = 1;
    sample.kind = vuv::sound::kSampleKindPcm;
    sample.pcmData = bytes.data();
    sample.pcmSize = static_cast<std::uint32_t>(bytes.size());
    sample.rate = 8000;
  }

  int Play(std::int16_t priority, ZQSample* which = nullptr) {
    // The value 99 would reveal a channel number that was not written. A refusal is no error:
    // playSample still returns 0 and reports -1 as the channel. A null `which` selects the
    // fixture's sample, so playing no sample at all takes a direct call.
    int channel = 99;
    EXPECT_EQ(output.playSample(which ? which : &sample, 1712, priority, &channel, 0), 0);
    return channel;
  }

  // Declared before the output and so destroyed after it, because the voices point into these
  // bytes.
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(4000, 200);
  ZQSample sample;
  TestOutput output;
};

// A busy channel is taken when its stored priority is below the request, and the stored value is
// the request less one. Against a stored 9, a request of 10 wins and 9 loses; 11 takes channel 0,
// the first of four equals, and leaves 10 there.
TEST_F(OutputFixture, ChoosesChannelsByPriority) {
  struct Row {
    std::int16_t priority;
    int channel;
    const char* why;
  } rows[] = {
      {10, 0, "idle channels first, in order"},
      {10, 1, ""},
      {10, 2, ""},
      {10, 3, ""},
      {10, 0, "all busy at 10 (stored 9): the same priority replaces the first"},
      {9, -1, "a lower priority is refused"},
      {11, 0, "a higher one takes the first stored below it"},
  };
  // The rows share one output and run in order, since each expects the channels as the rows before
  // left them.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    EXPECT_EQ(Play(row.priority), row.channel);
  }
  EXPECT_EQ(output.channels[0].priority, 10) << "stored one below the request";
  EXPECT_EQ(output.channels[0].busy, 0);

  // Stopping the voice, not its stored priority, makes the channel free. Channels 0, 1 and 3 hold
  // 10, 9 and 9 by now, so a request of -5 could not have displaced them.
  ZQVoiceStop(output.mixer.voices[2]);
  EXPECT_EQ(Play(-5), 2) << "a channel whose sound has ended is free whatever the priority";

  int channel = 99;
  // A null sample is an error, unlike a refusal, but the channel is set to -1 all the same.
  EXPECT_EQ(output.playSample(nullptr, 1712, 10, &channel, 0), -5);
  EXPECT_EQ(channel, -1);
}

// One less than INT16_MIN would wrap to 32767 and lock the channel against later sounds, so the
// stored value stays at INT16_MIN. An equal request is then not above it and is refused, while one
// step higher gets in.
TEST_F(OutputFixture, PriorityZeroAndTheBottom) {
  struct Row {
    std::int16_t playing, request;
    int channel;
  } rows[] = {
      {0, 0, 0},     // started at 0, stored -1
      {1, 0, -1},    // stored 0
      {INT16_MIN, INT16_MIN, -1},  // the lowest stays lowest: it does not wrap to the highest
      {INT16_MIN, INT16_MIN + 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.playing);
    // Stored priorities would carry over between rows, so each row fills an output of its own.
    TestOutput full;
    full.open();
    int channel = 99;
    for (int c = 0; c < 4; ++c) full.playSample(&sample, 1712, row.playing, &channel, 0);
    full.playSample(&sample, 1712, row.request, &channel, 0);
    EXPECT_EQ(channel, row.channel);
  }
}

TEST_F(OutputFixture, StartsTheSampleOnTheVoice) {
  struct Row {
    std::uint16_t rate;
    std::uint32_t rateFactor;
  } rows[] = {{8000, 4281}, {11025, 3107}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rate);
    sample.rate = row.rate;
    // 300 is above 256, so the volume check below would notice both a clamp and a scaling.
    output.masterVolume = 300;
    ZQMixerVoice& voice = output.mixer.voices[0];
    // Set before the start so that a cleared fraction would be noticed.
    voice.fraction = 0x4321;
    // The channel is named directly here, which bypasses the choice by priority. A higher sample
    // rate gives a smaller rate factor and therefore a larger step.
    vuv::sound::StartMixerSound(output, sample, 1712, 0);
    EXPECT_EQ(voice.rateFactor, row.rateFactor);
    EXPECT_EQ(voice.start, bytes.data());
    EXPECT_EQ(voice.position, bytes.data());
    EXPECT_EQ(voice.end, bytes.data() + bytes.size());
    EXPECT_EQ(voice.loopStart, nullptr);
    EXPECT_EQ(voice.format, vuv::sound::kFormatUnsigned8);
    EXPECT_EQ(voice.volume, 300) << "the master volume itself";
    EXPECT_EQ(voice.pan, 8);
    EXPECT_EQ(voice.fraction, 0x4321u);
  }
  // This is the state after the last row: 11025 Hz gives factor 3107, and period 1712 then gives
  // step 32389.
  EXPECT_EQ(output.mixer.voices[0].step, 32389u);

  ZQSample compressed;
  compressed.kind = vuv::sound::kSampleKindCompressed;
  compressed.rate = 8000;
  vuv::sound::StartMixerSound(output, compressed, 1712, 1);
  EXPECT_EQ(output.mixer.voices[1].position, nullptr) << "no PCM data: nothing to play";
}

// With 4 voices the master volume comes through whole; in the larger rows half the voice count is
// used. 12 voices give 6 * 256 / 4 = 384, and 5 voices at volume 3 give 5 / 2 = 2, then 2 * 3 / 4
// = 1.
TEST_F(OutputFixture, MasterVolumeScalesByVoiceCount) {
  struct Row {
    int voices;
    int volume;
    std::int16_t voiceVolume;
  } rows[] = {
      {4, 256, 256},   // (4 * 256) / 4
      {4, 100, 100},
      {12, 256, 384},  // ((12 / 2) * 256) / 4: music shares the mix
      {32, 256, 1024},
      {5, 3, 1},       // ((5 / 2) * 3) / 4 truncates
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.voices);
    // The count is written directly because a reset would also clear the voices.
    output.mixer.voiceCount = static_cast<std::int16_t>(row.voices);
    EXPECT_EQ(output.setMasterVolume(row.volume), 0);
    EXPECT_EQ(output.getMasterVolume(), row.volume);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(output.mixer.voices[c].volume, row.voiceVolume);
    EXPECT_EQ(output.mixer.voices[4].volume, 0) << "music voices are the player's";
  }
  // The last row left master volume 3 with five voices, where setMasterVolume had put 1 on the
  // voice.
  EXPECT_EQ(Play(10), 0);
  EXPECT_EQ(output.mixer.voices[0].volume, 3) << "a new sound gets the stored volume unscaled";
}

TEST_F(OutputFixture, RestartsOnlyPendingChannels) {
  Play(10);
  Play(10);
  output.mixer.voices[0].position = bytes.data() + 100;
  output.mixer.voices[1].position = bytes.data() + 100;
  output.channels[1].busy = 1;  // as if a start had been cut short
  // The busy flag alone decides: channel 0 finished its start and keeps playing at byte 100, while
  // channel 1 goes back to the first byte.
  output.restartPending();
  EXPECT_EQ(output.mixer.voices[0].position, bytes.data() + 100);
  EXPECT_EQ(output.mixer.voices[1].position, bytes.data());
  EXPECT_EQ(output.channels[1].busy, 0);
  // The restart lowers the stored priority a second time: the request of 10 was stored as 9 and is
  // now 8.
  EXPECT_EQ(output.channels[1].priority, 8);
  EXPECT_EQ(output.channels[0].priority, 9);
}

struct EngineCallsFixture : ::testing::Test {
  EngineCallsFixture() {
    auto owned = std::make_unique<TestOutput>();
    output = owned.get();
    output->open();
    // Ownership passes to the globals, where the engine calls look for the output. The raw pointer
    // stays good because moving a unique_ptr does not move the object.
    vuv::sound::Globals().output = std::move(owned);
  }
  ~EngineCallsFixture() override { vuv::sound::Globals().output.reset(); }

  TestOutput* output = nullptr;
};

TEST_F(EngineCallsFixture, ChangeChannelVoices) {
  ZQMixer& mixer = output->getMixer();
  ZQMixerVoice& voice = mixer.voices[1];
  std::vector<std::uint8_t> bytes(100, 1);
  ZQVoiceSetSample(voice, bytes.data(), bytes.data() + 100, nullptr, 4281, 0);
  ZQVoiceSetPeriodAndRestart(voice, 1712);

  EXPECT_EQ(ZQSetChannelVolume(1, 128), 0);
  EXPECT_EQ(voice.volume, 128);
  // The field is set directly, so the voice keeps its 128 until the next volume call applies the
  // new master: 128 * 128 / 256 = 64.
  output->masterVolume = 128;
  EXPECT_EQ(ZQSetChannelVolume(1, 128), 0);
  EXPECT_EQ(voice.volume, 64) << "volume * master volume / 256";
  EXPECT_EQ(ZQSetChannelPan(1, 20), 0);
  EXPECT_EQ(voice.pan, 15);
  voice.position = bytes.data() + 7;
  // Halving the period does not double the step exactly: 2 * 23511 is 47022, and the other 3 come
  // from truncated divisions.
  EXPECT_EQ(ZQSetChannelPeriod(1, 856), 0);
  EXPECT_EQ(voice.step, 47025u) << "about twice the pitch";
  EXPECT_EQ(voice.position, bytes.data() + 7) << "without a restart";

  // The wrap comes before the check against the voice count: 33 becomes 1, which exists, while 4
  // stays 4, beyond voices 0 to 3.
  EXPECT_EQ(ZQChannelVoice(33), &voice) << "channels wrap at 32";
  EXPECT_EQ(ZQChannelVoice(4), nullptr) << "beyond the voice count";
  EXPECT_EQ(ZQChannelVoice(-2), nullptr);
  EXPECT_EQ(ZQSetChannelPan(5, 3), 0) << "no voice: nothing to change";

  // A negative channel and an output that does not mix both give -18. Channel 5 is a valid number
  // that has no voice, which is why it returned 0.
  EXPECT_EQ(ZQSetChannelPan(-1, 3), -18);
  output->mixing = 0;
  EXPECT_EQ(ZQSetChannelVolume(1, 3), -18);
  EXPECT_EQ(voice.volume, 64);
}

TEST_F(EngineCallsFixture, OutputQueriesAndStops) {
  EXPECT_EQ(ZQGetAudioDeviceType(), 3);
  EXPECT_EQ(ZQSupportsSoundEffects(), 1);
  // The mixing output's own answers to the capability queries.
  ZQSoundOutput& queries = *output;
  EXPECT_EQ(queries.supportsSoundEffects(), 1);
  EXPECT_EQ(queries.furtherQuery(), 1);
  std::vector<std::uint8_t> bytes(100, 1);
  ZQMixerVoice& voice = output->getMixer().voices[0];
  ZQVoiceSetSample(voice, bytes.data(), bytes.data() + 100, nullptr, 4281, 0);
  ZQVoiceSetPeriodAndRestart(voice, 1712);
  ZQStopSounds();
  EXPECT_EQ(voice.position, nullptr);

  // From here on `output`, `voice` and `queries` refer to a destroyed object, so only engine calls
  // follow. They have to cope with no output at all; for the two that return nothing, getting past
  // them is the check.
  vuv::sound::Globals().output.reset();
  ZQUpdateAudio();
  ZQStopSoundsChecked();
  EXPECT_EQ(ZQGetAudioDeviceType(), 0);
  EXPECT_EQ(ZQSupportsSoundEffects(), 0);
  EXPECT_EQ(ZQChannelVoice(0), nullptr);
  EXPECT_EQ(ZQSetChannelVolume(0, 1), -18);
}

}  // namespace
