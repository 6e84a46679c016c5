/*
 * Carries out a device update over Ethernet or a serial port, using services the caller supplies.
 * Over Ethernet, the typed octets become a normalised address, which must pass an echo test before
 * the program-wide choices are stored, the parameter files written and Netflasher started; the
 * first step that fails ends the run. The serial path has no echo test and passes its choices as
 * command-line words instead of files. Echo and process handling sit behind Pinger and
 * Program_Runner, whose real versions are made here, and the runner keeps hold of a program that
 * outlives its wait.
 */
#include "devicefiles/UBootRun.h"

#include "core/UChecks.h"
#include "core/UComon.h"
#include "devicefiles/UBootFiles.h"
#include "platform/Icmp.h"
#include "platform/Folders.h"
#include "platform/Integers.h"
#include "platform/Process.h"

#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace devicefiles {

// ---- Reachability -----------------------------------------------------------

namespace {

class Icmp_Pinger final : public Pinger {
public:
    // Folds the platform's result into three kinds. A reply without bytes counts as NoData, just
    // like a timeout, and every other status becomes Error with the platform's reason.
    Echo_Reply echo(const std::string& ipv4, std::chrono::milliseconds timeout) override
    {
        const tx::icmp::EchoResult r = tx::icmp::echo(ipv4, timeout, 1024, "abcdefghijklmnopqrstuvwa");
        Echo_Reply reply;
        switch (r.status) {
        case tx::icmp::EchoResult::Status::Replied:
            reply.kind = r.bytes > 0 ? Echo_Reply::Kind::Data : Echo_Reply::Kind::NoData;
            break;
        case tx::icmp::EchoResult::Status::TimedOut:
            reply.kind = Echo_Reply::Kind::NoData;
            break;
        default:
            reply.kind = Echo_Reply::Kind::Error;
            reply.error = r.error;
            break;
        }
        return reply;
    }
};

} // namespace

std::unique_ptr<Pinger> Make_Icmp_Pinger() { return std::make_unique<Icmp_Pinger>(); }

// Uses steady_clock, so a change of the system time cannot stretch or cut short the ping loop. The
// pump may be empty; pause then only sleeps.
Ping_Clock Ping_Clock::steady(std::function<void()> pump)
{
    Ping_Clock c;
    c.now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
    c.pause = [pump = std::move(pump)](std::chrono::milliseconds d) {
        if (pump)
            pump();
        std::this_thread::sleep_for(d);
    };
    return c;
}

// The time limit is tested only after a request and its pause, so the loop can run somewhat past
// 5000 ms. With a silent device each round takes about 410 ms: 12 rounds reach 4920 ms, so a 13th
// request still goes out.
Ping_Outcome Send_Ping(Pinger& pinger, const std::string& ipv4, const Ping_Clock& clock)
{
    constexpr auto request_timeout = 400ms;
    constexpr auto total = 5000ms;
    Ping_Outcome out;
    const auto start = clock.now();
    int answers = 0;
    for (;;) {
        const Echo_Reply r = pinger.echo(ipv4, request_timeout);
        ++out.requests;
        // Returning before ping_res is set keeps the value of the echo before: 0 when the first
        // request fails, 2 when a timeout came just before. Run_Ethernet_Update chooses its
        // message by this.
        if (r.kind == Echo_Reply::Kind::Error) {
            out.result = Ping_Result::Error;
            out.error = r.error;
            return out;
        }
        out.ping_res = r.kind == Echo_Reply::Kind::Data ? 1 : 2;
        clock.pause(10ms);
        // The two answers need not follow each other; a timeout between them does not reset the
        // count.
        if (out.ping_res == 1 && ++answers == 2)
            break;
        if (clock.now() - start > total)
            break;
    }
    // Only the last reply decides. An early answer followed by timeouts up to the limit gives
    // Not_Found, while a single answer in the final round gives Answered.
    out.result = out.ping_res == 1 ? Ping_Result::Answered : Ping_Result::Not_Found;
    return out;
}

Ping_Outcome Send_One_Ping(Pinger& pinger, const std::string& ipv4)
{
    Ping_Outcome out;
    const Echo_Reply r = pinger.echo(ipv4, 400ms);
    out.requests = 1;
    if (r.kind == Echo_Reply::Kind::Error) {
        out.result = Ping_Result::Error;
        // The reason must not be empty here, because the login form tells a failed send from a
        // silent device by whether there is a text.
        out.error = r.error.empty() ? "The echo request could not be sent" : r.error;
        return out;
    }
    out.ping_res = r.kind == Echo_Reply::Kind::Data ? 1 : 2;
    out.result = out.ping_res == 1 ? Ping_Result::Answered : Ping_Result::Not_Found;
    return out;
}

