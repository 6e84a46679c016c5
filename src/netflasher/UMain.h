#pragma once
// Netflasher's main window: reads the update parameter file, starts the
// update thread and shows its log lines and progress until the user closes
// the window. The thread reaches the window only through TFormUi, whose
// calls run in the main thread while the worker waits.
#include "netflasher/Settings.h"
#include "netflasher/UComon.h"
#include "netflasher/USyncCall.h"
#include "netflasher/UUpdateThread.h"
#include "netflasher/UpdateUi.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace nf {

class TFMain;
class TFUserPass;

// IUpdateUi of the real window: every call is run in the main thread.
class TFormUi : public IUpdateUi {
public:
    TFormUi(TFMain& form, TSyncCalls& calls) : form_(form), calls_(calls) {}
    int Diplay_Update(const std::string& text, int row) override;
    void Diplay_Progress(int position) override;
    void Show_MessageDLG(const std::string& text) override;
    TAnswer Ask_User_Confirmation(const std::string& text) override;
    bool Ask_Yes_No(const std::string& text) override;
    void Diplay_Button() override;
    bool Ask_User_Pass(std::string& user, std::string& password) override;

private:
    TFMain& form_;
    TSyncCalls& calls_;
};

class TFMain : public QWidget {
public:
    TFMain(TShared& shared, TSettings settings, std::vector<std::string> args, TFUserPass* user_pass,
           TTimings timings = {}, QWidget* parent = nullptr);
    ~TFMain() override;

    QFrame* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* LVer;
    QFrame* PMain;
    QPlainTextEdit* RE_UpdateOutput;
    QFrame* PProgress;
    QProgressBar* PB_Update;
    QFrame* P_Button;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

    std::unique_ptr<TUpdateThread> UTTPS_Update;

    bool ReadUpdateData();
    void FormShow();
    void FormClose();
    void Btn_OKClick() { close(); }
    void Btn_CancelClick() { close(); }

    // Main-thread actions behind TFormUi.
    int Log_Line(const std::string& given, int row);
    void Set_Progress(int position);
    void Show_Finished_Button();
    TFUserPass* User_Pass() const { return user_pass_; }
    const TLogLines& Log() const { return log_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();

    TShared& shared_;
    TSettings settings_;
    std::vector<std::string> args_;
    TFUserPass* user_pass_;
    TTimings timings_;
    TSyncCalls calls_;
    TFormUi ui_;
    TLogLines log_;
    bool shown_ = false;
    bool closed_ = false;
};

} // namespace nf
