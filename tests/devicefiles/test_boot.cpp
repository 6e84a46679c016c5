// The update form: octet fields, the reachability test, the order of the
// update steps, and Netflasher started from the program folder.
#include "devicefiles/UBoot.h"
#include "devicefiles/UBootFiles.h"
#include "devicefiles/UBootRun.h"

#include "core/UComPorts.h"
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "support/TempDir.h"
#include "platform/Settings.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

using namespace devicefiles;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Replies by script: 'D' answers with data, 'N' times out, 'E' cannot be sent.
// After the script the last letter repeats. Each request moves the shared fake
// clock on by the time the real one would take.
class Scripted_Pinger : public Pinger {
public:
    // The clock is borrowed, not copied: it must outlive the pinger and be the same counter that
    // fake_clock gets, or the time the requests use up would not reach the code that measures it.
    Scripted_Pinger(std::string script, std::chrono::milliseconds* clock)
        : script_(std::move(script)), clock_(clock) {}

    Echo_Reply echo(const std::string& ipv4, std::chrono::milliseconds timeout) override
    {
        addresses.push_back(ipv4);
        timeouts.push_back(timeout);
        // The index stops at the last letter: with "DN", call 0 reads 'D' and calls 1, 2 and so on
        // read 'N'. The empty script is tested first because size() - 1 would wrap round to a huge
        // number and the index would run past the end.
        const char c = script_.empty() ? 'N' : script_[std::min(calls_, script_.size() - 1)];
        ++calls_;
        Echo_Reply r;
        // An answer costs 5 ms and a timeout costs the whole timeout asked for, so twelve
        // unanswered requests of 400 ms put the clock at 4800 ms.
        if (c == 'D') {
            r.kind = Echo_Reply::Kind::Data;
            *clock_ += 5ms;
        } else if (c == 'E') {
            // A request that could not be sent leaves the clock where it is.
            r.kind = Echo_Reply::Kind::Error;
            r.error = "no ICMP socket";
        } else {
            r.kind = Echo_Reply::Kind::NoData;
            *clock_ += timeout;
        }
        return r;
    }

    // One entry per request in both lists, in order, so a test can check where each request went
    // and how long it was allowed to wait.
    std::vector<std::string> addresses;
    std::vector<std::chrono::milliseconds> timeouts;

private:
    std::string script_;
    std::size_t calls_ = 0;
    std::chrono::milliseconds* clock_;
};

// Reading and pausing work on the same counter. A pause returns at once and only adds its length,
// so a search of five seconds runs without real waiting. The lambdas keep the pointer, so the
// counter must outlive each copy of the clock.
Ping_Clock fake_clock(std::chrono::milliseconds* t)
{
    Ping_Clock c;
    c.now = [t] { return *t; };
    c.pause = [t](std::chrono::milliseconds d) { *t += d; };
    return c;
}

// The built-in English texts; the expected texts below are written out.
void fill_texts() { Init_Lang_Default(); }

} // namespace

// ---- Reachability -----------------------------------------------------------

