#pragma once
// The key=value;... text of a connection string. Keys compare without
// regard to case and blanks around them; a value may be quoted with ', " or
// braces to hold a ";".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ado {

class ConnectionString {
public:
    explicit ConnectionString(std::string_view text);

    // The value of the first of the keys given that is present.
    std::optional<std::string> get(std::initializer_list<std::string_view> keys) const;
    std::string value(std::initializer_list<std::string_view> keys) const { return get(keys).value_or(""); }
    bool flag(std::initializer_list<std::string_view> keys) const;

    // The text again, without the password (as a provider reports it back).
    std::string withoutSecrets() const;

    static bool isSecretKey(std::string_view key);

private:
    struct Entry {
        std::string key;
        std::string value;
        std::string original;  // the entry as written
    };
    std::vector<Entry> entries_;
};

}  // namespace ado
