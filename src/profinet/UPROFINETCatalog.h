#pragma once
// The PROFINET catalog form: the catalog as a tree (main family, vendor,
// product family, then each file's access points grouped by category and
// subcategory) from which the user picks one device, and Add Device, which
// brings a GSDML file into the catalog folder. The network editor shows it
// modally and, after OK, reads the selection fields.
#include "profinet/PROFINET_Catalog.h"
#include "ui/Form.h"

#include <QIcon>

#include <string>

class QPushButton;
class QTreeWidget;

class TFPROFINETCatalog : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFPROFINETCatalog(QWidget* parent = nullptr);

    // Texts 2200 to 2207.
    void Set_Lang() override;
    // Rebuilds the tree from the catalog (and clears the selection). The
    // tree is built on first need: until then the catalog alone holds what
    // the loader read.
    void Show_Catalog();
    // Takes the selection fields from the tree's current item.
    void TW_CatalogClick();
    void Btn_AddDeviceClick();

    // The selection, read by the network editor after OK. Selected_GSDML is
    // the file of the selected device (it belongs to the catalog), none when
    // no device is selected.
    const tx::profinet::TGSDML* Selected_GSDML = nullptr;
    std::string Selected_Device_ID;    // the access point's name identifier
    std::string Selected_Device;       // its name text
    std::string Selected_CategoryRef;  // its category text, empty without one

    QTreeWidget* TW_Catalog = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_AddDevice = nullptr;
    // The two pictures of the tree: grouping nodes and devices (drawn with
    // the tree).
    QIcon IL_Catalog[2];

    // The catalog the form shows (the program's one; tests give their own).
    tx::profinet::TCat_Root* Catalog = &tx::profinet::Catalog_Root;

protected:
    void build() override;
    void showEvent(QShowEvent* e) override;
    void on_resized() override;

private:
    void clear_selection();
};

extern TFPROFINETCatalog* FPROFINETCatalog;