TEST(SendPing, OutcomesOfScriptedDevices)
{
    // The counts follow from the fake times, pauses left aside. Twelve timeouts make 4800 ms,
    // still within the five seconds, and the thirteenth makes 5200 ms, so "N" ends at 13. "DN"
    // stands at 5 + 12 * 400 = 4805 ms after 13 requests, so a 14th goes out. The two answers need
    // not be adjacent, as "NDND" shows. ping_res follows the last request that was sent: 1
    // answered, 2 timed out. A failed send leaves it alone, hence 0 for "E" and 1 for "DE".
    struct Row {
        const char* name;
        std::string script;
        Ping_Result result;
        int requests;
        int ping_res;
    } rows[] = {
        {"answers every request: two answers end it", "DD", Ping_Result::Answered, 2, 1},
        {"answers once, then stops: the last request counts", "DN", Ping_Result::Not_Found, 14, 2},
        {"never answers", "N", Ping_Result::Not_Found, 13, 2},
        {"every other request", "NDND", Ping_Result::Answered, 4, 1},
        {"answers twice just before the time is up", std::string(12, 'N') + "DD", Ping_Result::Answered, 14, 1},
        {"answers once just before the time is up", std::string(12, 'N') + "DN", Ping_Result::Not_Found, 14, 2},
        {"echo cannot be sent", "E", Ping_Result::Error, 1, 0},
        {"echo fails after an answer", "DE", Ping_Result::Error, 2, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The clock starts away from zero, so the expected counts hold only if the time is
        // measured from the first reading and not taken as an absolute value.
        std::chrono::milliseconds t{1000};
        Scripted_Pinger pinger(r.script, &t);
        const Ping_Outcome out = Send_Ping(pinger, "10.1.2.3", fake_clock(&t));
        EXPECT_EQ(out.result, r.result);
        EXPECT_EQ(out.requests, r.requests);
        EXPECT_EQ(out.ping_res, r.ping_res);
        for (std::size_t i = 0; i < pinger.addresses.size(); ++i) {
            EXPECT_EQ(pinger.addresses[i], "10.1.2.3");
            // Each request must ask for 400 ms; the counts in the table depend on it.
            EXPECT_EQ(pinger.timeouts[i], 400ms);
        }
        if (r.result == Ping_Result::Error) {
            EXPECT_EQ(out.error, "no ICMP socket");
        }
    }
}

// The script gives one answer and then only timeouts: 5 + 13 * 400 = 5205 ms before any pauses.
// The upper bound allows five seconds plus one last timeout begun just before the end, with 20 ms
// to spare.
TEST(SendPing, DeviceThatStopsAnsweringIsTriedForFiveSeconds)
{
    std::chrono::milliseconds t{0};
    Scripted_Pinger pinger("DN", &t);
    EXPECT_EQ(Send_Ping(pinger, "10.1.2.3", fake_clock(&t)).result, Ping_Result::Not_Found);
    EXPECT_GT(t, 5000ms);
    EXPECT_LT(t, 5000ms + 420ms);
}

// Uses the real pinger and the real clock, so the machine must let the test process send ICMP
// echoes. If it does not, the error text is printed with the failed check.
TEST(SendPing, LoopbackAnswersTheRealEcho)
{
    auto pinger = Make_Icmp_Pinger();
    const Ping_Outcome out = Send_Ping(*pinger, "127.0.0.1", Ping_Clock::steady());
    EXPECT_EQ(out.result, Ping_Result::Answered) << out.error;
    EXPECT_EQ(out.requests, 2);
}

TEST(OctetFields, AddressFromFourOctets)
{
    // An empty address means the octets were refused. Spaces around an octet are dropped, but a
    // space inside it, a sign, a dot, a hex prefix or an empty field refuses the whole address.
    // The twenty-digit row makes sure that a number too large for an integer is refused and does
    // not wrap into the range 0 to 255.
    struct Row {
        std::string ip[4];
        const char* address;
    } rows[] = {
        {{"192", "168", "2", "205"}, "192.168.2.205"},
        {{"010", "001", "002", "003"}, "10.1.2.3"},  // never read as octal
        {{" 10", "0 ", " 0 ", "255"}, "10.0.0.255"},
        {{"0", "0", "0", "0"}, "0.0.0.0"},
        {{"256", "1", "1", "1"}, ""},
        {{"1", "2", "3", ""}, ""},
        {{"a", "2", "3", "4"}, ""},
        {{"+1", "2", "3", "4"}, ""},
        {{"-0", "2", "3", "4"}, ""},
        {{"1.2", "3", "4", "5"}, ""},
        {{"1", "2", "3", "4 5"}, ""},
        {{"0x1", "2", "3", "4"}, ""},
        {{"99999999999999999999", "2", "3", "4"}, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.ip[0] + "|" + r.ip[1] + "|" + r.ip[2] + "|" + r.ip[3]);
        EXPECT_EQ(Octets_To_Address(r.ip), r.address);
    }
}

// The prefix is passed on as it is and four words follow. The first pair belongs to choices 0 and
// 1, the second pair to choices 0 and 2, and a pair not chosen becomes NO NO. Read-back decides
// only the second word of a chosen pair. An index outside 0 to 2, such as 3 or the -1 of an empty
// selection, adds nothing at all.
TEST(SerialMode, OptionFlags)
{
    EXPECT_EQ(Update_Options("\\\\.\\COM3 ", 0, true), "\\\\.\\COM3 FW FR PW PR ");
    EXPECT_EQ(Update_Options("p ", 0, false), "p FW NO PW NO ");
    EXPECT_EQ(Update_Options("p ", 1, true), "p FW FR NO NO ");
    EXPECT_EQ(Update_Options("p ", 1, false), "p FW NO NO NO ");
    EXPECT_EQ(Update_Options("p ", 2, true), "p NO NO PW PR ");
    EXPECT_EQ(Update_Options("p ", 2, false), "p NO NO PW NO ");
    EXPECT_EQ(Update_Options("p ", 3, true), "p ");
    EXPECT_EQ(Update_Options("p ", -1, true), "p ");
}

// ---- The form ---------------------------------------------------------------

namespace {

// Gives each test a form working in its own temporary folder, with master files, one project and a
// parameter file in place. Pings go through a scripted pinger on the fake clock, while the wait
// for a started program runs in real time. The globals are shared by the whole process, so they
// are reset on both sides of a test.
class BootForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before anything below changes the type, so TearDown has the value from before the
        // test.
        saved_type_ = Product_Type;
        Reset_Globals();
        fill_texts();
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
        tx::settings::testing::set_override(tx::settings::Setting::Firmware_Cache, "/fw/cache");

        Product_Type = 300;
        SW_Code = "CFK9H98";
        Base_Dir = dir.path().string();
        Master_Dir = Base_Dir + "/MASTER";
        Project_Dir = Base_Dir + "/PROJECTS/p1";
        ParGen_File = Project_Dir + "/ParGen.xml";
        fs::create_directories(Project_Dir + "/bin");
        fs::create_directories(Master_Dir);
        // The short contents make the encoded data in the update file easy to check: "Man" becomes
        // TWFu in Base64, and the four bytes of "foob" become Zm9vYg== with padding.
        dir.write("MASTER/SimK9H98-PNS.sim", "Man");
        dir.write("PROJECTS/p1/bin/bank1.bin", "foob");
        set_protocol("PROFINET Slave");

        form = std::make_unique<TFBoot>();
        // The form and the scripted pinger share the counter `now`; with separate clocks an
        // unanswered search would not see its time run out.
        form->set_ping_clock(fake_clock(&now));
        form->set_wait_limit(10s);
        script_pinger("DD");
    }
    void TearDown() override
    {
        // The form goes first, while the globals and settings it worked with are still those of
        // the test.
        form.reset();
        tx::ui::testing::clear();
        tx::settings::testing::clear_overrides();
        Product_Type = saved_type_;
        Reset_Globals();
    }

    // Writes the whole file anew, so a later call replaces the protocol chosen in SetUp. The
    // product code stays the same, and the protocol alone decides whether the microcontroller is
    // part of the update.
    void set_protocol(const std::string& protocol)
    {
        dir.write("PROJECTS/p1/ParGen.xml",
                  "<Par_Gen><Select_Product_Code>GWK9H98-M4Y-Y8</Select_Product_Code>"
                  "<Select_Protocol_Name>" + protocol + "</Select_Protocol_Name></Par_Gen>");
    }
    void script_pinger(const std::string& script)
    {
        auto p = std::make_unique<Scripted_Pinger>(script, &now);
        // The raw pointer is taken before the move, since `p` is empty afterwards. The form owns
        // the pinger from then on, so each new script makes the pointer from the earlier one
        // invalid.
        pinger = p.get();
        form->set_pinger(std::move(p));
    }
    // A stand-in Netflasher in the program folder; `body` runs after it notes
    // its start, its argument count and the parameter file it found.
    void stand_in(const std::string& body = "")
    {
        const fs::path p = dir / "netflasher";
        // The stream is a temporary and closes at the end of this statement. That matters because
        // Linux refuses to execute a file that is still open for writing.
        std::ofstream(p) << "#!/bin/sh\n"
                            "d=$(dirname \"$0\")\n"
                            "cp \"$d/Ethernet_Update_Sitara.xml\" \"$d/seen.xml\" 2>/dev/null\n"
                            "echo \"$#\" > \"$d/started\"\n"
                         << body;
        fs::permissions(p, fs::perms::owner_all);
    }
    // Builds the widgets first, so it also works on a form that was never shown. When a test shows
    // the form as well, this call has to come after show() if Last_IP_Address holds a valid
    // address, because showing overwrites the fields.
    void type_address(const char* a, const char* b, const char* c, const char* d)
    {
        form->ensure_built();
        form->E_IP1->setText(a);
        form->E_IP2->setText(b);
        form->E_IP3->setText(c);
        form->E_IP4->setText(d);
    }
    // Messages raised by the form since the last clear(), in place of boxes that somebody would
    // have to close.
    const std::vector<tx::ui::ShownMessage>& shown() { return tx::ui::testing::shown_messages(); }
    bool exists(const char* rel) { return fs::exists(dir / rel); }

    int saved_type_ = 300;
    txtest::TempDir dir;
    // Declared before the form because members are destroyed in reverse order: the form's clock
    // and pinger point here.
    std::chrono::milliseconds now{0};
    std::unique_ptr<TFBoot> form;
    // Not owned; valid until the next script_pinger or until the form is destroyed.
    Scripted_Pinger* pinger = nullptr;
};

} // namespace

