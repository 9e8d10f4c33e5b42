// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace app {

// A picture stretched to the widget's whole area with nearest-neighbour
// sampling, so a small pixel drawing stays crisp. One colour of the picture
// may be made see-through, letting the parent's background show there.
class SeeThroughPicture final : public QWidget {
public:
    SeeThroughPicture(QImage picture, QWidget* parent);

    const QImage& picture() const { return picture_; }
    void setSeeThroughColour(QColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    // The picture as drawn: the see-through colour turned fully transparent.
    QImage shown_;
};

} // namespace app
