#pragma once
// What the update thread and the status poller need of the window. The form
// implements it with blocking calls into the main thread; tests script it.
// Every call may come from any worker thread.
#include <string>
#include <vector>

namespace nf {

enum class TAnswer { Yes, No, Cancel };

class IUpdateUi {
public:
    virtual ~IUpdateUi() = default;
    // Row -1 appends a line and gives its row; a row of the log replaces that
    // line and gives the row; any other row changes nothing and gives 0.
    virtual int Diplay_Update(const std::string& text, int row) = 0;
    virtual void Diplay_Progress(int position) = 0;  // clamped to 0..100
    virtual void Show_MessageDLG(const std::string& text) = 0;
    virtual TAnswer Ask_User_Confirmation(const std::string& text) = 0;
    // A question with Yes and No only; true for Yes.
    virtual bool Ask_Yes_No(const std::string& text) { return Ask_User_Confirmation(text) == TAnswer::Yes; }
    virtual void Diplay_Button() = 0;  // OK replaces Cancel
    // The login dialog: true and the login as typed when the user confirmed.
    virtual bool Ask_User_Pass(std::string& user, std::string& password) = 0;
};

// The lines of the log with the row rules of Diplay_Update.
class TLogLines {
public:
    int Apply(const std::string& text, int row)
    {
        if (row == -1) {
            lines_.push_back(text);
            return static_cast<int>(lines_.size()) - 1;
        }
        if (row >= 0 && row < static_cast<int>(lines_.size())) {
            lines_[static_cast<std::size_t>(row)] = text;
            return row;
        }
        return 0;
    }
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

inline int Clamp_Progress(int position)
{
    return position < 0 ? 0 : position > 100 ? 100 : position;
}

} // namespace nf
