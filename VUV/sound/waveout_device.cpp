// The wave-out device: open, run, refill and watchdog.
#include "vuv/sound/waveout_device.h"

#include <atomic>
#include <bit>
#include <new>

#include "ce/kernel.h"

// The buffers are rendered as native 16-bit samples, which wave-out reads
// as little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

bool gProgramWatchdog = true;

constexpr ce::UINT kHeaderSize = sizeof(ce::WAVEHDR);
// The stop waits for queued buffers this often, at most this many times.
constexpr ce::DWORD kStopWaitStep = 100;
constexpr int kStopWaitSteps = 10;

ce::DWORD Flags(ce::WAVEHDR& header) { return std::atomic_ref<ce::DWORD>(header.dwFlags).load(); }
void SetFlags(ce::WAVEHDR& header, ce::DWORD flags) { std::atomic_ref<ce::DWORD>(header.dwFlags).store(flags); }

bool StillPlaying(ce::WAVEHDR& header) {
  ce::DWORD flags = Flags(header);
  return (flags & ce::WHDR_PREPARED) && !(flags & ce::WHDR_DONE);
}

ce::WAVEFORMATEX Format(const ZQMixer& mixer) {
  ce::WAVEFORMATEX f{};
  f.wFormatTag = ce::WAVE_FORMAT_PCM;
  f.nChannels = mixer.stereo ? 2 : 1;
  f.nSamplesPerSec = mixer.outputRate;
  f.wBitsPerSample = 16;
  f.nBlockAlign = static_cast<ce::WORD>(f.nChannels * 2);
  f.nAvgBytesPerSec = f.nBlockAlign * f.nSamplesPerSec;
  return f;
}

ce::DWORD WatchdogStopped(ce::HANDLE stop) { return ce::WaitForSingleObject(stop, vuv::sound::kWatchdogPeriod); }

}  // namespace

void vuv::sound::SetProgramWatchdog(bool on) { gProgramWatchdog = on; }

std::unique_ptr<ZQWaveOutDevice> ZQCreateWaveOutDevice() {
  return std::unique_ptr<ZQWaveOutDevice>(new (std::nothrow) ZQWaveOutDevice(gProgramWatchdog));
}

ZQWaveOutDevice::ZQWaveOutDevice(bool watchdog) : watchdogEnabled(watchdog) {}

ZQWaveOutDevice::~ZQWaveOutDevice() { ZQWaveOutDevice::close(); }

ZQStatus ZQWaveOutDevice::open() {
  lock();
  setChannelCount(vuv::sound::kEffectChannels);
  ZQMixerReset(mixer, vuv::sound::kEffectChannels);
  setStereo(false);
  setOutputRate(vuv::sound::kWaveOutRate);
  ZQMixerSetTickCallback(mixer, nullptr, nullptr);
  unlock();
  return 0;
}

ZQStatus ZQWaveOutDevice::close() { return run(0); }

ZQStatus ZQWaveOutDevice::playSample(ZQSample* sample, int period, std::int16_t priority, int* channelOut,
                                     std::uint8_t flag) {
  // The sample is on no voice while it is still compressed, so converting
  // it needs no lock.
  if (sample && ZQConvertSample(*sample, vuv::sound::kSampleKindPcm) != 0) {
    if (channelOut) *channelOut = -1;
    return -18;
  }
  return ZQMixerOutput::playSample(sample, period, priority, channelOut, flag);
}

