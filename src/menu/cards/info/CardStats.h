#pragma once

// A card's stat rows: each configured stat's text at the player's level of the card, with the gain of the next
// level while the copies allow an upgrade. One table serves the card information cells, the upgrade ceremony
// and the trophy road's card window.

#include "data/records/CardServerData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VT {
class ProfileModel;
}

namespace VT::MainMenu {

// A card stat's text at a card level: none where the card lacks the data the stat reads, empty where the
// stat is shown without a value. Per-level lists are read clamped: the default when empty, the last entry
// past the end.
std::optional<std::string> CardStatText(DataContainers::CardStats stat, std::int32_t level,
                                        const DataContainers::WeaponCardServerData& weapon,
                                        const DataContainers::StatView* statView);
bool HasCardStatText(DataContainers::CardStats stat);

// The rows of the card's configured stats at the level, in their order. While `canUpgrade`, each upgrading row
// carries its gain at the next level when both texts are numbers; with `onlyAddedStats` an owned card lists
// only those rows (none at all when it cannot be upgraded). A card not owned lists every row without gains.
std::vector<DataContainers::CardStatData> GetStatsData(const DataContainers::CardMetaData& meta,
                                                       const DataContainers::WeaponCardServerData& weapon,
                                                       std::int32_t level, bool owned, bool canUpgrade,
                                                       bool onlyAddedStats);

// The same at the profile's level of the card, from the card's meta record; empty without one.
std::vector<DataContainers::CardStatData> GetStatsData(const DataContainers::WeaponCardServerData& weapon,
                                                       const ProfileModel* profile, bool onlyAddedStats);

} // namespace VT::MainMenu
