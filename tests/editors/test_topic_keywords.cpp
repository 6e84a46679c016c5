// The keywords of the template editor's legend by product type, working mode
// and direction.
#include "editors/UTopicKeywords.h"

#include "EditorTablesFixture.h"
#include "MqttTestTexts.h"

#include <gtest/gtest.h>

namespace tk = topic_keywords;

namespace {

// The base fixture is set up first and the MQTT texts are installed on top, so nothing the base
// does to the language texts can replace them.
class TopicKeywords : public EditorTablesFixture {
protected:
    void SetUp() override
    {
        EditorTablesFixture::SetUp();
        txtest::install_mqtt_texts();
    }
};

// Reduces the entries to their words in the order given, so the comparisons below also check the
// order shown in the legend.
std::vector<std::string> words(int type, int mode, int dir)
{
    std::vector<std::string> out;
    for (const auto& k : tk::Keywords_For(type, mode, dir))
        out.push_back(k.word);
    return out;
}

// Expected for type 1 in mode 0, in both directions. The description test reaches its last entry,
// $POSITION$, as index 16.
const std::vector<std::string> MBus = {
    "$PRIMARY$", "$SECONDARY$", "$VALUE$", "$UNIT_NUMBER1$", "$UNIT1$", "$UNIT_NUMBER2$",
    "$UNIT2$",   "$NODE_STATE$", "$ACCESS_NUMBER$", "$RSSI$", "$VIF$", "$VIFE$",
    "$DIF$",     "$DIFE$",      "$DATA$",  "$TIME$",  "$POSITION$"};
const std::vector<std::string> Dali = {"$CHANNEL$", "$STATUS$", "$ADV$",  "$ANSWER$", "$TYPE$",
                                       "$VERSION$", "$MIN$",    "$MAX$",  "$GRP1$",   "$GRP2$",
                                       "$DESC$",    "$TIME$",   "$INSTANCE$", "$VALUE$", "$SENSOR$"};
const std::vector<std::string> None = {};

} // namespace

