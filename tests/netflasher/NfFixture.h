/*
 * Runs the complete update against three local servers with scripted replies and records what the
 * user would have seen. SetUp starts the servers, gives them their normal replies and then builds
 * settings that point to them. A test changes replies or queues answers and logins, calls run(),
 * and then reads the log, the questions and the requests that arrived. The certificates are made
 * once for the whole process, while servers, cache and device keys are new for each test.
 */
#pragma once
// Whole update runs against test peers on 127.0.0.1: a device with a
// self-signed certificate, a download server with a certificate of a test CA,
// and the maker's web server over plain HTTP. The window is a scripted UI.
#include "netflasher/UComon.h"
#include "netflasher/UUpdateThread.h"
#include "netflasher/UpdateUi.h"

#include "support/TempDir.h"
#include "support/TestCert.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nftest {

using txtest::Reply;
using txtest::TestServer;

// Ends with a slash because file names are appended to it directly.
inline const char* const Folder = "/download/filefold/lin/tvx-am335x/";

// A window that answers from queues and records everything.
class ScriptedUi : public nf::IUpdateUi {
public:
    int Diplay_Update(const std::string& text, int row) override
    {
        std::lock_guard lock(m_);
        // The raw call is kept beside the log, because the log holds only the present text of a
        // row. The row number returned comes from the log itself, so the caller can later write to
        // the same row.
        history_.emplace_back(text, row);
        return log_.Apply(text, row);
    }
    void Diplay_Progress(int position) override
    {
        std::lock_guard lock(m_);
        progress_.push_back(nf::Clamp_Progress(position));
    }
    void Show_MessageDLG(const std::string& text) override
    {
        std::lock_guard lock(m_);
        messages_.push_back(text);
    }
    nf::TAnswer Ask_User_Confirmation(const std::string& text) override
    {
        std::lock_guard lock(m_);
        questions_.push_back(text);
        // A question without a queued answer is cancelled, so an unexpected one ends in a visible
        // result and does not wait.
        if (answers_.empty())
            return nf::TAnswer::Cancel;
        auto a = answers_.front();
        answers_.pop_front();
        return a;
    }
    void Diplay_Button() override
    {
        std::lock_guard lock(m_);
        button_ = true;
    }
    bool Ask_User_Pass(std::string& user, std::string& password) override
    {
        std::lock_guard lock(m_);
        ++logins_asked_;
        // An empty queue and a queued nullopt both mean that the user gave no login; the nullopt
        // is used up, and user and password stay untouched. The request is counted in either case.
        if (logins_.empty() || !logins_.front()) {
            if (!logins_.empty())
                logins_.pop_front();
            return false;
        }
        user = logins_.front()->first;
        password = logins_.front()->second;
        logins_.pop_front();
        return true;
    }

    void answer(nf::TAnswer a) { std::lock_guard lock(m_); answers_.push_back(a); }
    void login(std::optional<std::pair<std::string, std::string>> l) { std::lock_guard lock(m_); logins_.push_back(l); }

    std::vector<std::string> lines() const { std::lock_guard lock(m_); return log_.Lines(); }
    std::vector<std::pair<std::string, int>> history() const { std::lock_guard lock(m_); return history_; }
    std::vector<int> progress() const { std::lock_guard lock(m_); return progress_; }
    std::vector<std::string> messages() const { std::lock_guard lock(m_); return messages_; }
    std::vector<std::string> questions() const { std::lock_guard lock(m_); return questions_; }
    bool button() const { std::lock_guard lock(m_); return button_; }
    int logins_asked() const { std::lock_guard lock(m_); return logins_asked_; }
    // Every text written to `row`, in order.
    std::vector<std::string> texts_of_row(int row) const
    {
        std::lock_guard lock(m_);
        std::vector<std::string> out;
        int appended = 0;
        for (const auto& [text, r] : history_) {
            if (r == -1) {
                if (appended++ == row)
                    out.push_back(text);
            } else if (r == row) {
                out.push_back(text);
            }
        }
        return out;
    }

private:
    mutable std::mutex m_;
    nf::TLogLines log_;
    std::vector<std::pair<std::string, int>> history_;
    std::vector<int> progress_;
    std::vector<std::string> messages_;
    std::vector<std::string> questions_;
    std::deque<nf::TAnswer> answers_;
    std::deque<std::optional<std::pair<std::string, std::string>>> logins_;
    bool button_ = false;
    int logins_asked_ = 0;
};

// The order of the members matters: they are initialised from top to bottom, and server is signed
// with ca, which must exist by then.
struct Certs {
    txtest::TempDir dir;
    txtest::TestCert ca = txtest::make_test_ca();
    txtest::TestCert server = txtest::make_server_cert("127.0.0.1", {"127.0.0.1"}, &ca);
    txtest::TestCert device = txtest::make_server_cert("gateway", {"gateway"});  // self-signed
    // Carries the same name as device, so the name alone does not tell the two apart.
    txtest::TestCert device_new = txtest::make_server_cert("gateway", {"gateway"});
    Certs()
    {
        ca.write(dir.path(), "ca");
        server.write(dir.path(), "server");
        device.write(dir.path(), "device");
        device_new.write(dir.path(), "device_new");
    }
};

// Made at first use and kept until the process ends, which spares each test the making of keys.
// The servers are given pointers into this object, so it has to outlive them.
inline Certs& certs()
{
    static Certs c;
    return c;
}

// Gives the same bytes for the same seed, so a received file can be compared with a computed one.
// With seed 7 the first x is 3429651764 after wrapping at 32 bits; shifted right by 16 that is
// 52332, whose low byte is 0x6C.
inline std::string pattern_bytes(std::size_t n, unsigned seed)
{
    std::string s(n, '\0');
    unsigned x = seed;
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few steps, so the byte is taken from
        // bit 16 upwards.
        c = static_cast<char>(x >> 16);
    }
    return s;
}

