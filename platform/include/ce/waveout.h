// Wave-out: 16-bit PCM played from buffers that the caller prepares and
// writes; the driver hands each one back, marked done, through a function
// callback on the driver's own thread.
//
// The callback may unprepare, prepare and write buffers (and reset the
// device) from inside itself. The layer holds no lock of its own while it
// calls back, and once waveOutClose has returned no callback runs.
//
// Header flags change on the driver's thread while the caller may look at
// them; read them with std::atomic_ref when another thread could be playing
// the buffer.
#pragma once

#include <cstdint>

#include "ce/types.h"

namespace ce {

struct HWAVEOUT__;
using HWAVEOUT = HWAVEOUT__*;
using MMRESULT = UINT;
using DWORD_PTR = std::uintptr_t;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;  // the device is busy or refused to open
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

constexpr WORD WAVE_FORMAT_PCM = 1;

// The only format played: PCM, 1 or 2 channels, 16 bits, 8000 to 48000
// frames a second, nBlockAlign = channels * 2, nAvgBytesPerSec =
// nBlockAlign * rate. Samples are little-endian, the first channel first.
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};

struct WAVEHDR {
  char* lpData;
  DWORD dwBufferLength;  // bytes, a whole number of frames
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  WAVEHDR* lpNext;
  DWORD_PTR reserved;
};

constexpr DWORD WHDR_DONE = 0x01;      // set by the driver when the buffer has played
constexpr DWORD WHDR_PREPARED = 0x02;
constexpr DWORD WHDR_INQUEUE = 0x10;  // written and not yet done

// The callback's message when a buffer has played: dwParam1 is its header.
constexpr UINT WOM_DONE = 957;

constexpr DWORD CALLBACK_NULL = 0;
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;

using WAVEOUTPROC = void (*)(HWAVEOUT waveOut, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                             DWORD_PTR param2);

UINT waveOutGetNumDevs();
// `callback` is a WAVEOUTPROC (as an integer) with CALLBACK_FUNCTION, or 0
// with CALLBACK_NULL. 0, or MMSYSERR_BADDEVICEID, WAVERR_BADFORMAT,
// MMSYSERR_INVALFLAG or MMSYSERR_ALLOCATED (the device would not open).
MMRESULT waveOutOpen(HWAVEOUT* waveOut, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);
MMRESULT waveOutPrepareHeader(HWAVEOUT waveOut, WAVEHDR* header, UINT headerSize);
// WAVERR_STILLPLAYING while the buffer is queued.
MMRESULT waveOutUnprepareHeader(HWAVEOUT waveOut, WAVEHDR* header, UINT headerSize);
// Queues a prepared buffer after those written before (WAVERR_UNPREPARED
// when it is not prepared); it clears WHDR_DONE and sets WHDR_INQUEUE.
MMRESULT waveOutWrite(HWAVEOUT waveOut, WAVEHDR* header, UINT headerSize);
MMRESULT waveOutPause(HWAVEOUT waveOut);
MMRESULT waveOutRestart(HWAVEOUT waveOut);
// Stops playing and hands every queued buffer back, done, before it returns.
MMRESULT waveOutReset(HWAVEOUT waveOut);
// WAVERR_STILLPLAYING while buffers are queued.
MMRESULT waveOutClose(HWAVEOUT waveOut);

}  // namespace ce
