#pragma once
// The texts of the message boxes shown since the last clear, oldest first.
// Header only: for the suites that link the ui library.
#include "ui/MessageBox.h"

#include <QString>

#include <string>
#include <vector>

namespace txtest {

inline std::vector<QString> shown_qtexts()
{
    std::vector<QString> out;
    for (const auto& m : tx::ui::testing::shown_messages())
        out.push_back(m.text);
    return out;
}

inline std::vector<std::string> shown_texts()
{
    std::vector<std::string> out;
    for (const auto& m : tx::ui::testing::shown_messages())
        out.push_back(m.text.toStdString());
    return out;
}

} // namespace txtest
