#pragma once
// Salted password hashes for the users of an account set (t_User.
// FPasswordHash and FPasswordSalt), made with the system's password hashing
// (yescrypt where the C library offers it): a password is never stored,
// shown or logged in the clear.
#include <string>

namespace host {

struct StoredPassword {
    std::string hash;  // the whole hash text, salt and method included
    std::string salt;  // the salt and method part
};

class PasswordHash {
public:
    // A new salted hash; error 5 for an empty password. `cost` is the
    // method's work factor, 0 for its default; a light one suits a hash that
    // lives only in a process's memory and is checked on every use.
    static StoredPassword make(const std::string& password, unsigned long cost = 0);
    // Whether the password matches a stored hash (compared in constant time);
    // False for an empty or unreadable hash.
    static bool verify(const std::string& password, const std::string& storedHash);
};

}  // namespace host
