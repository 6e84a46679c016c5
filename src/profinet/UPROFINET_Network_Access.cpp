/*
 * Lets the user edit a list of PROFINET devices in a grid with a property panel below it. Each
 * fresh showing reloads the list from the network file into net_, and grid and panel are only
 * views filled from there. Names, addresses and times are checked by net_, whose result decides
 * whether changed_ is set and which error appears. filling_ keeps the code's own widget updates
 * from being taken for user input, and shown_index_ names the device behind the panel, so
 * Show_Data_Device has to follow a change of the list. The file is written only by Btn_OKClick.
 */
#include "profinet/UPROFINET_Network_Access.h"

#include "core/UComon.h"
#include "profinet/PROFINET_GSDML_Copy.h"
#include "profinet/PROFINET_Network_File.h"
#include "profinet/UPROFINETCatalog.h"
#include "profinet/UPROFINET_Modules_Def.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>

TFPROFINET_Network_Access* FPROFINET_Network_Access = nullptr;

namespace pn = tx::profinet;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Minimum height of the property panel and the height on_resized reserves for it. The lowest field
// in place_panel ends at 186 + 24 = 210, so another row needs a larger value.
constexpr int kPanel_Height = 217;

template <class W>
W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
// Pixel widths in column order. If kDevice_Grid_Columns grows without a new entry here, the added
// column gets the value 0.
constexpr int kGrid_Widths[pn::kDevice_Grid_Columns] = {65, 200, 200, 200, 200, 158};

} // namespace

// The widgets stay null until build() has run, so methods that can be called earlier use
// ensure_built() or test for that first.
TFPROFINET_Network_Access::TFPROFINET_Network_Access(QWidget* parent) : tx::ui::Form(Deferred{}, parent)
{
    setObjectName(QStringLiteral("FPROFINET_Network_Access"));
}

