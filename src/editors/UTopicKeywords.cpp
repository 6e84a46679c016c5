/*
 * Picks the "$...$" keywords for a product type, working mode and direction out of one constant
 * table and turns them into legend rows. Keywords_For searches at two levels, taking the first
 * group that holds the product type and then the first case in it that fits mode and direction.
 * Order therefore matters: an earlier match hides later ones, and the entries stand in legend
 * order. Language texts are looked up only in Description, so a list of keywords does not depend
 * on the current language.
 */
#include "editors/UTopicKeywords.h"

#include "core/UComon.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace topic_keywords {

namespace {

enum class Mode { Any, One, Other };   // working mode 1, any other value
enum class Dir { Either, Pub, Sub };

// A keyword of a group; `only_type` >= 0 limits it to that product type.
struct Entry {
    const char* word;
    int text;
    int only_type = -1;
    // Used as the description when `text` is negative. Keywords_For turns a null here into an
    // empty string.
    const char* fixed = nullptr;
};

struct Case {
    Mode mode;
    Dir dir;
    std::vector<Entry> entries;
};

// Product types as inclusive ranges.
struct Group {
    // Both ends count: {3, 4} with {27, 27} holds the types 3, 4 and 27.
    std::vector<std::pair<int, int>> types;
    std::vector<Case> cases;
};

std::vector<Entry> mbus_keywords()
{
    return {{"$PRIMARY$", 1724},     {"$SECONDARY$", 1725},  {"$VALUE$", 1730},     {"$UNIT_NUMBER1$", 1731},
            {"$UNIT1$", 1732},       {"$UNIT_NUMBER2$", 1733}, {"$UNIT2$", 1734},   {"$NODE_STATE$", 1727},
            {"$ACCESS_NUMBER$", 1728}, {"$RSSI$", 1729},     {"$VIF$", 1737},       {"$VIFE$", 1738},
            {"$DIF$", 1735},         {"$DIFE$", 1736},       {"$DATA$", 1739},      {"$TIME$", 1740},
            {"$POSITION$", 1771}};
}

std::vector<Entry> dali_keywords()
{
    return {{"$CHANNEL$", 1753}, {"$STATUS$", 1754}, {"$ADV$", 1755},  {"$ANSWER$", 1756},  {"$TYPE$", 1757},
            {"$VERSION$", 1758}, {"$MIN$", 1759},    {"$MAX$", 1760},  {"$GRP1$", 1761},    {"$GRP2$", 1762},
            {"$DESC$", 1763},    {"$TIME$", 1764},   {"$INSTANCE$", 1772}, {"$VALUE$", 1773}, {"$SENSOR$", 1774}};
}

std::vector<Entry> time_value_desc(int time, int value, int desc)
{
    return {{"$TIME$", time}, {"$VALUE$", value}, {"$DESC$", desc}};
}

// The first group whose product types hold the product type decides.
const std::vector<Group>& groups()
{
    // Built once, on the first call. Groups without a case for some combination offer nothing
    // there: type 5 in a mode other than 1 has only a Pub case, so Subscribe yields an empty list.
    // Entries limited to type 4 drop out for its neighbours: publishing in another mode, type 4
    // gets ten keywords, while types 3 and 27 get seven.
    static const std::vector<Group> table = {
        {{{3, 4}, {27, 27}},
         {{Mode::One, Dir::Pub, {{"$VALUE$", 1712}, {"$DESC$", 1714}, {"$TIME$", 1715}}},
          {Mode::One, Dir::Sub, {{"$VALUE$", 1712}}},
          {Mode::Other, Dir::Pub,
           {{"$SOURCE$", 1709},
            {"$FC$", 1710},
            {"$ADDRESS$", 1741, 4},
            {"$NPOINT$", 1742, 4},
            {"$TYPE$", 1743, 4},
            {"$CRC$", 1711},
            {"$VALUE$", 1712},
            {"$DATA$", 1713},
            {"$DESC$", 1714},
            {"$TIME$", 1715}}}}},
        {{{5, 6}},
         {{Mode::One, Dir::Pub, {{"$VALUE$", 1719}, {"$DESC$", 1721}, {"$TIME$", 1722}}},
          {Mode::One, Dir::Sub, {{"$VALUE$", 1719}}},
          {Mode::Other, Dir::Pub,
           {{"$SOURCE$", 1716},
            {"$TRAN_ID$", 1717},
            {"$FC$", 1718},
            {"$VALUE$", 1719},
            {"$DATA$", 1720},
            {"$DESC$", 1721},
            {"$TIME$", 1722}}}}},
        {{{1, 1}},
         {{Mode::One, Dir::Either, {{"$VALUE$", 1723}}}, {Mode::Other, Dir::Either, mbus_keywords()}}},
        {{{0, 0}, {2, 2}}, {{Mode::Any, Dir::Either, {{"$TIME$", 1740}, {"$DESC$", 1726}}}}},
        {{{7, 8}}, {{Mode::Any, Dir::Either, time_value_desc(1747, 1748, 1749)}}},
        {{{11, 11}}, {{Mode::Any, Dir::Either, dali_keywords()}}},
        {{{15, 15}}, {{Mode::Any, Dir::Either, time_value_desc(1747, 1748, 1749)}}},
        {{{17, 17}}, {{Mode::Any, Dir::Either, time_value_desc(1765, 1766, 1767)}}},
        {{{19, 19}}, {{Mode::Any, Dir::Either, time_value_desc(1768, 1769, 1770)}}},
        {{{24, 24}}, {{Mode::Any, Dir::Either, time_value_desc(1744, 1745, 1746)}}},
        {{{200, 299}}, {{Mode::Any, Dir::Either, {{"$VALUE$", -1, -1, "PROFINET Value"}}}}},
    };
    return table;
}

bool holds(const Group& g, int product_type)
{
    for (const auto& [lo, hi] : g.types)
        if (product_type >= lo && product_type <= hi)
            return true;
    return false;
}

bool mode_fits(Mode m, int working_mode)
{
    switch (m) {
    case Mode::Any: return true;
    case Mode::One: return working_mode == 1;
    // Every value but 1 counts as the other mode, 0 and negative values included.
    case Mode::Other: return working_mode != 1;
    }
    return false;
}

bool dir_fits(Dir d, int pub_sub)
{
    switch (d) {
    case Dir::Either: return true;
    // Anything that is not Subscribe is treated as publishing, so a value such as 2 gets the Pub
    // cases.
    case Dir::Pub: return pub_sub != Subscribe;
    case Dir::Sub: return pub_sub == Subscribe;
    }
    return false;
}

} // namespace

