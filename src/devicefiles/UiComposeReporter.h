#pragma once
// The compile step's error boxes as modal message boxes (the update command
// of the main window passes one of these).
#include "devicefiles/USaveBincc.h"

class QWidget;

namespace tx::devicefiles {

class UiComposeReporter : public ComposeReporter {
public:
    explicit UiComposeReporter(QWidget* parent = nullptr) : parent_(parent) {}
    void error_box(std::string_view text) override;

private:
    QWidget* parent_;
};

} // namespace tx::devicefiles
