#pragma once
// Projects: a project is a folder named after it inside Projects_Dir, with a
// "bin" sub-folder for the device files.
#include <string>
#include <vector>

// Sets the paths of the ten project files from Project_Dir (all empty while
// no project is open).
void Set_Files();

// Upper-cases the letters a to z only (other characters stay as they are).
std::string Upper_AZ(const std::string& s);

// Outcome of trying to create a project: 0 when it was made, otherwise the
// number of the language text that explains the refusal (107, 106 or 105).
// When the projects folder itself cannot be written, `why` (if given) gets a
// message that names the folder and the reason, to be shown instead.
int Create_Project(const std::string& name, std::string* why = nullptr);

// True when a name is one folder level: not empty, no '/' or '\', not "."
// or "..".
bool Is_Single_Folder_Name(const std::string& name);

// The sub-folders of Projects_Dir (hidden ones skipped), in the order the
// file system lists them.
std::vector<std::string> Load_Existing_Configuration();

// Index of the first entry equal to `name` when a to z are compared as
// capitals, else -1.
int Search_Open_Conf(const std::vector<std::string>& list, const std::string& name);

// Opens the project folder `name` (which must exist in Projects_Dir) or, for
// an empty name, leaves no project open; then Set_Files.
void Open_Project_Name(const std::string& name);

// Reopens the remembered Project_Name at start: Project_Dir is set only when
// the name is one folder level and that folder exists. Project_Name keeps
// the remembered name either way.
void Reopen_Last_Project();
