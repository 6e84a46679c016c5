/*
 * Builds the parameter editor's controls from the panel design and moves values between them and
 * ParGen_File. FormShow() loads the file into the controls through Show_Values(), and
 * Btn_OKClick() reads them back with Values(), checks the result and saves it. In between, a
 * user's change reaches On_Change() or On_Click(), which run Show_CategoryPanel() again when the
 * change affects the layout. That layout is computed from what the controls hold at that moment.
 * The flag loading_ silences both handlers while values are put in, and controls_ and panels_ map
 * design names and groups to the widgets built from them.
 */
#include "pargen/UParGen.h"

#include "core/UComon.h"
#include "pargen/ParGenCheck.h"
#include "pargen/ParGenFile.h"
#include "pargen/UCertificatePick.h"
#include "pargen/UParGenFiles.h"
#include "ui/FileDialog.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>

using namespace pargen;
using tx::ui::CategoryPanel;
using tx::ui::CategoryPanelGroup;

TFParGen* FParGen = nullptr;

namespace {

QString qlang(int n) { return QString::fromStdString(Lang(n)); }
using tx::ui::qs;

constexpr int Client_Width = 460;
// The tab bar covers y 69 to 99 and the panel groups start right below it. build() and
// on_resized() both use these constants, so a change here moves both.
constexpr int Tab_Bar_Top = 69;
constexpr int Tab_Bar_Height = 30;
constexpr int Button_Panel_Height = 40;

// A tab is as wide as its caption, within 25 and 300 px; a longer caption is elided.
class Bus_Tab_Bar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // Both hints go through the same limits, so the bar's normal and reduced layouts work from the
    // same 25 to 300 px range.
    QSize tabSizeHint(int index) const override { return clamped(QTabBar::tabSizeHint(index)); }
    QSize minimumTabSizeHint(int index) const override { return clamped(QTabBar::minimumTabSizeHint(index)); }

private:
    static QSize clamped(QSize s)
    {
        // A hint of 12 px becomes 25 and one of 340 px becomes 300. The height stays as Qt
        // computed it.
        s.setWidth(std::clamp(s.width(), 25, 300));
        return s;
    }
};

} // namespace

// Only the product type and the network defaults are taken here. The widgets wait for build() and
// the value set for the first call of values().
TFParGen::TFParGen(QWidget* parent)
    : tx::ui::Form(Deferred{}, parent, Tab_Bar_Top, Button_Panel_Height), product_type_(Product_Type), defaults_(Current_Network_Defaults())
{
    setObjectName("FParGen");
}

pargen::ParGen_Values& TFParGen::values() const
{
    // Created on first use, from const methods too, which is why values_ is mutable. Later calls
    // return the same object, so changes made through the reference persist.
    if (!values_)
        values_.emplace(Product_Profile(product_type_), defaults_);
    return *values_;
}

// ------------------------------------------------------------------ construction

