#pragma once
// The parsed login properties as the middle tiers read them from their data
// source (the host's parse object).
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

class IParseObject {
public:
    virtual ~IParseObject() = default;

    // The whole login properties string, handed on to host services.
    virtual std::string propsString() const = 0;
    // The logged-in user's id. Ids above 32767 are kept whole.
    virtual int32_t userID() const = 0;
    virtual std::string userName() const = 0;
    virtual std::string languageID() const = 0;
    // The value of any key of the string (letter case of the key ignored).
    virtual std::string getProperty(std::string_view key) const = 0;
};

}  // namespace host
