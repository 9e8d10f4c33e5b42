// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the input comparison: the least a Qt Widgets program does to
// show a stroke as it is drawn. One widget of the main window's client size
// over a picture of its own; each move with a button held fills the rectangle
// that the program's width-4 line segment changes, and asks for the repaint
// of just that rectangle. Like the program, it has Qt deliver every motion
// rather than merge the ones that wait in its queue.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

// A round pen 4 pixels wide reaches 2 pixels before its end points and 1
// after, and the program's picture control widens each change by 1 pixel to
// the right and below.
QRect segmentRectangle(QPoint from, QPoint to) {
    return QRect(QPoint(std::min(from.x(), to.x()) - 2, std::min(from.y(), to.y()) - 2),
                 QPoint(std::max(from.x(), to.x()) + 2, std::max(from.y(), to.y()) + 2));
}

class FloorCanvas final : public QWidget {
public:
    FloorCanvas() : picture_(731, 642, QImage::Format_RGB32) {
        setFixedSize(picture_.size());
        setAttribute(Qt::WA_OpaquePaintEvent);
        picture_.fill(Qt::white);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        last_ = event->position().toPoint();
        fill(segmentRectangle(last_, last_));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        if (event->buttons() != Qt::NoButton)
            fill(segmentRectangle(last_, at));
        last_ = at;
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (const QRect& exposed : event->region())
            painter.drawImage(exposed, picture_, exposed);
    }

private:
    void fill(const QRect& area) {
        const QRect r = area.intersected(picture_.rect());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture_.scanLine(y));
            std::fill(row + r.left(), row + r.right() + 1, qRgb(0, 0, 0));
        }
        update(r);
    }

    QImage picture_;
    QPoint last_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Set once the application exists: Qt's X11 plugin turns merging on as
    // it starts.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    FloorCanvas canvas;
    canvas.setWindowTitle(QStringLiteral("Input floor"));
    canvas.show();
    return QApplication::exec();
}
