/*
 * Builds the device profile in layers: built-in defaults, then environment variables, then
 * command-line options, each overriding the one before. Both outer layers go through Apply, which
 * checks one named value and stores it, so a setting obeys the same rules wherever it comes from.
 * Parsing stops at the first error and hands back its message with a profile that may be half
 * filled, so the error must be looked at before the profile is used. The parsed result takes
 * effect only when it is passed to SetCurrentProfile, which replaces the single shared copy that
 * CurrentProfile returns.
 */
#include "profile.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string_view>

#include "text.h"

namespace ce {
namespace {

Profile gProfile;

// Base 0 lets the prefix choose the base: "0x0409" gives 1033, "1033" the same, and "010" gives 8.
// The output is written only on success, so a caller's earlier value survives bad input.
bool ParseNumber(const std::string& text, unsigned long long limit, unsigned long long* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but doesn't clear it on success, so an old error would
  // otherwise be taken for a new one.
  errno = 0;
  unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  // The end check refuses trailing text such as "12x". The minus sign needs its own check because
  // strtoull accepts it and wraps the result to a large positive number.
  if (errno != 0 || *end != 0 || v > limit || text[0] == '-') return false;
  *out = v;
  return true;
}

// A variable that is set but empty counts as unset. With neither variable the folder is relative
// to the current directory.
std::string DefaultStorageRoot() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/vuv/device";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/vuv/device";
  return "vuv-device";
}

std::u16string DefaultOwner() {
  const char* user = std::getenv("USER");
  if (!user || !*user) return u"Owner";
  std::string name(user);
  // Only an ASCII small letter is raised, by the fixed distance of 32: "anna" becomes "Anna", and
  // a name starting with any other byte is kept.
  if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 32);
  return detail::ToUtf16(name);
}

// Applies one setting by its option name (without "--"). Returns an error
// message, or "" when it was fine.
std::string Apply(Profile& p, const std::string& name, const std::string& value) {
  unsigned long long n = 0;
  if (name == "screen") {
    static const struct {
      const char* text;
      int w, h;
    } kScreens[] = {{"240x320", 240, 320}, {"240x240", 240, 240}, {"320x240", 320, 240}, {"480x640", 480, 640}};
    for (const auto& s : kScreens) {
      if (value == s.text) {
        p.screenWidth = s.w;
        p.screenHeight = s.h;
        return "";
      }
    }
    return "unsupported screen size '" + value + "' (240x320, 240x240, 320x240 or 480x640)";
  }
  if (name == "platform") {
    if (value == "pocketpc") {
      p.platform = Profile::Platform::PocketPC;
    } else if (value == "smartphone") {
      p.platform = Profile::Platform::Smartphone;
    } else if (value == "palmpc2") {
      // This platform brings its own OS version, so the order of settings matters. An os-version
      // applied later replaces it, while one applied earlier is lost: "--os-version 4.20
      // --platform palmpc2" ends as 3.0.9348.
      p.platform = Profile::Platform::PalmPC2;
      p.osMajor = 3;
      p.osMinor = 0;
      p.osBuild = 9348;
    } else {
      return "unknown platform '" + value + "' (pocketpc, smartphone or palmpc2)";
    }
    return "";
  }
  if (name == "os-version") {
    // Starting from the current version lets the build be left out: "4.20" on the default profile
    // gives 4.20.14960.
    unsigned long long parts[3] = {p.osMajor, p.osMinor, p.osBuild};
    std::stringstream in(value);
    std::string piece;
    int count = 0;
    while (std::getline(in, piece, '.')) {
      // The count is tested first, so a fourth piece is refused before it could be written past
      // the end of parts. An empty piece, as in "5..1", fails in ParseNumber.
      if (count == 3 || !ParseNumber(piece, 0xFFFFFFFFull, &parts[count])) return "bad OS version '" + value + "'";
      ++count;
    }
    // The profile is changed only after this check, so a refused version leaves the old one whole.
    if (count < 2) return "bad OS version '" + value + "' (MAJOR.MINOR[.BUILD])";
    p.osMajor = static_cast<std::uint32_t>(parts[0]);
    p.osMinor = static_cast<std::uint32_t>(parts[1]);
    p.osBuild = static_cast<std::uint32_t>(parts[2]);
    return "";
  }
  if (name == "free-memory") {
    if (!ParseNumber(value, 0xFFFFFFFFull, &n)) return "bad free memory '" + value + "'";
    p.freeMemory = static_cast<std::uint32_t>(n);
    return "";
  }
  if (name == "processor") {
    if (!ParseNumber(value, 0xFFFFFFFFull, &n)) return "bad processor type '" + value + "'";
    p.processorType = static_cast<std::uint32_t>(n);
    return "";
  }
  // The comma stores the text and then returns the empty string that means success. An empty value
  // is accepted here, unlike for the storage folder below.
  if (name == "oem") return p.oem = detail::ToUtf16(value), "";
  if (name == "owner") return p.owner = detail::ToUtf16(value), "";
  if (name == "language") {
    if (!ParseNumber(value, 0xFFFF, &n)) return "bad language id '" + value + "'";
    p.language = static_cast<std::uint16_t>(n);
    return "";
  }
  if (name == "storage") {
    if (value.empty()) return "empty storage folder";
    p.storageRoot = value;
    return "";
  }
  if (name == "scale") {
    // Zero is refused although it fits the limit: in the profile it means the largest zoom that
    // fits, which is asked for by leaving the option out.
    if (!ParseNumber(value, 8, &n) || n < 1) return "bad scale '" + value + "' (1 to 8)";
    p.scale = static_cast<int>(n);
    return "";
  }
  if (name == "script") return p.script = value, "";
  if (name == "screenshot") return p.screenshot = value, "";
  if (name == "wav") return p.wav = value, "";
  if (name == "clock-start") {
    if (!ParseNumber(value, 0xFFFFFFFFull, &n)) return "bad clock start '" + value + "'";
    p.clockStart = static_cast<std::uint32_t>(n);
    return "";
  }
  if (name == "run-ms") {
    if (!ParseNumber(value, 0xFFFFFFFFull, &n)) return "bad run length '" + value + "'";
    p.runMilliseconds = static_cast<std::uint32_t>(n);
    // Tells a run length that was asked for from the default, even when both are 60000.
    p.runSet = true;
    return "";
  }
  // ParseProfile checks option names against kValueOptions first, so its options get here only if
  // that list holds a name this function doesn't handle.
  return "unknown option --" + name;
}

