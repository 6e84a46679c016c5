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

    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

    std::vector<std::string> SL;  // project folder names found
    std::string Name_Conf;        // the chosen name, read after OK

public slots:
    void ListBox1Click(QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* e) override;
    void on_resized() override;
};

extern TFOpenConf* FOpenConf;
