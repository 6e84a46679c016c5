/*
 * Gives a dialog the common background and font, then stacks title, body and button panel in one
 * vertical layout. The returned struct holds plain pointers: the widgets belong to the dialog
 * through Qt's parent chain and go when it goes. The dialog must not have a layout yet, because
 * one is installed here.
 */
#include "editors/EditorFrame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace editors {

EditorFrame build_editor_frame(QDialog* form)
{
    EditorFrame f;
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, QColor(248, 247, 237));
    form->setPalette(pal);
    form->setAutoFillBackground(true);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    form->setFont(font);

    auto* outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* title = new QFrame(form);
    title->setObjectName(QStringLiteral("P_Title"));
    auto* tl = new QHBoxLayout(title);
    tl->setContentsMargins(12, 6, 12, 6);
    f.code = new QLabel(title);
    f.code->setObjectName(QStringLiteral("L_SW_Code"));
    // Starts as a copy of the form's font, so that only size and weight differ.
    QFont big = font;
    big.setPointSize(20);
    big.setBold(true);
    f.code->setFont(big);
    QPalette grey = f.code->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    f.code->setPalette(grey);
    f.description = new QLabel(title);
    f.description->setObjectName(QStringLiteral("L_SW_Desc"));
    QFont bold = font;
    bold.setBold(true);
    f.description->setFont(bold);
    tl->addWidget(f.code);
    tl->addSpacing(16);
    tl->addWidget(f.description, 1);
    outer->addWidget(title);

    f.body = new QVBoxLayout;
    f.body->setContentsMargins(4, 0, 4, 0);
    // The body layout has no parent until addLayout hands it to outer; stretch 1 gives it the
    // spare height.
    outer->addLayout(f.body, 1);

    auto* panel = new QFrame(form);
    panel->setObjectName(QStringLiteral("P_Buttons"));
    f.buttons = new QHBoxLayout(panel);
    f.buttons->setContentsMargins(8, 6, 8, 6);
    outer->addWidget(panel);
    return f;
}

} // namespace editors
