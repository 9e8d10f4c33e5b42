// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/first_frame.h"

#include <QEvent>
#include <QTimer>

namespace host {

namespace {

// Watches for the widget's first paint event; goes with the widget.
class FirstFrameWatch final : public QObject {
public:
    FirstFrameWatch(QWidget& widget, std::function<void()> work)
        : QObject(&widget), work_(std::move(work)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued behind the painting and the flush that follows it.
            QTimer::singleShot(0, watched, std::move(work_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> work_;
};

} // namespace

void afterFirstFrame(QWidget& widget, std::function<void()> work) {
    new FirstFrameWatch(widget, std::move(work));
}

} // namespace host
