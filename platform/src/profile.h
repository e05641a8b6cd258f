// The device profile: what kind of device the layer presents, chosen by
// command-line options and the environment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ce {

struct Profile {
  enum class Platform { PocketPC, Smartphone, PalmPC2 };

  int screenWidth = 240;
  int screenHeight = 320;
  Platform platform = Platform::PocketPC;
  std::uint32_t osMajor = 5;
  std::uint32_t osMinor = 1;
  std::uint32_t osBuild = 14960;
  std::u16string oem = u"VUV Handheld";
  std::u16string owner = u"Owner";
  std::uint16_t language = 0x0409;
  std::uint32_t freeMemory = 40u << 20;  // available physical memory, bytes
  std::uint32_t processorType = 2577;    // GetSystemInfo's processor type (StrongARM)
  std::string storageRoot;  // host folder that holds the device's file system
  std::string programName;  // the running program, e.g. "kabloomo"; names its device folder

  // Host choices.
  bool headless = false;
  int scale = 0;                    // SDL window: whole-number zoom; 0: the largest the display fits
  std::string script;               // headless: input script file
  std::string screenshot;           // headless: PNG of the screen at the end
  std::string wav;                  // headless: WAV file of everything the wave-out devices play
  std::uint32_t clockStart = 0;     // tick count at start
  std::uint32_t runMilliseconds = 60000;  // length of a headless run, or of a window's with --run-ms
  bool runSet = false;              // --run-ms given

  int taskBarHeight() const { return screenHeight > 320 ? 52 : 26; }
};

// Reads VUV_* environment variables, then the options. Unknown options and
// bad values give an error message; `help` is set for --help.
struct ProfileParse {
  Profile profile;
  std::vector<std::string> rest;  // arguments left for the program
  std::string error;
  bool help = false;
};
ProfileParse ParseProfile(const std::vector<std::string>& args);
std::string ProfileHelp(const std::string& program);

// The largest whole zoom, 1 to 8, at which a screen of width x height fits
// an area of areaWidth x areaHeight; 1 when not even that fits.
int FittingScale(int width, int height, int areaWidth, int areaHeight);

// The profile in force.
const Profile& CurrentProfile();
void SetCurrentProfile(const Profile& profile);

}  // namespace ce