// ---- Starting Netflasher ----------------------------------------------------

namespace {

class Process_Runner final : public Program_Runner {
public:
    Start_Outcome run(const fs::path& program, const std::vector<std::string>& args,
                      std::chrono::milliseconds limit, const std::function<void()>& pump) override
    {
        // Programs left running by an earlier wait are reaped once they end.
        std::erase_if(survivors_, [](tx::Process& p) { return !p.running(); });

        Start_Outcome out;
        tx::Process p;
        out.started = p.start(program, args);
        if (!out.started)
            return out;
        if (p.wait_pumping(limit, pump)) {
            out.ended = true;
            return out;
        }
        // Moving the process into the list keeps its handle beyond this call, so that
        // still_running can report it and a later call can drop it once it has ended.
        survivors_.push_back(std::move(p));
        return out;
    }

    bool still_running() override
    {
        std::erase_if(survivors_, [](tx::Process& p) { return !p.running(); });
        return !survivors_.empty();
    }

private:
    std::vector<tx::Process> survivors_;
};

} // namespace

std::unique_ptr<Program_Runner> Make_Process_Runner() { return std::make_unique<Process_Runner>(); }

// Falls back to Base_Dir while Program_Dir is empty.
fs::path Netflasher_Path() { return fs::path(Program_Dir.empty() ? Base_Dir : Program_Dir) / "netflasher"; }

std::vector<std::string> Netflasher_Arguments(const fs::path& netflasher, const fs::path& parameter_file)
{
    // Netflasher looks for its parameter file in its own folder; one kept
    // anywhere else is named to it.
    if (tx::folders::canonical_or_absolute(parameter_file.parent_path()) ==
        tx::folders::canonical_or_absolute(netflasher.parent_path()))
        return {};
    return {parameter_file.string()};
}
fs::path Serflasher_Path() { return Netflasher_Path().parent_path() / "serflasher"; }

// ---- The update ---------------------------------------------------------------

std::string Octets_To_Address(const std::string (&ip)[4])
{
    // Joined first, so that Check_IP_Address judges the address as a whole and hands back its four
    // parts.
    const std::string typed = ip[0] + "." + ip[1] + "." + ip[2] + "." + ip[3];
    std::string o[4];
    if (!Check_IP_Address(typed, o[0], o[1], o[2], o[3]))
        return {};
    std::string address;
    for (int i = 0; i < 4; ++i) {
        // Reading each part as a number and writing it back gives one spelling per address,
        // without leading zeros. A part that does not parse within 0 to 255 makes the whole result
        // empty.
        auto v = tx::parse_int(o[i], 0, 255);
        if (!v)
            return {};
        if (i)
            address += '.';
        address += std::to_string(*v);
    }
    return address;
}

// Needs the pinger, the runner and both clock functions to be set in services. Each failure
// returns at once with its step and a text to show.
Update_Outcome Run_Ethernet_Update(const Update_Request& request, Update_Services& services)
{
    Update_Outcome out;
    out.address = Octets_To_Address(request.ip);
    if (out.address.empty()) {
        out.step = Update_Step::Bad_Address;
        out.message = Lang(1237);
        return out;
    }

    const Ping_Outcome ping = Send_Ping(*services.pinger, out.address, services.clock);
    out.ping_res = ping.ping_res;
    out.requests = ping.requests;
    if (ping.result != Ping_Result::Answered) {
        // The message follows the last echo that was made: a request that went
        // unanswered before the echo failed still means the device was not found.
        if (ping.result == Ping_Result::Not_Found || ping.ping_res == 2) {
            out.step = Update_Step::Not_Found;
            out.message = Lang(1236);
        } else {
            out.step = Update_Step::Ping_Error;
            out.message = Lang(1237);
            if (!ping.error.empty())
                out.message += "\n" + ping.error;
        }
        return out;
    }

    // Stored only once the device has answered, so a mistyped or silent address leaves the
    // previous address and choices in place.
    Last_IP_Address = out.address;
    Update_Option = request.update_option;
    Update_Read_Back = request.read_back;

    std::string protocol;
    if (Product_Type == 300)
        protocol = Get_Protocol_Name();
    // This one value steers both files: it decides whether the bootloader file is written and is
    // also passed on to the second file, so the two agree. The protocol stays empty for product
    // types other than 300.
    const bool micro = Needs_Microcontroller(Product_Type, protocol);

    if (micro) {
        Boot_Inputs in;
        in.product_type = Product_Type;
        in.ip_address = out.address;
        in.update_option = request.update_option;
        in.read_back = request.read_back;
        in.bacnet_type = request.bacnet_type;
        in.project_dir = Project_Dir;
        in.master_dir = Master_Dir;
        if (tx::Status st = Compile_XML_Parameter_New_Boot(in); !st) {
            out.step = Update_Step::Write_Failed;
            out.message = st.message;
            return out;
        }
    }
    // Both files must be complete before the start below, since Netflasher takes its work from
    // them. If this write fails, a bootloader file written above stays on disk.
    if (tx::Status st = Compile_XML_Ethernet_Update_Sitara(protocol, micro, out.address); !st) {
        out.step = Update_Step::Write_Failed;
        out.message = st.message;
        return out;
    }

    const fs::path netflasher = Netflasher_Path();
    const Start_Outcome run =
        services.runner->run(netflasher, Netflasher_Arguments(netflasher, Sitara_File_Path()), services.wait_limit,
                             services.pump);
    if (!run.started) {
        out.step = Update_Step::Start_Failed;
        out.message = run.started.message;
        return out;
    }
    // A run that outlasts wait_limit also counts as Started; netflasher_ended tells the two cases
    // apart.
    out.step = Update_Step::Started;
    out.netflasher_ended = run.ended;
    return out;
}