// The options that take a value, as Apply knows them.
constexpr std::string_view kValueOptions[] = {"screen", "platform", "os-version", "free-memory", "processor",
                                              "oem",    "owner",    "language",   "storage",     "scale",
                                              "script", "screenshot", "wav",    "clock-start", "run-ms"};

}  // namespace

ProfileParse ParseProfile(const std::vector<std::string>& args) {
  ProfileParse result;
  Profile& p = result.profile;
  // These two depend on the host's environment and are filled in here, so a Profile made elsewhere
  // has an empty storage folder and the plain owner name.
  p.storageRoot = DefaultStorageRoot();
  p.owner = DefaultOwner();
  // Applied from top to bottom, and the platform must stay ahead of the OS version, which it may
  // overwrite. The script, screenshot, clock-start and run-ms options have no variable.
  static const char* kEnvironment[][2] = {{"VUV_SCREEN", "screen"},   {"VUV_PLATFORM", "platform"},
                                          {"VUV_OS_VERSION", "os-version"}, {"VUV_OEM", "oem"},
                                          {"VUV_FREE_MEMORY", "free-memory"}, {"VUV_PROCESSOR", "processor"},
                                          {"VUV_OWNER", "owner"},     {"VUV_LANGUAGE", "language"},
                                          {"VUV_STORAGE", "storage"}, {"VUV_SCALE", "scale"},
                                          {"VUV_WAV", "wav"}};
  for (const auto& [variable, option] : kEnvironment) {
    // A variable that is set but empty is still applied: an empty VUV_SCALE is an error, while an
    // empty VUV_OEM clears the text.
    if (const char* value = std::getenv(variable)) {
      std::string error = Apply(p, option, value);
      if (!error.empty()) {
        result.error = std::string(variable) + ": " + error;
        return result;
      }
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after the help option, so a bad option further along still sets the error
      // as well.
      result.help = true;
      continue;
    }
    if (arg == "--headless") {
      p.headless = true;
      continue;
    }
    // Searching backwards from position 0 tests for the prefix alone. Anything without two dashes,
    // including a single-dash word other than -h, is left for the program.
    if (arg.rfind("--", 0) != 0) {
      result.rest.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2), value;
    const std::size_t eq = name.find('=');
    // With no equals sign eq is npos and substr takes the whole name. For "--scale=2" the option
    // is "scale" and the value "2".
    const std::string option = name.substr(0, eq);
    // Checked before a value is fetched, so a misspelt last option is reported as unknown and not
    // as lacking a value.
    if (std::find(std::begin(kValueOptions), std::end(kValueOptions), option) == std::end(kValueOptions)) {
      result.error = "unknown option --" + option;
      return result;
    }
    if (eq != std::string::npos) {
      // Only the first equals sign divides, so "--oem=a=b" gives the value "a=b".
      value = name.substr(eq + 1);
      name.resize(eq);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like: "--script --headless" names a script
      // file called "--headless". Moving i on keeps it from being read again as an option.
      value = args[++i];
    } else {
      result.error = "option --" + name + " needs a value";
      return result;
    }
    std::string error = Apply(p, name, value);
    if (!error.empty()) {
      result.error = error;
      return result;
    }
  }
  return result;
}

