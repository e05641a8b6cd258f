// Running a device inside a test program, on the headless host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ce::testing {

// Starts a fresh device in this process: every service's state is cleared.
// `options` are the program's command-line options (--screen, --platform,
// --clock-start, ...); the host is always headless, and unless --storage is
// given the device's storage is a new temporary folder. `program` names the
// running program (its device folder is "\Program Files\<program>").
void StartDevice(const std::vector<std::string>& options = {}, const std::string& program = "test");
std::string StorageRoot();

// Input at a virtual time, in milliseconds from the device's start. A script
// uses the syntax of --script; false (with the reason) on a bad script.
bool QueueScript(const std::string& script, std::string* error = nullptr);
void QueueStylus(const std::string& action, int x, int y, std::uint64_t at);  // "down", "move", "up"
void QueueKey(bool down, int virtualKey, char16_t character, std::uint64_t at);
void QueueClose(std::uint64_t at);

// The virtual clock.
std::uint64_t Elapsed();
void AdvanceClock(std::uint32_t milliseconds);

// What the host saw.
std::vector<std::uint16_t> ScreenPixels();  // as last shown
bool SaveScreenshot(const std::string& path);
std::vector<std::string> OpenedTargets();  // files and addresses handed to the desktop
int RaiseCount();                          // times the program was brought to the front
int GXCloseInputCount();                   // calls of GXCloseInput since the device started
std::vector<std::string> DebugLines();

}  // namespace ce::testing
