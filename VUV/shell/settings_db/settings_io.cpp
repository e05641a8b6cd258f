// The settings database on storage: found, read whole, created, replaced
// whole. A file on storage is only ever replaced by a complete new one
// (written beside it, flushed, renamed over it), and a file that cannot be
// read is set aside rather than overwritten, so no failure loses records.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ce/files.h"
#include "ce/kernel.h"
#include "engine.h"
#include "settings_db.h"
#include "vuv/settings_db.h"
#include "vuv/system.h"

using vuv::settings::Database;
using vuv::settings::TheDatabase;

namespace {

constexpr char16_t kNameSuffix[] = u"-Settings";
constexpr char16_t kTemporarySuffix[] = u".tmp";
constexpr char16_t kAsideSuffix[] = u".bad";

std::u16string DatabaseName() { return std::u16string(vuv::shell::State().engine.windowTitle) + kNameSuffix; }

std::u16string DatabasePath(std::uint8_t choice, std::uint8_t createDirectories) {
  char16_t path[vuv::kPathCapacity];
  if (ZQBuildDataPath(path, DatabaseName().c_str(), 1, choice, createDirectories) < 0) return {};
  return path;
}

enum class ReadResult { NotOpened, Failed, TooLarge, Read };

ReadResult ReadWholeFile(const std::u16string& path, std::vector<std::uint8_t>& bytes) {
  if (path.empty()) return ReadResult::NotOpened;
  ce::HANDLE file =
      ce::CreateFile(path.c_str(), ce::GENERIC_READ, ce::FILE_SHARE_READ, nullptr, ce::OPEN_EXISTING, 0, nullptr);
  if (file == ce::INVALID_HANDLE_VALUE) return ReadResult::NotOpened;
  ce::DWORD high = 0;
  ce::DWORD size = ce::GetFileSize(file, &high);
  ReadResult result = ReadResult::Failed;
  if (size == ce::INVALID_FILE_SIZE && ce::GetLastError() != ce::ERROR_SUCCESS) {
    result = ReadResult::Failed;
  } else if (high != 0 || size > vuv::settings::kMaxFileSize) {
    result = ReadResult::TooLarge;
  } else {
    bytes.resize(size);
    ce::DWORD done = 0;
    if (ce::ReadFile(file, bytes.data(), size, &done, nullptr) && done == size) result = ReadResult::Read;
  }
  ce::CloseHandle(file);
  return result;
}

struct Piece {
  const std::uint8_t* data;
  std::size_t size;
};

bool WritePieces(ce::HANDLE file, const std::vector<Piece>& pieces) {
  for (const Piece& piece : pieces) {
    ce::DWORD done = 0;
    if (!ce::WriteFile(file, piece.data, static_cast<ce::DWORD>(piece.size), &done, nullptr) || done != piece.size)
      return false;
  }
  return ce::FlushFileBuffers(file) != 0;
}

// Writes the pieces into "<path>.tmp" and renames that to `path`, replacing
// a file there only when asked. On failure the temporary file goes and
// `path` is as it was.
bool WriteThroughTemporary(const std::u16string& path, const std::vector<Piece>& pieces, bool replace) {
  std::u16string temporary = path + kTemporarySuffix;
  ce::HANDLE file = ce::CreateFile(temporary.c_str(), ce::GENERIC_WRITE, 0, nullptr, ce::CREATE_ALWAYS, 0, nullptr);
  if (file == ce::INVALID_HANDLE_VALUE) return false;
  bool ok = WritePieces(file, pieces);
  ok = ce::CloseHandle(file) && ok;
  ok = ok && ce::MoveFileEx(temporary.c_str(), path.c_str(), replace ? ce::MOVEFILE_REPLACE_EXISTING : 0);
  if (!ok) ce::DeleteFile(temporary.c_str());
  return ok;
}

void FreeRecords(Database& db) { db.records.clear(); }

void ForgetHeader(Database& db) {
  db.header = vuv::settings::Header{};
  db.appInfo.clear();
  db.sortInfo.clear();
}

// The object writes itself at the program's exit when the stop did not. The
// hook is registered once a file has been read, after the file services it
// needs were set up, so it runs before they are torn down.
void CloseAtExit() {
  if (TheDatabase().loaded) ZQCloseSettings();
}

void WriteAtExit() {
  static const bool registered = std::atexit(CloseAtExit) == 0;
  (void)registered;
}

// Nothing of a failed read stays. Only a file whose content was refused (or
// that is too large to be a settings file) is marked to be set aside; one that
// could not be read whole this time (a read error, no memory) stays where it
// is, and the next start tries again.
ZQStatus Refuse(Database& db, const std::u16string& path, ZQStatus status, bool damaged) {
  ForgetHeader(db);
  if (damaged) db.refusedPath = path;
  ZQTrace(vuv::trace::kError, "ZQReadSettingsFile: settings file not read (%hd)", status);
  return status;
}

}  // namespace

