// The handheld shell: menu bars and their buttons, full screen, the input
// panel, dialog initialisation and the common controls.
#pragma once

#include "ce/types.h"
#include "ce/user.h"

namespace ce {

// --- menu bars ----------------------------------------------------------------
// A menu bar sits at the bottom of the device screen, as tall as the task bar.
// Its items come from the program's "MENUBAR" resource named by nToolBarId:
// command buttons that send WM_COMMAND and pop-up menus that send
// WM_INITMENUPOPUP to the parent before they open, then WM_COMMAND with the
// chosen item. Bitmap buttons are added with the tool-bar messages below.
constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;
constexpr DWORD SHCMBF_HIDDEN = 0x0002;
constexpr DWORD SHCMBF_HIDESIPBUTTON = 0x0004;

struct SHMENUBARINFO {
  DWORD cbSize;  // sizeof(SHMENUBARINFO)
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;  // out: the menu bar
  DWORD clrBk;
};
// False, with hwndMB null, when the size is wrong, the parent is not a
// window, or the resource is missing or malformed.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// Tool-bar messages a menu bar answers.
constexpr UINT TB_SETBUTTONINFO = WM_USER + 64;  // wParam command, lParam TBBUTTONINFO*; answers 1 or 0
constexpr UINT TB_INSERTBUTTON = WM_USER + 67;   // wParam index, lParam TBBUTTON*; answers 1 or 0
constexpr UINT TB_SETTOOLTIPS = WM_USER + 81;    // wParam count, lParam const LPCWSTR* tips (copied)

constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;
constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
constexpr DWORD TBIF_IMAGE = 0x01;
constexpr DWORD TBIF_STATE = 0x04;

struct TBBUTTON {
  int iBitmap;  // index into the images added with CommandBar_AddBitmap
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  std::uintptr_t dwData;
  std::intptr_t iString;  // -1: no text
};

struct TBBUTTONINFO {
  UINT cbSize;
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  std::uintptr_t lParam;
  LPWSTR pszText;
  int cchText;
};

// Adds `count` images of `width` x `height`, cut left to right from BITMAP
// `bitmapId`; answers the index of the first, or -1.
int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int bitmapId, int count, int width, int height);
BOOL CommandBar_Show(HWND bar, BOOL show);

// --- full screen ----------------------------------------------------------------
// Hiding the task bar also hides the menu bars: the program then has the whole
// screen. The work area (SPI_GETWORKAREA) does not change.
constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
constexpr DWORD SHFS_HIDESTARTICON = 0x0020;
BOOL SHFullScreen(HWND window, DWORD flags);

// --- the input panel -------------------------------------------------------------
// Raising or lowering the panel sends WM_SETTINGCHANGE with SPI_SETSIPINFO to
// every top-level window.
constexpr UINT SPI_SETSIPINFO = 224;
constexpr UINT SPI_GETSIPINFO = 225;
constexpr DWORD SIPF_OFF = 0x0;
constexpr DWORD SIPF_ON = 0x1;
constexpr DWORD SIPF_DOCKED = 0x2;

struct SIPINFO {
  DWORD cbSize;  // sizeof(SIPINFO)
  DWORD fdwFlags;
  RECT rcVisibleDesktop;  // the work area less the menu bar and the panel
  RECT rcSipRect;
  DWORD dwImDataSize;
  void* pvImData;
};
// SPI_GETSIPINFO fills `info`; false when the size is wrong.
BOOL SHSipInfo(UINT action, UINT param, void* info, UINT winIni);

enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };
BOOL SHSipPreference(HWND window, SIPSTATE state);

// --- dialogs ---------------------------------------------------------------------
constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;         // an "ok" box in the title sends IDOK
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;            // fill the visible desktop
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;  // fill the work area above the menu bar
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;  // fill the whole work area

struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};
BOOL SHInitDialog(SHINITDLGINFO* info);
BOOL SHInitExtraControls();

// --- common controls ---------------------------------------------------------------
constexpr DWORD ICC_CAPEDIT_CLASS = 0x2000;
struct INITCOMMONCONTROLSEX {
  DWORD dwSize;  // sizeof(INITCOMMONCONTROLSEX)
  DWORD dwICC;
};
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* info);

}  // namespace ce
