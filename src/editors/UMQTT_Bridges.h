#pragma once
// The MQTT bridges editor: the bridges over the topics of the selected
// bridge. Each showing reloads MQTT_Bridges_File; OK checks the bridges and
// writes the file only when every check passes; Cancel writes nothing. The
// rules live in Bridges_Session.
#include "editors/UMQTT_Bridges_Data.h"
#include "ui/Form.h"
#include "ui/GridView.h"

class QSplitter;

class TFMQTT_Bridges : public tx::ui::Form, public tx::ui::Rule_Buttons {
    Q_OBJECT
public:
    explicit TFMQTT_Bridges(QWidget* parent = nullptr);
    ~TFMQTT_Bridges() override;

    void Set_Lang() override;
    void FormShow();

    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    // A double click on a certificate cell of a bridge with TLS: pick a file,
    // copy it into the project's Certificates folder, put its name in the cell.
    void ACG_BridgesDblClickCell(int row, int col);

    mqtt_bridges::Bridges_Session& session() { return session_; }
    bool Do_Copy = false;

    tx::ui::GridView* ACG_Bridges = nullptr;
    tx::ui::GridView* ACG_BridgeTopics = nullptr;

    bool has_unsaved_changes() const override;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    void on_resized() override;

private:
    void Bridge_Row_Changed();

    mqtt_bridges::Bridges_Session session_;
    QSplitter* Splitter = nullptr;
    bool incomplete_file_ = false;
    bool showing_ = false;
};

extern TFMQTT_Bridges* FMQTT_Bridges;
