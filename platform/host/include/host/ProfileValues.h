#pragma once
// Settings of an account set: rows of t_SystemProfile by category and key.
#include <optional>
#include <string>

namespace ado {
class Connection;
}

namespace host {

class ProfileValues {
public:
    explicit ProfileValues(ado::Connection& accountSet) : db_(accountSet) {}

    // The stored value; nothing when there is no row or the value is Null.
    std::optional<std::string> find(const std::string& category, const std::string& key);
    std::string value(const std::string& category, const std::string& key, const std::string& fallback = {}) {
        return find(category, key).value_or(fallback);
    }
    // Adds the row or changes its value.
    void set(const std::string& category, const std::string& key, const std::string& value);

private:
    ado::Connection& db_;
};

}  // namespace host
