/*
 * Remembers a variable's earlier state on construction and puts it back on destruction, so guards
 * for the same name nest correctly.
 */
#pragma once
// Sets (or, with nullopt, removes) an environment variable for one scope.
#include <cstdlib>
#include <optional>
#include <string>

namespace txtest {

class EnvGuard {
public:
    EnvGuard(const char* name, std::optional<std::string> value) : name_(name)
    {
        // Copied at once, because setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard()
    {
        // Empty and unset differ: only a variable that existed is set again.
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

} // namespace txtest
