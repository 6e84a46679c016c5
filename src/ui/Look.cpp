#include "ui/Look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace tx::ui {

QColor form_background() { return QColor(248, 247, 237); }

QString form_font_family()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* f : {"Verdana", "DejaVu Sans", "Liberation Sans", "Noto Sans"}) {
            const QString name = QString::fromLatin1(f);
            if (installed.contains(name, Qt::CaseInsensitive))
                return name;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont form_font()
{
    QFont f(form_font_family());
    f.setPointSize(8);
    return f;
}

void apply_application_look()
{
    QApplication::setFont(form_font());
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, form_background());
    QApplication::setPalette(p);
}

void apply_look(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, form_background());
    w->setPalette(p);
    w->setAutoFillBackground(true);
    w->setFont(form_font());
}

void style_code_label(QLabel* l)
{
    QFont f = form_font();
    f.setPointSize(20);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(128, 128, 128));
    l->setPalette(p);
}

void style_desc_label(QLabel* l)
{
    QFont f = form_font();
    f.setBold(true);
    l->setFont(f);
}

void make_line(QFrame* f, int left, int top, int width)
{
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(160, 160, 160));
    f->setPalette(p);
    f->setGeometry(left, top, width, 1);
}

} // namespace tx::ui
