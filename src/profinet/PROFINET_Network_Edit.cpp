/*
 * Keeps a network's device list and decides which changes to it are accepted. Each setter finds
 * the device by index, checks the new value, and either stores it or returns a message with the
 * field to focus; an index without a device gives a result with neither. Delete and Check_Modules
 * take grid rows, which start at 1, while the other methods take list indexes from 0. Update time
 * and answer factor depend on each other, so both setters also return the answer time to show.
 */
#include "profinet/PROFINET_Network_Edit.h"

#include "core/UChecks.h"
#include "core/UComon.h"

#include <utility>

namespace tx::profinet {

std::vector<std::string> Answer_Factor_Items()
{
    std::vector<std::string> items;
    // Both ends are included, giving 253 items: item 0 is "3" and item 252 is "255".
    for (int f = kFirst_Answer_Factor; f <= kLast_Answer_Factor; ++f)
        items.push_back(std::to_string(f));
    return items;
}

std::vector<Device_Row> Device_Grid_Rows(const std::vector<TPROFINET_Device>& devices)
{
    std::vector<Device_Row> rows;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        Device_Row r;
        r[0] = std::to_string(i);
        // A device without a GSDML document still gets its row, with nothing but its number, so
        // rows and list positions stay aligned.
        if (const auto& g = devices[i].GSDML()) {
            const auto& body = g->ProfileBody;
            r[1] = body.DeviceIdentity.VendorName();
            r[2] = body.DeviceFunction.Family.MainFamily();
            r[3] = body.DeviceFunction.Family.ProductFamily();
            r[4] = g->GSDML_FileName();
        }
        rows.push_back(std::move(r));
    }
    if (rows.empty())
        rows.emplace_back();
    return rows;
}

std::size_t Character_Count(std::string_view text)
{
    std::size_t n = 0;
    // In UTF-8 the bytes after the first of a character have the top bits 10. For the bytes C3 A9,
    // C3 masks to C0 and counts, A9 masks to 80 and does not: one character.
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

TPROFINET_Device* Network_Edit::device(int index)
{
    return index >= 0 && index < count() ? &List_PROFINET_Device[static_cast<std::size_t>(index)] : nullptr;
}

const TPROFINET_Device* Network_Edit::device(int index) const
{
    return index >= 0 && index < count() ? &List_PROFINET_Device[static_cast<std::size_t>(index)] : nullptr;
}

std::string Network_Edit::Answer_Time_Text(int index, int item) const
{
    const TPROFINET_Device* d = device(index);
    if (!d || item < 0)
        return {};
    // The verdict is dropped on purpose: the label shows the time even when it is over the limit.
    long double t = 0;
    (void)d->CheckAnswerTime(item, t);
    return Format_General(t);
}

Device_Panel Network_Edit::Panel(int index) const
{
    Device_Panel p;
    const TPROFINET_Device* d = device(index);
    if (!d)
        return p;
    p.has_device = true;
    p.NameOfStation = d->NameOfStation;
    p.IPAddress = d->IPAddress;
    p.NewSessionSPI = d->NewSessionSPI;
    p.ResetDataOnFail = d->ResetDataOnFail;
    p.update_items = d->UpdateTimeVal;
    p.update_index = p.update_items.empty() ? -1 : d->UpdateTime();
    const int answers = kLast_Answer_Factor - kFirst_Answer_Factor + 1;
    // Valid items run from 0 to 252. A stored value outside them selects nothing, and the -1 then
    // makes the answer time text empty.
    p.answer_index = d->AnswerTime >= 0 && d->AnswerTime < answers ? d->AnswerTime : -1;
    p.answer_time = Answer_Time_Text(index, p.answer_index);
    return p;
}

std::string Network_Edit::Check_Add() const
{
    return count() >= kMax_Network_Devices ? Lang(2029) : std::string();
}

int Network_Edit::Add(TPROFINET_Device d)
{
    List_PROFINET_Device.push_back(std::move(d));
    return count() - 1;
}

Network_Edit::Delete_Result Network_Edit::Delete(int row)
{
    Delete_Result r;
    if (row < 1) {
        r.error = Lang(2028);
        return r;
    }
    const int index = row - 1;
    if (index < count()) {
        List_PROFINET_Device.erase(List_PROFINET_Device.begin() + index);
        r.deleted = true;
    }
    // With three devices, deleting row 2 leaves two and shows index 1, the device that moved up;
    // deleting row 3 also shows index 1, now the last.
    r.show_index = count() == 0 ? -1 : (index < count() ? index : count() - 1);
    return r;
}

std::string Network_Edit::Check_Modules(int row) const
{
    return device(row - 1) ? std::string() : Lang(2030);
}

Edit_Result Network_Edit::Set_Station_Name(int index, const std::string& text)
{
    Edit_Result r;
    TPROFINET_Device* d = device(index);
    if (!d)
        return r;
    // Counted in characters, not bytes, so accented letters do not shorten the limit. A refused
    // name leaves the old one in place.
    if (Character_Count(text) > kMax_Station_Name) {
        r.error = Lang(2031);
        r.focus = Edit_Focus::Station_Name;
        return r;
    }
    d->NameOfStation = text;
    r.stored = true;
    return r;
}

Edit_Result Network_Edit::Set_IP_Address(int index, const std::string& text)
{
    Edit_Result r;
    TPROFINET_Device* d = device(index);
    if (!d)
        return r;
    std::string o1, o2, o3, o4;
    // The four parts are needed only for the call; the address is stored as the text typed.
    if (!Check_IP_Address(text, o1, o2, o3, o4)) {
        r.error = Lang(2032);
        r.focus = Edit_Focus::IP_Address;
        return r;
    }
    d->IPAddress = text;
    r.stored = true;
    return r;
}

Edit_Result Network_Edit::Set_Update_Time(int index, int item, int answer_item)
{
    Edit_Result r;
    TPROFINET_Device* d = device(index);
    if (!d || item < 0 || item >= static_cast<int>(d->UpdateTimeVal.size()))
        return r;
    if (!d->CheckUpdateTime(item)) {
        // MinDevInterval counts steps of 0.03125 ms, so a value of 64 is reported as 2.
        r.error = Lang(2033) + Format_General(static_cast<long double>(d->MinDevInterval) * 0.03125L);
        r.focus = Edit_Focus::Update_Time;
    } else {
        d->UpdateTime(item);
        r.stored = true;
        long double t = 0;
        // This must follow the storing, because the answer time is worked out from the device's
        // current update time. An error here comes together with stored = true.
        if (answer_item >= 0 && !d->CheckAnswerTime(answer_item, t)) {
            r.error = Lang(2034);
            r.focus = Edit_Focus::Answer_Time;
        }
    }
    r.answer_time = Answer_Time_Text(index, answer_item);
    return r;
}

Edit_Result Network_Edit::Set_Answer_Factor(int index, int item)
{
    Edit_Result r;
    TPROFINET_Device* d = device(index);
    if (!d || item < 0 || item > kLast_Answer_Factor - kFirst_Answer_Factor)
        return r;
    long double t = 0;
    if (d->CheckAnswerTime(item, t)) {
        d->AnswerTime = item;
        r.stored = true;
    } else {
        // The list goes back to the stored factor, so what is shown is what
        // OK saves.
        r.error = Lang(2035);
        r.focus = Edit_Focus::Answer_Time;
    }
    // Uses the device's factor, not the requested item, so after a refusal the label still fits
    // what is stored.
    r.answer_time = Answer_Time_Text(index, d->AnswerTime);
    return r;
}

} // namespace tx::profinet
