#pragma once

#include <string>

namespace aster {

/// MD5 digests (mbed TLS), for protocols that ask for them; not for security.
class Md5 {
public:
    /// The digest of the bytes of `data`, as 32 lowercase hexadecimal digits.
    [[nodiscard]] static std::string hex(const std::string& data);
};

}  // namespace aster
