/*
 * Derives the stored form of a password with OpenSSL. PBKDF2 turns the password and a random salt
 * into a salted key, and two HMACs over fixed labels make the client key and the server key from
 * it. The client key itself is not written out, only its SHA-256 hash.
 */
#include "ScramSecret.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <string_view>

namespace testsupport {
namespace {

constexpr int kKeyLength = SHA256_DIGEST_LENGTH;

std::string base64(const unsigned char* data, int length) {
    // Base64 takes 4 characters for every 3 bytes begun: the 16-byte salt gives 24, a 32-byte key
    // 44. EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
    std::string out(4 * ((length + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, length);
    return out;
}

// Both key and out must point to kKeyLength bytes.
void hmac(const unsigned char* key, std::string_view text, unsigned char* out) {
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key, kKeyLength, reinterpret_cast<const unsigned char*>(text.data()), text.size(), out,
              &length))
        throw std::runtime_error("cannot compute an HMAC for the test server's password");
}

}  // namespace

std::string scramSecret(const std::string& password, int iterations) {
    unsigned char salt[16];
    // The salt is new in each call, so the same password gives a different text every time.
    if (RAND_bytes(salt, sizeof salt) != 1) throw std::runtime_error("no random salt for the test server's password");
    unsigned char salted[kKeyLength], clientKey[kKeyLength], storedKey[kKeyLength], serverKey[kKeyLength];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, sizeof salt, iterations,
                          EVP_sha256(), kKeyLength, salted) != 1)
        throw std::runtime_error("cannot derive the test server's password key");
    hmac(salted, "Client Key", clientKey);
    SHA256(clientKey, kKeyLength, storedKey);
    hmac(salted, "Server Key", serverKey);
    return "SCRAM-SHA-256$" + std::to_string(iterations) + ":" + base64(salt, sizeof salt) + "$" +
           base64(storedKey, kKeyLength) + ":" + base64(serverKey, kKeyLength);
}

}  // namespace testsupport
