#pragma once
// The look every form shares: the background colour on forms and panels,
// Verdana 8 point (with a fallback where Verdana is missing), the title panel
// with the configurator code in large grey letters and the form's description
// in bold, and the button panel at the bottom. Positions are fixed pixels.
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace tx::ui {

// RGB(248, 247, 237), the background of forms and panels.
QColor form_background();

// Verdana 8 pt, or the first installed fallback (DejaVu Sans, Liberation
// Sans, the application's sans serif) when Verdana is missing.
QFont form_font();
// The family form_font() chose.
QString form_font_family();

// Sets the application-wide font and palette; call once after QApplication.
void apply_application_look();

// Gives a widget (form or panel) the shared background and font.
void apply_look(QWidget* w);

// Fixed pixel geometry.
inline void place(QWidget* w, int left, int top) { w->move(left, top); }
inline void place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }
// The size of the area inside the frame (a top-level widget has no frame of
// its own in Qt; the window manager adds it).
inline void set_client_size(QWidget* w, int width, int height) { w->setFixedSize(width, height); }

// Large grey letters of the configurator code.
void style_code_label(QLabel* l);
// Bold description beside the code.
void style_desc_label(QLabel* l);
// A horizontal 1-pixel line at (left, top) with the given width.
void make_line(QFrame* f, int left, int top, int width);

} // namespace tx::ui
