// The input script of headless runs: one action per line, "TIME verb args",
// with TIME in virtual milliseconds from the device's start.
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "ce/user.h"
#include "device_keys.h"
#include "headless/headless_host.h"

namespace ce::host {
namespace {

struct KeyName {
  const char* name;
  DeviceKey device;
};

// RETURN and ENTER are a keyboard's Enter; ACTION is the device's action key.
const KeyName kKeys[] = {
    {"RETURN", kEnterKey},           {"ENTER", kEnterKey},
    {"ACTION", kActionKey},          {"ESCAPE", kBackKey},
    {"BACK", {VK_BACK, 0x08}},       {"SPACE", {VK_SPACE, u' '}},
    {"UP", {VK_UP}},                 {"DOWN", {VK_DOWN}},
    {"LEFT", {VK_LEFT}},             {"RIGHT", {VK_RIGHT}},
    {"SOFT1", kLeftSoftKey},         {"SOFT2", kRightSoftKey},
    {"F1", kLeftSoftKey},            {"F2", kRightSoftKey},
    {"TALK", {VK_TTALK}},            {"END", {VK_TEND}},
    {"HOME", {VK_THOME}},            {"APP1", {VK_APP1}},
    {"APP2", {VK_APP2}},             {"APP3", {VK_APP3}},
    {"APP4", {VK_APP4}},             {"APP5", {VK_APP5}},
    {"APP6", {VK_APP6}},             {"VOLUMEUP", {VK_TVOLUMEUP}},
    {"VOLUMEDOWN", {VK_TVOLUMEDOWN}}, {"RECORD", {VK_TRECORD}},
    {"HELP", {VK_HELP}},
};

// Matches without regard to case, on its own copy of the name. The table is tried first, then
// single letters and digits, then function keys; `device` is left alone when nothing matches.
bool ParseKey(std::string name, DeviceKey* device) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const KeyName& k : kKeys) {
    if (name == k.name) {
      *device = k.device;
      return true;
    }
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    // The virtual-key codes of letters and digits equal their upper-case ASCII codes, so the
    // character serves as the key.
    device->key = name[0];
    bool letter = std::isalpha(static_cast<unsigned char>(name[0]));
    // A letter types its lower-case form: 'A' is 65, and 65 + 32 = 97 is 'a'. A digit types
    // itself.
    device->character = static_cast<char16_t>(letter ? name[0] + 32 : name[0]);
    return true;
  }
  // F1 and F2 were already taken by the table as soft keys, so F3 to F24 are what arrive here.
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    int n = std::atoi(name.c_str() + 1);
    // Rebuilding the name from the number rejects spellings that atoi lets through, such as F05 or
    // F5X.
    if (n >= 1 && n <= 24 && name == "F" + std::to_string(n)) {
      device->key = VK_F1 + n - 1;
      return true;
    }
  }
  return false;
}

