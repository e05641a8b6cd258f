// Sound for the SDL host: each open wave-out device is an SDL audio device
// fed from SDL's queue. When SDL has no sound output (no audio hardware, or
// none it can use), a device plays into nothing at the real rate, so that a
// game runs the same without sound.
#pragma once

#include <memory>

#include "host.h"

namespace ce::host {

class SdlAudio {
 public:
  SdlAudio();  // starts SDL's audio, when it can
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  unsigned devices() const { return 1; }
  std::unique_ptr<AudioStream> open(const AudioFormat& format);

 private:
  bool started_ = false;
};

}  // namespace ce::host
