// Resources of the program, read from the bundle linked into its executable.
#pragma once

#include "ce/types.h"

namespace ce {

// Numbered resource types.
inline LPCWSTR RT_CURSOR() { return MAKEINTRESOURCE(1); }
inline LPCWSTR RT_BITMAP() { return MAKEINTRESOURCE(2); }
inline LPCWSTR RT_ICON() { return MAKEINTRESOURCE(3); }
inline LPCWSTR RT_MENU() { return MAKEINTRESOURCE(4); }
inline LPCWSTR RT_DIALOG() { return MAKEINTRESOURCE(5); }
inline LPCWSTR RT_STRING() { return MAKEINTRESOURCE(6); }
inline LPCWSTR RT_ACCELERATOR() { return MAKEINTRESOURCE(9); }
inline LPCWSTR RT_RCDATA() { return MAKEINTRESOURCE(10); }
inline LPCWSTR RT_GROUP_ICON() { return MAKEINTRESOURCE(14); }

// `name` and `type` are each a number (MAKEINTRESOURCE) or a string such as
// u"kBST"; strings are compared without regard to case. The module is the
// program's instance or null. Null when missing, with the last error
// ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND.
HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL loaded);  // read-only bytes, valid for the whole run
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL loaded);  // nothing to free: TRUE for any loaded resource

// Copies STRING `id` (at most size - 1 characters) and terminates it; returns
// the length copied, 0 when missing. With size 0 it stores a pointer to the
// read-only, unterminated text into *buffer (as a const WCHAR*) and returns its
// length.
int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

}  // namespace ce
