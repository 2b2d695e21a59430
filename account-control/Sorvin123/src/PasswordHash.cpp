#include "PasswordHash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

#include "automation/Error.h"

namespace Sorvin123 {

namespace {

// The empty password is hashed too: a prefix keeps the text from being empty.
std::string hashWith(const std::string& password, const char* setting) {
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    std::string text = "\x01" + password;
    const char* result = ::crypt_r(text.c_str(), setting, data.get());
    std::string hash = result && result[0] == '$' ? result : std::string();
    std::memset(data.get(), 0, sizeof(crypt_data));
    return hash;
}

}  // namespace

std::string hashPassword(const std::string& password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE] = {};
    if (!::crypt_gensalt_rn("$y$", 1, nullptr, 0, setting, sizeof setting) &&
        !::crypt_gensalt_rn(nullptr, 0, nullptr, 0, setting, sizeof setting))
        automation::raise(automation::err::InvalidCall, "QelSvrmgr.modCacheAccess", "No salt could be made.");
    std::string hash = hashWith(password, setting);
    if (hash.empty())
        automation::raise(automation::err::InvalidCall, "QelSvrmgr.modCacheAccess", "No hash could be made.");
    return hash;
}

bool matchesPasswordHash(const std::string& password, const std::string& hash) {
    if (hash.empty() || hash[0] != '$') return false;
    std::string again = hashWith(password, hash.c_str());
    if (again.size() != hash.size()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < hash.size(); ++i) difference |= static_cast<unsigned char>(again[i] ^ hash[i]);
    return difference == 0;
}

}  // namespace Sorvin123
