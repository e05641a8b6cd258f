// The engine's small services: alerts and message boxes, random numbers,
// the device and its system, strings, the nearest palette colour, the UI
// language, and the handles the engine keeps.
#pragma once

#include <cstdint>

#include "ce/types.h"
#include "ce/user.h"
#include "vuv/status.h"

// --- alerts and dialogs ---------------------------------------------------------

// An alert from STRING `id`: "KIND|Title|Text|Buttons". KIND (CONFIRMATION,
// WARNING, ERROR, INFORMATION, without regard to case) picks the icon;
// Buttons "OKCancel" or "YesNo" give two buttons, any other word OK alone;
// fields past the fourth are ignored. A DIALOG with the same id is run
// instead when there is one. Answers 0 for OK or Yes, 1 for Cancel or No,
// 0xFFFF when nothing could be shown (a missing string, fewer than four
// non-empty fields), which callers take as a plain acknowledgement.
std::uint16_t ZQAlertBox(std::uint16_t id);

// DIALOG `id` with ZQCenteredDialogProc, owned by the main window; answers
// the command that ended it (IDOK, IDCANCEL), or -1.
int ZQRunDialog(std::uint16_t id);
ce::BOOL ZQCenteredDialogProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);

namespace vuv {
// A modal dialog of the engine's that makes its own menu bar (7832) current
// while it runs; once it has gone, the bar that was current before is current
// again. Answers what DialogBoxParam answers.
int RunDialogWithOwnBar(std::uint16_t id, ce::HWND owner, ce::DLGPROC proc, ce::LPARAM param);
// Centres a dialog on its parent's client area as the device places it: half
// the difference of the sizes, at least 0.
void CentreDialog(ce::HWND dialog);
}  // namespace vuv

// "Application Message", top-most, OK alone, no owner.
void ZQMessageBox(const char16_t* text);
// Formats with the wide printf rules (%d %i %u %x %X %c %s %%, with flags,
// width, precision and h or l; %s takes a wide string) into 200 characters,
// cutting what does not fit, and shows it with ZQMessageBox.
void ZQMessageBoxFormat(const char16_t* format, ...);
// "Build Details": the engine's build time and date, then the given ones.
void ZQShowBuildDetails(const char* applicationDate, const char* applicationTime);
void ZQRequestClose();  // sends WM_CLOSE to the main window

// --- random numbers ---------------------------------------------------------------
// The engine's own generator, with the device runtime's range 0..32767, seeded
// from the tick count at the engine start.

int ZQRandom(int n);  // 0..n-1; 0 when n is below 1
int ZQRandomBit();    // 0 or 1
int ZQRandomSign();   // +1 when the generator's value is odd, -1 when even

// --- the system and the device ------------------------------------------------------

std::uint32_t ZQGetOSMajorVersion();
std::uint32_t ZQGetOSMinorVersion();
int ZQIsOSVersionAtLeast(std::uint32_t major, std::uint32_t minor);
// 771 from 4.20 on; below, 768 for builds before 11171 (no music), else 770.
std::uint16_t ZQGetOSLevel();
// 0x300 Palm PC2 (3.x); 0x302, 0x303, 0x305 Pocket PC (3.x, 4.x, 5.x and
// later); 0x402, 0x403, 0x405 Smartphone; 0 otherwise. The high byte is the
// family: 3 Pocket PC, 4 Smartphone.
std::uint16_t ZQGetDevicePlatform();
std::uint32_t ZQGetProcessorType();
int ZQIsNotPentium();  // not the desktop emulator's processor (586)
std::uint32_t ZQGetDeviceId();  // always 0: no particular device
// Decimal, or from 0x10000000 up its four characters in single quotes;
// `buffer` holds at least 12 characters.
void ZQFormatDeviceId(char16_t* buffer);
std::uint32_t ZQGetFreeMemory();  // available physical memory, bytes
int ZQIsLandscape();              // the physical width is at least the visible height
void ZQSleepTicks(std::uint32_t ticks);  // ticks of 10 ms

ce::HINSTANCE ZQGetInstance();
ce::HWND ZQGetMainWindow();
ce::HWND ZQGetCurrentMenuBar();
std::uint32_t ZQGetCreatorId();

// --- strings and encodings -----------------------------------------------------------

// STRING `id` into a buffer of 1024 characters (1023 and the terminator);
// answers its length, 0 when missing.
int ZQLoadString(char16_t* buffer, std::uint16_t id);
// A new[] copy of STRING `id` (at most 254 characters) for the caller to
// delete[]; null when missing.
char16_t* ZQLoadStringCopy(std::uint16_t id);
// Every `token` in `text` (a buffer of 1024 characters) becomes `replacement`,
// left to right, resuming after each inserted text so that a replacement that
// holds the token is not replaced again; what passes 1023 characters is cut.
void ZQReplaceToken(char16_t* text, const char16_t* token, const char16_t* replacement);
// The same with STRING `id` (at most 511 characters; missing: nothing).
void ZQReplaceTokenWithString(char16_t* text, const char16_t* token, std::uint16_t id);
// Windows-1252, at most 260 characters with the terminator; a character the
// code page lacks becomes '?'.
void ZQWideToAnsi(const char16_t* source, char* destination);
void ZQAnsiToWide(const char* source, char16_t* destination);
// For a web address: A-Z, a-z, 0-9 and "*-._" as they are, a space as "+",
// everything else as "%XX" for each of its UTF-8 bytes (so é is "%C3%A9").
// The destination needs room for 9 characters per source character and the
// terminator.
void ZQURLEncode(char16_t* destination, const char16_t* source);

// --- colour and language ----------------------------------------------------------------

// The nearest of the 256 entries of the colour table (squared distance;
// the lowest index wins a tie) to 0x00RRGGBB, the bytes {ignored, red,
// green, blue} high to low.
std::uint8_t ZQNearestPaletteIndex(std::uint32_t colour);

// Language ids: 1031 German, 1033 English, 1034 Spanish, 1036 French, 1040
// Italian, 1046 Portuguese.
std::uint16_t ZQGetDefaultUILanguage();  // from the user's default language; else 1033
std::uint16_t ZQInitUILanguage();        // stores and answers the default
void ZQSetUILanguage(std::uint16_t language);
std::uint16_t ZQGetUILanguage();

struct ZQModeDescriptor;
// The position in `candidates` of the mode ZQChooseGraphicsMode picks.
ZQStatus ZQPickGraphicsMode(std::int16_t count, const ZQModeDescriptor* candidates, std::int16_t* chosenIndex);
