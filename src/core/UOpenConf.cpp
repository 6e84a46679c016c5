/*
 * Lists the project folders and leaves the picked name in Name_Conf for the caller to read after
 * OK. Each show reloads the list, then preselects the open project or, failing that, the first
 * row. Later row changes go through ListBox1Click, which keeps Name_Conf equal to the current row.
 */
#include "core/UOpenConf.h"

#include "core/UProjects.h"
#include "core/UQt.h"
#include "ui/Look.h"

TFOpenConf* FOpenConf = nullptr;

TFOpenConf::TFOpenConf(QWidget* parent) : tx::ui::Form(Deferred{}, parent)
{
    setObjectName("FOpenConf");
}

void TFOpenConf::build()
{
    L_SW_Code->setText(qs(SW_Code));
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    tx::ui::place(Label1, 16, 78, 345, 14);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    Btn_Cancel = add_panel_button("Btn_Cancel", 8);
    Btn_OK = add_panel_button("Btn_OK", 126);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemClicked, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemActivated, this, &TFOpenConf::ListBox1Click);
    // The choice follows the current row, however it got there (arrow keys,
    // Home/End, typing a name's first letters).
    connect(ListBox1, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) { ListBox1Click(item); });
    set_client_size(377, 351, true);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    if (!built())
        return;  // build() labels the form
    setWindowTitle(QLang(200));
    L_SW_Desc->setText(QLang(201));
    Label1->setText(QLang(202));
    Btn_OK->setText(QLang(203));
    Btn_Cancel->setText(QLang(204));
    ListBox1->setToolTip(QLang(205));
    Btn_OK->setToolTip(QLang(206));
    Btn_Cancel->setToolTip(QLang(207));
}

void TFOpenConf::on_resized()
{
    // A resize can come before build() has made the list. At 377 by 351 the list gets 345 by 206.
    if (!ListBox1)
        return;
    tx::ui::place(ListBox1, 16, 96, std::max(0, width() - 32), std::max(0, height() - 96 - 41 - 8));
}

void TFOpenConf::ListBox1Click(QListWidgetItem* item)
{
    // Emptying the list can report a null current item; the name is then left as it is.
    if (item)
        Name_Conf = item->text().toStdString();
}

void TFOpenConf::showEvent(QShowEvent* e)
{
    tx::ui::Form::showEvent(e);
    Name_Conf.clear();
    SL = Load_Existing_Configuration();
    ListBox1->clear();
    for (const std::string& name : SL)
        ListBox1->addItem(qs(name));

    std::string current;
    // The closing slash makes only folders below Projects_Dir match: with /b/PROJECTS, the project
    // /b/PROJECTS/Line1 gives Line1, while /b/PROJECTS2/Line1 gives nothing and the first row is
    // chosen.
    const std::string prefix = Projects_Dir + "/";
    if (!Project_Dir.empty() && Project_Dir.compare(0, prefix.size(), prefix) == 0)
        current = Project_Dir.substr(prefix.size());
    int index = current.empty() ? -1 : Search_Open_Conf(SL, current);
    if (index < 0 && !SL.empty())
        index = 0;
    if (index >= 0) {
        ListBox1->setCurrentRow(index);
        Name_Conf = SL[static_cast<std::size_t>(index)];
    }
}
