// The device's wave-out on the headless host (buffers played in lockstep
// with the virtual clock), and the engine's wave-out device over it: opening,
// refilling, stopping, refused writes and the watchdog.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "ce/testing.h"
#include "ce/testing_audio.h"
#include "ce/waveout.h"
#include "vuv/sound/waveout_device.h"

namespace {

constexpr ce::UINT kHeader = sizeof(ce::WAVEHDR);

ce::WAVEFORMATEX Pcm(unsigned channels, unsigned rate = 22050) {
  ce::WAVEFORMATEX f{};
  f.wFormatTag = ce::WAVE_FORMAT_PCM;
  f.nChannels = static_cast<ce::WORD>(channels);
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = 16;
  f.nBlockAlign = static_cast<ce::WORD>(2 * channels);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  return f;
}

// A caller of the raw calls: each buffer handed back is noted with the
// clock and, while `refill` holds, filled with the next value and written
// again from inside the callback.
struct Player {
  ce::HWAVEOUT waveOut = nullptr;
  std::vector<std::int16_t> blocks[2];
  ce::WAVEHDR headers[2] = {};
  std::mutex lock;
  std::vector<std::uint64_t> doneAt;
  std::int16_t nextValue = 1;
  bool refill = true;

  void fill(ce::WAVEHDR& h) {
    auto* data = reinterpret_cast<std::int16_t*>(h.lpData);
    for (std::size_t i = 0; i < h.dwBufferLength / 2; ++i) data[i] = nextValue;
    ++nextValue;
    ASSERT_EQ(ce::waveOutPrepareHeader(waveOut, &h, kHeader), 0u);
    ASSERT_EQ(ce::waveOutWrite(waveOut, &h, kHeader), 0u);
  }

  static void Callback(ce::HWAVEOUT, ce::UINT message, ce::DWORD_PTR instance, ce::DWORD_PTR param, ce::DWORD_PTR) {
    auto& p = *reinterpret_cast<Player*>(instance);
    auto* h = reinterpret_cast<ce::WAVEHDR*>(param);
    ASSERT_EQ(message, ce::WOM_DONE);
    std::lock_guard guard(p.lock);
    EXPECT_TRUE(h->dwFlags & ce::WHDR_DONE);
    p.doneAt.push_back(ce::testing::Elapsed());
    EXPECT_EQ(ce::waveOutUnprepareHeader(p.waveOut, h, kHeader), 0u);
    if (p.refill) p.fill(*h);
  }

  ce::MMRESULT open(const ce::WAVEFORMATEX& format, ce::UINT device = 0) {
    return ce::waveOutOpen(&waveOut, device, &format, reinterpret_cast<ce::DWORD_PTR>(&Callback),
                           reinterpret_cast<ce::DWORD_PTR>(this), ce::CALLBACK_FUNCTION);
  }

  // Two buffers of `frames` frames, both queued.
  void start(std::size_t frames, unsigned channels = 1) {
    for (int i = 0; i < 2; ++i) {
      blocks[i].assign(frames * channels, 0);
      headers[i].lpData = reinterpret_cast<char*>(blocks[i].data());
      headers[i].dwBufferLength = static_cast<ce::DWORD>(frames * channels * 2);
      std::lock_guard guard(lock);
      fill(headers[i]);
    }
  }

  std::vector<std::uint64_t> done() {
    std::lock_guard guard(lock);
    return doneAt;
  }
  void stopRefilling() {
    std::lock_guard guard(lock);
    refill = false;
  }
};

class WaveOut : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::testing::StartDevice();
    ce::testing::CaptureAudio(true);
  }
};

