#include "PasswordHash.h"

#include "host/PasswordHash.h"

namespace Sorvin123 {

namespace {

// The empty company password is hashed too: a prefix keeps the text from
// being empty, which the host's hashing refuses.
const std::string kCachedHashPrefix = "\x01";
// The lightest work factor: the hash lives only in this process's memory.
constexpr unsigned long kCachedHashCost = 1;

}  // namespace

std::string hashPassword(const std::string& password) {
    return host::PasswordHash::make(kCachedHashPrefix + password, kCachedHashCost).hash;
}

bool matchesPasswordHash(const std::string& password, const std::string& hash) {
    return host::PasswordHash::verify(kCachedHashPrefix + password, hash);
}

}  // namespace Sorvin123