void TFParGen::build()
{
    // Every category panel is made here, not when it is first unfolded or
    // its tab first chosen: each showing loads ParGen.xml into all the
    // controls and OK saves what all of them hold.
    CT_BusSelection = new Bus_Tab_Bar(this);
    CT_BusSelection->setObjectName("CT_BusSelection");
    CT_BusSelection->setElideMode(Qt::ElideRight);
    CT_BusSelection->setExpanding(false);
    CT_BusSelection->setMovable(false);
    CT_BusSelection->setTabsClosable(false);
    CT_BusSelection->setUsesScrollButtons(false);
    CT_BusSelection->setDrawBase(true);
    // The tabs start without captions, which Configure_Tab() supplies. Their positions carry
    // meaning: index 0 shows CPG_MQTT and index 1 shows CPG.
    CT_BusSelection->addTab(QString());
    CT_BusSelection->addTab(QString());

    CPG_MQTT = new CategoryPanelGroup(this);
    CPG_MQTT->setObjectName("CPG_MQTT");
    CPG = new CategoryPanelGroup(this);
    CPG->setObjectName("CPG");
    for (CategoryPanelGroup* g : {CPG_MQTT, CPG}) {
        tx::ui::apply_look(g);
        tx::ui::apply_look(g->viewport());
        tx::ui::apply_look(g->widget());
    }

    Btn_Cancel = add_panel_button("Btn_Cancel", 10);
    Btn_OK = add_panel_button("Btn_OK", 130);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { reject(); });

    // This must come before the two findChildren() loops below, because they reach only widgets
    // that already exist. A control created later would keep its auto-default behaviour and lack
    // the event filter.
    build_panels();

    // Enter in a field presses no button: in a dialog every push button would
    // otherwise take Return for itself (Cancel first, dropping the edits).
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Creation: texts, tab captions, ordering codes, then each group laid out once.
    L_SW_Code->setText(qs(SW_Code));
    {
        // This form's configurator code stands in 32 px letters.
        QFont code_font = L_SW_Code->font();
        code_font.setPixelSize(32);
        L_SW_Code->setFont(code_font);
        // The height is the larger of 32 px and what the enlarged font asks for, so tall glyphs
        // are not cut off.
        L_SW_Code->setGeometry(16, 4, 420, std::max(32, L_SW_Code->sizeHint().height()));
        L_SW_Code->lower();  // the description below stays readable where the two meet
    }
    set_client_size(Client_Width, 700, true);
    // The sum is 69 + 30 + 40 + 60 = 199 px, which leaves at least 60 px for the panel group
    // between the tab bar and the buttons.
    setMinimumHeight(Tab_Bar_Top + Tab_Bar_Height + Button_Panel_Height + 60);
    setFixedWidth(Client_Width);
    // From here on, methods are called that themselves go through ensure_built() while build() is
    // still running. They rely on that call not entering build() a second time.
    Set_Lang();
    Configure_Tab();
    // The code list has to be filled before Show_Values(), which selects the product code by
    // searching the items of this combo.
    Compile_Product_Code();
    loading_ = true;
    Show_Values(values());
    loading_ = false;
    CPG_MQTT->setVisible(true);
    CPG->setVisible(false);
    // Connected only now, so that adding and captioning the tabs starts no layout. The two index
    // changes that follow do: going to 1 lays out CPG, and going back to 0 lays out CPG_MQTT.
    connect(CT_BusSelection, &QTabBar::currentChanged, this, [this](int) { Show_CategoryPanel(); });
    CT_BusSelection->setCurrentIndex(1);
    CT_BusSelection->setCurrentIndex(0);
    // Clears the panels of both groups before the last layout, which shows again those that belong
    // to tab 0.
    Hide_All_CategoryPanel();
    Show_CategoryPanel();

    // The wheel anywhere over the form goes to the form's handler first.
    installEventFilter(this);
    // Qt delivers events to the widget under the pointer or with the focus, so a filter on the
    // form alone would miss those of its children. The search covers nested children as well.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TFParGen::build_panels()
{
    for (const Panel_Design& d : Panel_Designs()) {
        CategoryPanelGroup* group = d.general ? CPG_MQTT : CPG;
        CategoryPanel* panel = group->addPanel(d.name);
        tx::ui::apply_look(panel);
        panels_[d.panel] = panel;
        for (const Design_Row& r : d.rows)
            for (const Design_Control& c : r.controls) {
                QWidget* w = make_control(panel->client(), c);
                w->setObjectName(qs(c.name));
                // This is only the starting position. apply_arrangement() later moves the control
                // to the top its row gets in the current layout.
                w->setGeometry(c.left, r.top + c.dy, c.width, c.height);
                // The design name is the key for all later access. A second control with the same
                // name would replace the first one here.
                controls_[c.name] = w;
            }
    }
}

