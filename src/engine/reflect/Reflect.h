#pragma once

// The light half of the type registry: what a type's own header needs to take part. Include this from
// record headers; the registration itself (TypeBuilder.h) belongs in the type's .cpp file.
//
//   // Card.h
//   class Card : public Identified {
//       VT_REFLECTABLE(Card);
//   public:
//       int Level = 0;
//   private:
//       std::string _secret;
//   };
//   enum class Rarity : std::uint8_t { Common, Rare };
//   VT_ENUM(Rarity, Common, Rare);
//
//   // Card.cpp (inside the same namespace as Card)
//   VT_DESCRIBE(Card) {
//       VT_BASE(Identified);
//       VT_FIELD(Level);
//       VT_FIELD(_secret).Private().JsonName("secret");
//   }

#include <cstddef>
#include <string_view>

namespace Engine {

class TypeInfo;
template <class T> class TypeBuilder;

// Carries a type through overload resolution; also what argument-dependent lookup keys registrations on.
template <class T> struct TypeTag { using Type = T; };

// The registry's description of T (cv and reference qualifiers ignored). Defined in TypeInfo.h.
template <class T> const TypeInfo& TypeOf();

// Enumerators of an enumeration as VT_ENUM records them: the names as written, comma separated, and the
// values in the same order.
template <class E> struct EnumList {
    std::string_view Names;
    const E* Values;
    std::size_t Count;
};

// Customisation points for containers and handles defined outside this layer. A specialisation of
// PointerTraits<P> provides:
//   using Pointee = T;
//   static constexpr bool Owning;                 // the handle keeps its target alive
//   static Pointee* Get(const P&);                // null when empty (or, for handles, when dead)
//   static void Reset(P&);
// A specialisation of ListTraits<L> provides:
//   using Element = E;
//   static constexpr bool FixedSize;
//   static std::size_t Size(const L&);
//   static const E& Get(const L&, std::size_t);   // or E by value
//   static void Set(L&, std::size_t, E);
//   static E* Address(L&, std::size_t);          // nullptr when elements have no address
//   static bool Add(L&, E);  static E* Emplace(L&);  static bool RemoveAt(L&, std::size_t);  static bool Clear(L&);
template <class P> struct PointerTraits;
template <class L> struct ListTraits;

} // namespace Engine

// Inside a class body: lets the registration reach private members. Access specifiers are not changed.
#define VT_REFLECTABLE(Class)                                                                                          \
    friend void VtDescribe(::Engine::TypeBuilder<Class>& t);                                                           \
    friend void VtDescribeType(::Engine::TypeInfo& info, ::Engine::TypeTag<Class>)

// After an enumeration, in its namespace: registers the names of its enumerators. Every enumerator should
// be listed; values not listed have no name. Use VT_NESTED_ENUM inside the class of a nested enumeration.
#define VT_ENUM(Enum, ...)                                                                                             \
    [[maybe_unused]] inline ::Engine::EnumList<Enum> VtDescribeEnum(::Engine::TypeTag<Enum>) {                         \
        using enum Enum;                                                                                               \
        static constexpr Enum vtValues[] = {__VA_ARGS__};                                                              \
        return {#__VA_ARGS__, vtValues, sizeof(vtValues) / sizeof(vtValues[0])};                                       \
    }                                                                                                                  \
    static_assert(true)

#define VT_NESTED_ENUM(Enum, ...)                                                                                      \
    friend ::Engine::EnumList<Enum> VtDescribeEnum(::Engine::TypeTag<Enum>) {                                          \
        using enum Enum;                                                                                               \
        static constexpr Enum vtValues[] = {__VA_ARGS__};                                                              \
        return {#__VA_ARGS__, vtValues, sizeof(vtValues) / sizeof(vtValues[0])};                                       \
    }                                                                                                                  \
    static_assert(true)