ZQStatus ZQWaveOutDevice::run(int on) {
  if (!on) {
    running = false;
    stopWatchdog();
    if (waveOut) {
      // The driver hands each queued buffer back (and the refill, seeing the
      // device stopped, does not queue it again); one that does not come
      // within the wait is abandoned by the reset.
      for (int i = 0; i < kStopWaitSteps; ++i) {
        ce::Sleep(kStopWaitStep);
        if (!StillPlaying(headers[0]) && !StillPlaying(headers[1])) break;
      }
      ce::waveOutReset(waveOut);
      ce::waveOutClose(waveOut);
      waveOut = nullptr;
    }
    freeBuffers();
    return 0;
  }
  if (running) return 0;
  ce::WAVEFORMATEX format = Format(mixer);
  ce::UINT devices = ce::waveOutGetNumDevs();
  for (ce::UINT id = 0; id < devices && !waveOut; ++id) {
    if (ce::waveOutOpen(&waveOut, id, &format, reinterpret_cast<ce::DWORD_PTR>(&ZQWaveOutCallback),
                        reinterpret_cast<ce::DWORD_PTR>(this), ce::CALLBACK_FUNCTION) == ce::MMSYSERR_NOERROR) {
      deviceId = id;
    } else {
      waveOut = nullptr;
    }
  }
  if (!waveOut) return -1;
  const std::uint32_t samples = vuv::sound::kWaveOutFrames * format.nChannels;
  headers.reset(new (std::nothrow) ce::WAVEHDR[2]{});
  for (auto& block : blocks) block.reset(new (std::nothrow) std::int16_t[samples]{});
  if (!headers || !blocks[0] || !blocks[1]) {
    ce::waveOutClose(waveOut);
    waveOut = nullptr;
    freeBuffers();
    return -9;
  }
  for (int i = 0; i < 2; ++i) {
    headers[i].lpData = reinterpret_cast<char*>(blocks[i].get());
    headers[i].dwBufferLength = samples * 2;
  }
  running = true;
  ZQWaveOutFillBuffer(waveOut, &headers[0], *this);
  ZQWaveOutFillBuffer(waveOut, &headers[1], *this);
  if (watchdogEnabled) {
    watchdogStop = ce::CreateEvent(nullptr, 1, 0, nullptr);
    watchdog = std::thread([this] { ZQWaveOutWatchdog(*this); });
  }
  return 0;
}

// A cooperative end: the watchdog may be pausing the device or refilling
// under the lock, and is let finish that.
void ZQWaveOutDevice::stopWatchdog() {
  if (!watchdog.joinable()) return;
  ce::SetEvent(watchdogStop);
  watchdog.join();
  ce::CloseHandle(watchdogStop);
  watchdogStop = nullptr;
}

void ZQWaveOutDevice::freeBuffers() {
  headers.reset();
  for (auto& block : blocks) block.reset();
}

void ZQWaveOutCallback(ce::HWAVEOUT waveOut, ce::UINT message, ce::DWORD_PTR instance, ce::DWORD_PTR,
                       ce::DWORD_PTR) {
  if (message != ce::WOM_DONE) return;
  auto& device = *reinterpret_cast<ZQWaveOutDevice*>(instance);
  ZQWaveOutFillBuffer(waveOut, device.header(0), device);
  ZQWaveOutFillBuffer(waveOut, device.header(1), device);
}

int ZQWaveOutFillBuffer(ce::HWAVEOUT waveOut, ce::WAVEHDR* header, ZQWaveOutDevice& device) {
  if (!header) return 1;
  device.lock();
  ++device.fillCounter;
  ce::DWORD flags = Flags(*header);
  if (flags & ce::WHDR_DONE) {
    ce::waveOutUnprepareHeader(waveOut, header, kHeaderSize);
    SetFlags(*header, 0);
  } else if (flags & ce::WHDR_PREPARED) {
    device.unlock();
    return 0;
  }
  int written = 1;
  if (device.running) {
    const int frames = static_cast<int>(header->dwBufferLength / (device.getStereo() ? 4 : 2));
    ZQMixerRender(device.getMixer(), reinterpret_cast<std::int16_t*>(header->lpData), frames);
    written = ce::waveOutPrepareHeader(waveOut, header, kHeaderSize) == ce::MMSYSERR_NOERROR &&
              ce::waveOutWrite(waveOut, header, kHeaderSize) == ce::MMSYSERR_NOERROR;
    if (!written) {
      // Left prepared, the buffer would count as playing for ever.
      ce::waveOutUnprepareHeader(waveOut, header, kHeaderSize);
      SetFlags(*header, 0);
    }
  }
  device.unlock();
  return written;
}

void ZQWaveOutWatchdog(ZQWaveOutDevice& device) {
  for (;;) {
    const std::uint32_t seen = device.fillCounter;
    if (WatchdogStopped(device.watchdogStop) != ce::WAIT_TIMEOUT) return;
    if (seen != device.fillCounter || !device.running) continue;
    ce::waveOutPause(device.waveOut);
    ce::waveOutRestart(device.waveOut);
    // A buffer the device refused is queued nowhere, so no completion would
    // bring it back.
    ZQWaveOutFillBuffer(device.waveOut, device.header(0), device);
    ZQWaveOutFillBuffer(device.waveOut, device.header(1), device);
  }
}
