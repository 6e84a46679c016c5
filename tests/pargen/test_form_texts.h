/*
 * Fills the global text list with a small, fixed set of English strings so that tests can compare
 * captions without loading a language file. One call resets the whole list and then writes the
 * chosen entries by number. Call it before building whatever reads these texts.
 */
#pragma once
// The English texts of the parameter editor that the layout and form tests
// read, written out from the editor's text list. Other entries stay blank.
#include "core/UComon.h"

#include <string>
#include <utility>

namespace pargen_test {

// Inline, so several test sources can include the header without duplicate definitions at link
// time.
inline void Fill_Form_Texts()
{
    // Replaces whatever the list held with 3300 single-space entries, valid indices 0 to 3299, so
    // a number missing from the table reads as a blank and not as a leftover.
    Lang_Texts.assign(3300, " ");
    const std::pair<int, const char*> texts[] = {
        {400, "Set Communication"},
        {401, "Set Communication Setting"},
        {402, "OK"},
        {403, "Cancel"},
        {404, "Confirm and Save the current configuration"},
        {406, "Ethernet Interfaces"},
        {407, "Interfaces Configuration"},
        {411, "Ethernet 0"},
        {412, "eth0-eth1"},
        {413, "Enable DHCP"},
        {415, "IP Address"},
        {416, "Default IP Address"},
        {417, "Insert First byte of IP Address"},
        {421, "SubNet Mask"},
        {422, "Default SubNet Mask"},
        {441, "Ethernet 1"},
        {444, "IP Address"},
        {445, "Default IP Address"},
        {450, "SubNet Mask"},
        {451, "Default SubNet Mask"},
        {470, "NTP (Network Time Protocol)"},
        {473, "MQTT Broker"},
        {474, "Port"},
        {525, "Modbus TCP Slave"},
        {559, "BACnet Slave"},
        {623, "MQTT Broker"},
        {629, "Modbus TCP Master"},
        {630, "Modbus TCP Slave"},
        {646, "PROFINET"},
        {651, "Ethernet Connection"},
        {670, "Mobile Internet"},
        {671, "Enable Physical SIM "},
        {683, "Enable eSIM"},
        {695, "Virtual Private Network"},
        {700, "Select Product Code"},
        {702, "PROFINET Master"},
        {721, "PROFINET"},
        {769, "HTTP/REST"},
        {790, "Modbus TCP Master"},
        {825, "HTTP/REST"},
        {867, "HTTP/REST Client"},
        {869, "HTTP/REST Client"},
        {874, "Additional Protocol"},
        {875, "Select Protocol"},
        {877, "MQTT Broker"},
        {878, "Port"},
        {893, "Programmable unit"},
        {894, "SandBox"},
        {895, "Generate New SSH Keys"},
        {901, "Do you want to create a new pair of keys?"},
        {902, "The Keys is already present in the directory, do you want to overwrite?"},
        {1858, "This file is already present in Certificates folder. Do you want to overwrite?"},
    };
    // Each number is used directly as an index: 400 puts "Set Communication" in Lang_Texts[400].
    // Nothing checks the range here, so a new entry must lie between 0 and 3299; the highest now
    // is 1858. If a number appears twice, the later text wins.
    for (const auto& [n, t] : texts)
        Lang_Texts[static_cast<std::size_t>(n)] = t;
}

} // namespace pargen_test