void TFPROFINET_Network_Access::build()
{
    L_SW_Code->setText(qs(SW_Code));

    ACG_ListDevice = new QTableWidget(this);
    ACG_ListDevice->setObjectName(QStringLiteral("ACG_ListDevice"));
    ACG_ListDevice->setColumnCount(pn::kDevice_Grid_Columns);
    ACG_ListDevice->setSelectionBehavior(QAbstractItemView::SelectRows);
    ACG_ListDevice->setSelectionMode(QAbstractItemView::SingleSelection);
    ACG_ListDevice->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ACG_ListDevice->verticalHeader()->hide();
    for (int c = 0; c < pn::kDevice_Grid_Columns; ++c)
        ACG_ListDevice->setColumnWidth(c, kGrid_Widths[c]);
    // A table receives its mouse events through the viewport, so the double-click handling in
    // eventFilter needs the filter there and not on the table.
    ACG_ListDevice->viewport()->installEventFilter(this);
    // While filling_ is set this does nothing, so code that refills the grid must bring the panel
    // up to date itself.
    connect(ACG_ListDevice, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!filling_)
            Show_Data_Device(row);
    });

    auto button = [this](const char* name) {
        auto* b = named<QPushButton>(this, name);
        // Enter in a dialog would otherwise press an auto-default button; here it only ends the
        // entry in an edit.
        b->setAutoDefault(false);
        return b;
    };
    Btn_Add_Catalog = button("Btn_Add_Catalog");
    Btn_Delete_Device = button("Btn_Delete_Device");
    Btn_Modules = button("Btn_Modules");
    connect(Btn_Add_Catalog, &QPushButton::clicked, this, [this] { Add_Device(); });
    connect(Btn_Delete_Device, &QPushButton::clicked, this, [this] { Delete_Device(); });
    connect(Btn_Modules, &QPushButton::clicked, this, [this] { Modules_Definition(); });

    SB_Device = new QScrollArea(this);
    SB_Device->setObjectName(QStringLiteral("SB_Device"));
    SB_Device->setWidgetResizable(true);
    // Created without a parent because setWidget passes it to the scroll area, which owns it from
    // then on.
    P_Device_Properties = new QWidget;
    P_Device_Properties->setObjectName(QStringLiteral("P_Device_Properties"));
    P_Device_Properties->setMinimumHeight(kPanel_Height);
    SB_Device->setWidget(P_Device_Properties);
    P_Device_Properties->installEventFilter(this);
    QWidget* p = P_Device_Properties;
    auto label = [p](const char* name, bool bold = false) {
        auto* l = named<QLabel>(p, name);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        return l;
    };
    L_Dev_DevProp = label("L_Dev_DevProp", true);
    L_Dev_DevProp_NameStation = label("L_Dev_DevProp_NameStation");
    L_Dev_DevProp_IPAddress = label("L_Dev_DevProp_IPAddress");
    L_Dev_CycTime = label("L_Dev_CycTime", true);
    L_Dev_CycTime_Update = label("L_Dev_CycTime_Update");
    L_Dev_CycTime_Answer = label("L_Dev_CycTime_Answer");
    L_Dev_CycTime_Answer_Real = label("L_Dev_CycTime_Answer_Real");
    E_Dev_DevProp_NameStation = named<QLineEdit>(p, "E_Dev_DevProp_NameStation");
    E_Dev_DevProp_IPAddress = named<QLineEdit>(p, "E_Dev_DevProp_IPAddress");
    CB_Dev_DevProp_New_Session_SPI = named<QCheckBox>(p, "CB_Dev_DevProp_New_Session_SPI");
    CB_Dev_DevProp_Reset_Data = named<QCheckBox>(p, "CB_Dev_DevProp_Reset_Data");
    CB_Dev_CycTime_Update = named<QComboBox>(p, "CB_Dev_CycTime_Update");
    CB_Dev_CycTime_Answer = named<QComboBox>(p, "CB_Dev_CycTime_Answer");
    // The factors are the same for all devices and are added once; the update times depend on the
    // device and are refilled by Show_Data_Device.
    for (const std::string& f : pn::Answer_Factor_Items())
        CB_Dev_CycTime_Answer->addItem(qs(f));

    // editingFinished comes on Enter and on loss of focus. The result is dropped because the
    // method has already shown the error; only Btn_OKClick needs it.
    for (QLineEdit* e : {E_Dev_DevProp_NameStation, E_Dev_DevProp_IPAddress})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { (void)E_Dev_DevProp_Exit(e); });
    // activated is sent for a choice by the user but not for setCurrentIndex, so filling the lists
    // does not store anything.
    for (QComboBox* c : {CB_Dev_CycTime_Update, CB_Dev_CycTime_Answer})
        connect(c, &QComboBox::activated, this, [this, c](int) { CB_Dev_Change(c); });
    // clicked, unlike toggled, is not sent by setChecked, so showing a device does not write back
    // to it. Both options go straight into the device without a check, and only the file waits for
    // OK.
    connect(CB_Dev_DevProp_New_Session_SPI, &QCheckBox::clicked, this, [this](bool on) {
        if (pn::TPROFINET_Device* d = net_.device(selected_index())) {
            d->NewSessionSPI = on;
            changed_ = true;
        }
    });
    connect(CB_Dev_DevProp_Reset_Data, &QCheckBox::clicked, this, [this](bool on) {
        if (pn::TPROFINET_Device* d = net_.device(selected_index())) {
            d->ResetDataOnFail = on;
            changed_ = true;
        }
    });

    Btn_Cancel = add_panel_button("Btn_Cancel", 10);
    Btn_OK = add_panel_button("Btn_OK", 130);
    for (QPushButton* b : {Btn_OK, Btn_Cancel})
        b->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // on_resized tests only ACG_ListDevice, the first widget created, so the form may be resized
    // only once all the others exist.
    set_client_size(1150, 583);
    Set_Lang();
    Show_Device_List();
    Show_Data_Device(-1);
}