QWidget* TFParGen::make_control(QWidget* parent, const Design_Control& c)
{
    // Null for a control that has no field behind it, so each use below tests it first.
    const Field* f = Find_Field_By_Control(c.name);
    switch (c.kind) {
    case Control_Kind::Label:
    case Control_Kind::Title: {
        auto* l = new QLabel(parent);
        if (c.kind == Control_Kind::Title) {
            QFont font = l->font();
            font.setBold(true);
            l->setFont(font);
        }
        return l;
    }
    case Control_Kind::Dot: {
        auto* l = new QLabel(QStringLiteral("."), parent);
        return l;
    }
    case Control_Kind::Check: {
        auto* b = new QCheckBox(parent);
        // The name is copied because the lambda lives as long as the widget and should not depend
        // on the design reference. The other kinds below do the same.
        const std::string name = c.name;
        // The signal clicked() is not emitted by setChecked(), so neither Show_Values() nor the
        // SIM correction in On_Click() comes back through this connection.
        connect(b, &QCheckBox::clicked, this, [this, name] { On_Click(name); });
        return b;
    }
    case Control_Kind::Combo: {
        auto* cb = new QComboBox(parent);
        cb->setEditable(false);
        // The items go in before the signal is connected. The first item added moves the index
        // from -1 to 0, which would otherwise call On_Change() during construction.
        if (f)
            for (const std::string& item : values().profile().items(*f))
                cb->addItem(qs(item));
        const std::string name = c.name;
        // Unlike clicked(), this signal also follows changes made by code, so On_Change() depends
        // on loading_ to ignore them.
        connect(cb, &QComboBox::currentIndexChanged, this, [this, name](int) { On_Change(name); });
        return cb;
    }
    case Control_Kind::Edit:
    case Control_Kind::Octet:
    case Control_Kind::File_Name: {
        auto* e = new QLineEdit(parent);
        if (f) {
            if (f->max_length > 0)
                e->setMaxLength(f->max_length);
            if (f->masked)
                e->setEchoMode(QLineEdit::Password);
            // The pattern also matches an empty text, so the user can clear the field completely.
            if (f->chars == Chars::Digits)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
            // The signal textEdited() follows user input only, so the setText() inside does not
            // trigger it again.
            if (f->chars == Chars::Lower_Case)
                connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                    const QString lower = t.toLower();
                    if (lower != t) {
                        // setText() moves the cursor to the end. Typing "X" between "a" and "b"
                        // leaves it at position 2, and without restoring that it would jump to 3
                        // and the next letter would land after "b".
                        const int pos = e->cursorPosition();
                        e->setText(lower);
                        e->setCursorPosition(pos);
                    }
                });
        }
        const std::string name = c.name;
        // textChanged() is emitted for setText() too, so a file name entered by
        // Btn_OnCertificate() reaches On_Change() as a typed one does.
        connect(e, &QLineEdit::textChanged, this, [this, name] { On_Change(name); });
        return e;
    }
    case Control_Kind::File_Button: {
        auto* b = new QPushButton(QStringLiteral("..."), parent);
        const std::string name = c.name;
        connect(b, &QPushButton::clicked, this, [this, name] { Btn_OnCertificate(name); });
        return b;
    }
    case Control_Kind::Button: {
        auto* b = new QPushButton(parent);
        // Every design control of kind Button gets this handler, whatever its name. A second
        // button with another task needs its own distinction here.
        connect(b, &QPushButton::clicked, this, [this] { Btn_SandBox_Generate_KeysClick(); });
        return b;
    }
    case Control_Kind::Memo: {
        auto* m = new QPlainTextEdit(parent);
        m->setReadOnly(true);
        return m;
    }
    }
    // A kind that no case handles gets a plain widget, so build_panels() never has a null pointer
    // to place.
    return new QWidget(parent);
}

// ------------------------------------------------------------------ access

void TFParGen::build_if_needed() const
{
    // Like QWidget::ensurePolished(): building changes no value the caller sees.
    const_cast<TFParGen*>(this)->ensure_built();
}

// Returns null for a name that is not in the design. The typed accessors below also return null
// when the control exists but is of another class.
QWidget* TFParGen::Control(const std::string& name) const
{
    build_if_needed();
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}
QLineEdit* TFParGen::Edit(const std::string& name) const { return qobject_cast<QLineEdit*>(Control(name)); }
QComboBox* TFParGen::Combo(const std::string& name) const { return qobject_cast<QComboBox*>(Control(name)); }
QCheckBox* TFParGen::Check(const std::string& name) const { return qobject_cast<QCheckBox*>(Control(name)); }
QPlainTextEdit* TFParGen::Memo(const std::string& name) const { return qobject_cast<QPlainTextEdit*>(Control(name)); }
CategoryPanel* TFParGen::Panel(Group g) const
{
    build_if_needed();
    // Throws std::out_of_range for a group that has no panel in the design, where Control() would
    // return null.
    return panels_.at(g);
}

