// What the device does for a program when it starts: the owner's name in the
// registry, and the program's installation from its own install manifest.
#pragma once

namespace ce::detail {

// Writes the profile's owner name to HKEY_CURRENT_USER "ControlPanel\Owner":
// value "Owner" (REG_BINARY, UTF-16LE and a zero unit) on a Pocket PC or Palm
// PC, value "Name" (REG_SZ) on a Smartphone.
void WriteOwnerName();

// Installs the program as the device's installer would. The manifest is the
// resource VUVINST 1, UTF-8 lines "key <path>" (once) and "file <n> <NAME>",
// each file's bytes being resource VUVFILE n. Creates "\Program Files\<program>",
// writes each file there when it is missing or different, and sets
// HKEY_LOCAL_MACHINE\<path> "InstallDir" to that folder unless it is set. A
// program without a manifest has nothing to install; a malformed manifest is
// reported on stderr and nothing is installed.
void InstallProgram();

// Forgets the registry's cached contents and open keys, the open files'
// bookkeeping and any injected storage faults, so that the device can start
// over on another storage root.
void ResetStorageState();

}  // namespace ce::detail