std::vector<Keyword> Keywords_For(int product_type, int working_mode, int pub_sub)
{
    std::vector<Keyword> out;
    for (const Group& g : groups()) {
        if (!holds(g, product_type))
            continue;
        for (const Case& c : g.cases) {
            if (!mode_fits(c.mode, working_mode) || !dir_fits(c.dir, pub_sub))
                continue;
            for (const Entry& e : c.entries)
                if (e.only_type < 0 || e.only_type == product_type)
                    out.push_back({e.word, e.text, e.fixed ? e.fixed : ""});
            // Stops at the first fitting case, so its entries are never mixed with those of a
            // later case.
            break;
        }
        // The group decides even when none of its cases fitted; later groups are not tried, and
        // the result is then empty.
        break;
    }
    return out;
}

std::string Description(const Keyword& k)
{
    return k.text >= 0 ? Lang(k.text) : k.fixed;
}

std::vector<Legend_Row> Legend_Rows(int product_type, int working_mode, int pub_sub)
{
    std::vector<Legend_Row> rows;
    for (const Keyword& k : Keywords_For(product_type, working_mode, pub_sub))
        rows.push_back({k.word, Description(k)});
    // Keeps one blank row, so callers get at least one row to draw.
    if (rows.empty())
        rows.push_back({});
    return rows;
}

bool Error_In_Topic_Template(const std::string& text)
{
    // Only the number of signs counts, not the names between them: "$VALUE$ $TIME" has three and
    // is an error, "$VALUE$" has two and passes, and an empty text has none and passes.
    return std::count(text.begin(), text.end(), '$') % 2 != 0;
}

} // namespace topic_keywords
