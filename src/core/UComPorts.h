#pragma once
// The serial ports of this computer that a serial update can use.
#include <filesystem>
#include <string>
#include <vector>

// The serial devices of `dev_dir` (ttyS*, ttyUSB*, ttyACM*) that open for
// reading and writing or refuse with "access denied" (a port in use by a
// user without the right still exists), as full paths in name order, with
// the numbers of a name compared as numbers (ttyS2 before ttyS10).
std::vector<std::string> List_COM_Ports(const std::filesystem::path& dev_dir = "/dev");
