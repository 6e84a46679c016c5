/*
 * Shows the unit number of a BACnet cell with its name and lets the user replace it by category
 * and name. A caller enters through Pick, which fills the edit and its label before the form
 * opens; showing the form then runs FormShow, which refills the unit list but leaves that edit
 * alone. The select button turns the two combo indexes into a unit number through Unit_At, and
 * Pick reads the edit back after OK. The widgets exist only once build has run, so FormShow, Pick
 * and the two handlers call ensure_built first.
 */
#include "editors/UBACnet_Eng_Unit.h"

#include "core/UComon.h"
#include "editors/UBACnet_Eng_Unit_Data.h"
#include "platform/Integers.h"
#include "ui/Look.h"
#include "ui/QtText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>

TFBACnet_Eng_Unit* FBACnet_Eng_Unit = nullptr;

namespace {
using tx::ui::qs;
} // namespace

// A text that is not a number becomes -1, which is no unit: "62" gives "-> degrees-Celsius", "abc"
// gives "-> unknown".
std::string Unit_Label(const std::string& text)
{
    return "-> " + bacnet_units::Desc_Unit(tx::to_int_def(text, -1));
}

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(QWidget* parent) : tx::ui::Form(Deferred{}, parent)
{
    setObjectName(QStringLiteral("FBACnet_Eng_Unit"));
}

void TFBACnet_Eng_Unit::build()
{
    L_SW_Code->setText(qs(SW_Code));
    const int top = P_Title->height();

    Label1 = new QLabel(this);
    tx::ui::place(Label1, 16, top + 14, 240, 18);
    E_Selected_EU = new QLineEdit(this);
    E_Selected_EU->setObjectName(QStringLiteral("E_Selected_EU"));
    tx::ui::place(E_Selected_EU, 16, top + 34, 90, 22);
    Label5 = new QLabel(QStringLiteral("-> unknown"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    tx::ui::place(Label5, 116, top + 36, 410, 18);

    Label2 = new QLabel(this);
    tx::ui::place(Label2, 16, top + 72, 400, 18);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label3 = new QLabel(this);
    tx::ui::place(Label3, 16, top + 98, 150, 18);
    CB_Select_Type = new QComboBox(this);
    CB_Select_Type->setObjectName(QStringLiteral("CB_Select_Type"));
    tx::ui::place(CB_Select_Type, 16, top + 118, 190, 24);
    for (const auto& c : bacnet_units::Categories())
        CB_Select_Type->addItem(QString::fromUtf8(c.name.data(), static_cast<int>(c.name.size())));
    CB_Select_Type->setCurrentIndex(0);
    Label4 = new QLabel(this);
    tx::ui::place(Label4, 220, top + 98, 150, 18);
    CB_Select_Unit = new QComboBox(this);
    CB_Select_Unit->setObjectName(QStringLiteral("CB_Select_Unit"));
    tx::ui::place(CB_Select_Unit, 220, top + 118, 310, 24);
    Btn_Select_Eng_Unit = new QPushButton(this);
    Btn_Select_Eng_Unit->setObjectName(QStringLiteral("Btn_Select_Eng_Unit"));
    Btn_Select_Eng_Unit->setAutoDefault(false);
    tx::ui::place(Btn_Select_Eng_Unit, 16, top + 156, 190, 28);

    Btn_Cancel = add_panel_button("Btn_Cancel", 10);
    Btn_OK = add_panel_button("Btn_OK", 130);
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);

    // activated fires only for a choice the user makes, not for setCurrentIndex, so FormShow has
    // to fill the unit list itself.
    connect(CB_Select_Type, QOverload<int>::of(&QComboBox::activated), this, [this] { CB_Select_TypeSelect(); });
    connect(Btn_Select_Eng_Unit, &QPushButton::clicked, this, [this] { Btn_Select_Eng_UnitClick(); });
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    set_client_size(548, 306);
    Set_Lang();
}

TFBACnet_Eng_Unit::~TFBACnet_Eng_Unit()
{
    // The global is cleared only when it points to this instance, so destroying another picker
    // leaves it as it is.
    if (FBACnet_Eng_Unit == this)
        FBACnet_Eng_Unit = nullptr;
}

void TFBACnet_Eng_Unit::Set_Lang()
{
    setWindowTitle(qs(Lang(2700)));
    L_SW_Desc->setText(qs(Lang(2701)));
    Btn_OK->setText(qs(Lang(2702)));
    Btn_Cancel->setText(qs(Lang(2703)));
    Label1->setText(qs(Lang(2704)));
    Label2->setText(qs(Lang(2705)));
    Label3->setText(qs(Lang(2706)));
    Label4->setText(qs(Lang(2707)));
    Btn_Select_Eng_Unit->setText(qs(Lang(2708)));
}

void TFBACnet_Eng_Unit::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimized window;
    // refilling then would reset the unit the user had chosen.
    if (!event->spontaneous())
        FormShow();
}

void TFBACnet_Eng_Unit::FormShow()
{
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    CB_Select_TypeSelect();
}

void TFBACnet_Eng_Unit::CB_Select_TypeSelect()
{
    ensure_built();
    CB_Select_Unit->clear();
    const auto& categories = bacnet_units::Categories();
    const int c = CB_Select_Type->currentIndex();
    // The list is already cleared here, so without a valid category it stays empty and Unit_At
    // later answers -1.
    if (c < 0 || static_cast<std::size_t>(c) >= categories.size())
        return;
    for (int n : categories[static_cast<std::size_t>(c)].units)
        CB_Select_Unit->addItem(qs(bacnet_units::Desc_Unit(n)));
    CB_Select_Unit->setCurrentIndex(0);
}

void TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick()
{
    ensure_built();
    // Both lists follow the order of Categories(), so their indexes lead straight to the number:
    // Area with its second entry gives 116, square-centimeters.
    const int n = bacnet_units::Unit_At(CB_Select_Type->currentIndex(), CB_Select_Unit->currentIndex());
    if (n < 0)
        return;
    E_Selected_EU->setText(QString::number(n));
    Label5->setText(qs("-> " + bacnet_units::Desc_Unit(n)));
}

bool TFBACnet_Eng_Unit::Pick(std::string& text)
{
    ensure_built();
    E_Selected_EU->setText(qs(text));
    Label5->setText(qs(Unit_Label(text)));
    // Without OK the caller's text stays as it was.
    if (show_modal() != QDialog::Accepted)
        return false;
    text = E_Selected_EU->text().toStdString();
    return true;
}
