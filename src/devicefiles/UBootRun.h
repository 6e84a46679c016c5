#pragma once
// What the update form does when the user asks for an update over Ethernet:
// check the typed address, test with ICMP echo that the device answers, keep
// the choices, write the parameter files and start Netflasher. Plain logic; the
// form passes in the pinger, the clock and the program starter, so tests can
// script every one of them.
#include "platform/Result.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devicefiles {

// ---- Reachability -----------------------------------------------------------

struct Echo_Reply {
    enum class Kind {
        Data,    // an answer with at least one data byte
        NoData,  // the request timed out (or the answer carried nothing)
        Error    // the request could not be made (address, socket)
    } kind = Kind::NoData;
    std::string error;
};

class Pinger {
public:
    virtual ~Pinger() = default;
    // One echo request with the form's 24-character data pattern, waiting at
    // most `timeout` for the answer.
    virtual Echo_Reply echo(const std::string& ipv4, std::chrono::milliseconds timeout) = 0;
};

// ICMP echo through the platform (1024-byte packets).
std::unique_ptr<Pinger> Make_Icmp_Pinger();

// Time as the ping loop sees it; `pause` is where the form keeps painting.
struct Ping_Clock {
    std::function<std::chrono::milliseconds()> now;
    std::function<void(std::chrono::milliseconds)> pause;
    static Ping_Clock steady(std::function<void()> pump = {});
};

enum class Ping_Result { Answered, Not_Found, Error };

struct [[nodiscard]] Ping_Outcome {
    Ping_Result result = Ping_Result::Error;
    int ping_res = 0;   // 0 none yet, 1 answered with data, 2 answered without data
    int requests = 0;   // echo requests sent
    std::string error;  // the pinger's reason on Error
};

// Sends requests (400 ms each) until two have been answered or 5 s have
// passed; the device counts as found when the last request was answered.
Ping_Outcome Send_Ping(Pinger& pinger, const std::string& ipv4, const Ping_Clock& clock);

// One echo request (400 ms) as the login and key forms make it: Answered when
// the device replied with data; Error (with the reason) when the request could
// not be sent.
Ping_Outcome Send_One_Ping(Pinger& pinger, const std::string& ipv4);

// ---- Starting Netflasher ----------------------------------------------------

struct Start_Outcome {
    tx::Status started;      // failure: the program could not be started
    bool ended = false;      // it ended within the wait
};

// Starts the program with `args` and waits until it ends or `limit` has
// passed, calling `pump` about every 10 ms so that the windows repaint. A
// program that outlives the wait is left running.
class Program_Runner {
public:
    virtual ~Program_Runner() = default;
    virtual Start_Outcome run(const std::filesystem::path& program, const std::vector<std::string>& args,
                              std::chrono::milliseconds limit, const std::function<void()>& pump) = 0;
    // A program started by an earlier run outlived its wait and still runs.
    virtual bool still_running() { return false; }
};

std::unique_ptr<Program_Runner> Make_Process_Runner();

// The Netflasher program beside Tessrix.
std::filesystem::path Netflasher_Path();
// Netflasher's arguments: none when the parameter file is in its folder, else
// the file's path.
std::vector<std::string> Netflasher_Arguments(const std::filesystem::path& netflasher,
                                              const std::filesystem::path& parameter_file);
// The serial update program, beside Netflasher. It is not part of this system.
std::filesystem::path Serflasher_Path();

// ---- The update ---------------------------------------------------------------

struct Update_Request {
    std::string ip[4];        // texts of the four octet fields, as typed
    int update_option = 0;    // item index of the option box
    bool read_back = true;
    int bacnet_type = 0;
};

enum class Update_Step {
    Bad_Address,   // the octets do not form an IPv4 address
    Not_Found,     // the device did not answer the last request
    Ping_Error,    // the echo could not be sent
    Write_Failed,  // a parameter file could not be written (message says why)
    Start_Failed,  // Netflasher could not be started
    Started        // Netflasher ran (ended, or still runs after the wait)
};

struct Update_Outcome {
    Update_Step step = Update_Step::Bad_Address;
    std::string message;  // the text to show; empty after Started
    std::string address;  // the dotted address, plain decimal octets
    int ping_res = 0;     // of the last echo request (see Ping_Outcome)
    int requests = 0;     // echo requests sent
    bool netflasher_ended = false;
};

struct Update_Services {
    Pinger* pinger = nullptr;
    Ping_Clock clock;
    Program_Runner* runner = nullptr;
    std::chrono::milliseconds wait_limit{150000};
    std::function<void()> pump;  // keeps the windows painted while Netflasher runs
};

// The dotted address of four octet texts when they form a valid address
// (each octet written as a plain decimal number), else empty.
std::string Octets_To_Address(const std::string (&ip)[4]);

// The whole update over Ethernet, reading and writing the program-wide state
// (Last_IP_Address, Update_Option, Update_Read_Back; Product_Type, Project_Dir,
// Master_Dir, Base_Dir, ParGen_File).
Update_Outcome Run_Ethernet_Update(const Update_Request& request, Update_Services& services);

// ---- Serial mode ------------------------------------------------------------

// The option flags of the serial update program's command line appended to
// `prefix`, three characters each.
std::string Update_Options(std::string prefix, int option, bool read_back);

// The argument list of the serial update program for a port (its system
// name): the port, the option flags, then for product type 1 the
// microcontroller image of the MASTER folder and the project's bin folder.
// Empty for every other product type, where the serial update starts nothing.
std::vector<std::string> Serial_Update_Arguments(const std::string& port, int option, bool read_back,
                                                 int product_type, const std::string& master_dir,
                                                 const std::string& project_dir);

struct Serial_Request {
    std::string port;         // system name of the chosen port; empty when none
    int update_option = 0;
    bool read_back = true;
};

// The serial update: keeps the choices (Update_Option, Update_Read_Back) and,
// for product type 1, starts the serial update program and waits for it.
// Started when nothing was to be started or it ran; Start_Failed with a message
// that names the program when it is missing or cannot be started.
Update_Outcome Run_Serial_Update(const Serial_Request& request, Update_Services& services);

} // namespace devicefiles
