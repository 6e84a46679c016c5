/*
 * Adds the MQTT and template editor strings to the global text table Lang_Texts without clearing
 * what is already there. The table is enlarged only if it is too short, then the listed numbers
 * are overwritten and the others keep their content. It can therefore follow install_editor_texts,
 * whose numbers do not overlap with these; in the reverse order that function's assign would wipe
 * these texts.
 */
#pragma once
// The English texts of the MQTT publish and subscribe editor and of the
// template editor, written out by hand so that a wrong text number in the
// code shows as a wrong text.
#include "core/UComon.h"

#include <string>
#include <utility>

namespace txtest {

// Works on an empty table as well as on a filled one, and repeating the call changes nothing
// further.
inline void install_mqtt_texts()
{
    // Several entries are fragments with significant spaces at the end: "Error row ", a row number
    // and an entry starting with "!!" join to a line such as "Error row 3!! [MQTT Publish] Channel
    // must be selected". The \x escapes in 1726 spell curly quotes as UTF-8 bytes; a hex digit
    // directly after such an escape would be read as part of it.
    const std::pair<int, const char*> texts[] = {
        {1500, "Set MQTT Topics"},
        {1501, "Set MQTT Topics"},
        {1502, "OK"},
        {1503, "Cancel"},
        {1504, "Delete Row"},
        {1505, "Insert Row"},
        {1506, "Copy Row"},
        {1507, "Paste Row"},
        {1514, "N"},
        {1515, "Topic"},
        {1523, "Are you sure to delete the Row number "},
        {1533, "MQTT Publish (Sent to MQTT Clients)"},
        {1534, "MQTT Subscribe (Received from MQTT Clients)"},
        {1535, "Template"},
        {1551, "Error row "},
        {1552, "!! [MQTT Publish] Data Type must be selected"},
        {1553, "!! [MQTT Publish] Dimension must be equal to 1 or 2 or 4 or 8"},
        {1554, "!! [MQTT Publish] Dimension must be equal to 4 or 8"},
        {1555, "!! [MQTT Publish] Dimension must be major of 0"},
        {1556, "!! [MQTT Publish] Position must be beetween 0 and "},
        {1557, "!! [MQTT Subscribe] Data Type must be selected"},
        {1558, "!! [MQTT Subscribe] Dimension must be equal to 1 or 2 or 4 or 8"},
        {1559, "!! [MQTT Subscribe] Dimension must be equal to 4 or 8"},
        {1560, "!! [MQTT Subscribe] Dimension must be major of 0"},
        {1561, "!! [MQTT Subscribe] Position must be beetween 0 and "},
        {1574, "!! [MQTT Publish] Too many bytes starting from the Position indicate"},
        {1575, "!! [MQTT Subscribe] Too many bytes starting from the Position indicate"},
        {1578, "!! [MQTT Publish] Template not Correct, Check the Keywords"},
        {1580, "!! [MQTT Subscribe] Template not Correct, Check the Keywords"},
        {1589, "!! [MQTT Publish] Time(ms) must be between 1 and 1000000000"},
        {1592, "!! [MQTT Publish] Channel must be selected"},
        {1599, "Allow CR and LF in Template"},
        {1606, "!! [MQTT Subscribe] Template Type not Correct"},
        {1700, "Set Topic"},
        {1701, "Set Template"},
        {1702, "Set Topic"},
        {1703, "Set Template"},
        {1704, "List of keywords"},
        {1705, "Keyword"},
        {1706, "Description of Keyword"},
        {1707, "OK"},
        {1708, "Cancel"},
        {1709, "Modbus Slave Address"},
        {1710, "Modbus Function Code"},
        {1711, "Modbus Cyclical Redundancy Checking (CRC)"},
        {1712, "Modbus Values of Registers/Status"},
        {1713, "Modbus Entire Frame"},
        {1714, "Modbus Description"},
        {1715, "Modbus Timestamp of Frame"},
        {1719, "Modbus TCP Values of Registers/Status"},
        {1723, "M-Bus Values of Variable"},
        {1724, "Primary Address of the M-Bus of the meter"},
        {1726, "Description for the M-Bus meter (defined in the section \xE2\x80\x9CM-Bus\xE2\x80\x9D)"},
        {1740, "date and time of the M-Bus reading"},
        {1741, "Modbus Status/Registers Address"},
        {1742, "Modbus Number of Status/Registers"},
        {1743, "Modbus Type of Data"},
        {1753, "DALI Channel"},
        {1765, "Date and Time of the KNX Request"},
        {1768, "Date and Time of the NMEA 2000 Request"},
        {1771, "Position of M-Bus Variable"},
        {1774, "DALI Sensor"},
    };
    // Growing keeps the existing entries and gives only the new ones the one-space filler. A table
    // of 3300 or more entries is left alone, so it is never shortened. Without this step an empty
    // table would be indexed out of range below, where the highest number is 1774.
    if (Lang_Texts.size() < 3300)
        Lang_Texts.resize(3300, " ");
    // Overwrites just the listed numbers, so a text installed earlier under 1300, for example, is
    // still there afterwards.
    for (const auto& [n, t] : texts)
        Lang_Texts[static_cast<std::size_t>(n)] = t;
}

} // namespace txtest
