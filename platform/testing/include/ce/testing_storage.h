// Looking into and breaking the device's storage from a test.
#pragma once

#include <string>

namespace ce::testing {

// File operations that can be made to fail, and the last error each sets:
//   Create  CreateFile with CREATE_NEW, CREATE_ALWAYS, OPEN_ALWAYS or
//           TRUNCATE_EXISTING                                 ERROR_ACCESS_DENIED
//   Open    CreateFile with OPEN_EXISTING                       ERROR_ACCESS_DENIED
//   Read    ReadFile                                            ERROR_READ_FAULT
//   Write   WriteFile (nothing written), SetEndOfFile           ERROR_WRITE_FAULT
//   Seek    SetFilePointer                                      ERROR_READ_FAULT
//   Size    GetFileSize                                         ERROR_READ_FAULT
//   Delete  DeleteFile, RemoveDirectory                         ERROR_ACCESS_DENIED
//   CreateDirectory                                             ERROR_ACCESS_DENIED
//   Rename  MoveFile, MoveFileEx                                ERROR_ACCESS_DENIED
//   Flush   FlushFileBuffers                                    ERROR_WRITE_FAULT
// A fault counts only calls that got as far as the host (a bad handle or path
// fails as usual, without using it up).
enum class FileOp { Create, Open, Read, Write, Seek, Size, Delete, CreateDirectory, Rename, Flush };

// `op` succeeds `skip` more times, then fails `count` times. Replaces any
// fault already set for `op`.
void FailFileOp(FileOp op, int skip = 0, int count = 1);
void ClearFileFaults();

// The host path a device path maps to now; empty when the path is refused.
std::string HostPath(const std::u16string& devicePath);

// Where the next registry save stops: halfway through writing the temporary
// file, or with it complete and synced but before it replaces the registry
// file. The change then fails with ERROR_WRITE_FAULT, the registry keeps its
// previous contents in memory and on storage, and the temporary file is
// removed.
enum class RegistrySaveFault { WhileWritingTemp, BeforeRename };
void FailNextRegistrySave(RegistrySaveFault stage);

}  // namespace ce::testing
