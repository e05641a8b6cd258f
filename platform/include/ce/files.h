// The device's file system: files and folders under device paths.
//
// A device path uses "\" (a "/" is accepted too). "\A\B" starts at the device
// root; a path without a leading separator is relative to the program's own
// folder, "\Program Files\<program>". Names compare without regard to case, and
// a new file or folder keeps the caller's spelling. ".." is refused with
// ERROR_ACCESS_DENIED and control characters with ERROR_INVALID_NAME. Every
// failure sets the last error.
#pragma once

#include "ce/types.h"

namespace ce {

// Last-error codes only the file system sets.
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 1;
constexpr DWORD FILE_SHARE_WRITE = 2;

constexpr DWORD CREATE_NEW = 1;         // fails with ERROR_FILE_EXISTS when the file exists
constexpr DWORD CREATE_ALWAYS = 2;      // truncates; ERROR_ALREADY_EXISTS (still success) when it existed
constexpr DWORD OPEN_EXISTING = 3;      // ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND for a missing folder
constexpr DWORD OPEN_ALWAYS = 4;        // creates; ERROR_ALREADY_EXISTS (still success) when it existed
constexpr DWORD TRUNCATE_EXISTING = 5;  // needs GENERIC_WRITE

constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 1;

// Opens or creates a file; close it with CloseHandle. Share modes are kept
// between the handles of this program: opening a file in a way another open
// handle does not share fails with ERROR_SHARING_VIOLATION. A folder cannot be
// opened (ERROR_ACCESS_DENIED). `security`, `flags` and `templateFile` are
// accepted and ignored. Returns INVALID_HANDLE_VALUE on failure.
HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD share, void* security, DWORD creation, DWORD flags,
                  HANDLE templateFile);

// Reads up to `count` bytes at the file pointer; fewer at the end of the file
// (0 there) is still success. Needs GENERIC_READ. `overlapped` is unused.
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* done, void* overlapped);
// Writes all `count` bytes at the file pointer, or fails (ERROR_DISK_FULL,
// ERROR_WRITE_FAULT) with `*done` telling how many were written. Needs
// GENERIC_WRITE.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* done, void* overlapped);

// Moves the file pointer by `distance` (with `*high` as its upper 32 bits
// when given) from FILE_BEGIN, FILE_CURRENT or FILE_END. Returns the low 32
// bits of the new position and stores the upper ones in `*high`; on failure
// returns INVALID_SET_FILE_POINTER with the last error set (ERROR_NEGATIVE_SEEK
// for a position before the start), and on success sets it to ERROR_SUCCESS so
// a caller can tell a real 0xFFFFFFFF from a failure.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method);
// The size's low 32 bits (upper ones in `*high` when given); on failure
// INVALID_FILE_SIZE with the last error set, and ERROR_SUCCESS on success.
DWORD GetFileSize(HANDLE file, DWORD* high);
// Cuts or extends the file at the file pointer. Needs GENERIC_WRITE.
BOOL SetEndOfFile(HANDLE file);
// Makes what was written durable. Needs GENERIC_WRITE.
BOOL FlushFileBuffers(HANDLE file);

// Fails on a folder (ERROR_ACCESS_DENIED) and on a file this program has open
// (ERROR_SHARING_VIOLATION).
BOOL DeleteFile(LPCWSTR path);
// The parent folder must exist (ERROR_PATH_NOT_FOUND); an existing file or
// folder of that name gives ERROR_ALREADY_EXISTS.
BOOL CreateDirectory(LPCWSTR path, void* security);
// The folder must be empty (ERROR_DIR_NOT_EMPTY).
BOOL RemoveDirectory(LPCWSTR path);
// Renames a file or folder, also into another folder. Fails with
// ERROR_ALREADY_EXISTS when the target exists; with MOVEFILE_REPLACE_EXISTING
// a file target is replaced in one step, so a reader sees the old file or the
// new one, never neither. Changing only the case of a name is allowed.
BOOL MoveFile(LPCWSTR from, LPCWSTR to);
BOOL MoveFileEx(LPCWSTR from, LPCWSTR to, DWORD flags);

// FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_NORMAL; INVALID_FILE_ATTRIBUTES
// with the last error set when nothing is there.
DWORD GetFileAttributes(LPCWSTR path);

}  // namespace ce