// ------------------------------------------------------------------ texts and tabs

void TFParGen::Set_Lang()
{
    if (!built())
        return;  // build() labels the form
    setWindowTitle(qlang(400));
    L_SW_Desc->setText(qlang(401));
    Btn_OK->setText(qlang(402));
    Btn_Cancel->setText(qlang(403));
    Btn_OK->setToolTip(qlang(404));
    Btn_Cancel->setToolTip(qlang(405));
    for (const Panel_Design& d : Panel_Designs())
        for (const Design_Row& r : d.rows)
            for (const Design_Control& c : r.controls) {
                QWidget* w = Control(c.name);
                // A text number of 0 leaves the control's text as it is. Only labels and buttons
                // are written, so no caption can end up in an edit field.
                if (c.text) {
                    if (auto* l = qobject_cast<QLabel*>(w))
                        l->setText(qlang(c.text));
                    else if (auto* b = qobject_cast<QAbstractButton*>(w))
                        b->setText(qlang(c.text));
                }
                if (c.hint) {
                    // Octet hints missing from the table fall back on their built-in English.
                    QString hint = qlang(c.hint);
                    if (c.kind == Control_Kind::Octet && hint.trimmed().isEmpty())
                        hint = qs(Octet_Hint_Default(c.hint));
                    w->setToolTip(hint);
                }
            }
    Panel(Group::Select_Protocol)->setCaption(qlang(875));
}

void TFParGen::Configure_Tab()
{
    ensure_built();
    const Tab_Texts t = Configure_Tab_Texts(Product_Type);
    // A text number of 0 gives an empty caption. The tab itself remains, so the indexes 0 and 1
    // keep their meaning.
    CT_BusSelection->setTabText(0, t.tab0 ? qlang(t.tab0) : QString());
    CT_BusSelection->setTabText(1, t.tab1 ? qlang(t.tab1) : QString());
    CT_BusSelection->setCurrentIndex(0);
}

void TFParGen::Compile_Product_Code()
{
    ensure_built();
    QComboBox* cb = Combo("CB_ProductCode");
    // Clearing and refilling the combo changes its index several times. With signals on, each
    // change would reach On_Change() while the list is incomplete.
    const QSignalBlocker block(cb);
    cb->clear();
    for (const std::string& code : values().profile().ordering_codes())
        cb->addItem(qs(code));
    if (cb->count() > 0)
        cb->setCurrentIndex(0);
}

// ------------------------------------------------------------------ values

void TFParGen::Show_Values(const ParGen_Values& values)
{
    ensure_built();
    // The earlier state is restored at the end instead of plain false, so a call made while
    // loading is already under way does not switch the handlers back on too soon.
    const bool was_loading = loading_;
    loading_ = true;
    const auto fields = Fields();
    // The index i serves for both the catalogue and the value set, so values.get(i) relies on the
    // two having the same order.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        QWidget* w = Control(f.control);
        const std::string& v = values.get(i);
        if (auto* b = qobject_cast<QCheckBox*>(w))
            b->setChecked(v == "1");
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(qs(v));
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->setPlainText(qs(v));
        else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // The stored number is used as the position only if the combo has it. With four items,
            // 0 to 3 are selected, while 4 or -1 clears the selection.
            if (f.form == pargen::Form::Index) {
                const int n = values.index(f.element);
                cb->setCurrentIndex(n >= 0 && n < cb->count() ? n : -1);
            } else {
                // MatchFixedString compares the whole text and ignores letter case, so a value
                // spelled in another case still finds its item.
                int at = cb->findText(qs(v), Qt::MatchFixedString);
                // A code the product type does not list stays shown as read.
                if (at < 0 && !v.empty() && v == values.unlisted_product_code()) {
                    cb->addItem(qs(v));
                    at = cb->count() - 1;
                }
                // A value that was not found gives -1, an empty selection. Values() then skips
                // this combo, so the stored value is not overwritten by an empty text.
                cb->setCurrentIndex(at);
            }
        }
    }
    // Keeps the full set as the base for Values(), including what the controls cannot display.
    // During build() the argument is this same object.
    this->values() = values;
    loading_ = was_loading;
}

