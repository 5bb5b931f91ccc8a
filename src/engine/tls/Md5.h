#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The MD5 digest (RFC 1321) of the bytes, as 32 lower-case hexadecimal digits in byte order.
std::string Md5Hex(std::string_view bytes);
// The SHA-256 digest (FIPS 180-4) of the bytes, as 64 lower-case hexadecimal digits in byte order.
std::string Sha256Hex(std::string_view bytes);

} // namespace Engine
