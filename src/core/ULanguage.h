#pragma once
// The user-interface texts: the built-in English table and the language
// files (<Language_Dir>/<language>.lng) that replace entries of it.
#include <filesystem>
#include <string>
#include <string_view>

// Number of entries; the upper bound (exclusive) for keys of a language file.
extern int Lang_Texts_Count;

// Refills Lang_Texts with the 3300 built-in English texts.
void Init_Lang_Default();

// The built-in English text of entry n (a single blank for entries that no
// form reads, and outside the table).
const std::string& Default_Lang_Text(int n);

// Applies one line of a language file to Lang_Texts; true when it set an entry.
bool Apply_Lang_Line(std::string_view line);
// Applies the lines of a language file's bytes (decoded by their byte-order
// mark, else as ANSI/Windows-1252).
void Apply_Lang_Bytes(std::string_view bytes);
// Applies a language file; a file that cannot be read changes nothing and
// gives false.
bool Load_Lang_File(const std::filesystem::path& file);

// Built-in texts, then the file of Current_Language; when that file is
// missing, Current_Language becomes "English" and English.lng applies when
// present.
void Load_Language();