ParGen_Values TFParGen::Values() const
{
    build_if_needed();
    // Starts from the stored set and overlays what the controls hold. Anything no control supplies
    // is carried over unchanged into the result, and so into the saved file.
    ParGen_Values v = values();
    for (const Field& f : Fields()) {
        QWidget* w = Control(f.control);
        if (auto* b = qobject_cast<QCheckBox*>(w))
            v.set_box(f.element, b->isChecked());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            v.set_text(f.element, e->text().toStdString());
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            v.set_text(f.element, m->toPlainText().toStdString());
        else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // An index field passes on -1 when nothing is selected, while a text choice without a
            // selection keeps the value copied above.
            if (f.form == pargen::Form::Index)
                v.set_index(f.element, cb->currentIndex());
            else if (cb->currentIndex() >= 0)
                v.set_choice(f.element, cb->currentText().toStdString());
        }
    }
    return v;
}

// ------------------------------------------------------------------ layout

void TFParGen::Hide_All_CategoryPanel()
{
    ensure_built();
    for (auto& [g, p] : panels_)
        p->hide();
}

void TFParGen::apply_order(CategoryPanelGroup* group, const std::vector<Panel_Slot>& panel_slots)
{
    std::vector<CategoryPanel*> order;
    for (const Panel_Slot& s : panel_slots) {
        CategoryPanel* p = Panel(s.panel);
        p->setCaption(qs(Panel_Title(s)));
        order.push_back(p);
    }
    // Goes through every panel of the group, so one that has no slot is hidden as well as one
    // whose slot is marked invisible.
    for (CategoryPanel* p : group->panels()) {
        bool shown = false;
        for (const Panel_Slot& s : panel_slots)
            if (Panel(s.panel) == p && s.visible)
                shown = true;
        p->setVisible(shown);
    }
    group->setOrder(order);

    // The focus moves through the panels in their order on the tab.
    QWidget* previous = nullptr;
    // Chains neighbours in pairs: for controls A, B and C the calls are (A, B) and (B, C). Hidden
    // controls are chained too, which does no harm because Qt passes over them when Tab is
    // pressed.
    for (const Panel_Slot& slot : panel_slots)
        for (const Design_Row& r : Design_Of(slot.panel).rows)
            for (const Design_Control& c : r.controls) {
                if (c.kind == Control_Kind::Label || c.kind == Control_Kind::Title || c.kind == Control_Kind::Dot)
                    continue;
                QWidget* w = Control(c.name);
                if (previous)
                    QWidget::setTabOrder(previous, w);
                previous = w;
            }
}

void TFParGen::apply_arrangement(const Panel_Arrangement& a)
{
    const Panel_Design& d = Design_Of(a.panel);
    for (const Design_Row& r : d.rows) {
        const Row_Place& place = a.row(r.id);
        for (const Design_Control& c : r.controls) {
            QWidget* w = Control(c.name);
            // Hiding a row does not empty it. Values() still reads its controls, so the entries
            // are there again when the row returns.
            w->setVisible(place.visible);
            // The row gives the top and the control its own offset: a row placed at 40 with a dy
            // of 3 puts the control at y 43.
            w->move(c.left, place.top + c.dy);
            w->setEnabled(!a.disabled.count(c.name));
        }
    }
    // These texts replace the ones Set_Lang() wrote from the design, so in build() the layout runs
    // after Set_Lang().
    for (const auto& [label, text] : a.label_texts)
        if (auto* l = qobject_cast<QLabel*>(Control(label)))
            l->setText(qlang(text));
    Panel(a.panel)->setPanelHeight(a.height);
}