TEST_F(BootForm, ShowFillsTheFieldsFromTheLastUpdate)
{
    struct Row {
        const char* last;
        const char* fields[4];
    } rows[] = {
        {"10.20.30.40", {"10", "20", "30", "40"}},
        {" 10 . 2 .3. 4 ", {"10", "2", "3", "4"}},
        {"192.168.2", {"7", "7", "7", "7"}},  // not an address: the fields stay
        {"", {"7", "7", "7", "7"}},
        {"1.2.3.256", {"7", "7", "7", "7"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.last);
        type_address("7", "7", "7", "7");
        Last_IP_Address = r.last;
        Update_Option = 2;
        Update_Read_Back = false;
        form->show();
        EXPECT_EQ(form->E_IP1->text().toStdString(), r.fields[0]);
        EXPECT_EQ(form->E_IP2->text().toStdString(), r.fields[1]);
        EXPECT_EQ(form->E_IP3->text().toStdString(), r.fields[2]);
        EXPECT_EQ(form->E_IP4->text().toStdString(), r.fields[3]);
        EXPECT_EQ(form->CB_Update_Options->currentIndex(), 2);
        EXPECT_FALSE(form->CB_Update_Option_Read_Back->isChecked());
        EXPECT_EQ(form->L_SW_Code->text(), "CFK9H98");
        EXPECT_EQ(form->windowTitle(), "Update Device by Ethernet (UDP)");
        EXPECT_TRUE(form->P_IP_Address->isVisible());
        EXPECT_FALSE(form->P_Options->isVisible());
        EXPECT_EQ(form->width(), 449);
        // Calling show() on a visible widget does nothing in Qt, so without hiding it the next row
        // would not be filled in.
        form->hide();
    }
}

TEST_F(BootForm, DotMovesToTheNextOctetAndIsNeverTyped)
{
    // An empty last address keeps show() from replacing the octets typed on the next line.
    Last_IP_Address = "";
    type_address("1", "2", "3", "4");
    form->show();
    // Qt reports a focus widget only for the active window, so the focus checks need the form to
    // be activated first.
    QApplication::setActiveWindow(form.get());
    form->E_IP1->setFocus();
    // The last field is listed twice: a dot typed in the fourth octet has nowhere to go and leaves
    // the focus there.
    QLineEdit* order[] = {form->E_IP1, form->E_IP2, form->E_IP3, form->E_IP4, form->E_IP4};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(QApplication::focusWidget(), order[i]) << i;
        QTest::keyClick(order[i], '.');
        EXPECT_EQ(QApplication::focusWidget(), order[i + 1]) << i;
    }
    EXPECT_EQ(form->E_IP1->text(), "1");
    EXPECT_EQ(form->E_IP4->text(), "4");
    // Other keys pass unchanged, letters included.
    QTest::keyClicks(form->E_IP4, "5x");
    // The field accepts the letter; a bad octet is refused only when Update turns the fields into
    // an address.
    EXPECT_EQ(form->E_IP4->text(), "45x");
    EXPECT_EQ(QApplication::focusWidget(), form->E_IP4);
}

