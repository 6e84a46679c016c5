#pragma once
// File and folder dialogs whose next answer a test can queue.
#include <QString>
#include <QWidget>

#include <optional>

namespace tx::ui {

struct FileDialogRequest {
    enum class Mode { Open, Save, Folder } mode = Mode::Open;
    QString caption;
    QString directory;
    QString file_name;  // preset name (Save)
    QString filter;     // Qt filter text, such as "PROFINET XML (*.xml)"
};

// The chosen path, or nullopt on Cancel.
std::optional<QString> file_dialog(QWidget* parent, const FileDialogRequest& request);

namespace testing {
// Queues the next answer: a path, or nullopt for Cancel.
void set_next_file(std::optional<QString> answer);
// The last request seen, for tests that check folders and filters.
const FileDialogRequest& last_file_request();
} // namespace testing

} // namespace tx::ui