void TFParGen::Show_CategoryPanel()
{
    ensure_built();
    // Taken from the controls and not from the stored set, so the layout follows edits that have
    // not been saved yet.
    const ParGen_Values v = Values();
    if (CT_BusSelection->currentIndex() == 1) {
        CPG_MQTT->hide();
        CPG->show();
        const auto panel_slots = Order_Panels(1, v);
        apply_order(CPG, panel_slots);
        for (const Panel_Slot& s : panel_slots)
            apply_arrangement(Arrange_Panel(s.panel, v));
    } else {
        CPG->hide();
        CPG_MQTT->show();
        const auto panel_slots = Order_Panels(0, v);
        apply_order(CPG_MQTT, panel_slots);
        try {
            // Only visible panels are arranged on this tab. The HTTP_REST_Client panel is left out
            // of the loop and arranged last.
            for (const Panel_Slot& s : panel_slots)
                if (s.visible && s.panel != Group::HTTP_REST_Client)
                    apply_arrangement(Arrange_Panel(s.panel, v));
            // apply_order() has set the visibility by now. isHidden() reports that setting itself,
            // while isVisible() would be false for every panel as long as the form is not on
            // screen, as during build().
            if (!Panel(Group::HTTP_REST_Client)->isHidden())
                apply_arrangement(Arrange_Panel(Group::HTTP_REST_Client, v));
        } catch (const std::exception&) {
            tx::ui::show_error(this, QStringLiteral("2"));
        }
    }
}

void TFParGen::on_resized()
{
    // A resize can arrive before build() has made the tab bar and the groups, and then there is
    // nothing to place.
    if (!CT_BusSelection)
        return;
    CT_BusSelection->setGeometry(0, Tab_Bar_Top, width(), Tab_Bar_Height);
    const int top = Tab_Bar_Top + Tab_Bar_Height;
    // At a height() of 700 the groups get 700 - 99 - 40 = 561 px. At 120 the result would be -19,
    // which is raised to 0.
    const int h = std::max(0, height() - top - Button_Panel_Height);
    CPG_MQTT->setGeometry(0, top, width(), h);
    CPG->setGeometry(0, top, width(), h);
}

// ------------------------------------------------------------------ handlers

void TFParGen::On_Change(const std::string& control)
{
    if (loading_)
        return;
    // The protocol choice hides the panels of both tabs before the new layout, so none from the
    // previous protocol remains. For other controls Change_Relayouts() decides whether a layout is
    // needed.
    if (control == "CB_Select_Protocol") {
        Hide_All_CategoryPanel();
        Show_CategoryPanel();
    } else if (Change_Relayouts(control)) {
        Show_CategoryPanel();
    }
}

void TFParGen::On_Click(const std::string& control)
{
    if (loading_)
        return;
    if (Click_Relayouts(control)) {
        Show_CategoryPanel();
        return;
    }
    if (control == "CB_GSM_GPRS_En_Physical_SIM" || control == "CB_GSM_GPRS_En_E_SIM") {
        QCheckBox* physical = Check("CB_GSM_GPRS_En_Physical_SIM");
        QCheckBox* esim = Check("CB_GSM_GPRS_En_E_SIM");
        // The clicked box has already toggled when this runs, so the pair passed in is the state
        // after the click. The flag tells which of the two the user clicked, and the result is
        // written to both.
        const Sim_Boxes after = Sim_Box_Click({physical->isChecked(), esim->isChecked()},
                                              control == "CB_GSM_GPRS_En_Physical_SIM");
        physical->setChecked(after.physical);
        esim->setChecked(after.esim);
    }
}

