#include "sdl/keys.h"

#include <SDL.h>

#include <algorithm>

#include "ce/user.h"

namespace ce::host {
namespace {

enum class Types { AsGiven, Itself, Letter };

// A run of host keys with consecutive symbols mapped to consecutive device
// keys. Rows that share a meaning are listed together in the help.
struct KeyRun {
  SDL_Keycode first;
  SDL_Keycode last;
  DeviceKey device;
  Types types;
  const char* hostName;
  const char* meaning;
};

// The application buttons sit on F5-F10 rather than on letters or digits,
// because the games read typed letters and digits as text. No host key sends
// the menu key of the engine's menus: a game shows them by the soft keys.
constexpr KeyRun kKeys[] = {
    {SDLK_UP, SDLK_UP, {VK_UP}, Types::AsGiven, "Up", "pad up"},
    {SDLK_DOWN, SDLK_DOWN, {VK_DOWN}, Types::AsGiven, "Down", "pad down"},
    {SDLK_LEFT, SDLK_LEFT, {VK_LEFT}, Types::AsGiven, "Left", "pad left"},
    {SDLK_RIGHT, SDLK_RIGHT, {VK_RIGHT}, Types::AsGiven, "Right", "pad right"},
    {SDLK_RETURN, SDLK_RETURN, kActionKey, Types::AsGiven, "Return", "action (the pad's centre)"},
    {SDLK_KP_ENTER, SDLK_KP_ENTER, kEnterKey, Types::AsGiven, "Keypad Enter", "Enter of a keyboard (confirms text)"},
    {SDLK_F1, SDLK_F1, kLeftSoftKey, Types::AsGiven, "F1", "left soft key"},
    {SDLK_F2, SDLK_F2, kRightSoftKey, Types::AsGiven, "F2", "right soft key"},
    {SDLK_ESCAPE, SDLK_ESCAPE, kBackKey, Types::AsGiven, "Escape", "back"},
    {SDLK_BACKSPACE, SDLK_BACKSPACE, {VK_BACK}, Types::AsGiven, "Backspace", "backspace"},
    {SDLK_F3, SDLK_F3, {VK_TTALK}, Types::AsGiven, "F3", "talk"},
    {SDLK_F4, SDLK_F4, {VK_TEND}, Types::AsGiven, "F4", "end"},
    {SDLK_F5, SDLK_F10, {VK_APP1}, Types::AsGiven, "F5-F10", "application buttons 1-6"},
    {SDLK_HOME, SDLK_HOME, {VK_THOME}, Types::AsGiven, "Home", "home"},
    {SDLK_PAGEUP, SDLK_PAGEUP, {VK_TVOLUMEUP}, Types::AsGiven, "Page Up", "volume up"},
    {SDLK_PAGEDOWN, SDLK_PAGEDOWN, {VK_TVOLUMEDOWN}, Types::AsGiven, "Page Down", "volume down"},
    {SDLK_F11, SDLK_F11, {VK_TRECORD}, Types::AsGiven, "F11", "record"},
    {SDLK_F12, SDLK_F12, {VK_HELP}, Types::AsGiven, "F12", "help (the program's help page)"},
    {SDLK_a, SDLK_z, {'A'}, Types::Letter, "A-Z", "letters"},
    {SDLK_0, SDLK_9, {'0'}, Types::Itself, "0-9", "digits"},
    {SDLK_SPACE, SDLK_SPACE, {VK_SPACE}, Types::Itself, "Space", "space"},
};

void AddHelpLine(std::string& text, const std::string& names, const std::string& meaning) {
  constexpr std::size_t kColumn = 22;
  std::string line = "  " + names;
  line.resize(std::max(kColumn, line.size() + 1), ' ');
  text += line + meaning + "\n";
}

}  // namespace

std::optional<DeviceKey> TranslateSdlKey(std::int32_t symbol, bool capitals) {
  for (const KeyRun& run : kKeys) {
    if (symbol < run.first || symbol > run.last) continue;
    DeviceKey out = run.device;
    out.key += symbol - run.first;
    switch (run.types) {
      case Types::AsGiven:
        break;
      case Types::Itself:
        out.character = static_cast<char16_t>(symbol);
        break;
      case Types::Letter:
        out.character = static_cast<char16_t>((capitals ? 'A' : 'a') + (symbol - run.first));
        break;
    }
    return out;
  }
  return std::nullopt;
}

std::string SdlKeyHelp() {
  std::string text;
  std::size_t count = sizeof kKeys / sizeof kKeys[0];
  for (std::size_t i = 0; i < count; ++i) {
    std::string names = kKeys[i].hostName;
    while (i + 1 < count && std::string(kKeys[i + 1].meaning) == kKeys[i].meaning) {
      names += ", ";
      names += kKeys[++i].hostName;
    }
    AddHelpLine(text, names, kKeys[i].meaning);
  }
  AddHelpLine(text, "Left mouse button", "the stylus");
  AddHelpLine(text, "Right-button drag", "stylus moves with the second button");
  return text;
}

}  // namespace ce::host
