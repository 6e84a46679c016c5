#pragma once
// The form that lists the existing projects and lets the user pick one.
#include "ui/Form.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <string>
#include <vector>

class TFOpenConf : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFOpenConf(QWidget* parent = nullptr);
    void Set_Lang() override;

    // Made when the form is first needed.
    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    std::vector<std::string> SL;  // project folder names found
    std::string Name_Conf;        // the chosen name, read after OK

public slots:
    void ListBox1Click(QListWidgetItem* item);

protected:
    void build() override;
    void showEvent(QShowEvent* e) override;
    void on_resized() override;
};

extern TFOpenConf* FOpenConf;
