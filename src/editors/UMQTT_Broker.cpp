/*
 * Drives the broker editor's window: it builds the user panel and the two grids and hands each
 * command to the Broker_Session that holds the users and topics. The grid views draw the session's
 * own tables, so the session changes those and this class looks after the edits, the label and the
 * messages. A change of the users row first moves the visible topics back into their user, then
 * brings in the next user's. Widgets are made in build(), not in the constructor, so several
 * handlers call ensure_built() before they touch one.
 */
#include "editors/UMQTT_Broker.h"

#include "core/UComon.h"
#include "editors/UMQTT_Rule_Form.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

TFMQTT_Broker* FMQTT_Broker = nullptr;

namespace mb = mqtt_broker;
using mqtt_rule_form::qs;

// The widgets wait for build(), a virtual that a base constructor could not dispatch to this
// class. Until it has run, the widget pointers are null, while session_ already exists.
TFMQTT_Broker::TFMQTT_Broker(QWidget* parent) : tx::ui::Form(Deferred{}, parent)
{
    setObjectName(QStringLiteral("FMQTT_Broker"));
}

void TFMQTT_Broker::build()
{
    L_SW_Code->setText(qs(SW_Code));

    P_User = new QWidget(this);
    P_User->setObjectName(QStringLiteral("P_User"));
    LUserName = new QLabel(P_User);
    LUserName->setObjectName(QStringLiteral("LUserName"));
    tx::ui::place(LUserName, 8, 10, 90, 18);
    EUserName = new QLineEdit(P_User);
    EUserName->setObjectName(QStringLiteral("EUserName"));
    tx::ui::place(EUserName, 100, 6, 220, 24);
    LPassword = new QLabel(P_User);
    LPassword->setObjectName(QStringLiteral("LPassword"));
    tx::ui::place(LPassword, 340, 10, 80, 18);
    EPassword = new QLineEdit(P_User);
    EPassword->setObjectName(QStringLiteral("EPassword"));
    EPassword->setEchoMode(QLineEdit::Password);
    tx::ui::place(EPassword, 420, 6, 220, 24);
    // The buttons stand at x = 660, 770 and 880: each is 100 wide, and the step of 110 leaves a
    // gap of 10.
    int x = 660;
    // The pairs hold the addresses of the member pointers, so the loop fills the members
    // themselves.
    for (auto [button, name] : {std::pair{&Btn_User_Add, "Btn_User_Add"}, std::pair{&Btn_User_Modify, "Btn_User_Modify"},
                                std::pair{&Btn_User_Delete, "Btn_User_Delete"}}) {
        *button = new QPushButton(P_User);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setAutoDefault(false);
        tx::ui::place(*button, x, 4, 100, 28);
        x += 110;
    }

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    ACG_Users = new tx::ui::GridView(session_.users_grid(), Splitter);
    ACG_Users->setObjectName(QStringLiteral("ACG_Users"));
    auto* lower = new QWidget(Splitter);
    auto* box = new QVBoxLayout(lower);
    box->setContentsMargins(0, 4, 0, 0);
    box->setSpacing(4);
    LTopics_User = new QLabel(lower);
    LTopics_User->setObjectName(QStringLiteral("LTopics_User"));
    tx::ui::style_desc_label(LTopics_User);
    box->addWidget(LTopics_User);
    ACG_UserTopics = new tx::ui::GridView(session_.topics_grid(), lower);
    ACG_UserTopics->setObjectName(QStringLiteral("ACG_UserTopics"));
    box->addWidget(ACG_UserTopics);
    Splitter->setSizes({150, 260});

    // Must come before the tab chain and the connections, which use the OK, Cancel and row
    // buttons.
    add_rule_buttons(*this);
    mqtt_rule_form::tab_chain({EUserName, EPassword, Btn_User_Add, Btn_User_Modify, Btn_User_Delete, ACG_Users,
                               ACG_UserTopics, Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow,
                               Btn_PasteRow});

    tx::ui::connect_committing(Btn_User_Add, this, [this] { Btn_User_AddClick(); });
    tx::ui::connect_committing(Btn_User_Modify, this, [this] { Btn_User_ModifyClick(); });
    tx::ui::connect_committing(Btn_User_Delete, this, [this] { Btn_User_DeleteClick(); });
    tx::ui::connect_committing(Btn_OK, this, [this] { Btn_OkClick(); });
    tx::ui::connect_committing(Btn_DelRow, this, [this] { Btn_DelRowClick(); });
    tx::ui::connect_committing(Btn_InsRow, this, [this] { Btn_InsRowClick(); });
    tx::ui::connect_committing(Btn_CopyRow, this, [this] { Btn_CopyRowClick(); });
    tx::ui::connect_committing(Btn_PasteRow, this, [this] { Btn_PasteRowClick(); });
    // Cancel goes straight to reject and saves nothing; the next showing loads the list from the
    // file again.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(ACG_Users, &tx::ui::GridView::current_row_changed, this, [this](int, int) { ACG_UsersClick(); });
    // Leaving either grid moves its cells into the user list, so the list does not lag behind once
    // the focus is elsewhere.
    connect(ACG_Users, &tx::ui::GridView::focus_left, this, [this] { session_.Take_Back(); });
    connect(ACG_UserTopics, &tx::ui::GridView::focus_left, this, [this] { session_.Take_Back(); });
    mqtt_rule_form::hook_row_keys(ACG_UserTopics, session_.topics_grid());

    set_client_size(1150, 560, true);
    // Comes last because it sets texts on the widgets made above without testing them for null.
    Set_Lang();
}

