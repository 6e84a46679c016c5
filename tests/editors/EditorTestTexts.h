/*
 * Fills the global text table Lang_Texts with known English strings, so that a test can compare
 * what an editor shows with literal text. The single function first resets the whole table to a
 * one-space filler and then writes its list of number and text pairs over it. Lang_Texts is shared
 * state: whatever was in it before the call is lost, so texts from another installer must be added
 * afterwards.
 */
#pragma once
// The English texts the editor tests compare against, written out by hand so
// that a wrong text number in the code shows as a wrong text.
#include "core/UComon.h"

#include <string>
#include <utility>

namespace txtest {

// Inline, so that several test sources can include this header without clashing definitions.
// Calling it again gives the same table, because nothing of the previous content survives.
inline void install_editor_texts()
{
    // assign replaces the content as well as the size, so no text from an earlier test can leak
    // in. Valid indexes are then 0 to 3299, and a number missing from the list below, such as
    // 2525, reads as a single space rather than as a plausible text. The size must stay above the
    // highest number listed, now 3177.
    Lang_Texts.assign(3300, " ");
    const std::pair<int, const char*> texts[] = {
        {1300, "Row Already used. Do you want to overwrite the values?"},
        {1301, "Error in the Copy values!!! Copy a valid row before Paste it"},
        {1302, "Error!!! Copy a valid row before Paste it"},
        {2500, "Set HTTP/REST Access"},
        {2501, "Set HTTP/REST Access"},
        {2502, "OK"},
        {2503, "Cancel"},
        {2504, "Delete Row"},
        {2505, "Insert Row"},
        {2506, "Copy Row"},
        {2507, "Paste Row"},
        {2508, "Confirm and save the HTTP/REST Server rules List"},
        {2509, "Exit without save the HTTP/REST Server rules List"},
        {2510, "Delete the Selected Row in the table"},
        {2511, "Insert a Row in the Table"},
        {2512, "Copy all Fields of the Selected Row"},
        {2513, "Paste the Copied Fields in the Selected Row"},
        {2514, "N"},
        {2515, "Enable"},
        {2516, "Endpoint"},
        {2517, "Method"},
        {2518, "Template"},
        {2519, "Mnemonic"},
        {2520, "Enable or Disable the HTTP/REST Rule"},
        {2521, "Insert the Endpoint of HTTP/REST request"},
        {2522, "Select the Method for the HTTP/REST request"},
        {2523, "Insert the Template for the Data"},
        {2524, "Insert the Description of HTTP/REST request"},
        {2526, "Error row %d!! Endpoints cannot be start with backslash \"\\\""},
        {2527, "Error row %d!! Endpoints has invalid character"},
        {2528, "Error row %d!! Method must be selected"},
        {2529, "Are you sure to delete the Row number %d?"},
        {904, "Error Certificates!! A certificate or key field must hold the bare name of a file in the "
              "Certificates folder: \"%s\""},
        {2926, "Error! URL cannot be empty"},
        {2927, "Error! Server Certificate cannot be empty"},
        {2928, "Error! Client Certificate cannot be empty"},
        {2929, "Error! Client Key cannot be empty"},
        {2930, "Error! Client Key Password can be assigned only if Client Key is present"},
        {2931, "This file is already present in Certificates folder. Do you want to overwrite?"},
        {2933, "Error! URL  is not correct"},
        {3021, "Error in Row %d! The Value cannot be Empty"},
        {3022, "Error in Row %d! Key and Value cannot hold control characters (line breaks, tabs, ...)"},
        {3166, "Do you really want to delete the Selected Client?"},
        {3167, "Error! Maximum Number of Clinets Reached (%d)"},
        {3168, "Error in Clietn Row %d and in Rule Row %d! Read cannot be empty"},
        {3169, "Error in Clietn Row %d and in Rule Row %d! Method cannot be empty"},
        {3171, "Error in Clietn Row %d and in Rule Row %d! Timeout must between %d and %d seconds"},
        {3172, "Error in Clietn Row %d and in Rule Row %d! Time must between %d and %d milliseconds"},
        {3173, "Error in Clietn Row %d and in Rule Row %d! Template cannot be empty"},
        {3174, "Error in Client Row %d and in Rule Row %d! Path, Header and Parameter keys and values cannot hold "
               "control characters (line breaks, tabs, ...)"},
        {3175, "The file %s was read with these findings:"},
        {3176, "The file %s was not read completely. Replace it with the clients shown?"},
        {3177, "The file %s could not be saved:"},
    };
    // Each number is used directly as the index, so the order of the list does not matter and 904
    // may stand among the 2900s. If a number were listed twice, the later entry would win. The
    // index is not checked here, which is why the table is sized first.
    for (const auto& [n, t] : texts)
        Lang_Texts[static_cast<std::size_t>(n)] = t;
}

} // namespace txtest