ZQStatus ZQReadSettingsFile() {
  Database& db = TheDatabase();
  if (db.loaded) return vuv::status::kNoSettingsFile;
  ForgetHeader(db);
  db.refusedPath.clear();
  std::vector<std::uint8_t> bytes;
  std::u16string path = DatabasePath(0, 0);
  ReadResult result = ReadWholeFile(path, bytes);
  if (result == ReadResult::NotOpened) {
    path = DatabasePath(1, 0);
    result = ReadWholeFile(path, bytes);
  }
  if (result == ReadResult::NotOpened) return vuv::status::kNoSettingsFile;
  db.path = path;
  if (result == ReadResult::Failed) return Refuse(db, path, vuv::status::kFailed, false);
  if (result == ReadResult::TooLarge) return Refuse(db, path, vuv::status::kFailed, true);

  vuv::settings::ParsedFile parsed;
  if (ZQStatus st = vuv::settings::ParseSettingsFile(bytes.data(), bytes.size(), parsed); st < 0)
    return Refuse(db, path, st, true);
  // Records made before the read stay in front, so they win over the file's.
  std::list<vuv::settings::Record> read;
  for (const vuv::settings::FileRecord& r : parsed.records) {
    auto block = vuv::settings::AllocateBlock(r.size);
    if (!block) return Refuse(db, path, vuv::status::kFailed, false);
    std::copy(r.data, r.data + r.size, block.get());
    read.push_back(vuv::settings::Record{r.type, r.id, r.size, std::move(block)});
  }
  db.records.splice(db.records.end(), read);
  db.header = parsed.header;
  db.appInfo.assign(parsed.appInfo.data, parsed.appInfo.data + parsed.appInfo.size);
  db.sortInfo.assign(parsed.sortInfo.data, parsed.sortInfo.data + parsed.sortInfo.size);
  db.loaded = true;
  WriteAtExit();
  return vuv::status::kOk;
}

ZQStatus ZQCreateSettingsFile() {
  std::u16string path = DatabasePath(0, 1);
  if (path.empty()) return vuv::status::kFailed;
  vuv::settings::Header header;
  header.name = vuv::settings::NarrowName(DatabaseName().c_str());
  header.creator = ZQGetCreatorId();
  std::vector<std::uint8_t> head = vuv::settings::EncodeSettingsHead(header, 0, 0, {});
  if (!WriteThroughTemporary(path, {{head.data(), head.size()}}, false)) return vuv::status::kFailed;
  TheDatabase().path = path;
  return vuv::status::kOk;
}

ZQStatus ZQWriteSettingsFile() {
  Database& db = TheDatabase();
  if (db.path.empty()) return vuv::status::kFailed;
  std::vector<vuv::settings::FileRecord> shapes;
  for (const vuv::settings::Record& r : db.records) shapes.push_back({r.type, r.id, r.data.get(), r.size});
  std::vector<std::uint8_t> head =
      vuv::settings::EncodeSettingsHead(db.header, db.appInfo.size(), db.sortInfo.size(), shapes);
  if (head.empty()) return vuv::status::kFailed;
  std::vector<Piece> pieces{{head.data(), head.size()}};
  for (const std::vector<std::uint8_t>* block : {&db.appInfo, &db.sortInfo}) {
    if (!block->empty()) pieces.push_back({block->data(), block->size()});
  }
  for (const vuv::settings::FileRecord& r : shapes) {
    if (r.size > 0) pieces.push_back({r.data, r.size});
  }
  if (!WriteThroughTemporary(db.path, pieces, true)) {
    ZQTrace(vuv::trace::kError, "ZQWriteSettingsFile: not written, the previous file is kept");
    return vuv::status::kFailed;
  }
  return vuv::status::kOk;
}

ZQStatus ZQDeleteSettingsFile() {
  Database& db = TheDatabase();
  FreeRecords(db);
  if (db.loaded) {
    ce::DeleteFile(db.path.c_str());
    db.path.clear();
    ForgetHeader(db);
    db.loaded = false;
  }
  return vuv::status::kOk;
}

// A file that was found but refused is renamed aside first; when that fails
// no new file is made, and the program runs on its defaults with nothing
// written at the stop.
ZQStatus ZQOpenSettings() {
  if (ZQReadSettingsFile() == vuv::status::kOk) return vuv::status::kOk;
  Database& db = TheDatabase();
  if (!db.refusedPath.empty()) {
    std::u16string aside = db.refusedPath + kAsideSuffix;
    if (!ce::MoveFileEx(db.refusedPath.c_str(), aside.c_str(), ce::MOVEFILE_REPLACE_EXISTING))
      return vuv::status::kFailed;
  }
  if (ZQStatus st = ZQCreateSettingsFile(); st < 0) return st;
  return ZQReadSettingsFile();
}

ZQStatus ZQCloseSettings() {
  Database& db = TheDatabase();
  ZQStatus status = vuv::status::kOk;
  if (db.loaded) {
    status = ZQWriteSettingsFile();
    db.loaded = false;
  }
  FreeRecords(db);
  return status;
}

ZQStatus ZQFlushSettings() { return TheDatabase().loaded ? ZQWriteSettingsFile() : vuv::status::kOk; }
