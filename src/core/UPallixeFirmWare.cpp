/*
 * The main window builds its fixed controls once, then reads settings, identity, language and the
 * last project, and finally installs its button actions in Main_Commands(). Tool buttons and step
 * labels are made on demand: until one exists its texts wait in tool_texts_ or step_texts_, and
 * the method that makes it applies them along with its stacking place. A click travels by control
 * name through Btn_Click to the dispatcher, which calls back into the closures set by
 * Fill_Main_Actions. The catalog loader starts at the first show and is joined before the window
 * is destroyed.
 */
#include "core/UPallixeFirmWare.h"

#include "core/ULanguage.h"
#include "core/ULinks.h"
#include "core/UMainCommands.h"
#include "core/UNew_Project.h"
#include "core/UOpenConf.h"
#include "core/UProductIdentity.h"
#include "core/UProjects.h"
#include "core/UQt.h"
#include "core/USettingFile.h"
#include "core/UStepLayout.h"
#include "core/UUpdateTimer.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "ui/Icons.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/Spinner.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <iterator>
#include <optional>
#include <string_view>

TFPallixeFirmWare* FPallixeFirmWare = nullptr;

namespace {

// The position in this table is the key into tool_texts_ and also fixes the tab and stacking order
// of buttons made later, so moving an entry changes keyboard navigation.
const char* const kToolButtons[] = {
    "Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Topic",     "Btn_MQTT_Set_Bridges",   "Btn_PROFINET_Master_Access",
    "Btn_HTTP_REST",       "Btn_Modbus_Set_Access",  "Btn_BACnet_SetAccess",   "Btn_BACnet_EDE_File",
    "Btn_PROFINET_XML",    "Btn_CAN_Rec_Frame",      "Btn_CAN_Send_Frame",     "Btn_SDO_Server_CANopen",
    "Btn_SDO_Client_CANopen", "Btn_PDO_CANopen",     "Btn_CANopen_EDS",        "Btn_DALI_Access",
    "Btn_DNet_Net",        "Btn_DNet_Offset",        "Btn_DMX_Default",        "Btn_KNX_Access",
    "Btn_PROFIBUS_GSD",    "Btn_SNMP_Trap",          "Btn_SNMP_MIB",           "Btn_SNMP_Manager_Access",
};

constexpr std::size_t kToolCount = std::size(kToolButtons);

// Exact comparison. Fixed buttons such as Btn_New give nullopt, which Set_Lang uses to tell them
// from the tool buttons that may not be made yet.
std::optional<std::size_t> tool_index(std::string_view name)
{
    for (std::size_t i = 0; i < kToolCount; ++i)
        if (name == kToolButtons[i])
            return i;
    return std::nullopt;
}

// The captions and hints of Set_Lang: button, caption text, hint text.
struct Button_Text {
    const char* button;
    int caption;
    int hint;
};
// The numbers are QLang indexes. A name here must be in kToolButtons or belong to a button
// FormCreate has already made, since Set_Lang looks the rest up with at(). The two CAN frame
// buttons are missing because their hints depend on the product type, and buttons with a fixed
// caption are set in FormCreate.
constexpr Button_Text kButtonTexts[] = {
    {"Btn_New", 15, 22},
    {"Btn_Open", 16, 23},
    {"Btn_CreateBin", 17, 26},
    {"Btn_Prm_Gen", 20, 24},
    {"Btn_Set_MQTT_Broker", 21, 25},
    {"Btn_Modbus_Set_Access", 27, 28},
    {"Btn_SDO_Server_CANopen", 37, 38},
    {"Btn_SDO_Client_CANopen", 39, 40},
    {"Btn_PDO_CANopen", 41, 42},
    {"Btn_CANopen_EDS", 43, 44},
    {"Btn_DNet_Net", 45, 46},
    {"Btn_DNet_Offset", 47, 48},
    {"Btn_DMX_Default", 49, 50},
    {"Btn_KNX_Access", 51, 52},
    {"Btn_MQTT_Set_Topic", 53, 54},
    {"Btn_PROFINET_XML", 55, 56},
    {"Btn_SNMP_Trap", 57, 58},
    {"Btn_SNMP_MIB", 59, 60},
    {"Btn_SNMP_Manager_Access", 61, 62},
    {"Btn_BACnet_SetAccess", 63, 64},
    {"Btn_BACnet_EDE_File", 65, 66},
    {"Btn_HTTP_REST", 67, 68},
    {"Btn_PROFIBUS_GSD", 69, 70},
};

QLabel* make_label(QWidget* parent, const char* name, int left, int top, int width, int height = 14)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    tx::ui::place(l, left, top, width, height);
    return l;
}

} // namespace

