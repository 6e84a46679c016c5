/*
 * Shows the catalog of GSDML files as a tree, lets the user pick one device, and takes further
 * files into the catalog. The widgets are made in build(), on first need, so code that may run
 * earlier calls ensure_built() or tests the tree pointer. The catalog fills the tree through a
 * small adapter that tags each node with its picture number; a click reads the tag back and has
 * the catalog find the device by the item's address. The selection fields are cleared before a
 * rebuild and at each click, so a stale pick does not outlive its node.
 */
#include "profinet/UPROFINETCatalog.h"

#include "core/UComon.h"
#include "profinet/PROFINET_GSDML_Copy.h"
#include "ui/FileDialog.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

using namespace tx::profinet;

TFPROFINETCatalog* FPROFINETCatalog = nullptr;

namespace {

using tx::ui::qs;

// The node's picture number is kept under a role of its own, so a click can tell a device from a
// grouping node without looking at text or icon.
constexpr int kPictureRole = Qt::UserRole + 1;

// A folder for the grouping nodes.
QIcon group_picture()
{
    QPixmap p(16, 16);
    // A new QPixmap has undefined content, so it is cleared before anything is drawn.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(0xA0, 0x7A, 0x10));
    g.setBrush(QColor(0xF2, 0xC9, 0x4C));
    // Half-pixel coordinates put the one-pixel outline on whole pixels, which keeps it sharp. The
    // tab comes first, as the folder's body covers its lower edge.
    g.drawRoundedRect(QRectF(1.5, 2.5, 6, 3), 1, 1);
    g.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
    return QIcon(p);
}

// A device with its status light.
QIcon device_picture()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(0x40, 0x48, 0x50));
    g.setBrush(QColor(0x9A, 0xA6, 0xB2));
    g.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x2E, 0xB8, 0x4A));
    g.drawEllipse(QRectF(5, 4, 3, 3));
    g.setBrush(QColor(0x40, 0x48, 0x50));
    g.drawRect(QRectF(5, 9, 6, 1.5));
    g.drawRect(QRectF(5, 11.5, 6, 1.5));
    return QIcon(p);
}

// The catalog's tree on a QTreeWidget.
class Tree : public TCat_Tree {
public:
    // Neither pointer is owned. `pictures` must point at two icons, since Add uses index 0 and 1.
    Tree(QTreeWidget* w, const QIcon* pictures) : w_(w), pictures_(pictures) {}
    void Clear() override { w_->clear(); }
    // The item's address serves as the node handle, which Find_Device_Node later matches against
    // the clicked item. Without a parent the item goes to the top level; Qt deletes it with its
    // parent or with the tree.
    TCat_TreeNode Add(TCat_TreeNode parent, const std::string& text, int picture) override
    {
        auto* item = parent ? new QTreeWidgetItem(static_cast<QTreeWidgetItem*>(const_cast<void*>(parent)))
                            : new QTreeWidgetItem(w_);
        item->setText(0, qs(text));
        item->setIcon(0, pictures_[picture == kPictureDevice ? 1 : 0]);
        item->setData(0, kPictureRole, picture);
        return item;
    }

private:
    QTreeWidget* w_;
    const QIcon* pictures_;
};

} // namespace

TFPROFINETCatalog::TFPROFINETCatalog(QWidget* parent) : tx::ui::Form(Deferred{}, parent, 69, 41)
{
    setObjectName("FPROFINETCatalog");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
}

void TFPROFINETCatalog::build()
{
    IL_Catalog[0] = group_picture();
    IL_Catalog[1] = device_picture();

    TW_Catalog = new QTreeWidget(this);
    TW_Catalog->setObjectName("TW_Catalog");
    TW_Catalog->setHeaderHidden(true);
    TW_Catalog->setRootIsDecorated(false);
    TW_Catalog->setIndentation(19);
    TW_Catalog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_Catalog->setSelectionMode(QAbstractItemView::SingleSelection);
    TW_Catalog->setUniformRowHeights(true);
    connect(TW_Catalog, &QTreeWidget::itemSelectionChanged, this, [this] { TW_CatalogClick(); });

    Btn_Cancel = add_panel_button("Btn_Cancel", 8);
    Btn_OK = add_panel_button("Btn_OK", 126);
    Btn_AddDevice = new QPushButton(P_Button);
    Btn_AddDevice->setObjectName("Btn_AddDevice");
    tx::ui::place(Btn_AddDevice, 8, 6, 110, 28);
    // Push buttons in a QDialog are auto-default, so Enter could press one of them while the tree
    // has the focus.
    for (QPushButton* b : {Btn_OK, Btn_Cancel, Btn_AddDevice})
        b->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_AddDevice, &QPushButton::clicked, this, [this] { Btn_AddDeviceClick(); });

    L_SW_Code->setText(qs(SW_Code));
    set_client_size(800, 500, true);
    Set_Lang();
}

