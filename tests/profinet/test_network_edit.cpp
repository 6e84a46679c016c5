// The network editor's rules without widgets: the ten-device limit, the name
// of station, the address, update and answer times with the 1920 ms rule,
// deleting a device and what the grid and the panel show.
#include "profinet/PROFINET_Network_Edit.h"

#include "GsdmlTestFiles.h"
#include "core/UComon.h"
#include "core/ULanguage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace tx::profinet;

// Calls Network_Edit directly and compares what a call returns with what the device then holds.
// Setters give an Edit_Result: whether the value was stored, a message, the field to return to and
// the answer time to show. Two ways of counting meet: the editor's device(), Panel() and the
// setters take an index from 0, while Delete and Check_Modules take a grid row from 1. Messages
// are compared as whole texts, hence the default language in SetUp.
class NetworkEdit : public ::testing::Test {
protected:
    void SetUp() override { Init_Lang_Default(); }

    // A device of the fixture description; its update times are the
    // products of `send_clock` x `reduction` x 0.03125 ms.
    static TPROFINET_Device device(const std::string& send_clock = "16 32", const std::string& reduction = "1 2",
                                   const std::string& file = "GSDML-net.xml")
    {
        auto g = std::shared_ptr<TGSDML>(pntest::decode(pntest::net_gsdml("0..1", send_clock, reduction)));
        // The grid shows this file name in its fifth column.
        g->Set_Source("/project/GSDML/", file);
        return Build_Device(g, "T_DAP", "Device", "");
    }
};

TEST_F(NetworkEdit, AtMostTenDevices)
{
    Network_Edit net;
    // Check_Add is asked before each Add, so the tenth device still passes and an eleventh is the
    // first refused.
    for (int i = 0; i < kMax_Network_Devices; ++i) {
        ASSERT_EQ(net.Check_Add(), "") << i;
        net.Add(device());
    }
    EXPECT_EQ(net.count(), 10);
    EXPECT_EQ(net.Check_Add(), "Error!! Maximun number devices are already present");
    net.Delete(10);
    EXPECT_EQ(net.Check_Add(), "");
}

TEST_F(NetworkEdit, NameOfStationOf31CharactersIsStoredAnd32AreRefused)
{
    struct Case {
        std::string text;
        bool stored;
    };
    std::string umlauts;
    // At two bytes a character this tells a limit in characters from one in bytes: 62 bytes are
    // stored, while one "b" more makes 32 characters and is refused.
    for (int i = 0; i < 31; ++i)
        umlauts += "\xC3\xA4";  // 31 characters, 62 bytes
    const Case cases[] = {
        {std::string(31, 'a'), true}, {std::string(32, 'a'), false}, {std::string(40, 'x'), false},
        {"", true},                   {umlauts, true},               {umlauts + "b", false},
    };
    for (const Case& c : cases) {
        Network_Edit net;
        net.Add(device());
        // A known old name shows that a refused one leaves the device unchanged.
        net.device(0)->NameOfStation = "old";
        const Edit_Result r = net.Set_Station_Name(0, c.text);
        EXPECT_EQ(r.stored, c.stored) << c.text;
        EXPECT_EQ(net.device(0)->NameOfStation, c.stored ? c.text : "old") << c.text;
        EXPECT_EQ(r.error, c.stored ? "" : "PROFINET Name of Station must have 31 characters or less");
        EXPECT_EQ(r.focus, c.stored ? Edit_Focus::None : Edit_Focus::Station_Name);
    }
    Network_Edit empty;
    EXPECT_FALSE(empty.Set_Station_Name(0, "x").stored);
    EXPECT_EQ(empty.Set_Station_Name(0, std::string(40, 'x')).error, "") << "nothing is checked without a device";
}

TEST_F(NetworkEdit, AddressesAreStoredAsTypedOnlyWhenValid)
{
    struct Case {
        const char* text;
        bool stored;
    };
    const Case cases[] = {
        {"192.168.1.112", true}, {"0.0.0.0", true},      {"255.255.255.255", true}, {"256.1.1.1", false},
        {"1.2.3", false},        {"1.2.3.4.5", false},   {"a.b.c.d", false},        {"", false},
        {"1.2.3.-4", false},     {"10.0.0.300", false},
    };
    for (const Case& c : cases) {
        Network_Edit net;
        net.Add(device());
        net.device(0)->IPAddress = "1.1.1.1";
        const Edit_Result r = net.Set_IP_Address(0, c.text);
        EXPECT_EQ(r.stored, c.stored) << c.text;
        EXPECT_EQ(net.device(0)->IPAddress, c.stored ? c.text : "1.1.1.1") << c.text;
        EXPECT_EQ(r.error, c.stored ? "" : "IP Address must be Valid (Ex. 192.168.1.112)") << c.text;
    }
}