// The defaults in this text are written by hand and must be kept in step with the initialisers in
// Profile; 41943040, for example, is 40 << 20.
std::string ProfileHelp(const std::string& program) {
  return "usage: " + program +
         " [options]\n"
         "\n"
         "The device:\n"
         "  --screen WxH        240x320 (default), 240x240, 320x240 or 480x640   [VUV_SCREEN]\n"
         "  --platform NAME     pocketpc (default), smartphone or palmpc2          [VUV_PLATFORM]\n"
         "  --os-version M.m[.b] OS version and build (default 5.1.14960)          [VUV_OS_VERSION]\n"
         "  --free-memory BYTES available physical memory (default 41943040)       [VUV_FREE_MEMORY]\n"
         "  --processor TYPE    processor type (default 2577, StrongARM; e.g.     [VUV_PROCESSOR]\n"
         "                      0x100000 for one the engine draws lines on)\n"
         "  --oem TEXT          OEM information string                             [VUV_OEM]\n"
         "  --owner NAME        the owner's name (default: your login name)        [VUV_OWNER]\n"
         "  --language ID       user's default language id (default 0x0409)        [VUV_LANGUAGE]\n"
         "  --storage DIR       folder holding the device's files and registry     [VUV_STORAGE]\n"
         "                      (default $XDG_DATA_HOME/vuv/device)\n"
         "\n"
         "The window (default host):\n"
         "  --scale N           zoom the device screen by N (1 to 8; by default    [VUV_SCALE]\n"
         "                      the largest that fits the display)\n"
         "  --run-ms MS         close the program after MS milliseconds\n"
         "  --clock-start MS    tick count at the start (e.g. 4294960000 to cross the wrap)\n"
         "\n"
         "Headless runs (tests and scripts):\n"
         "  --headless          no window; a virtual clock; sound only into --wav\n"
         "  --script FILE       input script: lines 'TIME tap X Y', 'TIME down X Y', 'TIME move X Y',\n"
         "                      'TIME up X Y', 'TIME drag X1 Y1 X2 Y2 MS', 'TIME key NAME',\n"
         "                      'TIME keydown NAME', 'TIME keyup NAME' (NAME a letter, a digit, F1-F24\n"
         "                      or ACTION, ENTER, RETURN, ESCAPE, BACK, SPACE, UP, DOWN, LEFT, RIGHT,\n"
         "                      SOFT1, SOFT2, TALK, END, HOME, APP1-APP6, VOLUMEUP, VOLUMEDOWN, RECORD, HELP;\n"
         "                      ACTION, SOFT1 and SOFT2 send what the device's buttons send),\n"
         "                      'TIME rawdown VK [CHAR]', 'TIME rawup VK' (one key message; CHAR is\n"
         "                      what TranslateMessage makes of it), 'TIME screenshot FILE',\n"
         "                      'TIME press ID' (a dialog's control, or the command ID),\n"
         "                      'TIME slide ID POSITION', 'TIME close'; TIME in milliseconds\n"
         "                      from the start\n"
         "  --run-ms MS         length of the run in virtual milliseconds (default 60000)\n"
         "  --screenshot FILE   save the device screen as PNG when the run's close arrives\n"
         "  --wav FILE          write everything the sound device plays as a WAV file  [VUV_WAV]\n";
}

int FittingScale(int width, int height, int areaWidth, int areaHeight) {
  constexpr int kLargest = 8;  // as --scale allows
  if (width <= 0 || height <= 0) return 1;
  // Integer division rounds down and the tighter side decides. A 240x320 screen in an area of
  // 1000x700 gives 4 and 2, so the zoom is 2; an area that is too small gives 0, which the clamp
  // raises to 1.
  return std::clamp(std::min(areaWidth / width, areaHeight / height), 1, kLargest);
}

const Profile& CurrentProfile() { return gProfile; }
// The profile is copied into the same object, so references handed out by CurrentProfile see the
// new settings.
void SetCurrentProfile(const Profile& profile) { gProfile = profile; }

}  // namespace ce
