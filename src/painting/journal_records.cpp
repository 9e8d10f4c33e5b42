// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "painting/journal_records.h"

#include "graphics/bmp.h"
#include "graphics/content_hash.h"

#include <optional>

namespace painting {

using graphics::Bitmap;
using graphics::Point;
using graphics::Rect;

namespace {

// The first byte of each record.
enum class Tag : std::uint8_t {
    // Each record starts with one of these tags as a byte; replayFrame() reads the fields that
    // follow in the same order the writers below put them.
    opening = 'O',   // fingerprint of the starting picture
    whitePage = 'F', // the painting becomes a white page of this form
    settled = 'S',   // fingerprint of what the picture file now holds
    pen = 'P',       // colour (3 bytes) and width of the lines that follow
    line = 'L',      // from (difference to the last point), to (difference to from)
    stepEnd = 'E',
    clear = 'C',
    undo = 'U',
    redo = 'R',
    whole = 'W', // a whole picture as a BMP file
    check = 'K', // an area and the fingerprint of its pixels
};

// Capacity reserved for frame_ up front, so a stroke's line records are appended without early
// reallocations.
constexpr std::size_t frameRoom = 64 * 1024;
// A stroke that goes on is handed over in parts of about this size.
constexpr std::size_t partSize = 4 * 1024;

// Writes records at the end of a frame. Bytes gather in a small buffer first
// and go to the frame together, which is what makes a line's record cheap.
class FrameWriter {
public:
    // Holds only a reference; buffered bytes reach the frame when the writer is destroyed, so
    // callers close the writer's scope before reading the frame's size or returning it.
    explicit FrameWriter(Frame& frame) : frame_(frame) {}
    ~FrameWriter() { flush(); }
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    void tag(Tag t) { byte(static_cast<std::uint8_t>(t)); }
    void byte(std::uint8_t b) {
        if (used_ == sizeof buffer_)
            flush();
        buffer_[used_++] = b;
    }
    // Unsigned base-128 number, low 7 bits first, with the high bit set on every byte but the
    // last: 300 is written as 0xAC then 0x02.
    void number(std::uint64_t n) {
        while (n >= 0x80) {
            byte(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        byte(static_cast<std::uint8_t>(n));
    }
    // Zigzag form, so small magnitudes of either sign stay one byte: 0, -1, 1 and -2 become 0, 1,
    // 2 and 3; -(n+1) keeps the most negative value representable.
    void signedNumber(std::int64_t n) {
        number(n < 0 ? (static_cast<std::uint64_t>(-(n + 1)) << 1 | 1)
                     : static_cast<std::uint64_t>(n) << 1);
    }
    // Eight bytes, least significant first, as FrameReader::word() reads them back.
    void word(std::uint64_t w) {
        for (int i = 0; i < 8; ++i)
            byte(static_cast<std::uint8_t>(w >> (8 * i)));
    }
    void rect(const Rect& r) {
        for (const int v : {r.left, r.top, r.right, r.bottom})
            signedNumber(v);
    }
    // The length goes through the buffer, and the buffer is flushed before the payload is appended
    // directly, so the frame holds them in that order.
    void bytes(std::span<const std::uint8_t> b) {
        number(b.size());
        flush();
        frame_.insert(frame_.end(), b.begin(), b.end());
    }

private:
    void flush() {
        frame_.insert(frame_.end(), buffer_, buffer_ + used_);
        used_ = 0;
    }

    Frame& frame_;
    std::uint8_t buffer_[64];
    std::size_t used_ = 0;
};

// Consumes a frame from the front; any read past its end throws JournalMismatch instead of
// yielding a value.
class FrameReader {
public:
    explicit FrameReader(std::span<const std::uint8_t> frame) : rest_(frame) {}

    bool atEnd() const { return rest_.empty(); }
    Tag tag() { return static_cast<Tag>(byte()); }
    std::uint8_t byte() {
        need(1);
        const std::uint8_t b = rest_[0];
        rest_ = rest_.subspan(1);
        return b;
    }
    // Undoes FrameWriter::number(); a number still continued after its tenth byte is rejected.
    std::uint64_t number() {
        std::uint64_t n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            n |= std::uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0)
                return n;
        }
        throw JournalMismatch("a number in the journal is too long");
    }
    // Undoes the zigzag form: 3 gives -(1) - 1 = -2, and 4 gives 2.
    std::int64_t signedNumber() {
        const std::uint64_t n = number();
        return (n & 1) != 0 ? -static_cast<std::int64_t>(n >> 1) - 1
                            : static_cast<std::int64_t>(n >> 1);
    }
    // Points and widths are held to within 2^30 of zero before narrowing to int.
    int coordinate() {
        const std::int64_t n = signedNumber();
        if (n < -(std::int64_t{1} << 30) || n > (std::int64_t{1} << 30))
            throw JournalMismatch("a point in the journal is out of range");
        return static_cast<int>(n);
    }
    std::uint64_t word() {
        std::uint64_t w = 0;
        for (int i = 0; i < 8; ++i)
            w |= std::uint64_t{byte()} << (8 * i);
        return w;
    }
    Rect rect() {
        Rect r;
        for (int* v : {&r.left, &r.top, &r.right, &r.bottom})
            *v = coordinate();
        return r;
    }
    // The returned span points into the frame, so it is valid only while that frame lives.
    std::span<const std::uint8_t> bytes() {
        const std::uint64_t size = number();
        need(size);
        const auto b = rest_.first(size);
        rest_ = rest_.subspan(size);
        return b;
    }

private:
    void need(std::uint64_t size) const {
        if (rest_.size() < size)
            throw JournalMismatch("a record of the journal is cut short");
    }
    std::span<const std::uint8_t> rest_;
};

Rect wholeOf(const Bitmap& picture) {
    return {0, 0, picture.width(), picture.height()};
}

// Width, height and depth, a flag byte with three channel masks when present, then the palette's
// size and three bytes per entry; readWhitePage() reads these fields in this order.
void writeForm(FrameWriter& out, const Bitmap& form) {
    out.number(static_cast<std::uint64_t>(form.width()));
    out.number(static_cast<std::uint64_t>(form.height()));
    out.number(static_cast<std::uint64_t>(form.bitsPerPixel()));
    const auto& masks = form.masks();
    out.byte(masks ? 1 : 0);
    if (masks)
        for (const std::uint32_t mask : {masks->red, masks->green, masks->blue})
            out.number(mask);
    out.number(form.palette().size());
    for (const graphics::Rgb& c : form.palette())
        for (const std::uint8_t channel : {c.r, c.g, c.b})
            out.byte(channel);
}

// A white picture in the form written by writeForm.
Bitmap readWhitePage(FrameReader& in) {
    // Also checks the depth, so a zero or an oversized value never reaches the Bitmap constructor.
    const auto dimension = [&in] {
        const std::uint64_t n = in.number();
        if (n == 0 || n > (std::uint64_t{1} << 30))
            throw JournalMismatch("a white page of the journal has no size");
        return static_cast<int>(n);
    };
    const int width = dimension(), height = dimension(), depth = dimension();
    std::optional<graphics::ChannelMasks> masks;
    // Braced initialisers evaluate left to right, so the masks and palette bytes are read in the
    // order written.
    if (in.byte() != 0)
        masks = graphics::ChannelMasks{static_cast<std::uint32_t>(in.number()),
                                       static_cast<std::uint32_t>(in.number()),
                                       static_cast<std::uint32_t>(in.number())};
    const std::uint64_t colours = in.number();
    if (colours > 256)
        throw JournalMismatch("a white page of the journal has too many colours");
    std::vector<graphics::Rgb> palette;
    for (std::uint64_t i = 0; i < colours; ++i)
        palette.push_back({in.byte(), in.byte(), in.byte()});
    Bitmap page(width, height, depth);
    page.setPalette(std::move(palette));
    page.setMasks(masks);
    return page;
}

// A frame of one tag and a picture's fingerprint.
Frame fingerprintFrame(Tag tag, const Bitmap& picture) {
    // The inner scope ends the writer, flushing its buffer before the frame is returned.
    Frame frame;
    {
        FrameWriter out(frame);
        out.tag(tag);
        out.word(graphics::pictureHash(picture));
    }
    return frame;
}

// Where the picture the replay starts from is told of first: the index of
// that frame.
std::optional<std::size_t> startingFrame(std::span<const Frame> frames, std::uint64_t start) {
    // Returns the first frame whose opening or settled fingerprint equals `start`; empty frames
    // are skipped.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        FrameReader in(frames[i]);
        if (in.atEnd())
            continue;
        const Tag tag = in.tag();
        if ((tag == Tag::opening || tag == Tag::settled) && in.word() == start)
            return i;
    }
    return std::nullopt;
}

// Makes the changes of one frame again.
void replayFrame(Painting& painting, std::span<const std::uint8_t> frame) {
    FrameReader in(frame);
    // Both start afresh for every frame, matching restart(), which makes the recorder restate the
    // pen and write points relative to the origin in each new frame.
    Point last{};
    graphics::Pen pen;
    while (!in.atEnd()) {
        switch (in.tag()) {
        case Tag::opening:
        case Tag::settled:
            in.word();
            break;
        // The replayed painting becomes the described blank page before the frame's later records
        // apply to it.
        case Tag::whitePage:
            painting.replace(readWhitePage(in));
            painting.clearAfresh();
            break;
        case Tag::pen: {
            const std::uint8_t r = in.byte(), g = in.byte(), b = in.byte();
            pen.colour = graphics::Colour(r, g, b);
            pen.width = in.coordinate();
            break;
        }
        case Tag::line: {
            const Point from{last.x + in.coordinate(), last.y + in.coordinate()};
            const Point to{from.x + in.coordinate(), from.y + in.coordinate()};
            painting.redrawLine(from, to, pen);
            last = to;
            break;
        }
        case Tag::stepEnd:
            painting.endRedrawnStep();
            break;
        case Tag::clear:
            painting.clear();
            break;
        case Tag::undo:
            painting.undo();
            break;
        case Tag::redo:
            painting.redo();
            break;
        case Tag::whole:
            painting.replaceWhole(graphics::bmp::read(in.bytes()));
            break;
        // Replay stops with JournalMismatch as soon as a replayed area hashes differently from
        // what was recorded.
        case Tag::check: {
            const Rect area = in.rect();
            if (graphics::areaHash(painting.current(), area) != in.word())
                throw JournalMismatch("a change of the journal gives other pixels");
            break;
        }
        default:
            throw JournalMismatch("the journal holds a record of an unknown kind");
        }
    }
}

} // namespace

