/*
 * Creates the certificate folder if needed, opens a file dialog in it and passes the chosen file
 * to Import_Certificate, which calls back for the overwrite question. A cancelled dialog ends
 * silently, while a folder or copy error is shown first; either way the caller gets nullopt.
 */
#include "pargen/UCertificatePick.h"

#include "pargen/UParGenFiles.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

namespace pargen {

std::optional<std::string> Pick_Certificate(QWidget* parent, const std::filesystem::path& project_dir,
                                            const QString& overwrite_question)
{
    const std::filesystem::path dir = Certificates_Dir(project_dir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        tx::ui::show_error(parent, QString::fromStdString("Cannot create the folder " + dir.string() + ": " +
                                                          ec.message()));
        return std::nullopt;
    }
    tx::ui::FileDialogRequest req;
    req.mode = tx::ui::FileDialogRequest::Mode::Open;
    req.directory = QString::fromStdString(dir.string());
    req.filter = QStringLiteral("Any Files (*)");
    const auto chosen = tx::ui::file_dialog(parent, req);
    if (!chosen)
        return std::nullopt;
    // Yes is the one answer that permits the replacement; No and Cancel both give false.
    const Import_Result r = Import_Certificate(dir, chosen->toStdString(), [&] {
        return tx::ui::message_box(parent, tx::ui::MsgKind::Confirmation, overwrite_question,
                                   tx::ui::Buttons::YesNoCancel) == tx::ui::Answer::Yes;
    });
    if (r.outcome == Import_Outcome::Imported)
        return r.name;
    // An outcome that is neither Imported nor Failed returns nullopt without a message.
    if (r.outcome == Import_Outcome::Failed)
        tx::ui::show_error(parent, QString::fromStdString(r.message));
    return std::nullopt;
}

} // namespace pargen