TEST_F(WaveOut, BuffersPlayInLockstepWithTheClock) {
  Player p;
  ASSERT_EQ(p.open(Pcm(1)), 0u);
  p.start(2205);  // 100 ms each
  ce::testing::AdvanceClock(450);
  // Each buffer comes back when its last frame has played, and is queued
  // again from the callback without a gap.
  EXPECT_EQ(p.done(), (std::vector<std::uint64_t>{100, 200, 300, 400}));
  std::vector<std::int16_t> played = ce::testing::CapturedAudio();
  ASSERT_EQ(played.size(), 4u * 2205);
  for (int b = 0; b < 4; ++b) EXPECT_EQ(played[b * 2205], b + 1) << "buffer " << b;
  p.stopRefilling();
  EXPECT_EQ(ce::waveOutReset(p.waveOut), 0u);
  EXPECT_EQ(ce::waveOutClose(p.waveOut), 0u);
}

TEST_F(WaveOut, ResetHandsEveryBufferBackAndCloseEndsTheCallbacks) {
  Player p;
  ASSERT_EQ(p.open(Pcm(2)), 0u);
  p.stopRefilling();
  p.start(2205, 2);
  EXPECT_EQ(ce::waveOutClose(p.waveOut), ce::WAVERR_STILLPLAYING);
  EXPECT_EQ(ce::waveOutReset(p.waveOut), 0u);
  EXPECT_EQ(p.done().size(), 2u);  // both back before the reset returned, the clock unmoved
  for (const ce::WAVEHDR& h : p.headers) EXPECT_EQ(h.dwFlags & (ce::WHDR_DONE | ce::WHDR_INQUEUE), ce::WHDR_DONE);
  EXPECT_EQ(ce::waveOutClose(p.waveOut), 0u);
  ce::testing::AdvanceClock(500);
  EXPECT_EQ(p.done().size(), 2u);
  EXPECT_EQ(ce::waveOutWrite(p.waveOut, &p.headers[0], kHeader), ce::MMSYSERR_INVALHANDLE);
  EXPECT_EQ(ce::testing::GetAudioActivity().openNow, 0);
}

TEST_F(WaveOut, PausingAndStallingHoldTheBuffers) {
  Player p;
  ASSERT_EQ(p.open(Pcm(1)), 0u);
  p.start(2205);
  ce::testing::AdvanceClock(150);
  EXPECT_EQ(p.done(), (std::vector<std::uint64_t>{100}));
  ce::waveOutPause(p.waveOut);
  ce::testing::AdvanceClock(1000);
  EXPECT_EQ(p.done().size(), 1u);
  ce::waveOutRestart(p.waveOut);  // the second buffer had 50 ms left
  ce::testing::AdvanceClock(100);
  EXPECT_EQ(p.done(), (std::vector<std::uint64_t>{100, 1200}));
  ce::testing::StallAudio();
  ce::testing::AdvanceClock(1000);
  EXPECT_EQ(p.done().size(), 2u);
  ce::waveOutPause(p.waveOut);
  ce::waveOutRestart(p.waveOut);  // a hung driver comes back
  ce::testing::AdvanceClock(100);
  EXPECT_EQ(p.done().size(), 3u);
  p.stopRefilling();
  ce::waveOutReset(p.waveOut);
  ce::waveOutClose(p.waveOut);
}