TEST_F(BootForm, UpdateWritesBothFilesAndStartsNetflasher)
{
    stand_in();
    form->show();
    // Typed after show(), which would otherwise refill the fields. The "002" also checks that the
    // address is normalised before it is used, as both files and the ping must carry 192.168.2.10.
    type_address("192", "168", "002", "10");
    form->CB_Update_Options->setCurrentIndex(0);
    form->CB_Update_Option_Read_Back->setChecked(false);
    QTest::mouseClick(form->Btn_Update, Qt::LeftButton);

    EXPECT_TRUE(shown().empty()) << shown().front().text.toStdString();
    EXPECT_EQ(form->last_outcome().step, Update_Step::Started);
    // The script ends at once, well inside the ten-second limit set in SetUp, so the form sees it
    // finish.
    EXPECT_TRUE(form->last_outcome().netflasher_ended);
    EXPECT_EQ(form->ping_res, 1);
    ASSERT_EQ(pinger->addresses.size(), 2u);
    EXPECT_EQ(pinger->addresses[0], "192.168.2.10");
    // Netflasher started once, without arguments, and found its parameter file.
    EXPECT_EQ(dir.read("started"), "0\n");
    // The script copied this file as it started, so finding it here proves that the parameter file
    // was complete before the launch.
    const std::string sitara = dir.read("seen.xml");
    EXPECT_NE(sitara.find("<IP_Address_Dev>192.168.2.10</IP_Address_Dev>"), std::string::npos);
    // The hardware name is put together from both entries of ParGen.xml: GWK9H98-M4Y-Y8 with
    // PROFINET Slave gives GWK9H98-PNS-M4Y.
    EXPECT_NE(sitara.find("<HardwareName>GWK9H98-PNS-M4Y</HardwareName>"), std::string::npos);
    EXPECT_NE(sitara.find("<OperationsKinetis>"), std::string::npos);
    const std::string boot = dir.read("PROJECTS/p1/bin/Ethernet_Update.xml");
    EXPECT_NE(boot.find("<IP_Address_Dev>192.168.2.10</IP_Address_Dev>"), std::string::npos);
    // TWFu is the firmware image "Man" and Zm9vYg== is bank1.bin with "foob", so both payloads
    // reached the file unchanged.
    EXPECT_NE(boot.find("<Ope_FileData>TWFu</Ope_FileData>"), std::string::npos);
    EXPECT_NE(boot.find("<Ope_FileData>Zm9vYg==</Ope_FileData>"), std::string::npos);
    // Read-back was unticked above, so no operation may ask for it.
    EXPECT_EQ(boot.find("<Ope_Read_Back>1</Ope_Read_Back>"), std::string::npos);
    // The choices are kept for the next showing.
    EXPECT_EQ(Last_IP_Address, "192.168.2.10");
    EXPECT_EQ(Update_Option, 0);
    EXPECT_FALSE(Update_Read_Back);
    EXPECT_TRUE(form->isVisible());  // the form stays open
}