void TFPROFINET_Network_Access::Set_Lang()
{
    if (!built())
        return;  // the build takes the texts
    setWindowTitle(qs(Lang(2000)));
    L_SW_Desc->setText(qs(Lang(2001)));
    // Column c takes text 2002 + c. Six columns use 2002 to 2007, directly below the first button
    // text 2008, so a seventh would run into it.
    QStringList headers;
    for (int c = 0; c < pn::kDevice_Grid_Columns; ++c)
        headers << qs(Lang(2002 + c));
    ACG_ListDevice->setHorizontalHeaderLabels(headers);
    // Each button's hint is the text after its caption, for example 2010 and 2011 for
    // Btn_Delete_Device.
    const std::pair<QPushButton*, int> buttons[] = {
        {Btn_Add_Catalog, 2008}, {Btn_Delete_Device, 2010}, {Btn_Modules, 2012}, {Btn_OK, 2024}, {Btn_Cancel, 2026}};
    for (const auto& [b, n] : buttons) {
        b->setText(qs(Lang(n)));
        b->setToolTip(qs(Lang(n + 1)));
    }
    L_Dev_DevProp->setText(qs(Lang(2014)));
    L_Dev_DevProp_NameStation->setText(qs(Lang(2015)));
    E_Dev_DevProp_NameStation->setToolTip(qs(Lang(2016)));
    L_Dev_DevProp_IPAddress->setText(qs(Lang(2017)));
    E_Dev_DevProp_IPAddress->setToolTip(qs(Lang(2018)));
    CB_Dev_DevProp_New_Session_SPI->setText(qs(Lang(2036)));
    CB_Dev_DevProp_New_Session_SPI->setToolTip(qs(Lang(2037)));
    CB_Dev_DevProp_Reset_Data->setText(qs(Lang(2038)));
    CB_Dev_DevProp_Reset_Data->setToolTip(qs(Lang(2039)));
    L_Dev_CycTime->setText(qs(Lang(2019)));
    L_Dev_CycTime_Update->setText(qs(Lang(2020)));
    CB_Dev_CycTime_Update->setToolTip(qs(Lang(2021)));
    L_Dev_CycTime_Answer->setText(qs(Lang(2022)));
    CB_Dev_CycTime_Answer->setToolTip(qs(Lang(2023)));
}

// Works upward from the button bar: the panel area gets its fixed height, the button row 34 pixels
// above it, and the grid takes what is left. With bottom = 500 the panel area starts at 279, the
// button row at 245, and the grid ends at 243.
void TFPROFINET_Network_Access::on_resized()
{
    if (!ACG_ListDevice)
        return;
    const int top = P_Title->height() + 2;
    const int bottom = P_Button->y() - 2;
    const int w = width() - 8;
    const int buttons_top = bottom - kPanel_Height - 4 - 34;
    tx::ui::place(ACG_ListDevice, 4, top, w, buttons_top - top - 2);
    tx::ui::place(Btn_Add_Catalog, 4, buttons_top + 3, 140, 28);
    tx::ui::place(Btn_Delete_Device, 150, buttons_top + 3, 140, 28);
    tx::ui::place(Btn_Modules, 296, buttons_top + 3, 140, 28);
    tx::ui::place(SB_Device, 4, bottom - kPanel_Height - 4, w, kPanel_Height + 4);
    place_panel();
}

// Fields start at x = 180, so a width of panel minus 191 leaves 11 pixels at the right: a panel of
// 400 gives fields of 209. Below a panel width of 311 they stay at 120.
void TFPROFINET_Network_Access::place_panel()
{
    // The edits and the update-time list take the panel's width minus 191.
    const int field = std::max(120, P_Device_Properties->width() - 191);
    tx::ui::place(L_Dev_DevProp, 8, 4, 300, 20);
    tx::ui::place(L_Dev_DevProp_NameStation, 16, 30, 160, 20);
    tx::ui::place(E_Dev_DevProp_NameStation, 180, 28, field, 24);
    tx::ui::place(L_Dev_DevProp_IPAddress, 16, 58, 160, 20);
    tx::ui::place(E_Dev_DevProp_IPAddress, 180, 56, field, 24);
    tx::ui::place(CB_Dev_DevProp_New_Session_SPI, 180, 84, field, 22);
    tx::ui::place(CB_Dev_DevProp_Reset_Data, 180, 106, field, 22);
    tx::ui::place(L_Dev_CycTime, 8, 134, 300, 20);
    tx::ui::place(L_Dev_CycTime_Update, 16, 160, 160, 20);
    tx::ui::place(CB_Dev_CycTime_Update, 180, 158, field, 24);
    tx::ui::place(L_Dev_CycTime_Answer, 16, 188, 160, 20);
    tx::ui::place(CB_Dev_CycTime_Answer, 180, 186, 100, 24);
    tx::ui::place(L_Dev_CycTime_Answer_Real, 290, 188, 200, 20);
}

void TFPROFINET_Network_Access::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Reloading then would throw away the unsaved edits.
    if (!event->spontaneous())
        FormShow();
}

