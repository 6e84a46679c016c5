/*
 * Asks the user for a file or folder, unless an answer was queued beforehand. Each call stores its
 * request in g_last and then takes the oldest entry of g_queue; a real dialog opens only when the
 * queue is empty.
 */
#include "ui/FileDialog.h"

#include <QFileDialog>

#include <deque>

namespace tx::ui {

namespace {
// chosen tells a queued Cancel from a queued empty path, which is returned as it is.
struct QueuedAnswer {
    bool chosen;
    QString path;
};
std::deque<QueuedAnswer> g_queue;
FileDialogRequest g_last;
} // namespace

std::optional<QString> file_dialog(QWidget* parent, const FileDialogRequest& request)
{
    g_last = request;
    if (!g_queue.empty()) {
        QueuedAnswer a = g_queue.front();
        g_queue.pop_front();
        if (!a.chosen)
            return std::nullopt;
        return a.path;
    }
    QString result;
    switch (request.mode) {
    case FileDialogRequest::Mode::Open:
        result = QFileDialog::getOpenFileName(parent, request.caption, request.directory, request.filter);
        break;
    case FileDialogRequest::Mode::Save: {
        QString start = request.directory;
        if (!request.file_name.isEmpty())
            start = request.directory.isEmpty() ? request.file_name : request.directory + "/" + request.file_name;
        // The dialog does not confirm overwriting, so that question is left to the caller.
        result = QFileDialog::getSaveFileName(parent, request.caption, start, request.filter, nullptr,
                                              QFileDialog::DontConfirmOverwrite);
        break;
    }
    case FileDialogRequest::Mode::Folder:
        result = QFileDialog::getExistingDirectory(parent, request.caption, request.directory);
        break;
    }
    // Qt's dialogs return an empty string on Cancel.
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

namespace testing {
void set_next_file(std::optional<QString> answer)
{
    g_queue.push_back({answer.has_value(), answer.value_or(QString())});
}
const FileDialogRequest& last_file_request() { return g_last; }
} // namespace testing

} // namespace tx::ui
