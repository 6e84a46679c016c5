/*
 * Answers a message box from the queue, with a default or through a real modal dialog, tried in
 * that order. Each call is recorded in g_shown first, whichever way it is answered. The queue, the
 * record and the flag are globals shared with the testing functions and have no lock.
 */
#include "ui/MessageBox.h"

#include <QMessageBox>

#include <deque>

namespace tx::ui {

namespace {
std::deque<Answer> g_queue;
std::vector<ShownMessage> g_shown;
bool g_never_block = false;

// Questions get No even where Cancel is offered, so an unattended run confirms none of them;
// OkCancel counts as agreed.
Answer default_answer(Buttons b)
{
    switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::No;
    }
    return Answer::Ok;
}
} // namespace

Answer message_box(QWidget* parent, MsgKind kind, const QString& text, Buttons buttons, const QString& caption)
{
    g_shown.push_back({kind, text, buttons});
    // Queued answers go out first in, first out, and win over g_never_block. They are not compared
    // with the buttons: a queued Yes is returned even for an Ok box.
    if (!g_queue.empty()) {
        Answer a = g_queue.front();
        g_queue.pop_front();
        return a;
    }
    if (g_never_block)
        return default_answer(buttons);

    QMessageBox box(parent);
    switch (kind) {
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    QString title = caption;
    if (title.isEmpty()) {
        switch (kind) {
        case MsgKind::Error: title = QStringLiteral("Error"); break;
        case MsgKind::Warning: title = QStringLiteral("Warning"); break;
        case MsgKind::Information: title = QStringLiteral("Information"); break;
        case MsgKind::Confirmation: title = QStringLiteral("Confirm"); break;
        }
    }
    box.setWindowTitle(title);
    box.setText(text);
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // A YesNo box offers no Cancel, so any other result counts as No there and its caller need not
    // handle Cancel.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

namespace testing {
void set_next_answer(Answer a) { g_queue.push_back(a); }
const std::vector<ShownMessage>& shown_messages() { return g_shown; }
// g_never_block keeps its value, so clearing between tests does not bring real dialogs back.
void clear()
{
    g_shown.clear();
    g_queue.clear();
}
void set_never_block(bool on) { g_never_block = on; }
} // namespace testing

} // namespace tx::ui