TFMQTT_Broker::~TFMQTT_Broker()
{
    // Only the registered instance clears the global; destroying another one leaves the pointer
    // alone.
    if (FMQTT_Broker == this)
        FMQTT_Broker = nullptr;
}

void TFMQTT_Broker::on_resized()
{
    // A resize can arrive before build(). Splitter is made after P_User, so when it is set both
    // exist.
    if (!Splitter)
        return;
    const int top = P_Title->height();
    tx::ui::place(P_User, 4, top, width() - 8, 36);
    // Leaves 2 pixels above the splitter and 2 below. With top = 40 and the button panel at y =
    // 520, it starts at 78, is 440 high and ends at 518.
    tx::ui::place(Splitter, 4, top + 38, width() - 8, P_Button->y() - top - 40);
}

void TFMQTT_Broker::Set_Lang()
{
    setWindowTitle(qs(Lang(1400)));
    L_SW_Desc->setText(qs(Lang(1401)));
    mqtt_rule_form::label_buttons({{Btn_OK, 1402, 1408},
                                   {Btn_Cancel, 1403, 1409},
                                   {Btn_DelRow, 1404, 1410},
                                   {Btn_InsRow, 1405, 1411},
                                   {Btn_CopyRow, 1406, 1412},
                                   {Btn_PasteRow, 1407, 1413},
                                   {Btn_User_Add, 1418, 1419},
                                   {Btn_User_Modify, 1420, 1421},
                                   {Btn_User_Delete, 1422, 1423}});
    LUserName->setText(qs(Lang(1414)));
    EUserName->setToolTip(qs(Lang(1415)));
    LPassword->setText(qs(Lang(1416)));
    EPassword->setToolTip(qs(Lang(1417)));
    session_.users_grid().set_texts([](int n) { return Lang(n); });
    session_.topics_grid().set_texts([](int n) { return Lang(n); });
    // The label contains a language text, so it is put together again for the new language.
    Refresh_Label();
}

void TFMQTT_Broker::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Reloading then would throw away the edits in progress.
    if (!event->spontaneous())
        FormShow();
}

void TFMQTT_Broker::FormShow()
{
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    // Drawing the grids can move the current users row. The flag makes ACG_UsersClick ignore that,
    // so it does not take back grids that are only half drawn.
    showing_ = true;
    const mb::Load_Report report = session_.Show(MQTTBroker_File);
    showing_ = false;
    // Kept until OK, which needs it when it saves.
    incomplete_file_ = report.incomplete;
    Do_Copy = false;
    Refresh_Label();
    // The topics grid starts at its first row; the users grid keeps its
    // selected row (widths and scrolling back, the row in view).
    ACG_UserTopics->begin_showing(mb::TCol_Topic);
    ACG_Users->reset_view();
    const tx::ui::GridTable& users = session_.users_grid();
    ACG_Users->scrollTo(ACG_Users->cellIndex(users.current_row(), users.current_col()));
    ACG_Users->setFocus(Qt::OtherFocusReason);
    // Shown last, when the form already displays what could be loaded.
    if (!report.warning.empty())
        tx::ui::message_box(this, tx::ui::MsgKind::Warning, qs(report.warning));
}

bool TFMQTT_Broker::has_unsaved_changes() const
{
    return session_.Changed();
}

