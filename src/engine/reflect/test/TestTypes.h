#pragma once

// Record types of the tests, written as game records are: the class side here (Reflect.h only, plus one
// header-only registration), the registrations in TestTypes.cpp.

#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::ReflectTest {

enum class Rarity : std::uint8_t { Common, Rare = 5, Epic };
VT_ENUM(Rarity, Common, Rare, Epic);

enum class Wide : std::int64_t { Low = -3, High = 1LL << 40 };
VT_ENUM(Wide, Low, High);

// A header-only value type.
struct Range {
    VT_REFLECTABLE(Range);
    int Min = 0;
    int Max = 0;
    float Weight = 0;
};
VT_DESCRIBE_INLINE(Range) {
    VT_STRUCT();
    VT_FIELD(Min);
    VT_FIELD(Max);
    VT_FIELD(Weight);
}

class Identified {
    VT_REFLECTABLE(Identified);

public:
    virtual ~Identified() = default;
    std::string Id;
    int Level = 0;
};

// Reference semantics, no operator==: equal only to itself.
struct Nested {
    VT_REFLECTABLE(Nested);
    std::string GUID;
    int Value = 0;
};

struct Shape {
    VT_REFLECTABLE(Shape);
    virtual ~Shape() = default;
    virtual double Area() const = 0;
};

struct Square : Shape {
    VT_REFLECTABLE(Square);
    double Side = 1;
    double Area() const override { return Side * Side; }
    std::string ToString() const { return "Square " + std::to_string(static_cast<int>(Side)); }
};

class Card : public Identified {
    VT_REFLECTABLE(Card);

public:
    enum class Slot : std::int16_t { Head = -1, Body = 2 };
    VT_NESTED_ENUM(Slot, Head, Body);

    int Count = 0;
    float Speed = 0;
    std::string Title;
    Rarity Kind = Rarity::Common;
    Slot Place = Slot::Body;
    std::vector<int> Levels;
    std::vector<bool> Flags;
    std::array<std::string, 2> Pair;
    std::map<std::string, int> Prices;
    std::unordered_map<int, std::string> Names;
    std::optional<int> CommitId;
    std::shared_ptr<Nested> Child;
    std::shared_ptr<Shape> Figure;
    std::vector<std::shared_ptr<Nested>> Children;
    std::vector<Range> Ranges;
    const int Fixed = 7;
    int Refreshed = 0;

    static inline int Instances = 0;
    static constexpr int MaxLevel = 13;
    static inline Event<void()> OnCreated;

    int GetDoubled() const { return Count * 2; }
    void SetDoubled(int value) { Count = value / 2; }
    float Ratio() const { return Speed / 2; }
    static const std::string& GetDefaultTitle() { return DefaultTitle(); }
    static void SetDefaultTitle(std::string title) { DefaultTitle() = std::move(title); }
    void Refresh() { ++Refreshed; }
    bool ShouldSerializeTitle() const { return !Title.empty(); }
    int Hidden() const { return _hidden; }
    const std::string& Secret() const { return _secret; }

private:
    static std::string& DefaultTitle() {
        static std::string title = "untitled";
        return title;
    }
    int GetHidden() const { return _hidden; }
    void SetHidden(int value) { _hidden = value; }
    void Bump() { ++_hidden; }

    std::string _secret = "s";
    int _hidden = 0;
};

// Redeclares a base member: the redeclaration keeps the base member's marks.
struct SpecialCard : Card {
    VT_REFLECTABLE(SpecialCard);
    int Level = 0;
    int Bonus = 0;
};

// Multiple inheritance: Tagged sits at a non-zero offset inside Hybrid.
struct Padding {
    VT_REFLECTABLE(Padding);
    virtual ~Padding() = default;
    std::array<double, 4> Pad{};
};

struct Tagged {
    VT_REFLECTABLE(Tagged);
    virtual ~Tagged() = default;
    std::string Tag;
    int Touched = 0;
    void Touch() { ++Touched; }
};

struct Hybrid : Padding, Tagged {
    VT_REFLECTABLE(Hybrid);
    int Own = 0;
};

// Methods called by name with an argument, one of them overloaded.
struct Receiver {
    VT_REFLECTABLE(Receiver);
    virtual ~Receiver() = default;
    std::vector<std::string> Calls;
    void Hit() { Calls.push_back("Hit"); }
    void Hit(int damage) { Calls.push_back("Hit " + std::to_string(damage)); }
    void Say(const std::string& text) { Calls.push_back("Say " + text); }
    // What the argument reaches: the caller's own string, a string of its own, or one it changes.
    const std::string* Looked = nullptr;
    std::string Kept;
    void Look(const std::string& text) { Looked = &text; }
    void Keep(std::string text) { Kept = std::move(text); }
    void Mark(std::string& text) {
        text += "!";
        Kept = text;
    }
    int Twice(float value) const noexcept { return static_cast<int>(value * 2); }
    static std::unique_ptr<int> Make(int value) { return std::make_unique<int>(value); }
};

} // namespace Engine::ReflectTest