// A number 0..max, decimal or with 0x in hexadecimal.
bool ParseCode(const std::string& word, long max, int* value) {
  if (word.empty()) return false;
  char* end = nullptr;
  // Base 0 lets the prefix choose the radix, so 0x1B gives 27.
  long v = std::strtol(word.c_str(), &end, 0);
  // Trailing text leaves `end` short of the terminator. The digit test refuses a leading sign,
  // which strtol would accept, and a number too large for a long comes back as LONG_MAX, which
  // exceeds the limits used here.
  if (*end != '\0' || v < 0 || v > max || !std::isdigit(static_cast<unsigned char>(word[0]))) return false;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

// Works in two passes: every line is parsed into `pending`, and only when all are good is anything
// queued. `error` must point to a string; it is written only on failure.
bool HeadlessHost::queueScript(const std::string& text, std::string* error) {
  struct Pending {
    std::uint64_t at;
    Event event;
    std::string screenshot;
  };
  std::vector<Pending> pending;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // Everything from '#' on is dropped, even inside a screenshot's file name. Lines holding only
    // a comment still count in `number`.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    long long at = 0;
    std::string verb;
    if (!(in >> at)) {
      // The carriage return is in the set so that blank lines of a file with CRLF endings are
      // skipped too.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      return fail("expected a time in milliseconds");
    }
    if (at < 0) return fail("negative time");
    if (!(in >> verb)) return fail("expected an action");
    // Reads the coordinates and adds one event; on false nothing was added and the caller words
    // the error.
    auto stylus = [&](Event::Kind kind) {
      Event e{kind};
      if (!(in >> e.x >> e.y)) return false;
      pending.push_back({static_cast<std::uint64_t>(at), e, {}});
      return true;
    };
    if (verb == "tap") {
      Event e{Event::Kind::StylusDown};
      if (!(in >> e.x >> e.y)) return fail("tap needs X Y");
      pending.push_back({static_cast<std::uint64_t>(at), e, {}});
      // The same event is reused, so the lift keeps the position: "100 tap 10 20" gives a down at
      // 100 and an up at 150, both at 10,20.
      e.kind = Event::Kind::StylusUp;
      pending.push_back({static_cast<std::uint64_t>(at) + 50, e, {}});
    } else if (verb == "down" || verb == "move" || verb == "up") {
      Event::Kind kind = verb == "down"   ? Event::Kind::StylusDown
                         : verb == "move" ? Event::Kind::StylusMove
                                          : Event::Kind::StylusUp;
      if (!stylus(kind)) return fail(verb + " needs X Y");
    } else if (verb == "drag") {
      int x1, y1, x2, y2;
      long long duration;
      if (!(in >> x1 >> y1 >> x2 >> y2 >> duration) || duration < 0) return fail("drag needs X1 Y1 X2 Y2 MS");
      auto t0 = static_cast<std::uint64_t>(at);
      pending.push_back({t0, Event{Event::Kind::StylusDown, x1, y1}, {}});
      // One move every 20 ms along the line, then the lift at the end point.
      long long steps = duration / 20;
      for (long long s = 1; s <= steps; ++s) {
        Event e{Event::Kind::StylusMove};
        // `s` is a long long, so the product is computed in 64 bits before the division, which
        // comes last to keep the fraction from being lost early.
        e.x = static_cast<int>(x1 + (x2 - x1) * s / std::max(1LL, steps));
        e.y = static_cast<int>(y1 + (y2 - y1) * s / std::max(1LL, steps));
        pending.push_back({t0 + static_cast<std::uint64_t>(s * 20), e, {}});
      }
      // When the duration is a multiple of 20, the last move shares this time; being added later,
      // the lift still follows it.
      pending.push_back({t0 + static_cast<std::uint64_t>(duration), Event{Event::Kind::StylusUp, x2, y2}, {}});
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      std::string name;
      DeviceKey device;
      if (!(in >> name) || !ParseKey(name, &device)) return fail("unknown key '" + name + "'");
      auto add = [&](bool down, long long when) {
        // One key may yield several events; they share a time and keep the order KeyEvents gives
        // them.
        for (const Event& e : KeyEvents(device, down)) pending.push_back({static_cast<std::uint64_t>(when), e, {}});
      };
      if (verb != "keyup") add(true, at);
      // "key" releases 50 ms after pressing, while "keyup" releases at the given time.
      if (verb != "keydown") add(false, verb == "key" ? at + 50 : at);
    } else if (verb == "rawdown" || verb == "rawup") {
      // One key message as it stands, for sequences no button of the device sends.
      Event e{verb == "rawdown" ? Event::Kind::KeyDown : Event::Kind::KeyUp};
      std::string key, character;
      if (!(in >> key) || !ParseCode(key, 255, &e.key)) return fail(verb + " needs a virtual key 0..255");
      // The character is optional; without it the event keeps 0, meaning that the key types
      // nothing.
      if (verb == "rawdown" && in >> character) {
        int c = 0;
        if (!ParseCode(character, 0xFFFF, &c)) return fail("rawdown's character is a code 0..65535");
        e.character = static_cast<char16_t>(c);
      }
      pending.push_back({static_cast<std::uint64_t>(at), e, {}});
    } else if (verb == "press" || verb == "slide") {
      Event e{Event::Kind::Control};
      e.slide = verb == "slide";
      // The control's ID travels in `key` and the slider's position in `x`, which is read only for
      // "slide": "0 slide 12 40" sets key 12 and x 40.
      if (!(in >> e.key) || (e.slide && !(in >> e.x)))
        return fail(verb == "press" ? "press needs ID" : "slide needs ID POSITION");
      pending.push_back({static_cast<std::uint64_t>(at), e, {}});
    } else if (verb == "screenshot") {
      std::string path;
      if (!(in >> path)) return fail("screenshot needs a file");
      // A successful read gives at least one character, and that non-empty path is what marks the
      // entry as a screenshot below.
      pending.push_back({static_cast<std::uint64_t>(at), Event{}, path});
    } else if (verb == "close") {
      pending.push_back({static_cast<std::uint64_t>(at), Event{Event::Kind::Close}, {}});
    } else {
      return fail("unknown action '" + verb + "'");
    }
    std::string extra;
    // Leftover words are refused, so a misplaced argument stops the script instead of being
    // ignored.
    if (in >> extra) return fail("unexpected '" + extra + "'");
  }
  // Lines need not be in time order, since the action queue sorts by time; entries with equal
  // times keep their script order.
  for (const Pending& p : pending) {
    if (p.screenshot.empty()) {
      queue(p.at, p.event);
    } else {
      queueScreenshot(p.at, p.screenshot);
    }
  }
  return true;
}

}  // namespace ce::host
