/*
 * Turns a ring of eight dots by one place every 100 ms, a full turn in 0.8 s. The timer only
 * advances step_ and asks for a repaint; paintEvent() works out the rest from step_ and the
 * widget's size.
 */
#include "ui/Spinner.h"

#include <QPainter>

#include <cmath>

namespace tx::ui {

namespace {
constexpr int kDots = 8;
}

Spinner::Spinner(QWidget* parent) : QWidget(parent)
{
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % kDots;
        update();
    });
}

void Spinner::start_animation() { timer_.start(); }
void Spinner::stop_animation() { timer_.stop(); }

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = width() / 2.0, cy = height() / 2.0;
    const double r = std::min(width(), height()) / 2.0 - 4.0;
    const double dot = std::max(2.0, r / 3.5);
    for (int i = 0; i < kDots; ++i) {
        // Dot 0 sits at the top; as y grows downwards, higher numbers follow clockwise.
        const double a = 2.0 * M_PI * i / kDots - M_PI / 2.0;
        // Adding kDots keeps the remainder from going negative: step 1 and dot 3 give age 6, alpha
        // 255 - 168 = 87. The oldest dot, age 7, still has alpha 59.
        const int age = (step_ - i + kDots) % kDots;
        QColor c(40, 90, 160);
        c.setAlpha(255 - age * 28);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(cx + r * std::cos(a), cy + r * std::sin(a)), dot / 2.0, dot / 2.0);
    }
}

} // namespace tx::ui
