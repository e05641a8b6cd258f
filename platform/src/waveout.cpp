// Wave-out over the host's audio streams: one driver thread per open device
// hands each played buffer back through the caller's callback.
#include "ce/waveout.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "host.h"

namespace ce {
namespace {

struct Queued {
  WAVEHDR* header;
  std::uint64_t number;  // the stream's
};

struct Device {
  HWAVEOUT handle = nullptr;
  WAVEOUTPROC callback = nullptr;
  DWORD_PTR instance = 0;
  DWORD blockAlign = 2;
  std::unique_ptr<host::AudioStream> stream;

  std::mutex lock;  // guards what follows; never held while calling back
  std::condition_variable changed;
  std::deque<Queued> queue;
  bool resetRequested = false;
  bool closing = false;
  std::thread driver;
};

std::mutex gTableLock;
std::map<HWAVEOUT, std::shared_ptr<Device>> gDevices;
std::uintptr_t gLastHandle = 0;  // handles are never reused

std::shared_ptr<Device> Find(HWAVEOUT handle) {
  std::lock_guard guard(gTableLock);
  auto it = gDevices.find(handle);
  return it == gDevices.end() ? nullptr : it->second;
}

// Header flags are read by the caller's threads while the driver changes them.
DWORD Flags(WAVEHDR* header) { return std::atomic_ref<DWORD>(header->dwFlags).load(); }
void SetFlags(WAVEHDR* header, DWORD flags) { std::atomic_ref<DWORD>(header->dwFlags).store(flags); }

void CallBack(Device& device, WAVEHDR* header) {
  if (device.callback) {
    device.callback(device.handle, WOM_DONE, device.instance, reinterpret_cast<DWORD_PTR>(header), 0);
  }
}

void MarkDone(WAVEHDR* header) { SetFlags(header, (Flags(header) & ~WHDR_INQUEUE) | WHDR_DONE); }

// Hands every queued buffer back, done, in order. Called with the lock held;
// it is released around the callbacks.
void ReturnAll(Device& device, std::unique_lock<std::mutex>& lock) {
  std::deque<Queued> returned;
  returned.swap(device.queue);
  device.stream->reset();
  for (const Queued& q : returned) MarkDone(q.header);
  lock.unlock();
  for (const Queued& q : returned) CallBack(device, q.header);
  lock.lock();
}

void Drive(std::shared_ptr<Device> device) {
  Device& d = *device;
  std::unique_lock lock(d.lock);
  for (;;) {
    d.changed.wait(lock, [&] { return d.closing || d.resetRequested || !d.queue.empty(); });
    if (d.resetRequested) {
      ReturnAll(d, lock);
      d.resetRequested = false;
      d.changed.notify_all();
      continue;
    }
    if (d.closing) return;
    Queued head = d.queue.front();
    lock.unlock();
    bool played = d.stream->waitPlayed(head.number);
    lock.lock();
    if (d.resetRequested || d.closing || d.queue.empty() || d.queue.front().header != head.header) continue;
    // Played, or dropped by a stream whose host has gone without a reset:
    // either way it comes back done, or the driver would wait on it (and
    // spin) for ever.
    d.queue.pop_front();
    MarkDone(head.header);
    lock.unlock();
    CallBack(d, head.header);
    lock.lock();
    if (played) d.stream->release(head.number);
  }
}

bool IsDriverThread(const Device& device) { return device.driver.get_id() == std::this_thread::get_id(); }

bool FormatPlayable(const WAVEFORMATEX& f) {
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) && f.wBitsPerSample == 16 &&
         f.nSamplesPerSec >= 8000 && f.nSamplesPerSec <= 48000 && f.nBlockAlign == f.nChannels * 2u &&
         f.nAvgBytesPerSec == f.nBlockAlign * f.nSamplesPerSec;
}

}  // namespace

UINT waveOutGetNumDevs() { return host::current().audioDevices(); }

