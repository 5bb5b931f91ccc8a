/*
 * Gives the four actions empty bodies, so calling them has no effect and their arguments are
 * ignored.
 */
#include "devtools/menu/QuestItemCheats.h"

#include "menu/quests/items/QuestItem.h"

namespace VT::DevTools {

void QuestItemCheats::Complete() {}

void QuestItemCheats::AddProgress(std::int32_t /*amount*/) {}

void QuestItemCheats::AlmostComplete() {}

void QuestItemCheats::SetProgress(std::int32_t /*value*/) {}

} // namespace VT::DevTools