TEST_F(BootForm, NetflasherBesideTheProgramIsHandedADataFolderElsewhere)
{
    // The data folder moved away from the programs: Netflasher is started
    // where the programs are and told where its parameter file lies.
    const fs::path programs = dir / "programs";
    fs::create_directories(programs);
    Program_Dir = programs.string();
    // This script copies the file named by its first argument. It would find nothing beside
    // itself, because the parameter file is written to the data folder.
    std::ofstream(programs / "netflasher") << "#!/bin/sh\n"
                                              "d=$(dirname \"$0\")\n"
                                              "echo \"$#\" > \"$d/started\"\n"
                                              "cp \"$1\" \"$d/seen.xml\"\n";
    fs::permissions(programs / "netflasher", fs::perms::owner_all);
    type_address("192", "168", "2", "10");
    form->Btn_UpdateClick();

    EXPECT_TRUE(shown().empty()) << shown().front().text.toStdString();
    EXPECT_EQ(form->last_outcome().step, Update_Step::Started);
    EXPECT_EQ(dir.read("programs/started"), "1\n");
    EXPECT_NE(dir.read("programs/seen.xml").find("<IP_Address_Dev>192.168.2.10</IP_Address_Dev>"), std::string::npos);
    EXPECT_FALSE(exists("started"));  // nothing ran from the data folder

    // The same folder for both (also when spelt differently): no argument.
    EXPECT_TRUE(Netflasher_Arguments(dir.path() / "netflasher", dir.path() / "Ethernet_Update_Sitara.xml").empty());
    // The path goes through programs and back out again, so the folders must be compared after
    // resolving "..", not as plain text.
    EXPECT_TRUE(Netflasher_Arguments(dir.path() / "programs/../netflasher", dir.path() / "Ethernet_Update_Sitara.xml")
                    .empty());
    EXPECT_EQ(Netflasher_Arguments(programs / "netflasher", dir.path() / "Ethernet_Update_Sitara.xml"),
              std::vector<std::string>{(dir.path() / "Ethernet_Update_Sitara.xml").string()});
}

TEST_F(BootForm, ProgrammableUnitWithoutProfinetSkipsTheMicrocontroller)
{
    for (const char* protocol : {"MQTT Broker", "None"}) {
        SCOPED_TRACE(protocol);
        stand_in();
        set_protocol(protocol);
        fs::remove(dir / "PROJECTS/p1/bin/Ethernet_Update.xml");
        fs::remove(dir / "MASTER/SimK9H98-PNS.sim");  // not needed without the microcontroller
        script_pinger("DD");
        type_address("10", "0", "0", "9");
        form->Btn_UpdateClick();
        EXPECT_TRUE(shown().empty());
        EXPECT_FALSE(exists("PROJECTS/p1/bin/Ethernet_Update.xml"));
        const std::string sitara = dir.read("seen.xml");
        EXPECT_EQ(sitara.find("OperationsKinetis"), std::string::npos);
        EXPECT_NE(sitara.find("<OperationsSitara>"), std::string::npos);
    }
}