void TFPROFINETCatalog::Set_Lang()
{
    if (!built())
        return;  // the build takes the texts
    setWindowTitle(qs(Lang(2200)));
    L_SW_Desc->setText(qs(Lang(2201)));
    Btn_OK->setText(qs(Lang(2202)));
    Btn_OK->setToolTip(qs(Lang(2203)));
    Btn_Cancel->setText(qs(Lang(2204)));
    Btn_Cancel->setToolTip(qs(Lang(2205)));
    Btn_AddDevice->setText(qs(Lang(2206)));
    Btn_AddDevice->setToolTip(qs(Lang(2207)));
}

void TFPROFINETCatalog::on_resized()
{
    if (TW_Catalog)
        place_content(TW_Catalog);
}

void TFPROFINETCatalog::showEvent(QShowEvent* e)
{
    tx::ui::Form::showEvent(e);
    // Subtracting the form's own centre gives its top left corner: a free area of 1920 x 1040 and
    // a form of 800 x 500 give (959, 519) - (399, 249) = (560, 270).
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    Show_Catalog();
}

void TFPROFINETCatalog::clear_selection()
{
    Selected_GSDML = nullptr;
    Selected_Device_ID.clear();
    Selected_Device.clear();
    Selected_CategoryRef.clear();
}

void TFPROFINETCatalog::Show_Catalog()
{
    ensure_built();
    clear_selection();
    // Clearing and filling the tree would otherwise raise itemSelectionChanged and run
    // TW_CatalogClick in the middle of the rebuild.
    const QSignalBlocker quiet(TW_Catalog);
    Tree tree(TW_Catalog, IL_Catalog);
    tx::profinet::Show_Catalog(*Catalog, tree);
    TW_Catalog->expandAll();
}

void TFPROFINETCatalog::TW_CatalogClick()
{
    clear_selection();
    if (!TW_Catalog)
        return;  // no tree yet, so nothing is selected
    const QTreeWidgetItem* item = TW_Catalog->currentItem();
    const QList<QTreeWidgetItem*> selected = TW_Catalog->selectedItems();
    // The current item may be unselected, so it must also be in the selection. A grouping node
    // leaves the fields empty.
    if (!item || !selected.contains(const_cast<QTreeWidgetItem*>(item)) ||
        item->data(0, kPictureRole).toInt() != kPictureDevice)
        return;
    const TCat_Selection s = Find_Device_Node(*Catalog, item);
    if (!s.Device)
        return;
    Selected_GSDML = s.GSDML;
    Selected_Device_ID = s.Device->ModuleNameID;
    Selected_Device = s.Device->ModuleName;
    Selected_CategoryRef = s.Device->CategoryRef;
}

void TFPROFINETCatalog::Btn_AddDeviceClick()
{
    ensure_built();
    tx::ui::FileDialogRequest request;
    request.mode = tx::ui::FileDialogRequest::Mode::Open;
    request.caption = qs(Lang(2206));
    request.filter = QStringLiteral("GSDML File (GSDML*.xml)");
    const std::optional<QString> chosen = tx::ui::file_dialog(this, request);
    if (!chosen)
        return;
    // The overwrite question is passed in as a callback, so the dialog stays on the form's side.
    const Add_Result r = Add_GSDML_To_Catalog(*Catalog, PROFINET_Catalog_Dir, chosen->toStdString(), [this] {
        return tx::ui::message_box(this, tx::ui::MsgKind::Error,
                                   QStringLiteral("File already present in Catalog. Do you wanto to overwrite?"),
                                   tx::ui::Buttons::YesNo) == tx::ui::Answer::Yes;
    });
    switch (r.outcome) {
    case Add_Outcome::Failed:
        tx::ui::show_error(this, qs(r.message));
        break;
    case Add_Outcome::Added:
    case Add_Outcome::Kept:
        Show_Catalog();
        break;
    case Add_Outcome::Cancelled:
        break;
    }
}