TFPallixeFirmWare::TFPallixeFirmWare(QWidget* parent) : QWidget(parent)
{
    setObjectName("FPallixeFirmWare");
    // A single fixed border with only the system menu.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    tx::ui::apply_look(this);
    // The actions installed next use Timer_Update and ILoadCat, so the controls have to exist
    // first.
    FormCreate();
    Fill_Main_Actions();
}

TFPallixeFirmWare::~TFPallixeFirmWare()
{
    // The loader thread holds a plain pointer to this window, so it must have ended before any
    // member or child widget goes.
    Stop_Catalog_Loader();
    // The button actions point at this window.
    if (Main_Commands().window() == this) {
        // Dropping the closures keeps the program-wide dispatcher from calling into a destroyed
        // window. The check above leaves the actions alone when another window has taken the
        // dispatcher over.
        Main_Commands().actions = Main_Actions{};
        Main_Commands().set_window(nullptr);
    }
}

QPushButton* TFPallixeFirmWare::make_button(const char* name, int left, int top, int width, int height)
{
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    tx::ui::place(b, left, top, width, height);
    b->setFocusPolicy(Qt::StrongFocus);
    buttons_[name] = b;
    // The closure keeps its own copy of the name. The signal goes out before the command runs, so
    // listeners hear of the click even when the command opens a modal form or the name has no
    // command.
    const std::string n = name;
    connect(b, &QPushButton::clicked, this, [this, n] {
        emit Button_Clicked(qs(n));
        Btn_Click(n);
    });
    return b;
}

QPushButton* TFPallixeFirmWare::Tool_Button(const std::string& name) const
{
    const auto i = tool_index(name);
    // Asking for a button may make it, hidden, although the method is const. A name outside
    // kToolButtons gives nullptr, even when it is a fixed button that exists.
    return i ? const_cast<TFPallixeFirmWare*>(this)->tool_button(*i) : nullptr;
}

const std::map<std::string, QPushButton*>& TFPallixeFirmWare::Buttons() const
{
    // Makes the tool buttons still missing so that the map is complete; those made here stay
    // hidden until a layout shows them.
    for (std::size_t i = 0; i < kToolCount; ++i)
        const_cast<TFPallixeFirmWare*>(this)->tool_button(i);
    return buttons_;
}

QLabel* TFPallixeFirmWare::Step_Label(int n) const
{
    return const_cast<TFPallixeFirmWare*>(this)->step_label(n);
}

QLabel* TFPallixeFirmWare::step_label(int n)
{
    // Steps count from 1 to 8 while the arrays count from 0, hence the n - 1 below.
    if (n < 1 || n > 8)
        return nullptr;
    // A reference to the slot, so the assignment below also stores the new label for later calls.
    QLabel*& l = steps_[static_cast<std::size_t>(n - 1)];
    if (l)
        return l;
    static const char* const step_names[8] = {"L_Step_1", "L_Step_2", "L_Step_3", "L_Step_4",
                                              "L_Step_5", "L_Step_6", "L_Step_7", "L_Step_8"};
    l = make_label(this, step_names[n - 1], 16, Step_Label_Top(n), 60);
    tx::ui::style_desc_label(l);
    l->hide();
    // Under the later step labels (or L_Tarvex), as when made with the others.
    QWidget* after = L_Tarvex;
    // Takes the nearest later label that exists. With n = 3 and only labels 2 and 6 made, k runs
    // 4, 5, 6 and the new label goes under label 6.
    for (int k = n + 1; k <= 8; ++k)
        if (QLabel* m = steps_[static_cast<std::size_t>(k - 1)]) {
            after = m;
            break;
        }
    l->stackUnder(after);
    // During FormCreate this text may not be filled yet; Set_Lang then sets it on the label that
    // now exists.
    l->setText(step_texts_[static_cast<std::size_t>(n - 1)]);
    return l;
}

