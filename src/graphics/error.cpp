// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/error.h"

#include <array>
#include <cstring>
#include <new>

namespace graphics {

namespace {

// Each message's row holds its text with "%s", whether failureText appends the system's reason,
// and the advice that failureText adds after ". ".
struct MessageRow {
    Message message;
    std::string_view text;
    // Whether the system's reason follows the text (the older messages keep
    // their words as they have always been).
    bool tellsReason = false;
    // Told after the text and the reason: what the user can do.
    std::string_view advice = {};
};

// This advice is used only by the cannotCreateDataFolder row, after its text and reason.
constexpr std::string_view folderAdvice =
    "Quarvel keeps its pictures there: make sure you may write to it, or set XDG_DATA_HOME to a "
    "folder you may write to";

// One row per message, in the order of the enum.
constexpr std::array<MessageRow, 14> messageTable{{
    {Message::cannotOpenFile, "Cannot open file %s"},
    {Message::cannotCreateFile, "Cannot create file %s"},
    {Message::streamReadError, "Stream read error"},
    {Message::streamWriteError, "Stream write error"},
    {Message::bitmapNotValid, "Bitmap image is not valid"},
    {Message::outOfResources, "Out of system resources"},
    {Message::pictureTooLarge,
     "The picture %s is too large: Quarvel takes pictures of at most 100 megapixels"},
    {Message::pictureNotReadable, "The picture %s is damaged or of a kind Quarvel cannot read"},
    {Message::printingNotAvailable, "Printing is not available: %s"},
    {Message::cannotShowFolder, "No file manager could show the folder %s"},
    {Message::cannotCreateFolder, "Cannot create folder %s", true},
    {Message::cannotCreateDataFolder, "Cannot create folder %s", true, folderAdvice},
    {Message::noDataFolder, "Cannot tell where to keep the pictures", true,
     "Set HOME or XDG_DATA_HOME to a folder given from the root, such as /home/name"},
    {Message::journalNotApplied,
     "The drawing kept since the last close does not fit the painting or is damaged, so it was "
     "not added to it. It is kept in %s"},
}};

// Checks at compile time that row i holds the message whose enum value is i. textOf and
// failureText index the table by that value, so reordering either the enum or the table fails the
// build.
constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < messageTable.size(); ++i)
        if (static_cast<std::size_t>(messageTable[i].message) != i)
            return false;
    return true;
}
static_assert(inEnumOrder(), "messageTable lists the messages in the order of the enum");

constexpr std::string_view placeholder = "%s";

} // namespace

// This is a direct index by the enum value, and it relies on the static_assert above.
std::string_view textOf(Message message) {
    return messageTable[static_cast<std::size_t>(message)].text;
}

const char* Error::what() const noexcept {
    return textOf(message_).data(); // the table's texts are string literals
}

std::string failureText(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const Error*>(&failure)) {
        std::string text(textOf(error->message()));
        // Only the first "%s" is replaced. A text without one, such as "Stream read error", keeps
        // the path out of the message.
        const std::size_t at = text.find(placeholder);
        if (at != std::string::npos)
            text.replace(at, placeholder.size(), error->path());
        const MessageRow& row = messageTable[static_cast<std::size_t>(error->message())];
        // A systemError of 0 adds no reason, even on a row that tells one. For example,
        // cannotCreateDataFolder with path /d and a nonzero errno gives "Cannot create folder /d:
        // <strerror text>. Quarvel keeps its pictures there…".
        if (row.tellsReason && error->systemError() != 0)
            text += std::string(": ") + std::strerror(error->systemError());
        if (row.advice.empty())
            return text;
        return text + ". " + std::string(row.advice);
    }
    // A failed allocation gets the outOfResources text, which has no file to name.
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return std::string(textOf(Message::outOfResources));
    return failure.what();
}

// "Stream read error" ends in 'r', which sorts after '.', so it becomes "Stream read error.". A
// text ending in '.', '!' or ')' sorts at or before '.', so it is left as it is, as is an empty
// one. A final digit sorts after '.', so "100" gets a full stop.
std::string reportText(const std::string& message) {
    if (!message.empty() && message.back() > '.')
        return message + ".";
    return message;
}

} // namespace graphics