// Emptying the list first drops whatever a cancelled showing left behind. Devices that could be
// read are kept even if others failed; the reasons collect in load_problem_, one per line, and
// make Btn_OKClick ask before it overwrites the file.
void TFPROFINET_Network_Access::FormShow()
{
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    net_.List_PROFINET_Device.clear();
    load_problem_.clear();
    changed_ = false;
    pn::Network_Load load =
        pn::Load_PROFINET_Network_Project(PROFINET_Master_Network_File, Project_Dir + "/GSDML");
    net_.List_PROFINET_Device = std::move(load.devices);
    for (const std::string& line : load.dropped)
        load_problem_ += line + "\n";
    if (load.partial())
        load_problem_ += load.status.message + "\n";
    Show_Device_List();
    if (net_.count() > 0)
        select_row(0);
    else
        Show_Data_Device(-1);
    if (!load_problem_.empty())
        tx::ui::message_box(this, tx::ui::MsgKind::Warning,
                            QStringLiteral("The PROFINET network %1 was not read completely:\n%2")
                                .arg(qs(PROFINET_Master_Network_File), qs(load_problem_)));
}

// Rebuilds every cell from net_. The panel and shown_index_ are not touched, so after a change of
// the list the caller must go on to select_row or Show_Data_Device.
void TFPROFINET_Network_Access::Show_Device_List()
{
    ensure_built();
    const std::vector<pn::Device_Row> rows = net_.Grid_Rows();
    filling_ = true;
    ACG_ListDevice->clearContents();
    ACG_ListDevice->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < pn::kDevice_Grid_Columns; ++c)
            ACG_ListDevice->setItem(r, c, new QTableWidgetItem(qs(rows[static_cast<std::size_t>(r)][c])));
    filling_ = false;
}

// The current row counts only if net_ has a device for it, so a result other than -1 can be used
// as a device index.
int TFPROFINET_Network_Access::selected_index() const
{
    if (!ACG_ListDevice)
        return -1;  // no grid yet, so no current row
    const int row = ACG_ListDevice->currentRow();
    return net_.device(row) ? row : -1;
}

// The grid signals only a real change of the current cell. After a deletion the same row number
// can stand for another device, so the signal is muted and the panel is filled here in either
// case.
void TFPROFINET_Network_Access::select_row(int index)
{
    filling_ = true;
    ACG_ListDevice->setCurrentCell(index, 0);
    filling_ = false;
    Show_Data_Device(index);
}

void TFPROFINET_Network_Access::Show_Data_Device(int Index)
{
    ensure_built();
    const pn::Device_Panel p = net_.Panel(Index);
    // Kept apart from the grid's current row: a click on another row first takes the focus from an
    // edit, and the text in it still belongs to the device shown until then.
    shown_index_ = p.has_device ? Index : -1;
    filling_ = true;
    E_Dev_DevProp_NameStation->setText(qs(p.NameOfStation));
    E_Dev_DevProp_IPAddress->setText(qs(p.IPAddress));
    CB_Dev_DevProp_New_Session_SPI->setChecked(p.NewSessionSPI);
    CB_Dev_DevProp_Reset_Data->setChecked(p.ResetDataOnFail);
    // The items must be in the list before the index is set, since an index that has no item
    // selects nothing.
    CB_Dev_CycTime_Update->clear();
    for (const std::string& t : p.update_items)
        CB_Dev_CycTime_Update->addItem(qs(t));
    CB_Dev_CycTime_Update->setCurrentIndex(p.update_index);
    CB_Dev_CycTime_Answer->setCurrentIndex(p.answer_index);
    L_Dev_CycTime_Answer_Real->setText(qs(p.answer_time));
    // Disabling an edit that has the focus makes it lose it and send editingFinished. filling_ is
    // therefore reset only after this loop.
    for (QWidget* w : std::initializer_list<QWidget*>{E_Dev_DevProp_NameStation, E_Dev_DevProp_IPAddress,
                                                      CB_Dev_DevProp_New_Session_SPI, CB_Dev_DevProp_Reset_Data,
                                                      CB_Dev_CycTime_Update, CB_Dev_CycTime_Answer})
        w->setEnabled(p.has_device);
    filling_ = false;
}

// The check comes before the catalog opens, so a refusal costs the user no selection.
// Select_Device_From_Catalog does not repeat it, so a caller going there directly must check
// first.
void TFPROFINET_Network_Access::Add_Device()
{
    if (const std::string err = net_.Check_Add(); !err.empty()) {
        tx::ui::show_error(this, qs(err));
        return;
    }
    Select_Device_From_Catalog();
}

