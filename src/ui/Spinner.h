#pragma once
// A small "working" animation (a ring of dots that turns), used where a form
// shows that something loads in the background.
#include <QTimer>
#include <QWidget>

namespace tx::ui {

class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr);
    void start_animation();
    void stop_animation();
    bool is_animating() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer timer_;
    int step_ = 0;
};

} // namespace tx::ui