TEST_F(NetworkEdit, AnswerTimeOf1920MillisecondsPassesAndMoreIsRefused)
{
    Network_Edit net;
    net.Add(device("32", "1 128"));  // update times 1 ms and 128 ms
    TPROFINET_Device& d = *net.device(0);
    ASSERT_EQ(d.UpdateTimeVal, (std::vector<std::string>{"1", "128"}));
    // The field holds an item of the factor list, which starts at 3: item 13 is 13 + 3 = 16.
    d.AnswerTime = 13;  // factor 16

    // 128 ms x 16 = 2048 ms: the update time is stored, the answer is reported.
    Edit_Result r = net.Set_Update_Time(0, 1, 13);
    // A value can be stored and still bring a message, so a caller has to look at both stored and
    // error.
    EXPECT_TRUE(r.stored);
    EXPECT_EQ(d.UpdateTime(), 1);
    EXPECT_EQ(d.AnswerTime, 13);
    EXPECT_EQ(r.error, "Answer Time must be lower or equal to 1920");
    EXPECT_EQ(r.focus, Edit_Focus::Answer_Time);
    EXPECT_EQ(r.answer_time, "2048");

    // Factor 15: 1920 ms passes.
    r = net.Set_Answer_Factor(0, 12);
    EXPECT_TRUE(r.stored);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(d.AnswerTime, 12);
    EXPECT_EQ(r.answer_time, "1920");

    // Factor 16 again: refused, the stored factor stays and is what the label shows.
    r = net.Set_Answer_Factor(0, 13);
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(r.error, "Answer Time must be lower or equal to 1920");
    EXPECT_EQ(d.AnswerTime, 12);
    EXPECT_EQ(r.answer_time, "1920");

    // Back to 1 ms: 16 ms, no message.
    r = net.Set_Update_Time(0, 0, 12);
    EXPECT_TRUE(r.stored);
    EXPECT_EQ(r.error, "");
    // The answer item is still 12, which is factor 15, so 1 ms x 15 gives 15.
    EXPECT_EQ(r.answer_time, "15");
    // Factor 255 at 1 ms passes; items outside the list change nothing.
    EXPECT_TRUE(net.Set_Answer_Factor(0, 252).stored);
    // The list has items 0 to 252 for the factors 3 to 255, so 253 is the first beyond it.
    EXPECT_FALSE(net.Set_Answer_Factor(0, 253).stored);
    EXPECT_FALSE(net.Set_Update_Time(0, 2, 0).stored);
    EXPECT_EQ(d.AnswerTime, 252);
    EXPECT_EQ(d.UpdateTime(), 0);
}

TEST_F(NetworkEdit, UpdateTimeBelowTheDevicesMinimumIsRefused)
{
    Network_Edit net;
    net.Add(device("32", "1 2"));  // 1 ms and 2 ms
    TPROFINET_Device& d = *net.device(0);
    // The minimum counts in units of 0.03125 ms: 64 x 0.03125 = 2.
    d.MinDevInterval = 64;  // 2 ms
    // Starting from the 2 ms item makes it visible that the refused change to 1 ms was not stored.
    d.UpdateTime(1);
    const Edit_Result r = net.Set_Update_Time(0, 0, 0);
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(d.UpdateTime(), 1);
    EXPECT_EQ(r.error, "Update Time must be major or equal to 2");
    EXPECT_EQ(r.focus, Edit_Focus::Update_Time);
    EXPECT_EQ(r.answer_time, "6");  // 2 ms x factor 3
}

