/*
 * Paints the three button icons with QPainter calls at the moment Qt asks for them. drawn_icon()
 * puts an engine that holds nothing but the kind into a QIcon. Qt then calls paint() directly, or
 * pixmap(), which hands a transparent image to the same paint(), so each shape is written only
 * once.
 */
#include "ui/Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace tx::ui {

namespace {

class Drawn_Icon_Engine : public QIconEngine {
public:
    explicit Drawn_Icon_Engine(Icon_Kind kind) : kind_(kind) {}

    // The kind is the whole state, so a new engine of the same kind paints the same icon; the
    // caller owns it.
    QIconEngine* clone() const override { return new Drawn_Icon_Engine(kind_); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap p(size);
        // A new QPixmap has undefined pixels; without this the corners around the shapes could
        // show garbage.
        p.fill(Qt::transparent);
        QPainter painter(&p);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return p;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Drawn on a 32 x 32 grid, scaled to the rectangle.
        const qreal side = std::min(rect.width(), rect.height());
        // Centres the largest square that fits: a 48 x 32 rectangle gives side 32 and moves 8 to
        // the right, 0 down. It must come before scale(), or the offset would be scaled too.
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 32.0, side / 32.0);
        const bool disabled = mode == QIcon::Disabled;
        // Only colours passed through here turn grey; the white parts stay white, so the mark
        // remains readable on a disabled button.
        auto colour = [&](QColor c) { return disabled ? QColor(160, 160, 160) : c; };
        switch (kind_) {
        case Icon_Kind::Information: {
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour(QColor(30, 110, 200)));
            painter->drawEllipse(QRectF(2, 2, 28, 28));
            painter->setBrush(Qt::white);
            painter->drawEllipse(QRectF(14, 7, 4, 4));
            painter->drawRoundedRect(QRectF(14, 13, 4, 12), 1, 1);
            break;
        }
        case Icon_Kind::Options: {
            painter->setPen(QPen(colour(QColor(70, 70, 70)), 1.5));
            painter->setBrush(Qt::white);
            painter->drawRoundedRect(QRectF(4, 3, 24, 26), 2, 2);
            painter->setPen(QPen(colour(QColor(30, 110, 200)), 2.5, Qt::SolidLine, Qt::RoundCap));
            for (qreal y : {9.5, 16.0, 22.5}) {
                // The round cap turns this single point into a dot 2.5 units wide, the bullet
                // before the line.
                painter->drawPoint(QPointF(9, y));
                painter->drawLine(QPointF(13, y), QPointF(23, y));
            }
            break;
        }
        case Icon_Kind::Close: {
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour(QColor(200, 50, 40)));
            painter->drawEllipse(QRectF(2, 2, 28, 28));
            painter->setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
            painter->drawLine(QPointF(11, 11), QPointF(21, 21));
            painter->drawLine(QPointF(21, 11), QPointF(11, 21));
            break;
        }
        }
        painter->restore();
    }

private:
    Icon_Kind kind_;
};

} // namespace

// The QIcon takes ownership of the engine, so nothing here deletes it.
QIcon drawn_icon(Icon_Kind kind) { return QIcon(new Drawn_Icon_Engine(kind)); }

} // namespace tx::ui
