#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace Engine {

// The 32-bit identifier of a command or a call to clients, carried in its frame: h = h * 31 + c over the
// UTF-16 code units c of "Class:Cmd:MethodName" or "Class:Rpc:MethodName", from 0, wrapping at 32 bits.
// The method name keeps its prefix ("Commander:Cmd:CmdSendText").
namespace OperationIds {

// The id as log lines show it: "0x0000ABCD".
inline std::string Hex(std::uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", id);
    return text;
}

constexpr std::uint32_t Continue(std::uint32_t hash, std::u16string_view text) {
    for (char16_t unit : text) {
        hash = hash * 31u + unit;
    }
    return hash;
}

// UTF-8 text is hashed as the UTF-16 units it encodes; an ill-formed byte counts as U+FFFD.
constexpr std::uint32_t Continue(std::uint32_t hash, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (c < 0x80) {
            cp = c;
        } else {
            std::size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
            std::uint32_t value = need == 2 ? (c & 0x1Fu) : need == 3 ? (c & 0x0Fu) : (c & 0x07u);
            bool ok = need != 0 && i + need <= utf8.size();
            for (std::size_t k = 1; ok && k < need; ++k) {
                auto next = static_cast<unsigned char>(utf8[i + k]);
                ok = (next & 0xC0) == 0x80;
                value = (value << 6) | (next & 0x3Fu);
            }
            constexpr std::uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && value >= minimum[need] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
                cp = value;
                length = need;
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            hash = hash * 31u + (0xD800u + (cp >> 10));
            hash = hash * 31u + (0xDC00u + (cp & 0x3FFu));
        } else {
            hash = hash * 31u + cp;
        }
        i += length;
    }
    return hash;
}

} // namespace OperationIds

constexpr std::uint32_t OperationId(std::u16string_view text) {
    return OperationIds::Continue(0u, text);
}
constexpr std::uint32_t OperationId(std::string_view utf8) {
    return OperationIds::Continue(0u, utf8);
}

// "Class:Cmd:MethodName".
constexpr std::uint32_t CommandId(std::string_view className, std::string_view methodName) {
    return OperationIds::Continue(OperationIds::Continue(OperationId(className), ":Cmd:"), methodName);
}

// "Class:Rpc:MethodName".
constexpr std::uint32_t RpcId(std::string_view className, std::string_view methodName) {
    return OperationIds::Continue(OperationIds::Continue(OperationId(className), ":Rpc:"), methodName);
}

} // namespace Engine