JournalRecorder::JournalRecorder(FrameSink sink) : sink_(std::move(sink)) {
    frame_.reserve(frameRoom);
}

Frame JournalRecorder::opening(const Bitmap& start) {
    return fingerprintFrame(Tag::opening, start);
}

// The frame carries the fingerprint of Painting::whitePage(), so startingFrame() finds it when
// replay begins from that page, and the whitePage record that follows then gives it the recorded
// form.
Frame JournalRecorder::openingOnWhitePage(const Bitmap& form) {
    Frame frame = fingerprintFrame(Tag::opening, Painting::whitePage());
    {
        FrameWriter out(frame);
        out.tag(Tag::whitePage);
        writeForm(out, form);
    }
    return frame;
}

Frame JournalRecorder::settled(const Bitmap& picture) {
    return fingerprintFrame(Tag::settled, picture);
}

void JournalRecorder::aboutToChange(const Bitmap& picture) {
    if (sink_.aboutToChange)
        sink_.aboutToChange(picture);
}

// A pen record is written only when this frame has none yet or the pen changed. Points are
// differences: after a line ending at (10,10), a line from (12,10) to (15,14) writes 2, 0, 3, 4,
// each one byte.
void JournalRecorder::line(const Bitmap& picture, Point from, Point to, const graphics::Pen& pen,
                           const Rect& drawn) {
    {
        FrameWriter out(frame_);
        if (!penTold_ || pen.width != pen_.width || !(pen.colour == pen_.colour)) {
            const graphics::Rgb colour = pen.colour.resolve();
            out.tag(Tag::pen);
            for (const std::uint8_t channel : {colour.r, colour.g, colour.b})
                out.byte(channel);
            out.signedNumber(pen.width);
            pen_ = pen;
            penTold_ = true;
        }
        out.tag(Tag::line);
        out.signedNumber(from.x - last_.x);
        out.signedNumber(from.y - last_.y);
        out.signedNumber(to.x - from.x);
        out.signedNumber(to.y - from.y);
    }
    last_ = to;
    lastDrawn_ = drawn;
    // A long stroke is handed to the sink in parts, each closed by a check of the last line drawn.
    if (frame_.size() >= partSize)
        handOverPart(picture);
}

