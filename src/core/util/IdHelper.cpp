/*
 * Compares a modifier id with the seven rune constants in turn; text equal to none gives false.
 */
#include "core/util/IdHelper.h"

bool IdHelper::Rune::IsRune(std::string_view modifierId) {
    return modifierId == RAGE || modifierId == HASTE || modifierId == HEALTH_REGENERATION ||
           modifierId == ETERNAL_HEALTH_REGENERATION || modifierId == ETERNAL_MANA_REGENERATION ||
           modifierId == ETERNAL_RAGE || modifierId == MANA_REGENERATION;
}