TEST_F(BootForm, FailuresStopBeforeAnythingIsWrittenOrStarted)
{
    // The rows follow the order of the steps: octets, ping, storing the choices, loading the
    // image, writing the files, starting Netflasher. Only the missing image fails after the
    // choices are stored, hence its globals_written. A failed send is reported as an error when it
    // comes first or after an answer ("E", "DE"), but after a timeout ("NE") the outcome is the
    // plain warning that no device was found.
    struct Row {
        const char* name;
        std::string script;
        std::string octets[4];
        bool remove_image;
        tx::ui::MsgKind kind;
        std::string text_start;
        bool pinged;
        bool globals_written;
    } rows[] = {
        {"device does not answer", "N", {"10", "0", "0", "9"}, false, tx::ui::MsgKind::Warning,
         "Device Not Found!", true, false},
        {"octet out of range: never pinged", "DD", {"10", "0", "0", "256"}, false,
         tx::ui::MsgKind::Error, "Error!!! Check the Ip Address", false, false},
        {"empty octet", "DD", {"10", "0", "", "1"}, false, tx::ui::MsgKind::Error,
         "Error!!! Check the Ip Address", false, false},
        {"echo cannot be sent", "E", {"10", "0", "0", "9"}, false, tx::ui::MsgKind::Error,
         "Error!!! Check the Ip Address\nno ICMP socket", true, false},
        {"echo fails after an unanswered request", "NE", {"10", "0", "0", "9"}, false,
         tx::ui::MsgKind::Warning, "Device Not Found!", true, false},
        {"echo fails after an answer", "DE", {"10", "0", "0", "9"}, false, tx::ui::MsgKind::Error,
         "Error!!! Check the Ip Address\nno ICMP socket", true, false},
        {"firmware image missing", "DD", {"10", "0", "0", "9"}, true, tx::ui::MsgKind::Error,
         "The firmware image ", true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        tx::ui::testing::clear();
        stand_in();
        // Leftovers from an earlier row would make the checks at the end of the loop fail for the
        // wrong reason.
        fs::remove(dir / "started");
        fs::remove(dir / "Ethernet_Update_Sitara.xml");
        fs::remove(dir / "PROJECTS/p1/bin/Ethernet_Update.xml");
        if (r.remove_image)
            fs::remove(dir / "MASTER/SimK9H98-PNS.sim");
        else
            dir.write("MASTER/SimK9H98-PNS.sim", "Man");
        Last_IP_Address = "1.1.1.1";
        Update_Option = 0;
        script_pinger(r.script);
        type_address(r.octets[0].c_str(), r.octets[1].c_str(), r.octets[2].c_str(), r.octets[3].c_str());
        form->CB_Update_Options->setCurrentIndex(1);
        form->Btn_UpdateClick();

        // An assertion, not an expectation, because the lines below read the first message and
        // must not run on an empty list.
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].kind, r.kind);
        // rfind with position 0 can match only at the start, so this tests the beginning of the
        // text. The rest, such as a path in the temporary folder, may vary.
        EXPECT_EQ(shown()[0].text.toStdString().rfind(r.text_start, 0), 0u) << shown()[0].text.toStdString();
        EXPECT_EQ(!pinger->addresses.empty(), r.pinged);
        EXPECT_EQ(Last_IP_Address, r.globals_written ? "10.0.0.9" : "1.1.1.1");
        EXPECT_EQ(Update_Option, r.globals_written ? 1 : 0);
        EXPECT_FALSE(exists("Ethernet_Update_Sitara.xml"));
        EXPECT_FALSE(exists("PROJECTS/p1/bin/Ethernet_Update.xml"));
        EXPECT_FALSE(exists("started"));
    }
}

TEST_F(BootForm, NetflasherThatCannotStartIsReported)
{
    // Removing a file that is not there is no error; the line makes sure that there is nothing to
    // start.
    fs::remove(dir / "netflasher");
    form->Btn_UpdateClick();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].kind, tx::ui::MsgKind::Error);
    EXPECT_NE(shown()[0].text.toStdString().find("netflasher"), std::string::npos);
    EXPECT_EQ(form->last_outcome().step, Update_Step::Start_Failed);
    // A failed start does not take back the parameter file.
    EXPECT_TRUE(exists("Ethernet_Update_Sitara.xml"));  // written before the start
}

