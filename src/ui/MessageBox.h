#pragma once
// Modal message boxes whose next answers a test can queue, so that no form
// test ever blocks. With no queued answer a real dialog is shown.
#include <QString>
#include <QWidget>

#include <vector>

namespace tx::ui {

enum class MsgKind { Error, Warning, Information, Confirmation };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

Answer message_box(QWidget* parent, MsgKind kind, const QString& text, Buttons buttons = Buttons::Ok,
                   const QString& caption = {});

// Shorthands for the common boxes.
inline void show_error(QWidget* parent, const QString& text) { message_box(parent, MsgKind::Error, text); }
inline bool ask_yes_no(QWidget* parent, const QString& text)
{
    return message_box(parent, MsgKind::Confirmation, text, Buttons::YesNo) == Answer::Yes;
}

// --- test hooks -----------------------------------------------------------
struct ShownMessage {
    MsgKind kind;
    QString text;
    Buttons buttons;
};

namespace testing {
// Queues the answer of the next box; while answers are queued no dialog is shown.
void set_next_answer(Answer a);
// Every box shown (or answered from the queue) since the last clear.
const std::vector<ShownMessage>& shown_messages();
void clear();
// When set, a box with no queued answer is answered with its default
// (Ok, or No for questions) instead of showing a dialog; tests turn this on.
void set_never_block(bool on);
} // namespace testing

} // namespace tx::ui