void TFPROFINET_Network_Access::Select_Device_From_Catalog()
{
    ensure_built();
    TFPROFINETCatalog* cat = Catalog_Form ? Catalog_Form : FPROFINETCatalog;
    if (!cat)
        return;
    // The copy goes into the project's GSDML folder: without a project there is none.
    if (Project_Dir.empty()) {
        tx::ui::show_error(this, QStringLiteral("No project is open."));
        return;
    }
    // Accepting the catalog without a selected GSDML counts as a cancel.
    if (cat->show_modal() != QDialog::Accepted || !cat->Selected_GSDML)
        return;
    const pn::TGSDML* sel = cat->Selected_GSDML;
    // The device is built on the copy in the project's GSDML folder, the folder FormShow loads
    // with, and not on the catalog's object. If copying fails, the list stays as it was.
    pn::GSDML_Copy c = pn::Copy_GSDML_Into(sel->GSDML_Path() + sel->GSDML_FileName(), Project_Dir + "/GSDML");
    if (!c.status.ok) {
        tx::ui::show_error(this, QStringLiteral("The device could not be added: %1").arg(qs(c.status.message)));
        return;
    }
    // The device shares ownership of the copy, and c.gsdml must not be used after the move.
    const int index = net_.Add(pn::Build_Device(std::shared_ptr<const pn::TGSDML>(std::move(c.gsdml)),
                                                cat->Selected_Device_ID, cat->Selected_Device,
                                                cat->Selected_CategoryRef));
    changed_ = true;
    Show_Device_List();
    select_row(index);
}

// net_.Delete takes row numbers from 1, so the grid's -1 for no current row arrives as 0. The
// result is an error to show, nothing deleted, or a deletion with the index to show next; only the
// last marks the form changed.
void TFPROFINET_Network_Access::Delete_Device()
{
    ensure_built();
    const int row = ACG_ListDevice->currentRow() + 1;
    const pn::Network_Edit::Delete_Result r = net_.Delete(row);
    if (!r.error.empty()) {
        tx::ui::show_error(this, qs(r.error));
        return;
    }
    if (!r.deleted)
        return;
    changed_ = true;
    Show_Device_List();
    // The panel follows: it shows the device that took the row, or nothing.
    if (r.show_index >= 0)
        select_row(r.show_index);
    else
        Show_Data_Device(-1);
}

// Check_Modules counts rows from 1 while net_.device counts from 0: grid row 2 is checked as 3 and
// fetched as 2.
void TFPROFINET_Network_Access::Modules_Definition()
{
    ensure_built();
    const int row = ACG_ListDevice->currentRow() + 1;
    if (const std::string err = net_.Check_Modules(row); !err.empty()) {
        tx::ui::show_error(this, qs(err));
        return;
    }
    TFPROFINET_Modules_Def* m = Modules_Form ? Modules_Form : FPROFINET_Modules_Def;
    pn::TPROFINET_Device* d = net_.device(row - 1);
    if (!m || !d)
        return;
    // Device must be set before Prepare_Temp_Data, which copies the slots of that device.
    m->Device = d;
    m->Prepare_Temp_Data();
    const int result = m->show_modal();
    // Apply runs only after OK, so a cancelled module form leaves the device untouched.
    if (result == QDialog::Accepted && m->edit().Apply(*d))
        changed_ = true;
    // The module form must not keep a pointer to a device that a later deletion or reload removes.
    m->Device = nullptr;
}

// Sends the user back to the field an error belongs to; None leaves the focus alone. The widget is
// also the timer's context, so the call is dropped if it is destroyed first, and it may have been
// disabled or hidden by the time the timer fires.
void TFPROFINET_Network_Access::focus_back(pn::Edit_Focus f)
{
    QWidget* w = nullptr;
    switch (f) {
    case pn::Edit_Focus::Station_Name: w = E_Dev_DevProp_NameStation; break;
    case pn::Edit_Focus::IP_Address: w = E_Dev_DevProp_IPAddress; break;
    case pn::Edit_Focus::Update_Time: w = CB_Dev_CycTime_Update; break;
    case pn::Edit_Focus::Answer_Time: w = CB_Dev_CycTime_Answer; break;
    case pn::Edit_Focus::None: break;
    }
    // After the focus change under way (leaving an edit) has ended.
    if (w)
        QTimer::singleShot(0, w, [w] {
            if (w->isEnabled() && w->isVisible())
                w->setFocus();
        });
}