TEST_F(NetworkEdit, DeletingTellsWhichDeviceThePanelShowsNext)
{
    // row counts from 1 and show_index from 0, with -1 for no device. After a deletion the device
    // that moved into the gap is shown, or else the new last one: of 3 devices, deleting row 2 or
    // row 3 gives index 1 both times. A row past the end deletes nothing and brings no message: 2
    // devices and row 5 give index 1, the last.
    struct Case {
        int devices;
        int row;
        const char* error;
        bool deleted;
        int show_index;
        int left;
    };
    const Case cases[] = {
        {3, 1, "", true, 0, 2},  // the second device took row 1
        {3, 2, "", true, 1, 2},
        {3, 3, "", true, 1, 2},  // the last one went: the new last one
        {1, 1, "", true, -1, 0}, // none left: the panel is cleared
        {0, 1, "", false, -1, 0},  // the empty row of an empty network
        {2, 5, "", false, 1, 2},
        {2, 0, "Error!! Select a Device before Delete", false, -1, 2},
    };
    for (const Case& c : cases) {
        Network_Edit net;
        for (int i = 0; i < c.devices; ++i) {
            net.Add(device());
            net.device(i)->NameOfStation = "d" + std::to_string(i);
        }
        const Network_Edit::Delete_Result r = net.Delete(c.row);
        EXPECT_EQ(r.error, c.error) << c.devices << " " << c.row;
        EXPECT_EQ(r.deleted, c.deleted) << c.devices << " " << c.row;
        EXPECT_EQ(net.count(), c.left);
        // Row 0 is refused with a message, and the index is then not compared.
        if (r.error.empty()) {
            EXPECT_EQ(r.show_index, c.show_index) << c.devices << " " << c.row;
        }
    }
    Network_Edit net;
    for (int i = 0; i < 3; ++i) {
        net.Add(device());
        net.device(i)->NameOfStation = "d" + std::to_string(i);
    }
    // d1 goes and d2 moves from index 2 to 1, so the returned index fits the list as it is after
    // the deletion.
    const auto r = net.Delete(2);
    EXPECT_EQ(net.Panel(r.show_index).NameOfStation, "d2");
}

TEST_F(NetworkEdit, TheGridAndThePanel)
{
    Network_Edit net;
    // An empty network still has one blank grid row, so row 1 can be picked without a device
    // behind it.
    ASSERT_EQ(net.Grid_Rows().size(), 1u);
    EXPECT_EQ(net.Grid_Rows()[0], Device_Row{});
    EXPECT_EQ(net.Check_Modules(1), "Error!! Select a Device before Managed Modules");
    const Device_Panel none = net.Panel(0);
    EXPECT_FALSE(none.has_device);
    EXPECT_TRUE(none.update_items.empty());
    EXPECT_EQ(none.answer_time, "");

    net.Add(device());
    net.Add(device("16 32", "1 2", "GSDML-two.xml"));
    TPROFINET_Device& d = *net.device(1);
    d.IPAddress = "10.0.0.2";
    d.ResetDataOnFail = true;
    // Item 3 is the last product, 32 x 2 x 0.03125 = 2 ms.
    d.UpdateTime(3);
    d.AnswerTime = 5;
    const auto rows = net.Grid_Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Device_Row{"0", "Vendor", "I/O", "Gateways", "GSDML-net.xml", ""}));
    EXPECT_EQ(rows[1][0], "1");
    EXPECT_EQ(rows[1][4], "GSDML-two.xml");
    EXPECT_EQ(net.Check_Modules(2), "");
    // Two devices fill rows 1 and 2, so 3 is past the end.
    EXPECT_EQ(net.Check_Modules(3), "Error!! Select a Device before Managed Modules");
    EXPECT_EQ(net.Check_Modules(0), "Error!! Select a Device before Managed Modules");

    const Device_Panel p = net.Panel(1);
    EXPECT_TRUE(p.has_device);
    EXPECT_EQ(p.NameOfStation, "gw");  // the access point's ImplementationType
    EXPECT_EQ(p.IPAddress, "10.0.0.2");
    EXPECT_FALSE(p.NewSessionSPI);
    EXPECT_TRUE(p.ResetDataOnFail);
    // The products go clock by clock: 16 x 1, 16 x 2, 32 x 1, 32 x 2, each times 0.03125. The
    // value 1 occurs twice and both are kept, so a choice is identified by its index, not by its
    // text.
    EXPECT_EQ(p.update_items, (std::vector<std::string>{"0.5", "1", "1", "2"}));
    EXPECT_EQ(p.update_index, 3);
    EXPECT_EQ(p.answer_index, 5);
    EXPECT_EQ(p.answer_time, "16");  // 2 ms x factor 8
    // 3 to 255 inclusive makes 255 - 3 + 1 = 253 items.
    EXPECT_EQ(Answer_Factor_Items().size(), 253u);
    EXPECT_EQ(Answer_Factor_Items().front(), "3");
    EXPECT_EQ(Answer_Factor_Items().back(), "255");
}

} // namespace
