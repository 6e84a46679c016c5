#pragma once
// The placeholder keywords of topics and payload templates ("$VALUE$" and the
// like) that the gateway replaces when it builds or reads a message, by
// product type, working mode of the calling editor and direction of the rule.
// Plain data: the template editor's legend is drawn from it.
#include <string>
#include <vector>

namespace topic_keywords {

// Direction of a rule, as the template editor's Pub_Sub input gives it.
enum Direction { Publish = 0, Subscribe = 1 };

struct Keyword {
    std::string word;        // "$VALUE$"
    int text = -1;           // language text of the description; -1: `fixed`
    std::string fixed;       // description that is not a language text
};

// The keywords offered for a product type, working mode (1, or any other
// value) and direction (Subscribe, anything else counts as Publish), in the
// order of the legend. Empty when the product type has none.
std::vector<Keyword> Keywords_For(int product_type, int working_mode, int pub_sub);

// The description of a keyword in the current language.
std::string Description(const Keyword& k);

// One row of the legend: the keyword and its description.
struct Legend_Row {
    std::string keyword;
    std::string description;
};
// The legend's rows below its header: one per keyword, or a single empty
// row when there is none.
std::vector<Legend_Row> Legend_Rows(int product_type, int working_mode, int pub_sub);

// A topic or template whose keywords are not closed: an odd number of "$".
bool Error_In_Topic_Template(const std::string& text);

} // namespace topic_keywords