// Text equal to the stored value returns true without a check, so a value already in the device
// cannot block leaving the edit or pressing OK. A refused text stays in the edit for correction
// and is checked again next time.
bool TFPROFINET_Network_Access::E_Dev_DevProp_Exit(QLineEdit* Sender)
{
    if (filling_ || shown_index_ < 0)
        return true;
    const pn::TPROFINET_Device* d = net_.device(shown_index_);
    const std::string text = Sender->text().toStdString();
    const bool name = Sender == E_Dev_DevProp_NameStation;
    if (!d || text == (name ? d->NameOfStation : d->IPAddress))
        return true;
    const pn::Edit_Result r =
        name ? net_.Set_Station_Name(shown_index_, text) : net_.Set_IP_Address(shown_index_, text);
    if (r.stored)
        changed_ = true;
    if (!r.error.empty()) {
        tx::ui::show_error(this, qs(r.error));
        focus_back(r.focus);
    }
    return r.stored;
}

// Unlike a refused text, a refused choice is put back: if the device holds index 2 and 5 is
// refused, the list returns to 2. filling_ guards that step. The answer time shown is renewed
// whether or not the choice was stored.
void TFPROFINET_Network_Access::CB_Dev_Change(QComboBox* Sender)
{
    if (filling_ || shown_index_ < 0)
        return;
    const pn::TPROFINET_Device* d = net_.device(shown_index_);
    if (!d)
        return;
    pn::Edit_Result r;
    if (Sender == CB_Dev_CycTime_Update) {
        // The answer factor goes along because the resulting answer time has to be worked out
        // again for the new update time.
        r = net_.Set_Update_Time(shown_index_, CB_Dev_CycTime_Update->currentIndex(),
                                 CB_Dev_CycTime_Answer->currentIndex());
        if (!r.stored) {
            filling_ = true;
            CB_Dev_CycTime_Update->setCurrentIndex(d->UpdateTime());
            filling_ = false;
        }
    } else {
        r = net_.Set_Answer_Factor(shown_index_, CB_Dev_CycTime_Answer->currentIndex());
        if (!r.stored) {
            filling_ = true;
            CB_Dev_CycTime_Answer->setCurrentIndex(d->AnswerTime);
            filling_ = false;
        }
    }
    if (r.stored)
        changed_ = true;
    L_Dev_CycTime_Answer_Real->setText(qs(r.answer_time));
    if (!r.error.empty()) {
        tx::ui::show_error(this, qs(r.error));
        focus_back(r.focus);
    }
}

// Goes through pending texts, the question after an incomplete load, and saving; a stop at any of
// these leaves the form open with its edits.
void TFPROFINET_Network_Access::Btn_OKClick()
{
    ensure_built();
    // A text still in an edit is checked as when the edit is left.
    for (QLineEdit* e : {E_Dev_DevProp_NameStation, E_Dev_DevProp_IPAddress})
        if (!E_Dev_DevProp_Exit(e))
            return;
    if (!load_problem_.empty() &&
        !tx::ui::ask_yes_no(this, QStringLiteral("The PROFINET network %1 was not read completely; saving it "
                                                 "writes only the %2 devices shown and loses the rest. Save anyway?")
                                      .arg(qs(PROFINET_Master_Network_File))
                                      .arg(net_.count())))
        return;
    // The state is cleared only after a successful save, so after a failure the user can press OK
    // again.
    if (tx::Status st = pn::Save_PROFINET_Netword_Project(PROFINET_Master_Network_File, net_.List_PROFINET_Device,
                                                          Conf_Version);
        !st) {
        tx::ui::show_error(this, QStringLiteral("The PROFINET network could not be saved: %1").arg(qs(st.message)));
        return;
    }
    // Reset before accept(), so that has_unsaved_changes() no longer reports edits when the form
    // closes.
    changed_ = false;
    load_problem_.clear();
    net_.List_PROFINET_Device.clear();
    accept();
}

// A double-click on a row opens its modules, and one below the last row, where rowAt gives -1,
// adds a device. Returning true keeps the table from handling the click as well.
bool TFPROFINET_Network_Access::eventFilter(QObject* object, QEvent* event)
{
    if (object == ACG_ListDevice->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const int row = ACG_ListDevice->rowAt(me->position().toPoint().y());
        if (row < 0) {
            Add_Device();
        } else {
            // Modules_Definition works on the current row, so the clicked one must become current
            // first. The signal is not muted here, and the panel follows.
            if (row != ACG_ListDevice->currentRow())
                ACG_ListDevice->setCurrentCell(row, 0);
            Modules_Definition();
        }
        return true;
    }
    // The panel's width can change without the form's, for instance when a scroll bar appears, so
    // its own resize places the fields too.
    if (object == P_Device_Properties && event->type() == QEvent::Resize)
        place_panel();
    return tx::ui::Form::eventFilter(object, event);
}
