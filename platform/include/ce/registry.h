// The device registry: keys under two roots, holding typed values.
//
// Key paths use "\"; key and value names compare without regard to case and
// keep the case they were created with. Every change is on the device's
// storage when the call returns, so RegFlushKey has nothing left to do.
// Programs sharing one device see each other's changes. Calls return an
// error code (ERROR_SUCCESS on success) rather than setting the last error.
#pragma once

#include <cstdint>

#include "ce/types.h"

namespace ce {

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001u});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002u});

// The handle's key was deleted after it was opened.
constexpr DWORD ERROR_KEY_DELETED = 1018;

// Access rights and options are accepted and ignored.
constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;  // UTF-16LE text; stored as given, terminator included
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;  // 4 bytes, little-endian

// Opens `subKey` (null or "" opens `key` again) below an open key or a root.
// ERROR_FILE_NOT_FOUND when it does not exist. Close with RegCloseKey.
LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, DWORD sam, HKEY* result);
// Opens `subKey`, creating it and any missing keys above it; `*disposition`
// (when given) tells REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. Names
// longer than 255 characters give ERROR_INVALID_PARAMETER.
LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, DWORD sam, void* security,
                    HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
LONG RegFlushKey(HKEY key);
// Deletes `subKey` with everything below it.
LONG RegDeleteKey(HKEY key, LPCWSTR subKey);

// Reads value `name` (null or "" is the key's default value). With `data`
// null only `*type` and `*size` are filled; when `*size` is too small for the
// value the call returns ERROR_MORE_DATA and stores the size needed.
LONG RegQueryValueEx(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
// Stores `size` bytes of `type` as value `name`, replacing any value of that
// name. A failed write to storage gives ERROR_WRITE_FAULT with nothing changed.
LONG RegSetValueEx(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValue(HKEY key, LPCWSTR name);
// The value at `index` in the key's order of creation; ERROR_NO_MORE_ITEMS
// past the last. `*nameLength` holds the name buffer's size in characters and
// receives the name's length without its terminator. A name or data buffer
// that is too small gives ERROR_MORE_DATA with the sizes needed stored.
LONG RegEnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, DWORD* type, BYTE* data,
                  DWORD* size);

}  // namespace ce
