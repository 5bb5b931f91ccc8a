/*
 * Declares small types that put different demands on JSON reading and writing: scalars and
 * containers, an enum with a gap, private and computed members, polymorphic pointers and chains.
 * Card gathers most of the single-member cases, while Circle and Square meet in Drawing through
 * shared pointers to Shape. Member defaults are part of the test data, since an object starts out
 * with them.
 */
#pragma once

// Records of the JSON tests, written as game records are: class side here, registrations in the .cpp.

#include "engine/json/DataAsset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine::JsonTest {

// The values have a gap: Common is 0, Rare 5 and Epic 6, so a value cannot serve as a position in
// the list of names.
enum class Rarity : std::uint8_t { Common, Rare = 5, Epic };
VT_ENUM(Rarity, Common, Rare, Epic);

struct Range {
    VT_REFLECTABLE(Range);
    int Min = 0;
    int Max = 0;
};

struct Reward {
    VT_REFLECTABLE(Reward);
    std::string Kind;
    int Amount = 0;
    // Empty stands for absent.
    std::string Note;
};

class Record {
    VT_REFLECTABLE(Record);

public:
    virtual ~Record() = default;
    std::string Id;
};

class Card : public Record {
    VT_REFLECTABLE(Card);

public:
    int Count = 0;
    float Speed = 1;
    double Weight = 0.1;
    bool Enabled = true;
    Rarity Kind = Rarity::Rare;
    std::string Title;
    std::vector<int> Levels;
    std::vector<Range> Ranges;
    std::map<std::string, int> Prices;
    std::optional<int> CommitId;
    std::shared_ptr<Reward> Bonus;
    Vector3 Offset;
    Color Tint;
    Quaternion Turn;
    int Hidden = 3;
    std::string Note;
    // Being const, it cannot be set after construction, and it also takes away Card's copy
    // assignment.
    const int Fixed = 7;
    std::uint8_t Small = 0;

    // One value shared by all cards, so it is not part of any single card's state.
    static inline int Instances = 0;
    Event<void()> Changed;

    int GetDoubled() const { return Count * 2; }
    int GetLevel() const { return _level; }
    void SetLevel(int level) { _level = level; }
    int GetLocked() const { return _locked; }
    void SetLocked(int value) { _locked = value; }
    const std::string& Secret() const { return _secret; }
    int Authored() const { return _authored; }

private:
    std::string _secret = "s";
    int _level = 0;
    int _locked = 0;
    int _authored = 0;
};

// Two members whose names differ only in case: exact matches come first.
struct Centile {
    VT_REFLECTABLE(Centile);
    std::int64_t amount = 0;
    std::map<int, float> weights;
    std::int64_t GetAmount() const { return amount; }
};

// A polymorphic hierarchy for "$type".
struct Shape {
    VT_REFLECTABLE(Shape);
    virtual ~Shape() = default;
    // Pure, so a Shape itself cannot be created: the concrete type has to be known before a
    // pointer to Shape can be filled.
    virtual int Corners() const = 0;
    int Layer = 0;
};

struct Circle : Shape {
    VT_REFLECTABLE(Circle);
    int Corners() const override { return 0; }
    float Radius = 0;
};

struct Square : Shape {
    VT_REFLECTABLE(Square);
    int Corners() const override { return 4; }
    float Side = 0;
};

struct Unrelated {
    VT_REFLECTABLE(Unrelated);
    int X = 0;
};

struct Drawing {
    VT_REFLECTABLE(Drawing);
    std::vector<std::shared_ptr<Shape>> Shapes;
    // Narrower than the list above: a Square fits in Shapes but not here.
    std::shared_ptr<Circle> Main;
};

// A chain that can loop back on itself.
struct Link {
    VT_REFLECTABLE(Link);
    // Links that form a loop own each other, so they are not freed until one Next in the loop is
    // reset.
    std::shared_ptr<Link> Next;
};

// A built-in record with members only the asset form maps.
class Sheet : public DataAsset {
    VT_REFLECTABLE(Sheet);

public:
    std::string Id;
    std::shared_ptr<Sheet> Parent;
    AnimationCurve Curve;
    std::shared_ptr<Shape> Figure;
    const std::string& Private() const { return _private; }

private:
    std::string _private;
};

} // namespace Engine::JsonTest