// Each case gives type, mode and direction and the complete list expected. Types without keywords
// are listed as well, so that a new branch which catches too much is noticed.
TEST_F(TopicKeywords, ListByProductTypeModeAndDirection)
{
    struct Case {
        int type, mode, dir;
        std::vector<std::string> words;
    };
    // Type 4 has three words more than types 3 and 27: $ADDRESS$, $NPOINT$ and $TYPE$.
    const std::vector<std::string> modbus4 = {"$SOURCE$", "$FC$",    "$ADDRESS$", "$NPOINT$", "$TYPE$",
                                              "$CRC$",    "$VALUE$", "$DATA$",    "$DESC$",   "$TIME$"};
    const std::vector<std::string> modbus3 = {"$SOURCE$", "$FC$", "$CRC$", "$VALUE$", "$DATA$", "$DESC$", "$TIME$"};
    // Some cases sit at the edges. Types 200 and 299 give $VALUE$ while 199 and 300 give nothing,
    // and type 4 gets its full list in mode 7 just as in mode 0. For type 3 the direction matters:
    // in mode 1, direction 1 leaves only $VALUE$, and in mode 0 it leaves nothing.
    const Case cases[] = {
        {4, 0, 0, modbus4},
        {3, 0, 0, modbus3},
        {27, 0, 0, modbus3},
        {4, 7, 0, modbus4},
        {3, 1, 1, {"$VALUE$"}},
        {3, 1, 0, {"$VALUE$", "$DESC$", "$TIME$"}},
        {4, 1, 0, {"$VALUE$", "$DESC$", "$TIME$"}},
        {3, 0, 1, None},
        {5, 1, 0, {"$VALUE$", "$DESC$", "$TIME$"}},
        {6, 1, 1, {"$VALUE$"}},
        {5, 0, 0, {"$SOURCE$", "$TRAN_ID$", "$FC$", "$VALUE$", "$DATA$", "$DESC$", "$TIME$"}},
        {6, 2, 1, None},
        {1, 1, 0, {"$VALUE$"}},
        {1, 1, 1, {"$VALUE$"}},
        {1, 0, 0, MBus},
        {1, 0, 1, MBus},
        {0, 1, 1, {"$TIME$", "$DESC$"}},
        {2, 0, 0, {"$TIME$", "$DESC$"}},
        {7, 1, 1, {"$TIME$", "$VALUE$", "$DESC$"}},
        {8, 0, 0, {"$TIME$", "$VALUE$", "$DESC$"}},
        {15, 0, 1, {"$TIME$", "$VALUE$", "$DESC$"}},
        {11, 1, 0, Dali},
        {11, 0, 1, Dali},
        {12, 0, 0, None},
        {17, 1, 0, {"$TIME$", "$VALUE$", "$DESC$"}},
        {18, 1, 0, None},
        {19, 0, 1, {"$TIME$", "$VALUE$", "$DESC$"}},
        {20, 0, 0, None},
        {24, 1, 1, {"$TIME$", "$VALUE$", "$DESC$"}},
        {200, 0, 0, {"$VALUE$"}},
        {210, 1, 1, {"$VALUE$"}},
        {299, 5, 0, {"$VALUE$"}},
        {9, 1, 0, None},
        {28, 0, 0, None},
        {103, 1, 0, None},
        {199, 0, 0, None},
        {300, 1, 0, None},
        {300, 0, 1, None},
        {301, 1, 0, None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words(c.type, c.mode, c.dir), c.words)
            << "type " << c.type << " mode " << c.mode << " dir " << c.dir;
}

// Checks single legend rows by their index. The same word can have another text for another type:
// $VALUE$ reads Modbus for type 3, Modbus TCP for type 6 and M-Bus for type 1, so a lookup by word
// alone would not do.
TEST_F(TopicKeywords, DescriptionsAreTheirLanguageTexts)
{
    struct Case {
        int type, mode, dir;
        std::size_t index;
        const char* word;
        const char* description;
    };
    const Case cases[] = {
        {4, 0, 0, 0, "$SOURCE$", "Modbus Slave Address"},
        {4, 0, 0, 2, "$ADDRESS$", "Modbus Status/Registers Address"},
        {4, 0, 0, 4, "$TYPE$", "Modbus Type of Data"},
        {4, 0, 0, 5, "$CRC$", "Modbus Cyclical Redundancy Checking (CRC)"},
        {3, 1, 1, 0, "$VALUE$", "Modbus Values of Registers/Status"},
        {6, 1, 0, 0, "$VALUE$", "Modbus TCP Values of Registers/Status"},
        {1, 1, 1, 0, "$VALUE$", "M-Bus Values of Variable"},
        {1, 0, 0, 0, "$PRIMARY$", "Primary Address of the M-Bus of the meter"},
        {1, 0, 0, 16, "$POSITION$", "Position of M-Bus Variable"},
        {2, 0, 0, 0, "$TIME$", "date and time of the M-Bus reading"},
        {2, 0, 0, 1, "$DESC$", "Description for the M-Bus meter (defined in the section \xE2\x80\x9CM-Bus\xE2\x80\x9D)"},
        {11, 0, 0, 0, "$CHANNEL$", "DALI Channel"},
        {11, 0, 0, 14, "$SENSOR$", "DALI Sensor"},
        {17, 0, 0, 0, "$TIME$", "Date and Time of the KNX Request"},
        {19, 0, 0, 0, "$TIME$", "Date and Time of the NMEA 2000 Request"},
        {210, 0, 0, 0, "$VALUE$", "PROFINET Value"},
    };
    for (const auto& c : cases) {
        const auto rows = tk::Legend_Rows(c.type, c.mode, c.dir);
        // Stops the test before a list that is too short is indexed; index 16, for example, needs
        // at least 17 rows.
        ASSERT_GT(rows.size(), c.index) << c.type;
        EXPECT_EQ(rows[c.index].keyword, c.word) << c.type << " " << c.index;
        EXPECT_EQ(rows[c.index].description, c.description) << c.type << " " << c.index;
    }
}

// Legend_Rows differs from Keywords_For here: where the latter gives an empty list, the legend
// still gets one row with both texts empty, so a caller can count on a first row.
TEST_F(TopicKeywords, NoKeywordGivesOneEmptyLegendRow)
{
    for (int type : {300, 9, 12, 103}) {
        const auto rows = tk::Legend_Rows(type, 1, 0);
        ASSERT_EQ(rows.size(), 1u) << type;
        EXPECT_EQ(rows[0].keyword, "");
        EXPECT_EQ(rows[0].description, "");
    }
}
