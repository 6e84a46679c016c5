#pragma once
// The settings file Pallix.xml in the program folder: the last project, the
// last device address, the language and the four options.
#include "platform/Result.h"

#include <filesystem>
#include <string>

// Base_Dir + "/Pallix.xml".
std::filesystem::path Setting_File_Path();

// Reads the file into Project_Name, Last_IP_Address, Current_Language and the
// four options. A missing or unreadable file gives the start values; every
// value missing from the file takes its own fallback.
void Read_Setting(const std::filesystem::path& file);

// The bytes Save_Setting writes for the current globals.
std::string Setting_Xml();

// Writes the file from the globals (atomic save). A failure leaves the old
// file whole and says why.
tx::Status Save_Setting(const std::filesystem::path& file);
