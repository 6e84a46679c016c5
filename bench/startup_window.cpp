// The bare Qt program the start-up benchmark compares Tessrix with: one empty
// window of the main window's size. Like Tessrix, with TESSRIX_QUIT_ON_SHOW
// set it prints "shown <width>x<height>" at the window's first show and quits.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

class Window : public QWidget {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Show && !shown_) {
            shown_ = true;
            if (qEnvironmentVariableIsSet("TESSRIX_QUIT_ON_SHOW")) {
                std::printf("shown %dx%d\n", width(), height());
                std::fflush(stdout);
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            }
        }
        return QWidget::event(e);
    }

private:
    bool shown_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window w;
    w.setWindowTitle("Bare window");
    w.resize(694, 418);
    w.show();
    return app.exec();
}