bool TFParGen::can_focus(QWidget* w) const
{
    // isVisibleTo() ignores whether the form itself is on screen but not whether a parent is
    // hidden, so a control on the other tab does not qualify.
    return w && w->isVisibleTo(this) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

bool TFParGen::KeyPress(QWidget* sender)
{
    const std::string name = sender->objectName().toStdString();
    // The function passed along reports whether a candidate is shown in the current layout. An
    // empty result means there is no next field, and the focus stays where it is.
    const std::string next = Dot_Next(name, Product_Type, Values().protocol(), [this](std::string_view c) {
        QWidget* w = Control(std::string(c));
        return w && w->isVisibleTo(this);
    });
    if (!next.empty()) {
        QWidget* target = Control(next);
        if (can_focus(target)) {
            // Entered like a Tab step: its text is selected and the next digits replace it.
            target->setFocus(Qt::TabFocusReason);
            if (auto* e = qobject_cast<QLineEdit*>(target))
                e->selectAll();
        }
    }
    return true;  // "." never enters an octet edit
}

bool TFParGen::FormMouseWheel(QPoint global_pos, int wheel_delta)
{
    ensure_built();
    CategoryPanelGroup* g = CPG->isVisibleTo(this) ? CPG : CPG_MQTT;
    const QPoint local = g->mapFromGlobal(global_pos);
    // Outside the group the event is not consumed, and eventFilter() lets it take its usual way.
    if (!g->rect().contains(local))
        return false;
    const int n = QApplication::wheelScrollLines();
    // With a system setting of 3 lines and a delta of -120, scrollLine(false) runs three times.
    for (int i = 0; i < n; ++i)
        g->scrollLine(wheel_delta > 0);
    return true;
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Compares the text the key produces, not the key code, so the decimal key of the number
        // pad counts too where it yields ".".
        if (w && key->text() == QStringLiteral(".")) {
            const Design_Control* c = Find_Design_Control(w->objectName().toStdString());
            // The pointer comparison makes sure that the widget is the design control itself and
            // not another one with the same object name.
            if (c && c->kind == Control_Kind::Octet && Control(c->name) == w)
                return KeyPress(w);
        }
    } else if (event->type() == QEvent::Wheel) {
        // Only the vertical wheel scrolls the group; a sideways one takes its normal course.
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Returning true keeps the event from the widget under the pointer, so turning the wheel
        // over a combo box scrolls the group and leaves the selection alone.
        if (wheel->angleDelta().y() != 0 &&
            FormMouseWheel(wheel->globalPosition().toPoint(), wheel->angleDelta().y()))
            return true;
    }
    return tx::ui::Form::eventFilter(watched, event);
}

// ------------------------------------------------------------------ show, OK

