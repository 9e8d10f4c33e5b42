// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace graphics {

// The program's own failure messages. Each has one text, in the table in
// error.cpp; "%s" in it stands for the file the failure names.
enum class Message : std::uint8_t {
    cannotOpenFile,
    cannotCreateFile,
    streamReadError,
    streamWriteError,
    bitmapNotValid,
    outOfResources,
    pictureTooLarge,
    pictureNotReadable,
    printingNotAvailable,
    cannotShowFolder,
    // The data folder of the packaged build.
    cannotCreateFolder,
    cannotCreateDataFolder,
    noDataFolder,
    journalNotApplied,
};

// The message's text as the table gives it, "%s" included.
std::string_view textOf(Message message);

// A failure with one of the program's messages, the file it names (shown in place
// of "%s", else kept for whoever looks into the failure) and the system's error
// number (errno) when a system call failed, else 0. It ends the handler it happens
// in and is reported once, at the event loop, where its text is built.
class Error : public std::exception {
public:
    explicit Error(Message message, std::string path = {}, int systemError = 0)
        : message_(message), path_(std::move(path)), systemError_(systemError) {}

    Message message() const { return message_; }
    const std::string& path() const { return path_; }
    int systemError() const { return systemError_; }

    // The message's text without the file: failureText() gives the whole text.
    const char* what() const noexcept override;

private:
    Message message_;
    std::string path_;
    int systemError_;
};

// The message of a failure that ends a handler: ours with the file in place of
// "%s" (a folder's message adds the system's reason and what to do); "Out of
// system resources" when memory ran out; any other exception's own.
std::string failureText(const std::exception& failure);

// The text shown for a message: a full stop is appended when its last character
// sorts after '.'.
std::string reportText(const std::string& message);

} // namespace graphics
