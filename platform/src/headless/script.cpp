// The input script of headless runs: one action per line, "TIME verb args",
// with TIME in virtual milliseconds from the device's start.
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "ce/user.h"
#include "headless/headless_host.h"

namespace ce::host {
namespace {

constexpr long long kMaxDragMs = 60000;

struct KeyName {
  const char* name;
  int key;
  char16_t character;
};

const KeyName kKeys[] = {
    {"RETURN", VK_RETURN, u'\r'}, {"ENTER", VK_RETURN, u'\r'}, {"ACTION", VK_RETURN, u'\r'},
    {"ESCAPE", VK_ESCAPE, 0x1B},  {"BACK", VK_BACK, 0x08},     {"SPACE", VK_SPACE, u' '},
    {"UP", VK_UP, 0},             {"DOWN", VK_DOWN, 0},        {"LEFT", VK_LEFT, 0},
    {"RIGHT", VK_RIGHT, 0},       {"SOFT1", VK_TSOFT1, 0},     {"SOFT2", VK_TSOFT2, 0},
    {"TALK", VK_TTALK, 0},        {"END", VK_TEND, 0},         {"HOME", VK_THOME, 0},
    {"APP1", VK_APP1, 0},         {"APP2", VK_APP2, 0},        {"APP3", VK_APP3, 0},
    {"APP4", VK_APP4, 0},         {"APP5", VK_APP5, 0},        {"APP6", VK_APP6, 0},
    {"VOLUMEUP", VK_TVOLUMEUP, 0}, {"VOLUMEDOWN", VK_TVOLUMEDOWN, 0}, {"RECORD", VK_TRECORD, 0},
};

bool ParseKey(std::string name, Event* event) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    event->key = name[0];
    event->character = static_cast<char16_t>(std::isalpha(static_cast<unsigned char>(name[0])) ? name[0] + 32 : name[0]);
    return true;
  }
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 24 && name == "F" + std::to_string(n)) {
      event->key = VK_F1 + n - 1;
      return true;
    }
  }
  for (const KeyName& k : kKeys) {
    if (name == k.name) {
      event->key = k.key;
      event->character = k.character;
      return true;
    }
  }
  return false;
}

}  // namespace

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
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    long long at = 0;
    std::string verb;
    if (!(in >> at)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      return fail("expected a time in milliseconds");
    }
    if (at < 0) return fail("negative time");
    if (!(in >> verb)) return fail("expected an action");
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
      // Each 20 ms of a drag is one event queued: a line must not ask for
      // more than a long gesture needs.
      if (duration > kMaxDragMs) return fail("a drag lasts at most " + std::to_string(kMaxDragMs) + " ms");
      auto t0 = static_cast<std::uint64_t>(at);
      pending.push_back({t0, Event{Event::Kind::StylusDown, x1, y1}, {}});
      // One move every 20 ms along the line, then the lift at the end point.
      // The distances are taken in 64 bits: between far ends of the int
      // range they do not fit in one; each point lies between the ends.
      long long steps = duration / 20;
      const long long dx = static_cast<long long>(x2) - x1;
      const long long dy = static_cast<long long>(y2) - y1;
      for (long long s = 1; s <= steps; ++s) {
        Event e{Event::Kind::StylusMove};
        e.x = static_cast<int>(x1 + dx * s / steps);
        e.y = static_cast<int>(y1 + dy * s / steps);
        pending.push_back({t0 + static_cast<std::uint64_t>(s * 20), e, {}});
      }
      pending.push_back({t0 + static_cast<std::uint64_t>(duration), Event{Event::Kind::StylusUp, x2, y2}, {}});
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      std::string name;
      Event e{Event::Kind::KeyDown};
      if (!(in >> name) || !ParseKey(name, &e)) return fail("unknown key '" + name + "'");
      if (verb != "keyup") pending.push_back({static_cast<std::uint64_t>(at), e, {}});
      e.kind = Event::Kind::KeyUp;
      if (verb == "key") pending.push_back({static_cast<std::uint64_t>(at) + 50, e, {}});
      if (verb == "keyup") pending.push_back({static_cast<std::uint64_t>(at), e, {}});
    } else if (verb == "press" || verb == "slide") {
      Event e{Event::Kind::Control};
      e.slide = verb == "slide";
      if (!(in >> e.key) || (e.slide && !(in >> e.x)))
        return fail(verb == "press" ? "press needs ID" : "slide needs ID POSITION");
      pending.push_back({static_cast<std::uint64_t>(at), e, {}});
    } else if (verb == "screenshot") {
      std::string path;
      if (!(in >> path)) return fail("screenshot needs a file");
      pending.push_back({static_cast<std::uint64_t>(at), Event{}, path});
    } else if (verb == "close") {
      pending.push_back({static_cast<std::uint64_t>(at), Event{Event::Kind::Close}, {}});
    } else {
      return fail("unknown action '" + verb + "'");
    }
    std::string extra;
    if (in >> extra) return fail("unexpected '" + extra + "'");
  }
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
