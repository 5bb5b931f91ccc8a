/*
 * Turns a count into the index of its text variant: the constructor picks a plain function from a
 * table by family, and GetIndex calls it.
 */
#include "data/localization/LocalizationPlural.h"

namespace VT {

namespace {

int AsianRule(int) {
    return 0;
}

int EnglishRule(int count) {
    return count == 1 ? 0 : 1;
}

int RussianRule(int count) {
    const int r10 = count % 10;
    const int r100 = count % 100;
    // 21 gives 0 (21 % 10 is 1), but 11 and 111 have remainder 11 by 100 and fall through to 2.
    if (r10 == 1 && r100 != 11) {
        return 0;
    }
    if (r10 >= 2 && r10 <= 4 && (r100 < 10 || r100 > 19)) {
        return 1;
    }
    return 2;
}

} // namespace

const std::array<LocalizationPlural::Rule, 3> LocalizationPlural::DefaultRules = {&AsianRule, &EnglishRule,
                                                                                  &RussianRule};

LocalizationPlural::LocalizationPlural(FamilyRule family) {
    const auto index = static_cast<std::size_t>(family);
    // A family value outside the table, a negative one included, takes the English rule.
    _rule = index < DefaultRules.size() ? DefaultRules[index] : DefaultRules[1];
}

} // namespace VT