void JournalRecorder::addCheck(const Bitmap& picture, const Rect& area) {
    FrameWriter out(frame_);
    out.tag(Tag::check);
    out.rect(area);
    out.word(graphics::areaHash(picture, area));
}

// The check is appended, and if the sink declines the frame, it is cut back to the lines alone, so
// they keep gathering and the next line triggers another attempt.
void JournalRecorder::handOverPart(const Bitmap& picture) {
    const std::size_t lines = frame_.size();
    addCheck(picture, lastDrawn_);
    if (sink_.tryTake(frame_))
        restart();
    else
        frame_.resize(lines); // the next line tries again
}

// Unlike handOverPart(), the sink always takes the frame here.
void JournalRecorder::finish(const Bitmap& picture, const Rect& area) {
    addCheck(picture, area);
    sink_.take(frame_);
    restart();
}

// Resetting the last point and the pen makes the next frame replayable on its own.
void JournalRecorder::restart() {
    frame_.clear();
    lastDrawn_ = {};
    last_ = {};
    penTold_ = false;
}

void JournalRecorder::stepEnded(const Bitmap& picture) {
    // The temporary writer is destroyed at the end of this statement, flushing the tag before
    // finish() adds the check.
    FrameWriter(frame_).tag(Tag::stepEnd);
    finish(picture, lastDrawn_);
}