TEST_F(BootForm, NetflasherThatOutlivesTheWaitIsLeftRunning)
{
    // Runs until the test releases it (or 20 s pass).
    stand_in("i=0\n"
             "while [ ! -e \"$d/release\" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done\n"
             "echo done > \"$d/finished\"\n");
    form->set_wait_limit(400ms);
    // The real clock, since the wait for the program does not go through the fake one.
    const auto t0 = std::chrono::steady_clock::now();
    form->Btn_UpdateClick();
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(form->last_outcome().step, Update_Step::Started);
    EXPECT_FALSE(form->last_outcome().netflasher_ended);
    EXPECT_GE(waited, 400ms);
    // Far below the 20 s the script could run, so returning this early shows that the form gave up
    // waiting and did not wait for the end.
    EXPECT_LT(waited, 5s);
    // The button must be usable again even though the program is still running.
    EXPECT_TRUE(form->Btn_Update->isEnabled());
    EXPECT_FALSE(exists("finished"));
    // The main window refuses a second update while it runs.
    EXPECT_TRUE(form->Update_Program_Running());

    // It goes on after the wait and ends on its own.
    dir.write("release", "");
    // Polls for at most 100 * 50 ms = 5 s; the script looks for the release file every 0.1 s.
    for (int i = 0; i < 100 && !exists("finished"); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(exists("finished"));
    // Needs its own wait: the script writes "finished" just before it exits, so the process may
    // still exist for a moment after the file appears.
    for (int i = 0; i < 100 && form->Update_Program_Running(); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(form->Update_Program_Running());
}

TEST_F(BootForm, MainWindowEntryCarriesTheBacnetVariant)
{
    Product_Type = 9;
    dir.write("MASTER/SimK9C09.sim", "Man");
    // Type 9 takes its data from bank2.bin. The bank1.bin from SetUp is still there, so the
    // payload check also shows which of the two was read: "foobar" gives Zm9vYmFy, "foob" would
    // give Zm9vYg==.
    dir.write("PROJECTS/p1/bin/bank2.bin", "foobar");
    stand_in();
    Last_IP_Address = "10.1.1.1";
    Update_Option = 0;
    form->Form_Type = 0;
    // Has to be set before Show_For_Update, which returns only after the dialog is done. The
    // callback acts as the user while the form is open.
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        auto& boot = static_cast<TFBoot&>(f);
        EXPECT_TRUE(boot.P_IP_Address->isVisible());
        EXPECT_EQ(boot.E_IP4->text(), "1");
        boot.Btn_Update->click();
    });
    // Pressing Update does not accept the dialog, so it ends as Rejected even though the update
    // ran.
    EXPECT_EQ(form->Show_For_Update(1), QDialog::Rejected);
    EXPECT_EQ(form->Form_Type, 1);
    const std::string boot = dir.read("PROJECTS/p1/bin/Ethernet_Update.xml");
    EXPECT_NE(boot.find("<Protection>0x255</Protection>"), std::string::npos);
    EXPECT_NE(boot.find("<Ope_FileData>Zm9vYmFy</Ope_FileData>"), std::string::npos);
    EXPECT_NE(boot.find("<Title>TarvexOnline - GWK9C09 Ethernet Update</Title>"), std::string::npos);
    EXPECT_EQ(dir.read("started"), "0\n");
}

TEST_F(BootForm, LooksRight)
{
    Last_IP_Address = "192.168.2.205";
    form->show();
    const QString png = QString::fromStdString((fs::path(TX_BINARY_DIR) / "boot_form.png").string());
    // The picture goes to the build folder; the test passes once it has been saved.
    EXPECT_TRUE(form->grab().save(png));
}

TEST(ComPorts, SerialDevicesThatOpenInNumberOrder)
{
    txtest::TempDir dev;
    // A port needs one of the prefixes ttyS, ttyUSB or ttyACM followed by a number, so tty0,
    // ttySX, a bare ttyUSB and null drop out. Ports are grouped by prefix and then sorted by
    // number, which puts ttyS2 before ttyS10, where plain text order would swap them.
    for (const char* name : {"ttyS10", "ttyS2", "ttyUSB0", "ttyACM1", "ttyS0", "tty0", "ttySX", "ttyUSB", "null"})
        dev.write(name, "");
    fs::create_directory(dev / "ttyS5");                 // does not open for writing
    fs::create_symlink(dev / "gone", dev / "ttyUSB9");   // nothing behind it
    const std::string d = dev.path().string() + "/";
    EXPECT_EQ(List_COM_Ports(dev.path()), (std::vector<std::string>{d + "ttyACM1", d + "ttyS0", d + "ttyS2",
                                                                    d + "ttyS10", d + "ttyUSB0"}));
    // A folder that does not exist gives an empty list and no exception.
    EXPECT_TRUE(List_COM_Ports(dev / "missing").empty());
}

TEST(SerialMode, ArgumentsOfTheSerialProgram)
{
    // The same flags as in Update_Options, but each one is an argument of its own, followed by the
    // image path and the bin folder with its closing slash. Choice 7 leaves out the four flags and
    // keeps the paths. Types other than 1 in this test give an empty list, which means there is
    // nothing to start.
    EXPECT_EQ(Serial_Update_Arguments("/dev/ttyUSB0", 0, true, 1, "/p/MASTER", "/p/PROJECTS/a"),
              (std::vector<std::string>{"/dev/ttyUSB0", "FW", "FR", "PW", "PR", "/p/MASTER/simK9225.sim",
                                        "/p/PROJECTS/a/bin/"}));
    EXPECT_EQ(Serial_Update_Arguments("/dev/ttyS1", 2, false, 1, "/m", "/a"),
              (std::vector<std::string>{"/dev/ttyS1", "NO", "NO", "PW", "NO", "/m/simK9225.sim", "/a/bin/"}));
    EXPECT_EQ(Serial_Update_Arguments("/dev/ttyS1", 7, false, 1, "/m", "/a"),
              (std::vector<std::string>{"/dev/ttyS1", "/m/simK9225.sim", "/a/bin/"}));
    for (int type : {0, 2, 9, 300})
        EXPECT_TRUE(Serial_Update_Arguments("/dev/ttyS1", 0, true, type, "/m", "/a").empty()) << type;
}