QPushButton* TFPallixeFirmWare::made_tool_button(std::size_t index) const
{
    // Looks up without making, for callers such as HideBtn and Set_Lang that must not bring unused
    // buttons into being.
    const auto it = buttons_.find(kToolButtons[index]);
    return it == buttons_.end() ? nullptr : it->second;
}

QPushButton* TFPallixeFirmWare::tool_button(std::size_t index)
{
    // A name added to kToolButtons without a matching text slot stops the build here instead of
    // indexing past the array.
    static_assert(std::tuple_size_v<decltype(tool_texts_)> == kToolCount);
    if (QPushButton* made = made_tool_button(index))
        return made;
    QPushButton* b = make_button(kToolButtons[index], 80, 200);
    // A child that is not hidden explicitly would appear together with the window when it is first
    // shown.
    b->hide();
    // Where it would stand had it been made with the others, between
    // Btn_CreateBin and BtnChangeUserPass: after the tool buttons before it
    // in the tab order, under the ones after it.
    QWidget* before = Btn_CreateBin;
    // Counts down from index - 1 and ends cleanly at index 0 despite the unsigned type. For
    // Btn_HTTP_REST (index 4) with only indexes 1 and 7 made, the button follows 1 in the tab
    // order and is stacked under 7.
    for (std::size_t k = index; k-- > 0;)
        if (QPushButton* m = made_tool_button(k)) {
            before = m;
            break;
        }
    QWidget* after = BtnChangeUserPass;
    for (std::size_t k = index + 1; k < kToolCount; ++k)
        if (QPushButton* m = made_tool_button(k)) {
            after = m;
            break;
        }
    setTabOrder(before, b);
    b->stackUnder(after);
    b->setText(tool_texts_[index].caption);
    b->setToolTip(tool_texts_[index].hint);
    return b;
}

