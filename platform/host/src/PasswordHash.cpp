/*
 * Makes and checks password hashes through the system's crypt library. Both paths go through
 * hashWith, which reports failure as an empty string. A stored hash carries its own method, cost
 * and salt, so checking needs nothing else.
 */
#include "host/PasswordHash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

#include "automation/Error.h"

namespace host {
namespace {

std::string hashWith(const std::string& password, const std::string& setting) {
    auto data = std::make_unique<crypt_data>();
    // crypt_r expects its work area to be zeroed before first use.
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char* result = ::crypt_r(password.c_str(), setting.c_str(), data.get());
    // The library can signal failure with a string that starts with "*". The result may point into
    // the work area, so it is copied before that is cleared.
    std::string hash = result && result[0] != '*' ? result : std::string();
    std::memset(data.get(), 0, sizeof(crypt_data));
    return hash;
}

}  // namespace

StoredPassword PasswordHash::make(const std::string& password, unsigned long cost) {
    if (password.empty())
        automation::raise(automation::err::InvalidCall, "PasswordHash.Make", "A password cannot be empty.");
    char setting[CRYPT_GENSALT_OUTPUT_SIZE] = {};
    // yescrypt when the library offers it, else the library's preferred method.
    if (!::crypt_gensalt_rn("$y$", cost, nullptr, 0, setting, sizeof setting) &&
        !::crypt_gensalt_rn(nullptr, 0, nullptr, 0, setting, sizeof setting))
        automation::raise(automation::err::InvalidCall, "PasswordHash.Make", "No salt could be made.");
    std::string hash = hashWith(password, setting);
    if (hash.empty())
        automation::raise(automation::err::InvalidCall, "PasswordHash.Make", "The password cannot be hashed.");
    return StoredPassword{hash, setting};
}

bool PasswordHash::verify(const std::string& password, const std::string& storedHash) {
    // Only hashes in the "$" format are checked; any other stored text is refused.
    if (storedHash.empty() || storedHash[0] != '$') return false;
    std::string hash = hashWith(password, storedHash);
    if (hash.size() != storedHash.size()) return false;
    unsigned char difference = 0;
    // Goes through the whole hash without stopping at the first difference, so the time taken does
    // not tell how much matched.
    for (size_t i = 0; i < hash.size(); ++i) difference |= static_cast<unsigned char>(hash[i] ^ storedHash[i]);
    return difference == 0;
}

}  // namespace host
