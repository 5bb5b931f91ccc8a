/*
 * Turns a weapon card's record into the stat rows shown for one level, with the gain of the next
 * level where an upgrade is possible. The profile-based GetStatsData looks up the card's metadata,
 * level and ownership, then hands them to the other overload, which walks the metadata's stat list
 * in order. Each row's text comes from CardStatText, which reads the weapon's data modules; the
 * gain comes from asking it again for level + 1 and subtracting the two parsed texts. Nothing is
 * cached or kept between calls, so a changed level needs a fresh call.
 */
#include "menu/cards/info/CardStats.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/TextFormat.h"
#include "data/records/ModifierServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "profile/model/CardModels.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <system_error>

namespace VT::MainMenu {

using DataContainers::CardStatData;
using DataContainers::CardStats;
using DataContainers::NullableList;
using DataContainers::WeaponCardServerData;

namespace {

using StatText = std::optional<std::string>;

template <class T> std::string Text(T value) {
    return ToDisplayText(value);
}

template <class T> T At(const std::vector<T>& list, std::int32_t level) {
    return ListExtensions::TryGetElementById(list, level);
}
// A null list reads as a value-initialised entry, zero for a number, so the stat still gets a text
// instead of counting as absent.
template <class T> T At(const NullableList<T>& list, std::int32_t level) {
    return list ? At(*list, level) : T{};
}
// The entry at the level clamped to the list; none for an empty list.
template <class T> std::optional<T> Clamped(const std::vector<T>& list, std::int32_t level) {
    // Has to come before the clamp: an empty list would give an upper bound of -1, below the lower
    // bound 0, which std::clamp does not allow.
    if (list.empty()) {
        return std::nullopt;
    }
    // With three entries, level 5 reads index 2 and level -1 reads index 0.
    return list[static_cast<std::size_t>(
        std::clamp<std::int32_t>(level, 0, static_cast<std::int32_t>(list.size()) - 1))];
}

// The result is a borrowed pointer, null when the module or its modifier is absent; something else
// must keep the modifier alive while it is used.
const DataContainers::ModifierServerData* ModifierOf(const WeaponCardServerData& weapon) {
    const auto* module = weapon.GetDataModule<DataContainers::ModifierDataModule>();
    return module ? module->Modifier().get() : nullptr;
}

// A shield module takes precedence. Without one, the points come from the first buff of the
// weapon's modifier; later buffs are not consulted.
StatText ShieldPoints(const WeaponCardServerData& weapon, std::int32_t level) {
    if (const auto* shield = weapon.GetDataModule<DataContainers::ShieldDataModule>()) {
        return Text(At(shield->HealthAmountList(), level));
    }
    const DataContainers::ModifierServerData* modifier = ModifierOf(weapon);
    if (!weapon.GetDataModule<DataContainers::ModifierDataModule>() || !modifier || modifier->Buffs.empty() ||
        !modifier->Buffs.front()) {
        return std::nullopt;
    }
    const NullableList<std::int32_t>* data = modifier->Buffs.front()->GetData();
    // Two different absences end here: a buff that gives no list pointer, and a pointer to a list
    // that is itself null.
    if (!data || !*data) {
        return std::nullopt;
    }
    std::optional<std::int32_t> points = Clamped(**data, level);
    return points ? StatText(Text(*points)) : std::nullopt;
}

// A non-upgrading stat has one fixed text for every level. An upgrading one picks its text by
// level, and past the end of the list the last text repeats, so the gain computed from it there is
// 0 if that text is a number.
StatText Custom(const DataContainers::StatView* statView, std::int32_t level) {
    if (!statView) {
        return std::nullopt;
    }
    if (!statView->Upgrading) {
        return statView->CustomValue;
    }
    if (!statView->CustomList) {
        return std::nullopt;
    }
    return Clamped(*statView->CustomList, level);
}

// Accepts a text only if all of it is a number: "12.5" gives 12.5, while "12%" stops at the
// percent sign and gives none. Such stats are still shown, just without a computed gain.
std::optional<double> Number(const StatText& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = text->data() + text->size();
    auto [last, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || last != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// A range test on the enum's numeric values, so it depends on DamageAmount and Custom staying the
// outer bounds of the displayable stats. GetStatsData skips whatever falls outside.
bool HasCardStatText(CardStats stat) {
    const auto value = static_cast<std::int32_t>(stat);
    return value >= static_cast<std::int32_t>(CardStats::DamageAmount) &&
           value <= static_cast<std::int32_t>(CardStats::Custom);
}

// Gives none or an empty text when a stat has nothing to show. Number treats both as no number and
// GetStatsData shows both as an empty value, so the difference matters only to direct callers.
StatText CardStatText(CardStats stat, std::int32_t level, const WeaponCardServerData& weapon,
                      const DataContainers::StatView* statView) {
    // Levels below the first read its entry.
    level = std::max(level, 0);
    const auto* damage = weapon.GetDataModule<DataContainers::DamageDataModule>();
    const auto* projectile = weapon.GetDataModule<DataContainers::ProjectileDataModule>();
    const auto* physics = weapon.GetDataModule<DataContainers::PhysicsDataModule>();
    const auto* moveSpeed = weapon.GetDataModule<DataContainers::MoveSpeedDataModule>();
    const auto* healing = weapon.GetDataModule<DataContainers::HealingDataModule>();
    const DataContainers::ModifierServerData* modifier = ModifierOf(weapon);
    const std::string empty;
    switch (stat) {
    case CardStats::DamageAmount:
        return damage ? StatText(Text(At(damage->DamageAmountList(), level))) : std::nullopt;
    case CardStats::Range:
        return Text(At(weapon.RangeList(), level));
    case CardStats::Radius:
        return Text(weapon.Radius());
    case CardStats::MoveSpeed:
        return moveSpeed ? Text(moveSpeed->MoveSpeed()) : empty;
    case CardStats::PreparationDuration:
        return Text(weapon.PreparationDuration());
    case CardStats::ProjectileMaxDistance:
        return Text(weapon.MaxDistance());
    case CardStats::ProjectileLifetime:
    case CardStats::CastedObjectDuration:
        return projectile ? StatText(Text(At(projectile->ProjectileLifeTimeList(), level))) : std::nullopt;
    case CardStats::ProjectileAcceleration:
        return physics ? StatText(Text(physics->Acceleration())) : std::nullopt;
    case CardStats::ProjectileExplosionForce:
        return physics ? StatText(Text(physics->ExplosionForce())) : std::nullopt;
    case CardStats::ModifierDuration:
        // The modifier's own durations win; the weapon's list is used only when there is no
        // modifier.
        return Text(At(modifier ? modifier->DurationList : weapon.DurationList(), level));
    case CardStats::ModifierAcceleration:
        return modifier ? StatText(Text(At(modifier->MoveSpeedList, level))) : std::nullopt;
    case CardStats::ModifierSlowing:
        // Reads the same list as ModifierAcceleration with the sign turned, so a slowdown stored
        // as -2 shows as 2, and going from -2 to -3 counts as a gain of 1.
        return modifier ? Text(-At(modifier->MoveSpeedList, level)) : empty;
    case CardStats::Healing:
        return healing ? StatText(Text(At(healing->HealingAmountList(), level))) : std::nullopt;
    case CardStats::ShieldPoints:
        return ShieldPoints(weapon, level);
    case CardStats::Custom:
        return Custom(statView, level);
    case CardStats::AttackSpeed:
    case CardStats::Duration:
    case CardStats::ProjectileCastDistance:
    case CardStats::ProjectileCastHeight:
    case CardStats::ProjectileMass:
    case CardStats::Silence:
    case CardStats::BlockMoving:
    case CardStats::ForcedMoving:
        return empty;
    }
    // Reached by values with no case above; the switch has no default label.
    return std::nullopt;
}

std::vector<CardStatData> GetStatsData(const DataContainers::CardMetaData& meta, const WeaponCardServerData& weapon,
                                       std::int32_t level, bool owned, bool canUpgrade, bool onlyAddedStats) {
    std::vector<CardStatData> rows;
    for (const DataContainers::StatView& view : meta.ShowStats) {
        if (!HasCardStatText(view.Stat)) {
            continue;
        }
        CardStatData row;
        row.Stat = view.Stat;
        row.Name = view.NameId;
        StatText value = CardStatText(view.Stat, level, weapon, &view);
        row.Value = value.value_or(std::string());
        row.CustomSprite = view.CustomSprite;
        row.CanUpgrade = view.Upgrading;
        // Set by ownership and upgradability alone, before any number is parsed, so a row can
        // count as gaining while its AddedValue is left untouched.
        const bool gains = owned && canUpgrade && view.Upgrading;
        if (gains) {
            std::optional<double> current = Number(value);
            std::optional<double> next = Number(CardStatText(view.Stat, level + 1, weapon, &view));
            if (current && next) {
                // A text of "10" now and "12.5" at the next level gives 2.5; a stat that drops
                // gives a negative value.
                row.AddedValue = static_cast<float>(*next - *current);
            }
        }
        // onlyAddedStats filters owned cards only. An owned card at its maximum level then yields
        // no rows if CanUpgrade is false, while a card not owned keeps its full list.
        if (!owned || !onlyAddedStats || gains) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<CardStatData> GetStatsData(const WeaponCardServerData& weapon, const ProfileModel* profile,
                                       bool onlyAddedStats) {
    std::shared_ptr<DataContainers::CardMetaData> meta = RecordsRegistryData::GetCardMetaDataById(weapon.Id);
    if (!meta) {
        return {};
    }
    // Without a profile the card counts as not owned and is described at level 0, with no gains.
    std::shared_ptr<Models::CardModel> card = profile ? profile->GetCard(weapon.Id) : nullptr;
    const std::int32_t level = profile ? profile->GetCardLevel(weapon.Id) : 0;
    return GetStatsData(*meta, weapon, level, card != nullptr, card && card->CanUpgrade(), onlyAddedStats);
}

} // namespace VT::MainMenu
