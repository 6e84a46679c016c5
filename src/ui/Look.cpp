#include "ui/Look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace tx::ui {

QColor form_background() { return QColor(248, 247, 237); }

namespace {

// Verdana first, then the fallbacks, in the order they are tried.
const QStringList& font_families()
{
    static const QStringList families = {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"),
                                         QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans")};
    return families;
}

} // namespace

QString form_font_family()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& name : font_families())
            if (installed.contains(name, Qt::CaseInsensitive))
                return name;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont form_font()
{
    // The families are matched when the font is first drawn or measured, so
    // making the forms does not read the whole font database (several
    // milliseconds at start-up); no installed family falls back to the
    // application's sans serif.
    QFont f;
    f.setFamilies(font_families());
    f.setStyleHint(QFont::SansSerif);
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
    // A window takes its palette and font from the application only (no
    // parent passes them on). When they are the shared ones already
    // (apply_application_look), the window keeps them as the application's:
    // setting them again would change nothing it shows, and every control
    // made on it would then resolve its palette and font against a copy of
    // the window's own, brush by brush.
    const bool window = w->isWindow() && !w->testAttribute(Qt::WA_WindowPropagation);
    const bool app_palette = window && !w->testAttribute(Qt::WA_SetPalette);
    if (!app_palette || w->palette().color(QPalette::Window) != form_background()) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, form_background());
        w->setPalette(p);
    }
    w->setAutoFillBackground(true);
    const QFont font = form_font();
    const bool app_font = window && !w->testAttribute(Qt::WA_SetFont);
    if (!app_font || font.resolve(w->font()) != w->font())
        w->setFont(font);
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
