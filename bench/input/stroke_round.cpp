// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stroke_round.h"

#include "child_process.h"
#include "window_pixels.h"
#include "window_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

namespace bench::input {

using support::Clock;
using support::Damage;
using namespace std::chrono_literals;

namespace {

// A motion a drawing may still answer: older ones are not waited for.
constexpr std::size_t answerWindow = 64;
// How long the last motions may take to show.
constexpr auto settleTime = 300ms;

// shownAt is the time of the first drawing that held the point; damage is that drawing's 1-based
// number in the stroke, -1 while none has.
struct Motion {
    Point inWindow;
    Clock::time_point sentAt;
    std::optional<Clock::time_point> shownAt;
    long damage = -1;
};

// Right and bottom edges are excluded, as with the painting area.
bool holds(const Damage& d, Point p) {
    return p.x >= d.x && p.x < d.x + d.width && p.y >= d.y && p.y < d.y + d.height;
}

class Stroke {
public:
    Stroke(const Target& target) : target_(target), display_(target.watch.display()) {}

    // A present press sends a button 1 event (true presses, false releases) and no motion; the
    // flush makes the event leave now, so the time taken right after is close to the send.
    void send(Point client, std::optional<bool> press) {
        const Point screen{target_.clientOnScreen.x + client.x,
                           target_.clientOnScreen.y + client.y};
        if (press)
            XTestFakeButtonEvent(display_, 1, *press, CurrentTime);
        else
            XTestFakeMotionEvent(display_, DefaultScreen(display_), screen.x, screen.y,
                                 CurrentTime);
        XFlush(display_);
    }

    void move(Point client) {
        send(client, std::nullopt);
        motions_.push_back(
            {{target_.clientInWindow.x + client.x, target_.clientInWindow.y + client.y},
             Clock::now(),
             {},
             -1});
    }

    // Reads the X server until `deadline` and matches each drawing with the
    // motions whose points it holds.
    void pumpUntil(Clock::time_point deadline) {
        target_.watch.pumpUntil(deadline);
        auto& damages = target_.watch.damages();
        // Drawings into other windows are removed without being counted.
        for (; !damages.empty(); damages.pop_front()) {
            const Damage& d = damages.front();
            if (d.window != target_.window)
                continue;
            ++damageCount_;
            drawnPixels_ += static_cast<double>(d.width) * d.height;
            // With 100 motions sent, only motions 36 to 99 can still be answered.
            const std::size_t first =
                motions_.size() > answerWindow ? motions_.size() - answerWindow : 0;
            for (std::size_t i = first; i < motions_.size(); ++i) {
                Motion& m = motions_[i];
                // Each motion takes only its first drawing, and never one reported before it was
                // sent; one drawing may answer several motions, which then share its number.
                if (m.shownAt || m.sentAt > d.at || !holds(d, m.inWindow))
                    continue;
                m.shownAt = d.at;
                m.damage = damageCount_;
            }
        }
    }

    // Drops what the hover and press drew, so none of it is counted or matched with a move.
    void forgetDamage() {
        target_.watch.pumpUntil(Clock::now());
        target_.watch.damages().clear();
    }

    RoundResult result(const WindowPixels& before, const WindowPixels& after) const {
        RoundResult r;
        r.motions = motions_.size();
        r.drawings = static_cast<std::size_t>(damageCount_);
        r.drawnPixels = drawnPixels_;
        // 101 motions sent over 2 s give 100 / 2 = 50 moves a second.
        if (motions_.size() > 1)
            r.achievedRate =
                static_cast<double>(motions_.size() - 1) /
                std::chrono::duration<double>(motions_.back().sentAt - motions_.front().sentAt)
                    .count();
        for (std::size_t i = 0; i < motions_.size(); ++i) {
            const Motion& m = motions_[i];
            // Checked before shownAt, so a lost motion adds no latency even when a later drawing
            // covered its point.
            if (before.white(m.inWindow) && after.white(m.inWindow)) {
                ++r.dropped;
                r.droppedMotions.push_back(i);
                continue;
            }
            if (!m.shownAt) {
                ++r.notDrawnAlone;
                continue;
            }
            r.latenciesMs.push_back(
                std::chrono::duration<double, std::milli>(*m.shownAt - m.sentAt).count());
            // Unmatched neighbours hold -1, which no matched motion's number equals.
            const bool sharedBefore = i > 0 && motions_[i - 1].damage == m.damage;
            const bool sharedAfter = i + 1 < motions_.size() && motions_[i + 1].damage == m.damage;
            if (sharedBefore || sharedAfter)
                ++r.notDrawnAlone;
        }
        return r;
    }

    // Needs at least one move; runStroke sends path[1] before asking.
    Clock::time_point lastSent() const { return motions_.back().sentAt; }

private:
    // Only a reference: the Target must outlive the Stroke.
    const Target& target_;
    Display* display_;
    std::vector<Motion> motions_;
    long damageCount_ = 0;
    double drawnPixels_ = 0;
};

} // namespace

RoundResult runStroke(const Target& target, const std::vector<Point>& path, double rate) {
    if (path.size() < 2)
        throw std::invalid_argument("a stroke needs two points at least");
    Stroke stroke(target);
    const auto picture = [&target] {
        return std::make_unique<WindowPixels>(target.watch.display(), target.window, target.width,
                                              target.height);
    };
    // Hover first, so the cursor shape and any hover reaction are done with.
    stroke.send(path[0], std::nullopt);
    target.watch.pumpUntil(Clock::now() + 50ms);
    // Processor time counts from just before the press, so the press's drawing is included.
    const double cpuBefore = target.process.cpuSeconds();
    stroke.send(path[0], true);
    target.watch.pumpUntil(Clock::now() + 50ms);
    // The picture before is taken after the press has had 50 ms, so a mark the press left is in it
    // and its pixels are not taken for lost moves.
    const auto before = picture();
    stroke.forgetDamage();

    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // On the clock, but a sender that fell behind catches up at twice the
    // rate at most: it never sends a burst a real pointer would not.
    const auto start = Clock::now();
    stroke.move(path[1]);
    for (std::size_t i = 2; i < path.size(); ++i) {
        // path[i] is due (i - 1) periods after the start; at 8 ms a period, if the move before
        // left at 30 ms but the next is due at 24 ms, it waits until 34 ms.
        stroke.pumpUntil(
            std::max(start + static_cast<long>(i - 1) * period, stroke.lastSent() + period / 2));
        stroke.move(path[i]);
    }
    // Late drawings can still answer the last moves, and the picture after includes them.
    stroke.pumpUntil(Clock::now() + settleTime);
    const auto after = picture();
    // The release comes after the picture, so whatever it draws is never compared.
    stroke.send(path.back(), false);
    target.watch.pumpUntil(Clock::now() + 50ms);
    RoundResult result = stroke.result(*before, *after);
    result.cpuSeconds = target.process.cpuSeconds() - cpuBefore;
    return result;
}

} // namespace bench::input