class UpdateRun : public ::testing::Test {
protected:
    txtest::TempDir tmp;
    std::unique_ptr<TestServer> device, download, web;
    nf::TShared shared;
    ScriptedUi ui;
    nf::TSettings settings;
    nf::TTimings timings;

    const std::string firmware = pattern_bytes(300000, 7);
    // Both versions are above the 1.0.0 that the device reports, but SetUp scripts a download only
    // for the newer one, 1.1.0.
    const std::string server_list =
        R"({"versions":[{"file_name":"tvx-1.0.5.bin","version":"1.0.5"},{"file_name":"tvx-1.1.0.bin","version":"1.1.0"}]})";
    const std::string sandbox_json = "{\"sandbox\":{\"enable\":1}}\r\n";
    const std::string network_json = "{\"eth0\":{\"ip\":\"192.168.2.10\"}}\r\n";

    void SetUp() override
    {
        TestServer::Config dev;
        dev.cert = &certs().device;
        device = std::make_unique<TestServer>(dev);
        TestServer::Config dl;
        dl.cert = &certs().server;
        download = std::make_unique<TestServer>(dl);
        TestServer::Config w;
        w.kind = TestServer::Kind::Plain;
        web = std::make_unique<TestServer>(w);

        device->script("GET", "/api/state", {Reply::json(R"({"version":"1.0.0","model":"GWK9H98-MQB-M4Y"})")});
        device->script("POST", "/api/firmware/updateFile", {Reply::text(200, "ok")});
        device->script("POST", "/api/configuration/sandbox", {Reply::text(200, "ok")});
        device->script("POST", "/api/configuration/network", {Reply::text(200, "ok")});
        device->script("POST", "/api/microcontrollers/0/updateFile", {Reply::text(200, "ok")});
        download->script("GET", std::string(Folder) + "versions.json", {Reply::json(server_list)});
        download->script("GET", std::string(Folder) + "tvx-1.1.0.bin", {Reply::text(200, firmware)});
        web->script("GET", "/home/download/GetversionSW.asp", {Reply::text(200, "VER. 1.000")});

        // Addresses and port are read from the running servers, so this part has to follow their
        // creation.
        settings.Download_Server = download->url();
        settings.Web_Server = web->url();
        settings.Internet_Test_Host = "127.0.0.1";
        settings.Device_Port = std::to_string(device->port());
        // Only the download server's certificate is signed by this CA; the device's is self-signed
        // and cannot be verified with it.
        settings.CA_Bundle = certs().ca.cert_file.string();
        settings.Device_Keys = (tmp / "keys").string();
        settings.Connect_Timeout_ms = 2000;
        settings.Stall_Timeout_s = 3;

        // The waits are cut to milliseconds so that a whole run stays short. A reboot is given up
        // to 1500 ms, which leaves room for many polls 20 ms apart.
        timings.Micro_Wait = std::chrono::milliseconds(5000);
        timings.Poll_First = std::chrono::milliseconds(10);
        timings.Poll_Pause = std::chrono::milliseconds(10);
        timings.Reboot_First = std::chrono::milliseconds(20);
        timings.Reboot_Limit = std::chrono::milliseconds(1500);
        timings.Reboot_Pause = std::chrono::milliseconds(20);
        timings.Echo_Reboot = std::chrono::milliseconds(200);
        timings.Echo_Internet = std::chrono::milliseconds(500);
        timings.Between_Files = std::chrono::milliseconds(0);
        timings.End_Pause = std::chrono::milliseconds(0);

        shared.Device_User = "dizad";
        shared.Device_Password = "dizad";
        shared.Sitara_Operations = {
            {"/api/configuration/sandbox", tmp.write("bin/sandbox.json", sandbox_json).string(), "", "SandBox"},
            {"/api/configuration/network", tmp.write("bin/network.json", network_json).string(), "", "Network"},
        };
    }

    // The trailing slash is part of the value, as with Folder. put_cache writes to the same
    // directory.
    std::string cache() const { return (tmp / "cache").string() + "/"; }

    // An empty name stores only the version list, which gives a cache that knows of a firmware
    // file but does not hold it.
    void put_cache(const std::string& list, const std::string& name, const std::string& bytes)
    {
        tmp.write("cache/versions.json", list);
        if (!name.empty())
            tmp.write("cache/" + name, bytes);
    }

    // A thread for the test device and the cache, with no software of its own named.
    std::unique_ptr<nf::TUpdateThread> device_thread(nf::IUpdateUi& to)
    {
        auto t = std::make_unique<nf::TUpdateThread>(shared, to, settings, timings);
        t->Ip_Device = "127.0.0.1";
        t->PathFirmwareSitara = cache();
        t->Hard_Name = "GWK9H98-MQB";
        return t;
    }
    // The same, running as this program at version 1.000.
    std::unique_ptr<nf::TUpdateThread> make_thread(nf::IUpdateUi& to)
    {
        auto t = device_thread(to);
        t->Soft_Name = "CFK9H98";
        t->Version_Soft = "1.000";
        return t;
    }
    std::unique_ptr<nf::TUpdateThread> make_thread() { return make_thread(ui); }

    // Runs the whole machine on this thread.
    std::vector<std::string> run()
    {
        auto t = make_thread();
        t->Execute();
        ended_at_once = t->Ended_At_Once();
        return ui.lines();
    }
    bool ended_at_once = false;

    std::vector<std::string> device_lines() const { return device->request_lines(); }
};

} // namespace nftest
