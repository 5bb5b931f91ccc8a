#pragma once

#include "engine/reflect/Reflect.h"

#include <array>
#include <cstdint>

namespace VT {

// Plural families: which variant of a counted text a count takes.
enum class FamilyRule : std::int32_t { Asian = 0, English = 1, Default = 1, Russian = 2 };
VT_ENUM(FamilyRule, Asian, English, Russian);

class LocalizationPlural {
public:
    using Rule = int (*)(int count);

    // Indexed by FamilyRule: Asian always 0; English 0 for one, else 1; Russian 0 for 1, 21, 31... (not
    // 11), 1 for 2-4, 22-24... (not 12-14), else 2 (remainders of truncating division, so negative counts
    // follow the same rule with negative remainders).
    static const std::array<Rule, 3> DefaultRules;

    explicit LocalizationPlural(FamilyRule family);
    explicit LocalizationPlural(Rule rule) : _rule(rule) {}

    int GetIndex(int count) const { return _rule(count); }

private:
    Rule _rule;
};

} // namespace VT