TEST_F(WaveOut, RefusesWhatItCannotPlay) {
  ce::testing::SetAudioDevices(2);
  ce::testing::RefuseAudioDevice(1);
  ce::WAVEFORMATEX eightBit = Pcm(1);
  eightBit.wBitsPerSample = 8;
  ce::WAVEFORMATEX badAlign = Pcm(2);
  badAlign.nBlockAlign = 2;
  const struct {
    const char* what;
    ce::WAVEFORMATEX format;
    ce::UINT device;
    ce::MMRESULT result;
  } cases[] = {
      {"mono", Pcm(1), 0, 0},
      {"a refusing device", Pcm(1), 1, ce::MMSYSERR_ALLOCATED},
      {"no such device", Pcm(1), 2, ce::MMSYSERR_BADDEVICEID},
      {"8-bit", eightBit, 0, ce::WAVERR_BADFORMAT},
      {"a wrong block alignment", badAlign, 0, ce::WAVERR_BADFORMAT},
      {"three channels", Pcm(3), 0, ce::WAVERR_BADFORMAT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player p;
    EXPECT_EQ(p.open(c.format, c.device), c.result);
    if (c.result == 0) {
      EXPECT_EQ(ce::waveOutClose(p.waveOut), 0u);
    }
  }

  Player p;
  ASSERT_EQ(p.open(Pcm(1)), 0u);
  p.stopRefilling();
  std::vector<std::int16_t> block(100);
  ce::WAVEHDR h{};
  h.lpData = reinterpret_cast<char*>(block.data());
  h.dwBufferLength = 200;
  EXPECT_EQ(ce::waveOutWrite(p.waveOut, &h, kHeader), ce::WAVERR_UNPREPARED);
  ASSERT_EQ(ce::waveOutPrepareHeader(p.waveOut, &h, kHeader), 0u);
  ce::testing::FailAudioWrites(1);
  EXPECT_EQ(ce::waveOutWrite(p.waveOut, &h, kHeader), ce::MMSYSERR_NOMEM);
  EXPECT_EQ(ce::waveOutWrite(p.waveOut, &h, kHeader), 0u);
  EXPECT_EQ(ce::waveOutUnprepareHeader(p.waveOut, &h, kHeader), ce::WAVERR_STILLPLAYING);
  ce::waveOutReset(p.waveOut);
  EXPECT_EQ(ce::waveOutClose(p.waveOut), 0u);
}

// --- the engine's device -------------------------------------------------------------

class Device : public WaveOut {
 protected:
  void TearDown() override { device.reset(); }

  ZQWaveOutDevice& Make(bool stereo, bool watchdog = true) {
    device = std::make_unique<ZQWaveOutDevice>(watchdog);
    device->open();
    device->setStereo(stereo);
    return *device;
  }

  std::unique_ptr<ZQWaveOutDevice> device;
};

TEST_F(Device, OpensTheFirstDeviceThatTakesTheFormat) {
  const struct {
    const char* what;
    unsigned devices;
    bool refuseFirst;
    bool stereo;
    ZQStatus result;
    int deviceId;
    unsigned bufferBytes;
  } cases[] = {
      {"stereo", 1, false, true, 0, 0, 8000},
      {"mono", 1, false, false, 0, 0, 4000},
      {"the first refuses", 2, true, true, 0, 1, 8000},
      {"none opens", 1, true, true, -1, -1, 0},
      {"there is none", 0, false, true, -1, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    device.reset();  // its threads use the device that is about to go
    ce::testing::StartDevice();
    ce::testing::SetAudioDevices(c.devices);
    ce::testing::RefuseAudioDevice(0, c.refuseFirst);
    ZQWaveOutDevice& d = Make(c.stereo);
    EXPECT_EQ(d.run(1), c.result);
    ce::testing::AudioActivity a = ce::testing::GetAudioActivity();
    EXPECT_EQ(a.openNow, c.result == 0 ? 1 : 0);
    EXPECT_EQ(d.header(0) != nullptr, c.result == 0);  // nothing kept from a failed start
    if (c.result != 0) continue;
    EXPECT_EQ(d.getDeviceId(), static_cast<std::uint32_t>(c.deviceId));
    EXPECT_EQ(a.channels, c.stereo ? 2u : 1u);
    EXPECT_EQ(d.header(0)->dwBufferLength, c.bufferBytes);
    EXPECT_EQ(d.run(1), 0);
    EXPECT_EQ(ce::testing::GetAudioActivity().opens, a.opens) << "a second start opens nothing";
  }
}

TEST_F(Device, StoppingWaitsForTheQueuedBuffersAndClosesTheDevice) {
  ZQWaveOutDevice& d = Make(true);
  ASSERT_EQ(d.run(1), 0);
  std::uint64_t started = ce::testing::Elapsed();
  EXPECT_EQ(d.run(0), 0);
  // Both buffers (91 ms each) come back within the wait, the first sleep
  // of 100 ms always taken.
  EXPECT_EQ(ce::testing::Elapsed() - started, 200u);
  EXPECT_FALSE(d.isOpen());
  EXPECT_EQ(ce::testing::GetAudioActivity().openNow, 0);
  std::uint32_t fills = d.fillCounter;
  ce::testing::AdvanceClock(500);
  EXPECT_EQ(d.fillCounter, fills) << "no callback after the stop";

  ASSERT_EQ(d.run(1), 0);  // as the window regains the activation
  ce::testing::StallAudio();
  started = ce::testing::Elapsed();
  EXPECT_EQ(d.run(0), 0);
  EXPECT_EQ(ce::testing::Elapsed() - started, 1000u) << "a hung buffer is abandoned after a second";
  EXPECT_FALSE(d.isOpen());
}

TEST_F(Device, ABufferTheDeviceRefusedIsRefilledLater) {
  ZQWaveOutDevice& d = Make(false, false);
  ce::testing::FailAudioWrites(1);  // the first buffer's write
  ASSERT_EQ(d.run(1), 0);
  EXPECT_EQ(d.header(0)->dwFlags, 0u);
  ce::testing::AdvanceClock(1000);
  // The second buffer's completion brought the first back: both play on,
  // 11 buffers a second between them.
  EXPECT_GE(ce::testing::GetAudioActivity().buffersPlayed, 10u);
  EXPECT_TRUE(d.header(0)->dwFlags & ce::WHDR_INQUEUE);
}

// The watchdog runs on the device's clock in its own thread: let it see the
// clock move a little at a time.
void AdvanceSlowly(std::uint32_t ms) {
  for (std::uint32_t t = 0; t < ms; t += 5) {
    ce::testing::AdvanceClock(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST_F(Device, TheWatchdogRestartsAStalledDevice) {
  for (bool watchdog : {true, false}) {
    SCOPED_TRACE(watchdog ? "with the watchdog" : "without it");
    ce::testing::StartDevice();
    ZQWaveOutDevice& d = Make(true, watchdog);
    ASSERT_EQ(d.run(1), 0);
    AdvanceSlowly(600);
    ce::testing::StallAudio();
    std::uint64_t stalled = ce::testing::Elapsed();
    AdvanceSlowly(2000);
    std::vector<std::uint64_t> restarts = ce::testing::GetAudioActivity().restartTimes;
    if (!watchdog) {
      EXPECT_TRUE(restarts.empty());
    } else {
      ASSERT_FALSE(restarts.empty());
      EXPECT_LE(restarts[0] - stalled, 1100u);
      EXPECT_EQ(restarts.size(), 1u) << "the callbacks came back after the first restart";
    }
    d.run(0);
  }
}

// Both first writes refused: no buffer is queued, so no completion ever
// comes; only the watchdog's offers after its restart bring the sound back.
TEST_F(Device, TheWatchdogsOffersBringBackASoundNeverQueued) {
  for (bool watchdog : {true, false}) {
    SCOPED_TRACE(watchdog ? "with the watchdog" : "without it");
    ce::testing::StartDevice();
    ZQWaveOutDevice& d = Make(true, watchdog);
    ce::testing::FailAudioWrites(2);
    ASSERT_EQ(d.run(1), 0);
    EXPECT_EQ(d.header(0)->dwFlags, 0u);
    EXPECT_EQ(d.header(1)->dwFlags, 0u);
    AdvanceSlowly(1500);
    ce::testing::AudioActivity a = ce::testing::GetAudioActivity();
    if (watchdog) {
      EXPECT_EQ(a.restarts, 1);
      // From the restart, about 0.5 s in, both buffers play on: 11 a second.
      EXPECT_GE(a.buffersPlayed, 9u);
      EXPECT_TRUE(d.header(0)->dwFlags & ce::WHDR_INQUEUE || d.header(1)->dwFlags & ce::WHDR_INQUEUE);
    } else {
      EXPECT_EQ(a.buffersPlayed, 0u);
    }
    d.run(0);
  }
}

}  // namespace
