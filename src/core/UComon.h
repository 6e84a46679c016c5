#pragma once
// Program-wide state of Tessrix. Every subsystem reads these; the main window
// sets them up at start. Strings are UTF-8; paths use '/'.
#include "platform/Event.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef TESSRIX_PRODUCT_TYPE
#define TESSRIX_PRODUCT_TYPE 300
#endif

// The product type the program is built for. It is fixed by the build
// (TESSRIX_PRODUCT_TYPE); tests set it to exercise every product family in
// one build.
extern int Product_Type;

// A table of user-interface texts by number. Made the built-in table
// (Init_Lang_Default) it reads through to the built-in texts without copying
// them: an entry gets a string of its own only when it is written (a
// language file, a test). Readers on several threads are fine while nobody
// writes.
class Lang_Table {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Entry n; n < size().
    const std::string& operator[](std::size_t n) const;
    // Entry n of a table that may be written: `Lang_Texts[n] = text` writes
    // it, reading it reads it (and writes nothing).
    class Entry {
    public:
        Entry& operator=(std::string text)
        {
            table_.set(n_, std::move(text));
            return *this;
        }
        operator const std::string&() const { return std::as_const(table_)[n_]; }

    private:
        friend class Lang_Table;
        Entry(Lang_Table& table, std::size_t n) : table_(table), n_(n) {}
        Lang_Table& table_;
        std::size_t n_;
    };
    Entry operator[](std::size_t n) { return Entry(*this, n); }
    // Writes entry n; n < size().
    void set(std::size_t n, std::string text);
    // Entry n as a view, without making a string of a built-in text.
    std::string_view view(std::size_t n) const;
    void clear();
    // `count` entries of `text`.
    void assign(std::size_t count, const std::string& text);
    // Keeps the first `count` entries; entries added hold `text`.
    void resize(std::size_t count, const std::string& text = std::string());
    // The built-in texts 0 .. count - 1 (Default_Lang_Text).
    void assign_builtin(std::size_t count);

private:
    // What entry n holds while it is not written.
    const std::string& base(std::size_t n) const;

    std::size_t size_ = 0;
    std::size_t builtin_ = 0;  // entries below this read the built-in texts
    std::string fill_;         // the others, until written
    std::vector<std::unique_ptr<std::string>> written_;
};

// The user-interface texts, addressed by fixed index (3300 entries).
extern Lang_Table Lang_Texts;

extern std::string Project_Name;
extern std::string Project_Dir;  // empty while no project is open

extern std::string Base_Dir;
// Where the programs themselves are (tessrix, netflasher); Base_Dir may be
// moved away from it. Empty: the same as Base_Dir.
extern std::string Program_Dir;
extern std::string Master_Dir;
extern std::string Projects_Dir;
extern std::string Language_Dir;
extern std::string PROFINET_Catalog_Dir;
extern std::string SSH_Keygen_Dir;

extern std::string SW_Title;
extern std::string SW_Code;
extern std::string SW_Desc;
extern std::string Conf_Version;

extern std::string Last_IP_Address;
extern int Update_Option;
extern bool Update_Read_Back;
// Set by the main window's test-path timer once the download-progress form
// has been handled; the test update thread waits for it.
extern tx::ManualResetEvent Wait_Download_Event;
extern std::string Current_Language;

extern bool Opt_Enable_Internet;
extern bool Opt_Enable_Update;
extern bool Opt_Jump_Field_Tables;
extern bool Opt_Double_Click_Auto_Size;

extern std::string ParGen_File;
extern std::string MQTTBroker_File;
extern std::string MQTT_Set_Topic_File;
extern std::string MQTT_Bridges_File;
extern std::string PROFINET_Master_File;
extern std::string PROFINET_Master_Network_File;
extern std::string ModbusTCPM_SetAccess_File;
extern std::string HTTP_REST_Server_File;
extern std::string BACnet_Slave_File;
extern std::string HTTP_REST_Client_File;

// Cells of the grid row copied last, shared by every rule grid.
extern std::vector<std::string> Copied_Row;

// Text n of Lang_Texts; a single blank when n is outside the table.
const std::string& Lang(int n);
// The same text as a view that stays valid while Lang_Texts is not written.
std::string_view Lang_View(int n);

// Texts first .. last of Lang_Texts as they are at its making. A form that
// keeps the texts of its creation (no relabelling at a language change) but
// builds its controls later labels them from these.
class Kept_Texts {
public:
    Kept_Texts(int first, int last);
    // Text n as it was; for n outside first .. last, Lang(n).
    const std::string& operator()(int n) const;

private:
    int first_;
    std::vector<std::string> texts_;
};

// Puts every global back to its start value (Product_Type excepted); tests
// call it between cases.
void Reset_Globals();