// ---- Serial mode ------------------------------------------------------------

std::string Update_Options(std::string prefix, int option, bool read_back)
{
    // Each word is two letters and a space. Option 0 with read-back adds "FW FR PW PR ", option 1
    // without it "FW NO NO NO "; an option outside 0 to 2 adds nothing.
    const char* r = read_back ? "FR " : "NO ";
    const char* r2 = read_back ? "PR " : "NO ";
    switch (option) {
    case 0: return prefix + "FW " + r + "PW " + r2;
    case 1: return prefix + "FW " + r + "NO " + "NO ";
    case 2: return prefix + "NO " + "NO " + "PW " + r2;
    default: return prefix;
    }
}

std::vector<std::string> Serial_Update_Arguments(const std::string& port, int option, bool read_back,
                                                 int product_type, const std::string& master_dir,
                                                 const std::string& project_dir)
{
    if (product_type != 1)
        return {};
    std::vector<std::string> args{port};
    // The flags travel as the three-character words of the option text.
    const std::string flags = Update_Options("", option, read_back);
    // Takes two letters and skips the space: 12 characters give i = 0, 3, 6 and 9, so four
    // arguments. Adding 2 to i, rather than subtracting it from the unsigned size, keeps an empty
    // text from wrapping round.
    for (std::size_t i = 0; i + 2 < flags.size(); i += 3)
        args.push_back(flags.substr(i, 2));
    args.push_back((fs::path(master_dir) / "simK9225.sim").string());
    // The closing slash is appended by hand because joining the path leaves none.
    args.push_back((fs::path(project_dir) / "bin").string() + "/");
    return args;
}

Update_Outcome Run_Serial_Update(const Serial_Request& request, Update_Services& services)
{
    Update_Outcome out;
    Update_Option = request.update_option;
    Update_Read_Back = request.read_back;
    // Set in advance, because other product types leave just below with Started although nothing
    // runs, and the successful end relies on it too. The choices above are kept even when a later
    // check fails, unlike over Ethernet.
    out.step = Update_Step::Started;
    if (Product_Type != 1)
        return out;
    if (request.port.empty()) {
        // Bad_Address also stands for a missing port here.
        out.step = Update_Step::Bad_Address;
        out.message = "No serial port is selected";
        return out;
    }
    const fs::path program = Serflasher_Path();
    std::error_code ec;
    // With ec passed, a file system error gives false instead of an exception and is reported as a
    // missing program.
    if (!fs::is_regular_file(program, ec)) {
        out.step = Update_Step::Start_Failed;
        out.message = "The serial update program " + program.string() + " was not found";
        return out;
    }
    const auto args = Serial_Update_Arguments(request.port, request.update_option, request.read_back,
                                              Product_Type, Master_Dir, Project_Dir);
    const Start_Outcome run = services.runner->run(program, args, services.wait_limit, services.pump);
    if (!run.started) {
        out.step = Update_Step::Start_Failed;
        out.message = run.started.message;
        return out;
    }
    out.netflasher_ended = run.ended;
    return out;
}

} // namespace devicefiles