void TFPallixeFirmWare::FormCreate()
{
    // 1. The text table starts empty.
    Lang_Texts.clear();

    // 2. The fixed controls.
    L_SW_Code = make_label(this, "L_SW_Code", 16, 8, 300, 32);
    tx::ui::style_code_label(L_SW_Code);
    L_SW_Desc = make_label(this, "L_SW_Desc", 16, 42, 495, 16);
    tx::ui::style_desc_label(L_SW_Desc);
    L_Begin = make_label(this, "L_Begin", 16, 84, 60);
    tx::ui::style_desc_label(L_Begin);
    Shape2 = new QFrame(this);
    Shape2->setObjectName("Shape2");
    Shape2->setFrameShape(QFrame::Box);
    tx::ui::place(Shape2, 80, 70, 430, 36);
    L_Name_Conf = make_label(this, "L_Name_Conf", 87, 75, 418);
    L_Name_Conf_L2 = make_label(this, "L_Name_Conf_L2", 87, 88, 418);
    tx::ui::style_desc_label(L_Name_Conf_L2);

    Btn_Info = make_button("Btn_Info", 516, 8, 50, 50);
    Btn_Opz = make_button("Btn_Opz", 574, 8, 50, 50);
    Btn_Close = make_button("Btn_Close", 632, 8, 50, 50);
    Btn_Info->setIcon(tx::ui::drawn_icon(tx::ui::Icon_Kind::Information));
    Btn_Opz->setIcon(tx::ui::drawn_icon(tx::ui::Icon_Kind::Options));
    Btn_Close->setIcon(tx::ui::drawn_icon(tx::ui::Icon_Kind::Close));
    for (QPushButton* b : {Btn_Info, Btn_Opz, Btn_Close})
        b->setIconSize(QSize(32, 32));
    // The test button of the test update path: part of the window, never shown.
    Button1 = new QPushButton(this);
    // Made directly and not through make_button, so it is not in buttons_ and its click neither
    // emits Button_Clicked nor reaches the dispatcher.
    Button1->setObjectName("Button1");
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // The step labels come here, made when first needed (Step_Label).
    L_Tarvex = make_label(this, "L_Tarvex", 565, 392, 125);
    L_Tarvex->setText(qs(tx::settings::get(tx::settings::Setting::Maker_Web_Server)));
    L_Tarvex->setCursor(Qt::PointingHandCursor);
    {
        QFont f = L_Tarvex->font();
        f.setUnderline(true);
        L_Tarvex->setFont(f);
        QPalette p = L_Tarvex->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 192));
        L_Tarvex->setPalette(p);
    }
    // A QLabel has no clicked signal; eventFilter turns the mouse release into the click.
    L_Tarvex->installEventFilter(this);
    L_Tarvex->hide();

    Btn_New = make_button("Btn_New", 80, 112);
    Btn_Open = make_button("Btn_Open", 258, 112);
    Btn_Prm_Gen = make_button("Btn_Prm_Gen", 80, 156);
    Btn_CreateBin = make_button("Btn_CreateBin", 80, 332);
    // The tool buttons come here, made when first needed (Tool_Button).
    BtnChangeUserPass = make_button("BtnChangeUserPass", 80, 266);
    BtnChangeUserPass->setText("User / Password");
    // These captions have no entry in kButtonTexts, so a language change leaves them as they are.
    // The lookup is dereferenced unchecked, so the names must stay in kToolButtons.
    tool_texts_[*tool_index("Btn_MQTT_Set_Bridges")].caption = QStringLiteral("MQTT Set Bridges");
    tool_texts_[*tool_index("Btn_PROFINET_Master_Access")].caption = QStringLiteral("PROFINET Access");
    tool_texts_[*tool_index("Btn_DALI_Access")].caption = QStringLiteral("DALI Access");

    L_Tools = make_label(this, "L_Tools", 16, 272, 60);
    L_Tools->setText("Tools");
    tx::ui::style_desc_label(L_Tools);
    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    tx::ui::make_line(Shape1, 10, 251, 674);
    Shape3 = new QFrame(this);
    Shape3->setObjectName("Shape3");
    tx::ui::make_line(Shape3, 10, 317, 674);

    LL_Update = make_label(this, "LL_Update", 258, 84 - 22, 250);
    LL_Update->hide();

    ILoadCat = new tx::ui::Spinner(this);
    ILoadCat->setObjectName("ILoadCat");
    tx::ui::place(ILoadCat, 525, 72, 32, 32);
    // Not hidden here, so it appears with the window and goes when the loader has
    // Hide_Loading_Catalog run.
    LLoadCat = make_label(this, "LLoadCat", 564, 81, 125);
    LLoadCat->setText("Loading Catalog...");

    Timer_Update = new TUpdateTimer(this);
    Timer_Update->setObjectName("Timer_Update");
    Timer_Update->attach_link(LL_Update);

    // 3., 4. The step column of the product type.
    HideBtn();
    // First layout, by product type alone. For type 300 CheckConfBtn replaces it at the first
    // show, when the protocol of the reopened project counts.
    Lay_Out_Tools(Tool_Buttons_Of(Product_Type));

    // 5. The program folders; a folder that cannot be made is not reported.
    Base_Dir = tx::folders::base_dir().string();
    // Trailing slashes go because the folder names below are joined with their own "/"; a lone "/"
    // is kept so the path does not become empty.
    while (Base_Dir.size() > 1 && Base_Dir.back() == '/')
        Base_Dir.pop_back();
    Program_Dir = tx::folders::program_dir().string();
    Master_Dir = Base_Dir + "/MASTER";
    Projects_Dir = Base_Dir + "/PROJECTS";
    Language_Dir = Base_Dir + "/LANGUAGE";
    // An empty path marks a folder this product type does not use; the loop below skips it, and
    // the catalog loader is later given the same empty path.
    PROFINET_Catalog_Dir = Product_Type == 27 ? Base_Dir + "/PROFINET_Catalog" : std::string();
    SSH_Keygen_Dir = Product_Type == 300 ? Base_Dir + "/SSH_Keygen" : std::string();
    for (const std::string* dir : {&Master_Dir, &Projects_Dir, &Language_Dir, &PROFINET_Catalog_Dir, &SSH_Keygen_Dir})
        if (!dir->empty())
            tx::folders::create_dir(*dir);

    // 6., 7. The settings.
    Project_Name.clear();
    Update_Read_Back = true;
    Read_Setting(Setting_File_Path());

    // 8. The update check runs only with both options.
    Timer_Update->Switch(Opt_Enable_Internet, Opt_Enable_Update);

    // 9. The product identity.
    Set_Identity();
    setWindowTitle(qs(SW_Title));
    L_SW_Code->setText(qs(SW_Code));
    L_SW_Desc->setText(qs(SW_Desc));

    // 10. The language.
    Load_Language();

    // 11. The last project.
    Reopen_Last_Project();
    Set_Begin_Frame();

    // 12.
    Set_Lang();
    Set_Files();

    // 13.
    Copied_Row.clear();
}

