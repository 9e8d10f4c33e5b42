// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The low-level file operations of the picture files (Linux). Paths are used exactly as given;
// a failure (graphics::Error) names the path exactly as it was given, with errno where a
// system call failed.

#include "graphics/error.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace storage::files {

// Files larger than this are refused by readAll (outOfResources).
inline constexpr std::uint64_t maxFileSize = std::uint64_t{1} << 30; // 1 GiB

// The folder of the running executable (from /proc/self/exe), ending with '/'.
// Throws graphics::Error(cannotOpenFile, "/proc/self/exe") if the system cannot tell.
std::string programFolder();

// The program's folder in the user's data folder: $XDG_DATA_HOME/quarvel/ when that
// is an absolute path, else $HOME/.local/share/quarvel/, ending with '/'. It is only
// named here, not created. Throws graphics::Error(noDataFolder) when neither
// variable gives an absolute path.
std::string userDataFolder();

// Creates a folder and any missing parents, new ones private to the user (0700).
// Throws graphics::Error(failure, the path without its closing '/', errno) when
// it cannot.
void makeFolders(const std::string& path,
                 graphics::Message failure = graphics::Message::cannotCreateFolder);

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

// True only for a regular file itself, not a link to one.
bool isPlainFile(const std::string& path);

// Exchanges the names of two files in one atomic step (renameat2 with RENAME_EXCHANGE),
// made durable. False when it cannot (one missing, a file system without exchange, ...),
// and then nothing changed; never throws.
bool exchange(const std::string& first, const std::string& second);

// Reads a whole regular file.
// Throws graphics::Error: cannotOpenFile when it cannot be opened or is not a regular
// file (a folder, a device, a pipe); streamReadError on a read error; outOfResources
// when it is larger than maxFileSize.
// A zero-length file gives an empty vector.
std::vector<std::uint8_t> readAll(const std::string& path);

// Replaces the file's whole content, finding a way where one exists:
//  1. atomically: writes a temporary file in the target's folder
//     (".<name>.quarvel-save-XXXXXX"),
//     flushes it to disk, renames it over the target and flushes the folder. A new
//     file gets mode 0666 less the umask; a replaced file keeps its mode and, when
//     running as root, its owner and group.
//  2. when the folder refuses that (no permission to add or replace a name, no room
//     or quota for a second copy) but the target is a writable regular file: in
//     place, without truncating first, then cut to the new length and flushed.
// A symbolic link is written through to the file at the end of its chain, which is
// replaced in its own folder; the link stays a link.
// On failure no temporary file is left, the previous target is left whole (in place,
// as far as the system lets the old content be written back), and graphics::Error is
// thrown:
//   cannotCreateFile  the file cannot be created or replaced (folder missing or
//                     read-only, target a folder, target a read-only file, ...)
//   streamWriteError  writing stopped short (disk full, file too large, EIO)
// Before rewriting in place, `keepWholeCopy` (when given) is handed the new content
// to keep whole elsewhere, so that a kill midway cannot lose it; it returns the
// copy's path, which is removed once the rewrite is on disk. Should it throw, the
// rewrite goes ahead without a copy, as the only way left to save.
using WholeCopy = std::function<std::string(std::span<const std::uint8_t>)>;
void writeAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                     const WholeCopy& keepWholeCopy = {});

// Writes a new file private to the user (0600), whole or not at all: a temporary in
// `folder` (ending with '/'), flushed to disk, then given the first free name of
// nameFor(1), nameFor(2), ... up to maxNameAttempts; an existing file is never
// replaced. Returns the full path. Throws graphics::Error naming folder + nameFor(1):
// cannotCreateFile when no name could be given, streamWriteError when writing
// stopped short.
inline constexpr int maxNameAttempts = 1000;
using NameFor = std::function<std::string(int)>;
std::string writeNewFile(const std::string& folder, const NameFor& nameFor,
                         std::span<const std::uint8_t> bytes);

// Gives the file `from` the first free name of nameFor(1), nameFor(2), ... in `folder`
// (ending with '/'), never replacing a file; returns the new full path, or nothing
// when no name could be given (errno set: EXDEV for another file system).
std::optional<std::string> renameToFreeName(const std::string& from, const std::string& folder,
                                            const NameFor& nameFor);

// What our temporaries carry between the name of the file they stand for and the
// six letters or digits mkostemp chooses; no file of the user's is named so.
inline constexpr const char* temporaryMark = ".quarvel-save-";

// Removes what a save killed midway leaves behind: regular files of the user's own
// in `folder` (ending with '/') named "." + one of `names` + temporaryMark + six
// letters or digits, the form of our temporaries. Nothing else is touched; never
// throws.
void removeStaleTemporaries(const std::string& folder, std::span<const std::string> names);

// Test seam: the low-level write that writeAtomically calls for the file's bytes
// (also when rewriting in place),
// with ::write's contract (bytes written, or -1 with errno set). An empty function
// restores ::write. Only tests set it.
using WriteFunction = std::function<long(int fd, const void* data, std::size_t size)>;
void setWriteFunctionForTesting(WriteFunction write);

} // namespace storage::files
