#pragma once

// The low-level file operations of the picture files (Linux). Paths are used exactly as given;
// messages carry the path in place of "%s" exactly as it was given.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace toolkit::files {

// Files larger than this are refused by readAll ("Out of system resources").
inline constexpr std::uint64_t maxFileSize = std::uint64_t{1} << 30; // 1 GiB

// The folder of the running executable (from /proc/self/exe), ending with '/'.
// Throws toolkit::Error("Cannot open file /proc/self/exe") if the system cannot tell.
std::string programFolder();

// The program's folder in the user's data folder: $XDG_DATA_HOME/quarvel/ when that
// is an absolute path, else $HOME/.local/share/quarvel/, ending with '/'. It is only
// named here, not created. Throws toolkit::Error("Cannot create file quarvel") when
// neither variable gives an absolute path.
std::string userDataFolder();

// Creates a folder and any missing parents, new ones private to the user (0700).
// Throws toolkit::Error("Cannot create file " + path) when it cannot.
void makeFolders(const std::string& path);

// True only when a regular file (or a link to one) of that name is present; a folder
// of that name counts as absent.
bool exists(const std::string& path);

// Deletes a file. False on failure (missing, a folder, no permission); never throws.
bool remove(const std::string& path);

// Gives a file a new name; never replaces an existing one (renameat2 with
// RENAME_NOREPLACE, or link() + unlink() where the file system does not support that).
// False on failure (missing source, target present, ...); never throws.
bool renameNoReplace(const std::string& from, const std::string& to);

// Renames a file over the target atomically (rename()). False on failure; never throws.
bool replace(const std::string& from, const std::string& to);

// Reads a whole regular file.
// Throws toolkit::Error: "Cannot open file " + path when it cannot be opened or is not
// a regular file (a folder, a device, a pipe); "Stream read error" on a read error;
// "Out of system resources" when it is larger than maxFileSize.
// A zero-length file gives an empty vector.
std::vector<std::uint8_t> readAll(const std::string& path);

// Replaces the file's whole content atomically: writes a temporary file in the same
// folder (".<name>.XXXXXX"), flushes it to disk, renames it over the target and
// flushes the folder. A new file gets mode 0666 less the umask; a replaced file keeps
// its mode. On failure the temporary file is removed, the previous target is left
// whole, and toolkit::Error is thrown:
//   "Cannot create file " + path  the file cannot be created or replaced (folder
//                                 missing or read-only, target a folder, target a
//                                 read-only file, ...)
//   "Stream write error"          writing stopped short (disk full, file too large, EIO)
void writeAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Test seam: the low-level write that writeAtomically calls for the file's bytes,
// with ::write's contract (bytes written, or -1 with errno set). An empty function
// restores ::write. Only tests set it.
using WriteFunction = std::function<long(int fd, const void* data, std::size_t size)>;
void setWriteFunctionForTesting(WriteFunction write);

} // namespace toolkit::files
