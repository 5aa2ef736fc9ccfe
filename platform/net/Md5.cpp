/*
 * Hashes the string's bytes with mbed TLS MD5 and writes the 16-byte digest as 32 lowercase hex
 * digits, the high nibble of each byte first.
 */
#include "platform/net/Md5.hpp"

#include <mbedtls/md5.h>

namespace aster {

std::string Md5::hex(const std::string& data) {
    unsigned char digest[16];
    mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char byte : digest) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

}  // namespace aster
