#pragma once

#include "engine/reflect/Reflect.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// The standard text of a value and numbered-placeholder formatting ("{0} singleton duplication in {1}"),
// shared by the logger and the text utilities. Light on purpose: the logger header includes it.

namespace VT {

namespace Detail {
std::string SignedText(std::int64_t value);
std::string UnsignedText(std::uint64_t value);
// Shortest text that reads back to the same value; "NaN", "Infinity", "-Infinity".
std::string FloatText(float value);
std::string DoubleText(double value);
// The enumerator name at `index` of a VT_ENUM name list ("A, B, C").
std::string_view EnumNameAt(std::string_view names, std::size_t index);

template <class T>
concept HasToStringMember = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept HasEnumList = requires {
    VtDescribeEnum(Engine::TypeTag<T>{});
};
template <class T>
concept PointerLike = requires(const T& value) {
    static_cast<bool>(value);
    *value;
};
} // namespace Detail

// Text of a value: text as is, "True"/"False", numbers in decimal, enumerators by name (by number when
// the enumeration is not described), objects by their ToString(), absent pointers (and optionals) as empty
// text and present ones by the text of what they hold.
template <class T> std::string ToDisplayText(const T& value) {
    if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return Detail::SignedText(value);
    } else if constexpr (std::is_integral_v<T>) {
        return Detail::UnsignedText(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return Detail::FloatText(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return Detail::DoubleText(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (Detail::HasEnumList<T>) {
            const auto list = VtDescribeEnum(Engine::TypeTag<T>{});
            for (std::size_t i = 0; i < list.Count; ++i) {
                if (list.Values[i] == value) {
                    return std::string(Detail::EnumNameAt(list.Names, i));
                }
            }
        }
        using U = std::underlying_type_t<T>;
        return ToDisplayText(static_cast<std::conditional_t<std::is_signed_v<U>, std::int64_t, std::uint64_t>>(value));
    } else if constexpr (Detail::HasToStringMember<T>) {
        return std::string(value.ToString());
    } else if constexpr (Detail::PointerLike<T>) {
        if (!value) {
            return {};
        }
        return ToDisplayText(*value);
    } else {
        static_assert(!sizeof(T), "ToDisplayText: the type has no text form (give it a ToString() member)");
    }
}

// Replaces "{0}", "{1}", ... with the texts of the arguments; "{{" and "}}" stand for braces. Nullopt when
// the format is malformed or names an argument that is not there.
std::optional<std::string> TryFormat(std::string_view format, std::span<const std::string> args);

template <class... A> std::optional<std::string> TryFormatValues(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return TryFormat(format, {});
    } else {
        const std::string texts[] = {ToDisplayText(args)...};
        return TryFormat(format, texts);
    }
}

} // namespace VT
