/*
 * Lets the user edit one text in a modal form with a keyword legend below it. Show_Form_Template
 * drives the shared instance: it sets the inputs, fills the editor through Set_Text, shows the
 * form and reads Text() back only after OK. Showing runs FormShow, which sets the title and legend
 * and records the text as the baseline for has_unsaved_changes, so the text has to be set before
 * the form is shown. The controls are built on first need.
 */
#include "editors/UTopicTemplate.h"

#include "core/UComon.h"
#include "editors/UTopicKeywords.h"
#include "ui/Look.h"
#include "ui/QtText.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

TFTopicTemplate* FTopicTemplate = nullptr;

namespace {

using tx::ui::qs;

} // namespace

TFTopicTemplate::TFTopicTemplate(QWidget* parent) : tx::ui::Form(Deferred{}, parent), texts_(1700, 1708)
{
    setObjectName(QStringLiteral("FTopicTemplate"));
}

void TFTopicTemplate::build()
{
    L_SW_Code->setText(qs(SW_Code));

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);

    RE_TopicTemplate = new QPlainTextEdit(Splitter1);
    RE_TopicTemplate->setObjectName(QStringLiteral("RE_TopicTemplate"));
    // Without wrapping, a new line on the screen is a real line break in the text.
    RE_TopicTemplate->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control instead of putting a tab character into the text.
    RE_TopicTemplate->setTabChangesFocus(true);

    P_Keywords = new QWidget(Splitter1);
    P_Keywords->setObjectName(QStringLiteral("P_Keywords"));
    tx::ui::apply_look(P_Keywords);
    auto* box = new QVBoxLayout(P_Keywords);
    box->setContentsMargins(0, 4, 0, 0);
    box->setSpacing(2);
    L_List_Keywords = new QLabel(P_Keywords);
    L_List_Keywords->setObjectName(QStringLiteral("L_List_Keywords"));
    box->addWidget(L_List_Keywords);
    ASG_Keywords = new QTableWidget(P_Keywords);
    ASG_Keywords->setObjectName(QStringLiteral("ASG_Keywords"));
    ASG_Keywords->setColumnCount(2);
    ASG_Keywords->verticalHeader()->hide();
    ASG_Keywords->verticalHeader()->setDefaultSectionSize(ASG_Keywords->fontMetrics().height() + 6);
    ASG_Keywords->setColumnWidth(0, 200);
    ASG_Keywords->setColumnWidth(1, 380);
    ASG_Keywords->horizontalHeader()->setStretchLastSection(true);
    ASG_Keywords->setSelectionMode(QAbstractItemView::SingleSelection);
    box->addWidget(ASG_Keywords);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);

    Btn_Cancel = add_panel_button("Btn_Cancel", 10);
    Btn_OK = add_panel_button("Btn_OK", 130);
    // Keeps Enter from pressing one of these buttons through QDialog's auto-default handling.
    for (QPushButton* b : {Btn_OK, Btn_Cancel})
        b->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    set_client_size(635, 396);
    // Comes last because label() writes to the controls created above.
    label(texts_);
}

TFTopicTemplate::~TFTopicTemplate()
{
    // Clears the global pointer only if it refers to this object. Show_Form_Template then returns
    // false instead of using a destroyed form.
    if (FTopicTemplate == this)
        FTopicTemplate = nullptr;
}

void TFTopicTemplate::on_resized()
{
    place_content(Splitter1);
}

void TFTopicTemplate::Set_Lang() { label(Lang); }

// Takes the source of the texts as a function, so that build() can pass the kept texts and
// Set_Lang the current ones. It sets the topic title and description, 1700 and 1702; FormShow
// replaces them to suit TopicTemplate.
void TFTopicTemplate::label(const std::function<const std::string&(int)>& text)
{
    const auto q = [&text](int n) { return qs(text(n)); };
    setWindowTitle(q(1700));
    L_SW_Desc->setText(q(1702));
    L_List_Keywords->setText(q(1704));
    ASG_Keywords->setHorizontalHeaderLabels({q(1705), q(1706)});
    Btn_OK->setText(q(1707));
    Btn_Cancel->setText(q(1708));
}

void TFTopicTemplate::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    // A show event from the window system, such as a restore, must not run FormShow: it would take
    // the half-edited text as the new baseline, and the edits would no longer count as changes.
    if (!event->spontaneous())
        FormShow();
}

void TFTopicTemplate::FormShow()
{
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    // 0 selects the texts 1700 and 1702; any other value selects 1701 and 1703.
    const bool topic = TopicTemplate == 0;
    setWindowTitle(qs(Lang(topic ? 1700 : 1701)));
    L_SW_Desc->setText(qs(Lang(topic ? 1702 : 1703)));
    Laod_Keywords();
    // Read back from the editor and not from the caller's string, so the line-end conversion in
    // Set_Text does not look like a change.
    shown_text_ = RE_TopicTemplate->toPlainText();
    RE_TopicTemplate->setFocus();
}

bool TFTopicTemplate::has_unsaved_changes() const
{
    return RE_TopicTemplate && RE_TopicTemplate->toPlainText() != shown_text_;
}

void TFTopicTemplate::Laod_Keywords()
{
    ensure_built();
    const auto rows = topic_keywords::Legend_Rows(Product_Type, Working_Mode, Pub_Sub);
    // Deletes the items of the previous showing. The table also takes ownership of the new items
    // through setItem.
    ASG_Keywords->clearContents();
    ASG_Keywords->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // The keyword can be selected and copied (typing there changes
        // nothing that is kept); the description is read-only.
        auto* keyword = new QTableWidgetItem(qs(rows[static_cast<std::size_t>(r)].keyword));
        auto* description = new QTableWidgetItem(qs(rows[static_cast<std::size_t>(r)].description));
        description->setFlags(description->flags() & ~Qt::ItemIsEditable);
        ASG_Keywords->setItem(r, 0, keyword);
        ASG_Keywords->setItem(r, 1, description);
    }
}

void TFTopicTemplate::Set_Text(const std::string& text)
{
    ensure_built();
    QString t = qs(text);
    // CR LF pairs go first. If single CRs were replaced before them, "a\r\nb" would become
    // "a\n\nb" and gain an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    RE_TopicTemplate->clear();
    RE_TopicTemplate->setPlainText(t);
}

std::string TFTopicTemplate::Text() const
{
    if (!RE_TopicTemplate)
        return {};  // what the empty editor of a new form holds
    QString t = RE_TopicTemplate->toPlainText();
    // The editor's plain text separates lines with LF alone, so each LF becomes exactly one CR LF:
    // "a\nb" returns as "a\r\nb".
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toStdString();
}

bool Show_Form_Template(std::string& text, int working_mode, int pub_sub)
{
    TFTopicTemplate* f = FTopicTemplate;
    if (!f)
        return false;
    f->TopicTemplate = 1;
    f->Working_Mode = working_mode;
    f->Pub_Sub = pub_sub;
    f->Set_Text(text);
    if (f->show_modal() != QDialog::Accepted)
        return false;
    // Reached only after OK, so on every path that returns false the caller's text is unchanged.
    text = f->Text();
    return true;
}
