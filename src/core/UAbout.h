#pragma once
// The About dialog: which configurator this is (product description,
// configurator code, version, user manual code) beside the maker's logo and
// web address, which open the product page. Its captions are fixed English
// texts; it has no language texts.
#include "ui/Form.h"

#include <string>

class QLabel;
class QPushButton;

// A form without title and button panels.
class TFAbout : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);

    // No language texts.
    void Set_Lang() override {}

    // Fills the values of the product type and sets the client size (builds
    // the form first when it is not built yet).
    void FormShow();
    // Opens the product page of the configurator in the browser.
    void Label4Click();

    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* LbButton1 = nullptr;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The single instance, created at start by the program entry.
extern TFAbout* FAbout;

// The code of the user manual: "UMK9" and the letter and two digits of the
// configurator code; empty for a code of another form.
std::string Manual_Code(const std::string& sw_code);