void TFPallixeFirmWare::HideBtn()
{
    // Touches only what has been made. Btn_CreateBin, Shape1 and L_Tarvex stay visible because
    // every layout places them again.
    for (std::size_t i = 0; i < kToolCount; ++i)
        if (QPushButton* b = made_tool_button(i))
            b->hide();
    BtnChangeUserPass->hide();
    for (QLabel* l : steps_)
        if (l)
            l->hide();
    L_Tools->hide();
    Shape3->hide();
}

void TFPallixeFirmWare::Lay_Out_Tools(const std::vector<std::string>& tools)
{
    // Shows the given tools but does not hide those of an earlier layout, so a new layout needs
    // HideBtn first. The positions depend only on the number of tools, and their order in the list
    // is their order in the column.
    tool_names_ = tools;
    const Step_Layout l = Lay_Out_Steps(static_cast<int>(tools.size()));
    for (std::size_t i = 0; i < tools.size(); ++i) {
        QPushButton* b = Tool_Button(tools[i]);
        // An unknown name is skipped but still uses up its position, because the tops are indexed
        // by i; the column then has a gap there.
        if (!b)
            continue;
        b->move(80, l.tool_tops[i]);
        b->show();
    }
    Btn_CreateBin->move(80, l.create_bin_top);
    // Labels are made only as far as the layout needs them. With 5 steps, labels 1 to 5 are made
    // and shown, while 6 to 8 are hidden if they exist and otherwise left unmade.
    for (int n = 1; n <= 8; ++n) {
        if (n <= l.steps)
            step_label(n)->show();
        else if (QLabel* made = steps_[static_cast<std::size_t>(n - 1)])
            made->hide();
    }
    L_Tarvex->move(565, l.tarvex_top);
    L_Tarvex->show();
    tx::ui::make_line(Shape1, 10, l.shape1_top, 674);
    L_Tools->move(16, l.tools_label_top);
    L_Tools->show();
    BtnChangeUserPass->move(80, l.change_pass_top);
    BtnChangeUserPass->show();
    tx::ui::make_line(Shape3, 10, l.shape3_top, 674);
    Shape3->show();
    tx::ui::set_client_size(this, l.client_width, l.client_height);
}

void TFPallixeFirmWare::Set_Begin_Frame()
{
    // A non-empty Project_Dir is what counts as an open project here, not the name.
    if (!Project_Dir.empty()) {
        L_Name_Conf->setText(QLang(11));
        L_Name_Conf_L2->setText(qs(Project_Name));
    } else {
        L_Name_Conf->setText(QLang(9));
        L_Name_Conf_L2->setText(QLang(10));
    }
}

void TFPallixeFirmWare::Set_Lang()
{
    L_Begin->setText(QLang(0));
    // A step label not made yet takes its text when it is made.
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        // Text 0 belongs to L_Begin, so step 1 takes text 1 and step 8 takes text 8. The text is
        // stored even when the label exists, so the store holds the current language for all
        // eight.
        step_texts_[i] = QLang(static_cast<int>(i) + 1);
        if (steps_[i])
            steps_[i]->setText(step_texts_[i]);
    }
    Btn_Info->setToolTip(QLang(12));
    Btn_Opz->setToolTip(QLang(13));
    Btn_Close->setToolTip(QLang(14));
    // A tool button not made yet takes its texts when it is made.
    auto label = [this](const char* name, const QString& caption, const QString& hint) {
        QPushButton* b = nullptr;
        if (const auto i = tool_index(name)) {
            tool_texts_[*i] = {caption, hint};
            b = made_tool_button(*i);
        } else {
            // Reached only for fixed buttons such as Btn_New, which FormCreate made before calling
            // Set_Lang; a name that was never made would throw here.
            b = buttons_.at(name);
        }
        if (b) {
            b->setText(caption);
            b->setToolTip(hint);
        }
    };
    for (const Button_Text& t : kButtonTexts)
        label(t.button, QLang(t.caption), QLang(t.hint));
    // The frame hints name the protocol of the product type.
    int rec = 31, send = 32;
    // Only the hints vary; the captions stay 29 and 30. Type 118, for example, gives
    // Btn_CAN_Rec_Frame caption 29 with hint 35, and a type not named here keeps hints 31 and 32.
    if (Product_Type == 17 || Product_Type == 115) {
        rec = 33;
        send = 34;
    } else if (Product_Type == 20 || Product_Type == 118) {
        rec = 35;
        send = 36;
    }
    label("Btn_CAN_Rec_Frame", QLang(29), QLang(rec));
    label("Btn_CAN_Send_Frame", QLang(30), QLang(send));
    // The project frame also shows language texts, so it has to be written again after a change.
    Set_Begin_Frame();
}

