#pragma once
// The pump of a window that waits for something (a program it started, a
// device that answers): it keeps painting and runs timers, but every click,
// key or wheel turn that arrives meanwhile is thrown away. Input is not merely
// held back: a click on a greyed button during the wait must never start
// anything once the button is enabled again.
namespace tx::ui {

// Handles the events that are due now, dropping user input.
void paint_only();

} // namespace tx::ui