TEST_F(BootForm, SerialModeLayoutAndPortList)
{
    txtest::TempDir dev;
    dev.write("ttyUSB3", "");
    dev.write("ttyUSB1", "");
    Product_Type = 2;
    // Set before show(), which fills the port list from this folder.
    form->set_com_dir(dev.path());
    form->Form_Type = 0;
    Update_Option = 2;
    Update_Read_Back = false;
    form->show();
    EXPECT_EQ(form->windowTitle(), "Update Device by Serial");
    EXPECT_EQ(form->L_SW_Desc->text(), "Update Device Using the Serial Port");
    EXPECT_TRUE(form->P_Serial->isVisible());
    EXPECT_TRUE(form->P_Options->isVisible());
    EXPECT_FALSE(form->P_IP_Address->isVisible());
    EXPECT_FALSE(form->P_Eth_Search->isVisible());
    EXPECT_LT(form->P_Serial->y(), form->P_Options->y());
    EXPECT_EQ(form->width(), 449);
    // The two visible panels are stacked between fixed parts of 69 and 41 pixels, so the height
    // follows from the panels and must change with them.
    EXPECT_EQ(form->height(), 69 + form->P_Serial->height() + form->P_Options->height() + 41);
    EXPECT_EQ(form->L_COM_Port->text(), "Select the COM Port (USB) for the Update");
    EXPECT_EQ(form->Btn_COM_List->toolTip(), "Update COM Ports (USB) List");
    ASSERT_EQ(form->CB_COM_Port->count(), 2);
    // ttyUSB1 was created second but is listed first, so the selection follows the sorted order.
    EXPECT_EQ(form->CB_COM_Port->currentText().toStdString(), (dev / "ttyUSB1").string());
    EXPECT_EQ(form->CB_Update_Options->currentIndex(), 2);
    EXPECT_FALSE(form->CB_Update_Option_Read_Back->isChecked());
    // Focus can be checked only if the window system really activated the form, which is not
    // certain in a test run.
    EXPECT_TRUE(form->CB_COM_Port->hasFocus() || !form->isActiveWindow());
    dev.write("ttyACM0", "");
    // The new port shows up only after the list is read again; the button does that without
    // reopening the form.
    form->Btn_COM_List->click();
    EXPECT_EQ(form->CB_COM_Port->count(), 3);
    EXPECT_TRUE(form->grab().save(QString::fromStdString((fs::path(TX_BINARY_DIR) / "boot_form_serial.png").string())));

    // Back in the Ethernet mode the serial panels are gone again.
    form->hide();
    // The mode takes effect at the next show(), so the form is hidden before the type changes.
    form->Form_Type = 1;
    form->show();
    EXPECT_FALSE(form->P_Serial->isVisible());
    EXPECT_TRUE(form->P_IP_Address->isVisible());
}

TEST_F(BootForm, SerialUpdateStartsTheSerialProgramForTypeOne)
{
    txtest::TempDir dev;
    dev.write("ttyS4", "");
    const fs::path program = dir / "serflasher";
    // Writes each argument on a line of its own, so the check below sees where one ends and the
    // next begins.
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/args\"\n";
    fs::permissions(program, fs::perms::owner_all);
    form->set_com_dir(dev.path());
    form->Form_Type = 0;

    // Other product types keep the choices and start nothing.
    Product_Type = 9;
    form->show();
    form->CB_Update_Options->setCurrentIndex(1);
    form->Btn_UpdateClick();
    EXPECT_EQ(Update_Option, 1);
    EXPECT_FALSE(exists("args"));
    EXPECT_TRUE(shown().empty());

    Product_Type = 1;
    // Hidden and shown again so that the form is set up for the new type.
    form->hide();
    form->show();
    // Set after show(), which brings back the stored choice, here the 1 kept by the click above.
    form->CB_Update_Options->setCurrentIndex(0);
    form->CB_Update_Option_Read_Back->setChecked(true);
    form->Btn_UpdateClick();
    EXPECT_TRUE(shown().empty());
    // Read straight after the click, so the form must have waited for the program to end. ttyS4 is
    // the only port in the folder and therefore the selected one.
    EXPECT_EQ(dir.read("args"), (dev / "ttyS4").string() + "\nFW\nFR\nPW\nPR\n" + Master_Dir + "/simK9225.sim\n" +
                                    Project_Dir + "/bin/\n");

    // A missing program is reported by name.
    fs::remove(program);
    form->Btn_UpdateClick();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].kind, tx::ui::MsgKind::Error);
    EXPECT_NE(shown()[0].text.toStdString().find(program.string()), std::string::npos);
}