void TFMQTT_Broker::Refresh_Label()
{
    // Nothing to update before build() has made the label.
    if (!LTopics_User)
        return;
    LTopics_User->setText(qs(session_.Topics_Label()));
}

void TFMQTT_Broker::ACG_UsersClick()
{
    if (showing_)
        return;
    // The topics grid still holds the previous user's rows here. They must go back before
    // Show_Selected_User overwrites them.
    session_.Take_Back();
    const int user = session_.selected_user();
    // Index 0 is the anonymous access, which has no name or password to edit, so it clears the
    // edits just as no selection (-1) does.
    if (user >= 1) {
        const mb::TUser& u = session_.users()[static_cast<std::size_t>(user)];
        EUserName->setText(qs(u.UserName));
        EPassword->setText(qs(u.Password));
    } else {
        EUserName->clear();
        EPassword->clear();
    }
    session_.Show_Selected_User();
    Refresh_Label();
}

void TFMQTT_Broker::Show_Refusal(const mb::Refusal& r)
{
    tx::ui::show_error(this, qs(r.message));
}

void TFMQTT_Broker::Btn_User_AddClick()
{
    ensure_built();
    if (auto r = session_.Add(EUserName->text().toStdString(), EPassword->text().toStdString()))
        Show_Refusal(*r);
    Refresh_Label();
}

void TFMQTT_Broker::Btn_User_ModifyClick()
{
    ensure_built();
    // The user commands act on the users-grid row the user sees.
    if (ACG_Users->row_for_command(this) < 1)
        return;
    // On a refusal the edits keep what was typed, so the user can correct it.
    if (auto r = session_.Modify(EUserName->text().toStdString(), EPassword->text().toStdString()))
        Show_Refusal(*r);
    // The label shows the user's name, which may just have changed.
    Refresh_Label();
}

void TFMQTT_Broker::Btn_User_DeleteClick()
{
    ensure_built();
    if (ACG_Users->row_for_command(this) < 1)
        return;
    // After a deletion the row number can stay the same: deleting row 3 of 5 leaves row 3 current,
    // now with the next user. The edits are therefore refreshed by a direct call, not left to a
    // row change.
    if (auto r = session_.Delete())
        Show_Refusal(*r);
    else
        ACG_UsersClick();
    Refresh_Label();
}

void TFMQTT_Broker::Btn_InsRowClick()
{
    ensure_built();
    session_.Take_Back();
    // Without a shown user an inserted row would belong to nobody.
    if (session_.shown_user() >= 0)
        mqtt_rule_form::insert_row(this, ACG_UserTopics, session_.topics_grid());
}

void TFMQTT_Broker::Btn_CopyRowClick()
{
    ensure_built();
    session_.Take_Back();
    mqtt_rule_form::copy_row(this, ACG_UserTopics, session_.topics_grid(), Do_Copy);
}

void TFMQTT_Broker::Btn_PasteRowClick()
{
    ensure_built();
    session_.Take_Back();
    mqtt_rule_form::paste_row(this, ACG_UserTopics, session_.topics_grid(), Do_Copy);
}

void TFMQTT_Broker::Btn_DelRowClick()
{
    ensure_built();
    // Topic_For_Delete turns the grid row into a list index, which is right only when the list
    // matches the grid.
    session_.Take_Back();
    const int row = ACG_UserTopics->row_for_command(this);
    if (row < 1)
        return;
    // A row without a topic is refused here, before the question is asked.
    const auto choice = session_.Topic_For_Delete(row);
    if (choice.refusal) {
        Show_Refusal(*choice.refusal);
        return;
    }
    if (!mqtt_rule_form::ask_yes(this, 1452))
        return;
    session_.Delete_Topic(choice.index);
}

void TFMQTT_Broker::Btn_OkClick()
{
    // Check takes the grids back first, so the save below writes what is on screen. On failure it
    // may select another user, hence the label is refreshed before the message.
    if (auto r = session_.Check()) {
        Refresh_Label();
        Show_Refusal(*r);
        return;
    }
    // If this returns false, the form stays open with its data unchanged.
    if (!mqtt_rule_form::save_or_report(this, incomplete_file_, MQTTBroker_File,
                                        [this] { return session_.Save(MQTTBroker_File, Product_Type); }))
        return;
    // The file now holds the whole list, so the mark from loading no longer applies.
    incomplete_file_ = false;
    accept();
}