void TFPallixeFirmWare::Create_New_Project()
{
    // The form makes the project itself before it closes with OK, so only the display is left to
    // update here. A cancel or a missing form changes nothing.
    if (!FNew_Project || FNew_Project->show_modal() != QDialog::Accepted)
        return;
    L_Name_Conf->setText(QLang(11));
    L_Name_Conf_L2->setText(qs(Project_Name));
    CheckConfBtn();
}

void TFPallixeFirmWare::Open_Project()
{
    if (!FOpenConf || FOpenConf->show_modal() != QDialog::Accepted)
        return;
    // Unlike the new-project form, this one only returns a name; the project is opened here. The
    // frame is then set from Project_Dir, and the steps are laid out last because they can depend
    // on the project's protocol.
    Open_Project_Name(FOpenConf->Name_Conf);
    Set_Begin_Frame();
    CheckConfBtn();
}

void TFPallixeFirmWare::L_TarvexClick() { Open_Product_Page(); }

void TFPallixeFirmWare::Button1Click()
{
    // Looked up at each click, so the service may be registered after the window is made; without
    // it the click does nothing.
    if (Links().test_update_button)
        Links().test_update_button();
}

bool TFPallixeFirmWare::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse button counts. Returning true ends the event here, so the label itself does not
    // see the release.
    if (watched == L_Tarvex && event->type() == QEvent::MouseButtonRelease) {
        L_TarvexClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFPallixeFirmWare::Show_Loading_Catalog()
{
    // Runs in the user-interface thread through the loader's queued call. The spinner's visibility
    // is also the state that the Catalog_Loading action reports.
    ILoadCat->start_animation();
    ILoadCat->show();
    LLoadCat->show();
}

void TFPallixeFirmWare::Hide_Loading_Catalog()
{
    ILoadCat->hide();
    LLoadCat->hide();
    ILoadCat->stop_animation();
}

void TFPallixeFirmWare::Stop_Catalog_Loader()
{
    // There is no loader if the window was never shown. Waiting here cannot deadlock, since the
    // loader never waits for this thread, and a repeated call is harmless.
    if (loader_)
        loader_->join();
}

void TFPallixeFirmWare::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!shown_once_) {
        // Show events come again whenever the window is hidden and shown. The flag is set before
        // FormShow so that a show event raised inside it cannot start it twice.
        shown_once_ = true;
        FormShow();
    }
}

void TFPallixeFirmWare::FormShow()
{
    // Centres on the screen area left free by panels. With a free area of 1920 x 1040 at the
    // origin and a 700 x 400 window, the centres are (959, 519) and (349, 199), so the window
    // moves to (610, 320).
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    Btn_New->setFocus();
    // The thread starts at once with a copy of load_catalog, so the subsystem has to register that
    // service before the window is first shown.
    if (!loader_)
        loader_ = std::make_unique<TPROFINETCatLoad>(this, PROFINET_Catalog_Dir, Links().load_catalog);
    CheckConfBtn();
}

void TFPallixeFirmWare::closeEvent(QCloseEvent* e)
{
    FormClose();
    // The close goes ahead even when saving the settings failed; FormClose has already shown the
    // error by then.
    e->accept();
}

void TFPallixeFirmWare::FormClose()
{
    const tx::Status st = Save_Setting(Setting_File_Path());
    // Keeps the outcome of the last save at close, since closeEvent itself passes no result on.
    last_save_failed_ = !st.ok;
    if (!st.ok)
        tx::ui::show_error(this, qs(st.message));
}

