#pragma once
// The topic and template editor: a small modal form that edits one text of a
// rule (a payload template) in a multi-line editor, with a legend of the
// "$...$" keywords the gateway replaces, for the product type, the working
// mode of the calling editor and the direction of the rule.
//
// Use from an editor (the one call a caller needs):
//
//     std::string text = cell_text;
//     if (Show_Form_Template(text, working_mode, topic_keywords::Subscribe))
//         cell_text = text;          // OK: the whole text, line breaks included
//
// `working_mode` is the calling editor's working mode (the MQTT publish and
// subscribe editor passes 1); `pub_sub` is topic_keywords::Publish or
// topic_keywords::Subscribe. Both are passed at every call, so the legend
// always belongs to the editor that opened the form. Cancel and the close box
// leave `text` as it was. Line breaks come back as CR LF.
//
// The form checks nothing: the callers test the text (an even number of "$")
// in their own OK check. It keeps the texts of program start (no relabelling
// after a language change); its title follows the current texts.
#include "core/UComon.h"
#include "editors/UTopicKeywords.h"
#include "ui/Form.h"

#include <functional>
#include <string>

class QPlainTextEdit;
class QSplitter;
class QTableWidget;

class TFTopicTemplate : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFTopicTemplate(QWidget* parent = nullptr);
    ~TFTopicTemplate() override;

    void Set_Lang() override;
    // Title by TopicTemplate, the legend, the focus to the text.
    void FormShow();
    // Fills the legend from Product_Type, Working_Mode and Pub_Sub.
    void Laod_Keywords();

    // The text being edited: CR LF, LF or CR line ends in, CR LF out.
    void Set_Text(const std::string& text);
    std::string Text() const;
    // The text changed since the form was shown (Escape and the close box
    // ask before they drop it; Cancel does not).
    bool has_unsaved_changes() const override;

    // Inputs, set by the caller before showing.
    int TopicTemplate = 0;  // 0 topic, 1 template: the title
    int Working_Mode = 0;   // 1, or any other value
    int Pub_Sub = 0;        // 0 publish, 1 subscribe

    QPlainTextEdit* RE_TopicTemplate = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* P_Keywords = nullptr;
    QLabel* L_List_Keywords = nullptr;
    QTableWidget* ASG_Keywords = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    void on_resized() override;

private:
    void label(const std::function<const std::string&(int)>& text);

    QString shown_text_;
    Kept_Texts texts_;  // the texts of the form's creation
};

// The single instance, created with the other forms at start.
extern TFTopicTemplate* FTopicTemplate;

// Edits `text` as a template in FTopicTemplate (see above). True when the
// user confirmed with OK (then `text` holds the edited text); false on Cancel,
// the close box, or when the form was not created.
[[nodiscard]] bool Show_Form_Template(std::string& text, int working_mode, int pub_sub);
