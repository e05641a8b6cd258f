// The settings database file, which holds every preference record of the
// engine and the game: "<title>-Settings.pdb" in the save directory, read
// whole at the start and written whole at every stop (the store's
// operations are in vuv/prefs.h). Only the builds that keep their records in
// this file have these calls.
#pragma once

#include "vuv/prefs.h"

// Reads the file, from the save directory or else from the install
// directory, into memory. 0; -12 when already read, when neither place has
// a file that opens, or when it is shorter than its header; -1 when its
// entries or data are damaged, with nothing loaded.
ZQStatus ZQReadSettingsFile();
// Writes an empty database (its header and gap, 80 bytes) in the save
// directory, creating the directory, and takes it as the database's file;
// the records in memory stay as they are. -1 when the file cannot be
// written, or when a file of that name already exists: a file is never
// overwritten here.
ZQStatus ZQCreateSettingsFile();
// Replaces the database's file with the records in memory, newest first,
// through a temporary file that is renamed over it; -1 on any failure, with
// the old file left whole.
ZQStatus ZQWriteSettingsFile();
// Frees every record; when a file was read, deletes it and forgets it; 0.
ZQStatus ZQDeleteSettingsFile();