// The commands behind the main window's buttons: every button emits
// Button_Clicked(name) and then runs Btn_Click(name), which hands it to
// Main_Commands() (core/UMainCommands.h). What each button does is filled
// once, when the window is made: here.
namespace {

// A step button's action: shows the form of that id once it is registered
// (core/ULinks.h); until then the button does nothing.
std::function<void()> show_form(Form_Id id)
{
    // The modal result is dropped, so a form that is not linked (-1) and a cancelled one look the
    // same to the caller.
    return [id] { Show_Linked_Form(id); };
}

// A service of another subsystem, looked up when the button is clicked.
template <class R, class... A>
std::function<R(A...)> service(std::function<R(A...)> Subsystem_Links::*member)
{
    // Captures which member to use, not its present content, so a service registered after the
    // window was made is still found.
    return [member](A... args) -> R {
        const auto& f = Links().*member;
        // R() is false for a bool service: a missing compile step counts as failed, and a missing
        // update check as no program running. For void it simply returns.
        if (!f)
            return R();
        return f(args...);
    };
}

} // namespace

void TFPallixeFirmWare::Fill_Main_Actions()
{
    TMainCommands& commands = Main_Commands();
    // There is one dispatcher for the program, so a window made later takes over both the dialog
    // owner and the actions below. Many of these capture this, which is why the destructor clears
    // them.
    commands.set_window(this);
    Main_Actions& a = commands.actions;
    a.Create_New_Project = [this] { Create_New_Project(); };
    a.Open_Project = [this] { Open_Project(); };
    a.Close_Window = [this] { close(); };
    a.Show_About = show_form(Form_Id::FAbout);
    // A form that is not linked returns -1, which is not Accepted, so it counts as closed without
    // OK.
    a.Show_Options = [] { return Show_Linked_Form(Form_Id::FSoftOptions) == QDialog::Accepted; };
    a.Save_Setting = [this] {
        if (tx::Status st = Save_Setting(Setting_File_Path()); !st)
            tx::ui::show_error(this, qs(st.message));
    };
    // The argument is ignored; the timer follows the two options as they stand at the moment of
    // the call.
    a.Set_Update_Timer = [this](bool) { Timer_Update->Switch(Opt_Enable_Internet, Opt_Enable_Update); };
    a.CheckConfBtn = [this] { CheckConfBtn(); };
    // isVisible is also false while the window itself is hidden, so this is true only when the
    // spinner can really be seen.
    a.Catalog_Loading = [this] { return ILoadCat->isVisible(); };
    // The step buttons that open a form.
    a.Show_ParGen = show_form(Form_Id::FParGen);
    a.Show_MQTT_Broker = show_form(Form_Id::FMQTT_Broker);
    a.Show_MQTT_Set_Topic = show_form(Form_Id::FMQTT_Set_Topic);
    a.Show_MQTT_Bridges = show_form(Form_Id::FMQTT_Bridges);
    a.Show_PROFINET_Network = show_form(Form_Id::FPROFINET_Network_Access);
    a.Show_Modbus_Set_Access = show_form(Form_Id::FModbus_TCP_Master_Set_Access);
    a.Show_BACnet_SetAccess = show_form(Form_Id::FBACnetSlaveSetAccess);
    a.Show_HTTPREST_Client = show_form(Form_Id::FHTTPREST_Client);
    a.Show_HTTPREST_Server = show_form(Form_Id::FHTTPREST_Server);
    a.Show_ChangeUserPassword = show_form(Form_Id::FChangeUserPassword);
    // The commands that other subsystems provide.
    a.PROFINET_XML = service(&Subsystem_Links::profinet_xml);
    a.Create_BACnet_EDE_File = service(&Subsystem_Links::create_bacnet_ede_file);
    a.Compose_Device_Files = service(&Subsystem_Links::compose_device_files);
    a.Show_Boot = service(&Subsystem_Links::show_update_form);
    a.Update_Program_Running = service(&Subsystem_Links::update_program_running);
}

void TFPallixeFirmWare::Btn_Click(const std::string& name)
{
    // A name that is not a Main_Button is ignored.
    if (const auto button = Main_Button_Named(name))
        Main_Commands().Btn_Click(*button);
}

void TFPallixeFirmWare::CheckConfBtn()
{
    // Only type 300 has steps that depend on the open project; the others keep the layout made in
    // FormCreate.
    if (Product_Type != 300)
        return;
    // Clears the previous protocol's buttons, which Lay_Out_Tools would otherwise leave standing
    // among the new ones.
    HideBtn();
    Lay_Out_Tools(Tools_300(Step_Protocol()));
}