MMRESULT waveOutOpen(HWAVEOUT* waveOut, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags) {
  if (!waveOut || !format) return MMSYSERR_INVALPARAM;
  *waveOut = nullptr;
  if (deviceId >= waveOutGetNumDevs()) return MMSYSERR_BADDEVICEID;
  if (!FormatPlayable(*format)) return WAVERR_BADFORMAT;
  if (!(flags == CALLBACK_FUNCTION || (flags == CALLBACK_NULL && callback == 0))) return MMSYSERR_INVALFLAG;
  auto device = std::make_shared<Device>();
  device->stream = host::current().openAudio(deviceId, {format->nSamplesPerSec, format->nChannels});
  if (!device->stream) return MMSYSERR_ALLOCATED;
  device->callback = reinterpret_cast<WAVEOUTPROC>(callback);
  device->instance = instance;
  device->blockAlign = format->nBlockAlign;
  {
    std::lock_guard guard(gTableLock);
    device->handle = reinterpret_cast<HWAVEOUT>(++gLastHandle);
    gDevices[device->handle] = device;
  }
  {
    // The driver must not start before its own thread object is stored.
    std::lock_guard guard(device->lock);
    device->driver = std::thread(Drive, device);
  }
  *waveOut = device->handle;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT waveOut, WAVEHDR* header, UINT) {
  auto device = Find(waveOut);
  if (!device) return MMSYSERR_INVALHANDLE;
  if (!header || !header->lpData || header->dwBufferLength == 0) return MMSYSERR_INVALPARAM;
  SetFlags(header, Flags(header) | WHDR_PREPARED);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT waveOut, WAVEHDR* header, UINT) {
  auto device = Find(waveOut);
  if (!device) return MMSYSERR_INVALHANDLE;
  if (!header) return MMSYSERR_INVALPARAM;
  if (Flags(header) & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  SetFlags(header, Flags(header) & ~WHDR_PREPARED);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT waveOut, WAVEHDR* header, UINT) {
  auto device = Find(waveOut);
  if (!device) return MMSYSERR_INVALHANDLE;
  if (!header || header->dwBufferLength % device->blockAlign != 0) return MMSYSERR_INVALPARAM;
  DWORD flags = Flags(header);
  if (!(flags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (flags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  std::lock_guard guard(device->lock);
  if (device->closing) return MMSYSERR_INVALHANDLE;
  std::uint64_t number =
      device->stream->queue(reinterpret_cast<const std::uint8_t*>(header->lpData), header->dwBufferLength);
  if (number == 0) return MMSYSERR_NOMEM;
  SetFlags(header, (flags & ~WHDR_DONE) | WHDR_INQUEUE);
  device->queue.push_back({header, number});
  device->changed.notify_all();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPause(HWAVEOUT waveOut) {
  auto device = Find(waveOut);
  if (!device) return MMSYSERR_INVALHANDLE;
  std::lock_guard guard(device->lock);
  device->stream->pause(true);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutRestart(HWAVEOUT waveOut) {
  auto device = Find(waveOut);
  if (!device) return MMSYSERR_INVALHANDLE;
  std::lock_guard guard(device->lock);
  device->stream->pause(false);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT waveOut) {
  auto device = Find(waveOut);
  if (!device) return MMSYSERR_INVALHANDLE;
  std::unique_lock lock(device->lock);
  if (IsDriverThread(*device)) {
    ReturnAll(*device, lock);
    return MMSYSERR_NOERROR;
  }
  // The driver hands the buffers back on its own thread; the stream's reset
  // ends a wait for the one playing.
  device->resetRequested = true;
  device->stream->reset();
  device->changed.notify_all();
  device->changed.wait(lock, [&] { return !device->resetRequested; });
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT waveOut) {
  auto device = Find(waveOut);
  if (!device) return MMSYSERR_INVALHANDLE;
  {
    std::lock_guard guard(device->lock);
    if (!device->queue.empty()) return WAVERR_STILLPLAYING;
    device->closing = true;
    device->stream->reset();
    device->changed.notify_all();
  }
  {
    std::lock_guard guard(gTableLock);
    gDevices.erase(waveOut);
  }
  // From inside its own callback the driver ends when the callback returns.
  if (IsDriverThread(*device)) {
    device->driver.detach();
  } else {
    device->driver.join();
  }
  return MMSYSERR_NOERROR;
}

}  // namespace ce
