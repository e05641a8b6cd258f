// The host under the device: where time, input, the screen and sound really
// come from. The headless host serves tests and scripted runs; the SDL host
// serves play. The layer talks to exactly one of them, through this table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ce::host {

// One input event from the host, in device-screen pixels.
struct Event {
  // Control: a script presses the active window's control `key`, or with
  // `slide` moves that slider to position `x`.
  enum class Kind { StylusDown, StylusUp, StylusMove, KeyDown, KeyUp, Close, Quit, Control };
  Kind kind = Kind::Close;
  int x = 0;
  int y = 0;
  bool rightButton = false;  // a move with only the second button held
  int key = 0;               // virtual key
  char16_t character = 0;    // what the key types, or 0
  bool slide = false;
};

// The device screen: RGB565, row-major, width x height.
struct Screen {
  int width = 0;
  int height = 0;
  const std::uint16_t* pixels = nullptr;
};

// The sound of one open wave-out device: 16-bit PCM in its format, played
// buffer after buffer, silence when none is queued. The wave-out driver
// calls it under its own lock, except for waitPlayed and release, which only
// its thread calls, without that lock.
struct AudioFormat {
  unsigned rate = 22050;
  unsigned channels = 1;
};

class AudioStream {
 public:
  virtual ~AudioStream() = default;
  // A buffer to play after the others: its number, or 0 when refused.
  virtual std::uint64_t queue(const std::uint8_t* bytes, std::size_t size) = 0;
  // Waits until buffer `number` has played: true; false at once when it is
  // no longer queued (reset) or will never play (the host has gone).
  virtual bool waitPlayed(std::uint64_t number) = 0;
  // The driver has called back for buffer `number`.
  virtual void release(std::uint64_t number) = 0;
  virtual void pause(bool paused) = 0;
  // Drops every queued buffer.
  virtual void reset() = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Milliseconds since the device started (wraps at 2^32).
  virtual std::uint32_t now() = 0;

  // On the window's thread: the next input event, or nullopt once `deadline`
  // (a tick count) is reached. With no deadline it waits for input. The
  // headless host jumps its clock instead of waiting.
  virtual std::optional<Event> waitEvent(std::optional<std::uint32_t> deadline) = 0;

  // Another thread posted a message: make a pending waitEvent return.
  virtual void wake() = 0;

  // Sleep; `windowThread` tells whether the caller is the window's thread.
  virtual void sleep(std::uint32_t milliseconds, bool windowThread) = 0;

  // The device screen changed and should be shown.
  virtual void present(const Screen& screen) = 0;

  // Open a local file or a web address for the user, as the help viewer and
  // the browser would. Returns whether it was handed over.
  virtual bool open(const std::string& target) = 0;

  // Another copy of the program asked this one to come to the front.
  virtual void raise() = 0;

  // Wave-out devices: how many there are, and one opened for `format`
  // (none when it refuses).
  virtual unsigned audioDevices() { return 0; }
  virtual std::unique_ptr<AudioStream> openAudio(unsigned, const AudioFormat&) { return nullptr; }
};

// The host in force; set once at start (or by a test). A host replaced
// lives on while a thread is still using it.
Host& current();
void install(std::unique_ptr<Host> host);
bool installed();

}  // namespace ce::host