void TFParGen::showEvent(QShowEvent* e)
{
    tx::ui::Form::showEvent(e);
    // A window the system shows again (after it was minimised) keeps its edits.
    if (!e->spontaneous()) {
        if (QScreen* s = screen()) {
            QRect frame = frameGeometry();
            // Centres the window frame, title bar included, in the area of the screen that is free
            // of task bars.
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
        FormShow();
    }
}

void TFParGen::FormShow()
{
    ensure_built();
    // The file is read into a separate set, so a failed load changes neither the stored values nor
    // the controls.
    ParGen_Values loaded(values().profile());
    const tx::Status st = Load_ParGen(ParGen_File, loaded);
    if (st) {
        load_failed_ = false;
        Compile_Product_Code();  // drops a code added for an earlier file
        // An unlisted code stays the form's code, so that OK does not drop the
        // settings that belong to it, until the user picks a listed one.
        loaded.keep_unlisted_product_code();
        // Follows both steps above because it searches the refilled list for the code and, if it
        // is not there, compares it with unlisted_product_code() before adding it.
        Show_Values(loaded);
        if (!loaded.unlisted_product_code().empty())
            tx::ui::message_box(this, tx::ui::MsgKind::Warning,
                                QStringLiteral("The ordering code %1 in %2 is not one of this product type's codes. "
                                               "It is kept, with its settings, until you choose another one.")
                                    .arg(qs(loaded.unlisted_product_code()), qs(ParGen_File)));
    } else {
        // The controls keep what they held; OK will not replace the file unasked.
        load_failed_ = true;
        tx::ui::show_error(this, qs(st.message));
    }
    // Show_Values() suppressed the handlers, so no layout has followed the loaded values yet. This
    // call makes up for it and also runs after a failed load.
    Show_CategoryPanel();
}

QWidget* TFParGen::Show_Failed_Field(const std::string& element)
{
    const pargen::Field* f = element.empty() ? nullptr : pargen::Find_Field(element);
    QWidget* w = f ? Control(f->control) : nullptr;
    if (!w)
        return nullptr;
    // The field may sit on the other tab, or in a folded panel.
    const int tab = CPG->isAncestorOf(w) ? 1 : CPG_MQTT->isAncestorOf(w) ? 0 : -1;
    // Changing the index runs Show_CategoryPanel() through the connected signal, so the other
    // group is already shown when can_focus() tests the control.
    if (tab >= 0 && CT_BusSelection->currentIndex() != tab)
        CT_BusSelection->setCurrentIndex(tab);
    for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
        if (auto* panel = qobject_cast<tx::ui::CategoryPanel*>(p); panel && panel->isCollapsed())
            panel->setCollapsed(false);
    if (!can_focus(w))
        return nullptr;
    if (tab >= 0)
        (tab == 1 ? CPG : CPG_MQTT)->ensureWidgetVisible(w);
    return w;
}

void TFParGen::Btn_OKClick()
{
    ensure_built();
    // The same snapshot is checked, saved and finally stored, so the file receives exactly the
    // values that passed the check.
    const ParGen_Values v = Values();
    const Check_Result r = Controllo_Dati(v, Layout_For_Check(v));
    if (!r.ok) {
        // The field is brought into view before the message, so the user sees both together. The
        // focus is set only after the message closes, because the dialog takes it while open.
        QWidget* field = Show_Failed_Field(r.element);
        tx::ui::show_error(this, qs(Check_Message(r)));
        if (field)
            field->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (load_failed_ &&
        !tx::ui::ask_yes_no(this, QStringLiteral("The parameter file %1 could not be read when this window opened. "
                                                 "Replace it with the values shown?")
                                      .arg(qs(ParGen_File))))
        return;
    const tx::Status st = Save_ParGen(ParGen_File, v);
    if (!st) {
        tx::ui::show_error(this, qs(st.message));
        return;
    }
    // Reached only after a successful save. On the error paths above, the form stays open with the
    // user's edits.
    load_failed_ = false;
    values() = v;
    accept();
}

// ------------------------------------------------------------------ certificates and keys

void TFParGen::Btn_OnCertificate(const std::string& button)
{
    ensure_built();
    // The field is the file-name control of the button's row.
    const Design_Row* row = nullptr;
    // The lookup also fills in the row that contains the button, which the search for the field
    // below depends on.
    if (!Find_Design_Control(button, &row))
        return;
    QLineEdit* field = nullptr;
    for (const Design_Control& c : row->controls)
        if (c.kind == Control_Kind::File_Name)
            field = Edit(c.name);
    if (!field)
        return;

    // An empty result means that the user stopped or the copy failed, and the field keeps its
    // text.
    if (const auto name = Pick_Certificate(this, Project_Dir, qlang(1858))) {
        field->clear();
        field->setText(qs(*name));
    }
}

void TFParGen::Btn_SandBox_Generate_KeysClick()
{
    ensure_built();
    using tx::ui::Answer;
    using tx::ui::Buttons;
    using tx::ui::MsgKind;
    QPlainTextEdit* key = Memo("RE_SandBox_Public_Key");
    // Only Yes continues, so No and Cancel have the same effect. Nothing is asked when no key is
    // displayed yet.
    if (!key->toPlainText().isEmpty() &&
        tx::ui::message_box(this, MsgKind::Confirmation, qlang(901), Buttons::YesNoCancel) != Answer::Yes)
        return;
    tx::ui::FileDialogRequest req;
    req.mode = tx::ui::FileDialogRequest::Mode::Folder;
    const auto folder = tx::ui::file_dialog(this, req);
    if (!folder)
        return;
    const std::filesystem::path keygen = Find_SSH_Keygen(SSH_Keygen_Dir);
    if (keygen.empty()) {
        tx::ui::show_error(this, QStringLiteral("ssh-keygen was not found."));
        return;
    }
    const std::filesystem::path dir = folder->toStdString();
    // A separate question from the one above: that one concerns the key in the form, this one the
    // key files already in the chosen folder. It comes before the generator starts.
    if (Keys_Present(dir) &&
        tx::ui::message_box(this, MsgKind::Confirmation, qlang(902), Buttons::YesNoCancel) != Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Keygen_Result r = Generate_SandBox_Keys(keygen, dir, Keygen_Limit);
    // Restored before the result is examined, so that the error message does not appear under a
    // wait cursor.
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        tx::ui::show_error(this, qs(r.message));
        return;
    }
    // The read-only setting of the memo blocks typing but not setPlainText(). After a failure this
    // line is not reached and the previous key stays displayed.
    key->setPlainText(qs(r.public_key));
}
