#pragma once

#include "engine/reflect/TypeInfo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace VT {

namespace Detail {
// The value of the enumerator the text names (case-insensitively when asked), or of decimal text that
// fits the underlying type (surrounding blanks allowed); nullopt otherwise. `info` may be null (an
// enumeration without VT_ENUM): then only numbers parse.
std::optional<std::int64_t> ParseEnumText(const Engine::EnumInfo* info, std::string_view text, bool ignoreCase,
                                          std::size_t underlyingSize, bool isSigned);
} // namespace Detail

// Enumeration members from text, by the names VT_ENUM registers.
class EnumUtils {
public:
    template <class E> static E StringToEnum(std::string_view text, bool ignoreCase, E defaultMember) {
        E value = defaultMember;
        TryParse(text, ignoreCase, defaultMember, value);
        return value;
    }

    // True and the member in value when the text parses; false and defaultMember in value otherwise.
    template <class E> static bool TryParse(std::string_view text, bool ignoreCase, E defaultMember, E& value) {
        static_assert(std::is_enum_v<E>, "EnumUtils works on enumerations");
        using U = std::underlying_type_t<E>;
        std::optional<std::int64_t> parsed =
            Detail::ParseEnumText(Engine::TypeOf<E>().Enum(), text, ignoreCase, sizeof(U), std::is_signed_v<U>);
        if (!parsed) {
            value = defaultMember;
            return false;
        }
        value = static_cast<E>(static_cast<U>(*parsed));
        return true;
    }
};

} // namespace VT
