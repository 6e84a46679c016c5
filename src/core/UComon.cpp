#include "core/UComon.h"

#include "core/ULangDefault.h"
#include "core/ULanguage.h"

#include <algorithm>

int Product_Type = TESSRIX_PRODUCT_TYPE;

Lang_Table Lang_Texts;

const std::string& Lang_Table::base(std::size_t n) const
{
    return n < builtin_ ? Default_Lang_Text(static_cast<int>(n)) : fill_;
}

const std::string& Lang_Table::operator[](std::size_t n) const
{
    if (n < written_.size() && written_[n])
        return *written_[n];
    return base(n);
}

void Lang_Table::set(std::size_t n, std::string text)
{
    if (written_.size() < size_)
        written_.resize(size_);
    std::unique_ptr<std::string>& entry = written_[n];
    if (entry)
        *entry = std::move(text);
    else
        entry = std::make_unique<std::string>(std::move(text));
}

std::string_view Lang_Table::view(std::size_t n) const
{
    if (n < written_.size() && written_[n])
        return *written_[n];
    if (n < builtin_) {
        const auto text = Lang_Default_Entry(static_cast<int>(n));
        return text ? *text : std::string_view(" ");
    }
    return fill_;
}

void Lang_Table::clear()
{
    size_ = builtin_ = 0;
    fill_.clear();
    written_.clear();
}

void Lang_Table::assign(std::size_t count, const std::string& text)
{
    clear();
    size_ = count;
    fill_ = text;
}

void Lang_Table::resize(std::size_t count, const std::string& text)
{
    if (count <= size_) {
        size_ = count;
        builtin_ = std::min(builtin_, count);
        if (written_.size() > count)
            written_.resize(count);
        return;
    }
    if (size_ == 0) {
        assign(count, text);
        return;
    }
    // The added entries differ from what the table reads there unwritten.
    const std::size_t old = size_;
    size_ = count;
    for (std::size_t n = old; n < count; ++n)
        set(n, text);
}

void Lang_Table::assign_builtin(std::size_t count)
{
    clear();
    size_ = builtin_ = count;
}

std::string Project_Name;
std::string Project_Dir;
std::string Base_Dir;
std::string Program_Dir;
std::string Master_Dir;
std::string Projects_Dir;
std::string Language_Dir;
std::string PROFINET_Catalog_Dir;
std::string SSH_Keygen_Dir;
std::string SW_Title;
std::string SW_Code;
std::string SW_Desc;
std::string Conf_Version;
std::string Last_IP_Address = "192.168.2.205";
int Update_Option = 0;
bool Update_Read_Back = true;
tx::ManualResetEvent Wait_Download_Event;
std::string Current_Language = "English";
bool Opt_Enable_Internet = false;
bool Opt_Enable_Update = false;
bool Opt_Jump_Field_Tables = false;
bool Opt_Double_Click_Auto_Size = false;
std::string ParGen_File;
std::string MQTTBroker_File;
std::string MQTT_Set_Topic_File;
std::string MQTT_Bridges_File;
std::string PROFINET_Master_File;
std::string PROFINET_Master_Network_File;
std::string ModbusTCPM_SetAccess_File;
std::string HTTP_REST_Server_File;
std::string BACnet_Slave_File;
std::string HTTP_REST_Client_File;
std::vector<std::string> Copied_Row;

// A number outside the list, negative ones included, gives a single blank, so callers need no
// check. The reference points into Lang_Texts and must not be kept across a change of that list.
const std::string& Lang(int n)
{
    static const std::string blank = " ";
    if (n < 0 || static_cast<std::size_t>(n) >= Lang_Texts.size())
        return blank;
    return Lang_Texts[static_cast<std::size_t>(n)];
}

std::string_view Lang_View(int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= Lang_Texts.size())
        return " ";
    return Lang_Texts.view(static_cast<std::size_t>(n));
}

Kept_Texts::Kept_Texts(int first, int last) : first_(first)
{
    texts_.reserve(static_cast<std::size_t>(std::max(last - first + 1, 0)));
    for (int n = first; n <= last; ++n)
        texts_.emplace_back(Lang_View(n));
}

const std::string& Kept_Texts::operator()(int n) const
{
    // With 100 to 109 kept, 105 reads the copy at index 5, while 110 falls through to the current
    // language.
    if (n < first_ || n - first_ >= static_cast<int>(texts_.size()))
        return Lang(n);
    return texts_[static_cast<std::size_t>(n - first_)];
}

// Product_Type and Wait_Download_Event are left as they are. The defaults set here repeat the
// initial values above, so a change to one must be made in both places.
void Reset_Globals()
{
    Lang_Texts.clear();
    Project_Name.clear();
    Project_Dir.clear();
    Base_Dir.clear();
    Program_Dir.clear();
    Master_Dir.clear();
    Projects_Dir.clear();
    Language_Dir.clear();
    PROFINET_Catalog_Dir.clear();
    SSH_Keygen_Dir.clear();
    SW_Title.clear();
    SW_Code.clear();
    SW_Desc.clear();
    Conf_Version.clear();
    Last_IP_Address = "192.168.2.205";
    Update_Option = 0;
    Update_Read_Back = true;
    Current_Language = "English";
    Opt_Enable_Internet = Opt_Enable_Update = Opt_Jump_Field_Tables = Opt_Double_Click_Auto_Size = false;
    for (std::string* f : {&ParGen_File, &MQTTBroker_File, &MQTT_Set_Topic_File, &MQTT_Bridges_File,
                           &PROFINET_Master_File, &PROFINET_Master_Network_File, &ModbusTCPM_SetAccess_File,
                           &HTTP_REST_Server_File, &BACnet_Slave_File, &HTTP_REST_Client_File})
        f->clear();
    Copied_Row.clear();
}