void JournalRecorder::cleared(const Bitmap& picture) {
    FrameWriter(frame_).tag(Tag::clear);
    finish(picture, wholeOf(picture));
}

// The whole picture goes into the journal as a BMP file, which replay decodes with
// graphics::bmp::read().
void JournalRecorder::replacedWhole(const Bitmap& picture) {
    {
        FrameWriter out(frame_);
        out.tag(Tag::whole);
        out.bytes(graphics::bmp::write(picture));
    }
    finish(picture, wholeOf(picture));
}

void JournalRecorder::undone(const Bitmap& picture, const Rect& area) {
    FrameWriter(frame_).tag(Tag::undo);
    finish(picture, area);
}

void JournalRecorder::redone(const Bitmap& picture, const Rect& area) {
    FrameWriter(frame_).tag(Tag::redo);
    finish(picture, area);
}

// Replays from the frame that names the current picture's fingerprint and counts the frames that
// carry changes.
std::size_t replayJournal(Painting& painting, std::span<const Frame> frames) {
    const auto first = startingFrame(frames, graphics::pictureHash(painting.current()));
    if (!first)
        throw JournalMismatch("the journal does not start from this picture");
    std::size_t changes = 0;
    for (std::size_t i = *first; i < frames.size(); ++i) {
        replayFrame(painting, frames[i]);
        FrameReader in(frames[i]);
        // An empty frame counts as settled, so it is not counted as a change.
        const Tag tag = in.atEnd() ? Tag::settled : in.tag();
        if (tag != Tag::opening && tag != Tag::settled)
            ++changes;
    }
    // A stroke cut short by the end of the program ends here.
    painting.endRedrawnStep();
    return changes;
}

} // namespace painting
