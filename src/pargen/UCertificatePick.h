#pragma once
// The "..." button of a certificate or key field: picks a file, copies it
// into the project's Certificates folder (asking before it replaces a file of
// the same name there) and gives the bare name for the field. Every failure
// is shown to the user.
#include <QString>

#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace pargen {

// The bare file name for the field, or nothing when the user stopped or the
// copy failed (the field then keeps its text).
std::optional<std::string> Pick_Certificate(QWidget* parent, const std::filesystem::path& project_dir,
                                            const QString& overwrite_question);

} // namespace pargen
