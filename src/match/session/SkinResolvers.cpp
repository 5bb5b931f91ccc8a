/*
 * Dresses avatars by turning a profile, a rarity draw or a preset pack into skin ids set on the
 * player. EquipmentManager passes each avatar to the resolver it built for the game mode: the duel
 * one dresses it at once, the other stores it in _players and waits for the session's pre-start
 * event. Both share the rules in ProfileSkinRules, whose choices end in SetSkin and SetWeaponSkin.
 * Bodies given out are added to _excludeIds, which the bot draws read, so the order in which
 * avatars are dressed affects the result. SkinPackResolver keeps its own list and deals bodies
 * only.
 */
#include "match/session/SkinResolvers.h"

#include "core/util/Distributions.h"
#include "core/util/KLogger.h"
#include "core/util/Utils.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Random.h"
#include "engine/resources/PlayerPrefs.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>

namespace VT {

namespace Customization = DataContainers::Customization;

namespace {
// Gives each item the same chance and returns nullopt for an empty list. Range leaves out its
// upper bound, so with 3 items the index is 0, 1 or 2.
template <class T> std::optional<T> PickUniform(const std::vector<T>& items) {
    if (items.empty()) {
        return std::nullopt;
    }
    return items[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(items.size())))];
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void DressOnHost(Player& player, const std::string& slot, const std::string& skinId) {
    // A host's own client shares this avatar and ignores the equipment call, and its model may already have
    // been built with the skins of before the choice; a dedicated server draws nothing.
    if (player.isServer() && player.isClient() && player.RendererManager) {
        player.RendererManager->SetSlot(slot, skinId);
    }
}
} // namespace

// The two ids listed here are kept out of the random draws from the start. What a profile chose or
// owns is not checked against _excludeIds, so a human can still wear them.
ProfileSkinRules::ProfileSkinRules(GameSession* session)
    : Chances(&Detail::BotSkinChances), _session(session), _excludeIds{"skin_01_03_01", "weapon_035"},
      _itemPool(RegistryData::GetDataList<Customization::SkinServerData>()) {}

// Avatars are matched by address. Registering one again replaces its profile instead of adding a
// second entry, so Setup dresses it once.
void ProfileSkinRules::Store(Player& player, std::shared_ptr<ProfileModel> profile) {
    for (auto& [avatar, held] : _players) {
        if (avatar.Get() == &player) {
            held = std::move(profile);
            return;
        }
    }
    _players.emplace_back(&player, std::move(profile));
}

// Returns null for an unknown id. The pool may hold null records, which the search skips, and
// callers test the result before using it.
ProfileSkinRules::Skin ProfileSkinRules::FindInPool(const std::string& id) const {
    const auto found =
        std::find_if(_itemPool.begin(), _itemPool.end(), [&](const Skin& skin) { return skin && skin->Id == id; });
    return found == _itemPool.end() ? nullptr : *found;
}

// Picks among the owned items whose id the pool knows in this slot. Hidden and excluded skins
// count here, since the player owns them. An id listed twice in the inventory has twice the
// chance.
std::optional<std::string> ProfileSkinRules::GetRandomSkinByInventory(const ProfileModel& profile,
                                                                      SlotType slot) const {
    std::vector<std::string> owned;
    for (const auto& item : profile.Inventory().Value()) {
        if (!item) {
            continue;
        }
        if (const Skin skin = FindInPool(item->ItemId); skin && skin->Slot == slot) {
            owned.push_back(item->ItemId);
        }
    }
    return PickUniform(owned);
}

std::vector<ProfileSkinRules::Skin> ProfileSkinRules::GetSkinsByRarity(SlotType slot, SkinRarity rarity) const {
    auto candidate = [&](const Skin& skin) {
        return skin && !skin->Hide && skin->Slot == slot && !Contains(_excludeIds, skin->Id);
    };
    // Starts at the drawn rarity and steps down until a level has candidates: a draw of 2 with
    // nothing at 2 tries 1, then 0. Higher rarities are not tried in this loop.
    for (auto r = static_cast<std::int32_t>(rarity); r >= 0; --r) {
        std::vector<Skin> found;
        for (const Skin& skin : _itemPool) {
            if (!candidate(skin) || static_cast<std::int32_t>(skin->Rarity) != r) {
                continue;
            }
            // A variant counts only if its base skin is in the pool and no rarer than this level.
            // A variant of rarity 1 over a base of rarity 2 is therefore passed over, while a base
            // skin is compared with itself and passes.
            const Skin base = skin->IsBaseSkin() ? skin : FindInPool(skin->BaseSkinId);
            if (base && static_cast<std::int32_t>(base->Rarity) <= r) {
                found.push_back(skin);
            }
        }
        if (!found.empty()) {
            return found;
        }
    }
    // Last resort when no level gave anything: any visible skin of the slot that is not excluded,
    // whatever its rarity or base. The result can still be empty, and then the bot draw yields
    // nullopt.
    std::vector<Skin> any;
    std::copy_if(_itemPool.begin(), _itemPool.end(), std::back_inserter(any), candidate);
    return any;
}

std::optional<std::string> ProfileSkinRules::GetRandomSkinForBot(SlotType slot) {
    GameSession* session = _session.Get();
    // Without a session the rating is drawn from 0 to 50, so the chances can still be looked up.
    const std::int32_t rating = session ? session->GetAverageRating() : Engine::Random::Range(0, 51);
    const std::vector<float> chances = Chances ? Chances(rating, slot) : std::vector<float>{};
    // The index becomes a SkinRarity, so it is held between 0 and Legendary; a result of -1, for
    // instance, becomes 0.
    const int index = std::clamp(Distributions::StatisticalDistribution_RandomIndex(chances), 0,
                                 static_cast<int>(SkinRarity::Legendary));
    const std::optional<Skin> skin = PickUniform(GetSkinsByRarity(slot, static_cast<SkinRarity>(index)));
    return skin ? std::optional<std::string>((*skin)->Id) : std::nullopt;
}

// Rarity carries no weight here, unlike in the bot draw: each candidate is equally likely.
std::optional<std::string> ProfileSkinRules::GetRandomSkin(const ProfileModel& /*profile*/, SlotType slot) const {
    std::vector<std::string> ids;
    for (const Skin& skin : _itemPool) {
        if (skin && !skin->Hide && skin->Slot == slot && !Contains(_excludeIds, skin->Id)) {
            ids.push_back(skin->Id);
        }
    }
    return PickUniform(ids);
}

// SkinId is set on the player as well as sent as equipment, because SetupBot reads it back to
// choose the weapon.
void ProfileSkinRules::SetSkin(Player& player, const std::string& skinId) {
    player.SkinId = skinId;
    player.SetEquipment(player.AsNetId(), "Body", skinId);
    DressOnHost(player, "Body", skinId);
}

void ProfileSkinRules::SetWeaponSkin(Player& player, const std::string& skinId) {
    player.WeaponId = skinId;
    player.SetEquipment(player.AsNetId(), "Stuff", skinId);
    DressOnHost(player, "Stuff", skinId);
}

void ProfileSkinRules::SetupHuman(Player& player, const ProfileModel& profile) {
    const auto& customization = profile.Customization().Value();
    const std::string chosenSkin = customization ? customization->SkinId : std::string();
    const std::string chosenWeapon = customization ? customization->WeaponId : std::string();
    // A random pick falls back to the chosen id when the inventory has nothing for the slot.
    const std::string body = customization && customization->RandomSkin
                                 ? GetRandomSkinByInventory(profile, SlotType::Body).value_or(chosenSkin)
                                 : chosenSkin;
    SetSkin(player, body);
    const std::string weapon = customization && customization->RandomWeapon
                                   ? GetRandomSkinByInventory(profile, SlotType::Weapon).value_or(chosenWeapon)
                                   : chosenWeapon;
    SetWeaponSkin(player, weapon);
    // Keeps bots dressed later from drawing this body. The weapon is not added, so weapons may
    // repeat.
    _excludeIds.push_back(body);
}

void ProfileSkinRules::SetupBot(Player& player) {
    if (std::optional<std::string> body = GetRandomSkinForBot(SlotType::Body)) {
        SetSkin(player, *body);
        _excludeIds.push_back(*body);
    }
    // Looks at the skin the player now has rather than the draw, since a failed draw leaves the
    // earlier one in place. A base body gets BaseWeapon; any other body, or one the pool does not
    // know, gets a weapon drawn by rarity.
    if (const Skin body = FindInPool(player.SkinId.Get()); body && body->IsBaseSkin()) {
        SetWeaponSkin(player, BaseWeapon);
    } else if (std::optional<std::string> weapon = GetRandomSkinForBot(SlotType::Weapon)) {
        SetWeaponSkin(player, *weapon);
    }
}

ProfileSkinResolver::ProfileSkinResolver(GameSession* session) : ProfileSkinRules(session) {
    // Subscribes only on the server, where the skins are chosen. Dispose must undo both
    // subscriptions, as they hold a pointer to this resolver.
    if (session && session->isServer()) {
        session->OnGamePreStartedOnServer.Subscribe({this, &ProfileSkinResolver::Setup});
        session->OnGameFinishedOnServer.Subscribe({this, &ProfileSkinResolver::Dispose});
    }
}

ProfileSkinResolver::~ProfileSkinResolver() {
    Dispose();
}

void ProfileSkinResolver::RegisterPlayer(Player& player, std::shared_ptr<ProfileModel> profile) {
    Store(player, std::move(profile));
}

// Avatars are sorted into two lists first, so that all human bodies are in _excludeIds before the
// first bot draws. Avatars that are gone are left out, and a human without a profile is not
// dressed.
void ProfileSkinResolver::Setup() {
    std::vector<std::pair<Player*, std::shared_ptr<ProfileModel>>> humans;
    std::vector<Player*> bots;
    for (const auto& [avatar, profile] : _players) {
        if (Player* player = avatar.Get(); player && player->IsBot()) {
            bots.push_back(player);
        } else if (player) {
            humans.emplace_back(player, profile);
        }
    }
    for (const auto& [player, profile] : humans) {
        if (profile) {
            SetupHuman(*player, *profile);
        }
    }
    for (Player* bot : bots) {
        SetupBot(*bot);
    }
}

// Runs when the game finishes and again from the destructor. The first run clears _session, so the
// second has nothing left to unsubscribe.
void ProfileSkinResolver::Dispose() {
    if (GameSession* session = _session.Get()) {
        session->OnGamePreStartedOnServer.Unsubscribe({this, &ProfileSkinResolver::Setup});
        session->OnGameFinishedOnServer.Unsubscribe({this, &ProfileSkinResolver::Dispose});
    }
    _players.clear();
    _session = nullptr;
}

ProfileSkinDuelResolver::ProfileSkinDuelResolver(GameSession* session) : ProfileSkinRules(session) {}

void ProfileSkinDuelResolver::RegisterPlayer(Player& player, std::shared_ptr<ProfileModel> profile) {
    // The profile is copied here, not moved, because the code below still reads it.
    Store(player, profile);
    if (player.IsBot()) {
        SetupBot(player);
    } else if (profile) {
        SetupPlayer(player, *profile);
    }
}

void ProfileSkinDuelResolver::SetupPlayer(Player& player, const ProfileModel& profile) {
    SetupHuman(player, profile);
}

SkinPackResolver::SkinPackResolver(GameSession* session) : _session(session) {
    const int preset = Engine::PlayerPrefs::GetInt(PresetPreference, 0);
    const auto customization = MetaRegistryData::CustomizationServerData();
    const auto* presets = customization && customization->SkinPackPresets ? &*customization->SkinPackPresets : nullptr;
    // With 3 presets, 0 to 2 are accepted. For -1 or 3 the error is logged and _skinList stays
    // empty, so Setup deals nothing.
    if (!presets || preset < 0 || static_cast<std::size_t>(preset) >= presets->size()) {
        KLogger::LogError("[SkinPackResolver] no skin pack preset " + std::to_string(preset) + ": no pack to deal");
        return;
    }
    const auto& entry = (*presets)[static_cast<std::size_t>(preset)];
    if (entry.Value) {
        _skinList = *entry.Value;
    }
}

void SkinPackResolver::RegisterPlayer(Player& player, std::shared_ptr<ProfileModel> profile) {
    _players.emplace_back(&player, std::move(profile));
}

bool SkinPackResolver::IsValid(const std::string& skinId) const {
    return Contains(_skinList, skinId);
}

void SkinPackResolver::SetSkin(Player& player, const std::string& skinId) {
    ProfileSkinRules::SetSkin(player, skinId);
}

// Deals from a copy, since IsValid needs the full _skinList. Humans who can keep their equipped
// body are served first, in order of registration, and each takes one copy out of the pack. The
// rest of the pack then goes to everyone still in toServe.
void SkinPackResolver::Setup() {
    std::vector<std::string> pack = _skinList;
    Utils::Shuffle(pack);
    std::vector<Player*> toServe;
    for (const auto& [avatar, profile] : _players) {
        if (Player* player = avatar.Get()) {
            toServe.push_back(player);
        }
    }
    for (const auto& [avatar, profile] : _players) {
        Player* player = avatar.Get();
        if (!player || player->IsBot() || !profile) {
            continue;
        }
        const std::string& equipped = profile->Equipment().BodyId;
        const auto inPack = std::find(pack.begin(), pack.end(), equipped);
        if (IsValid(equipped) && inPack != pack.end()) {
            SetSkin(*player, equipped);
            pack.erase(inPack);
            std::erase(toServe, player);
        }
    }
    Utils::Shuffle(pack);
    // Nobody else is dressed once the pack is used up. This also keeps pack.size() - 1 below from
    // wrapping around at zero.
    if (pack.empty()) {
        return;
    }
    for (std::size_t i = 0; i < toServe.size(); ++i) {
        // The last skin repeats when the pack is shorter than the queue: with B and C left for
        // three avatars, they get B, C and C.
        SetSkin(*toServe[i], pack[std::min(i, pack.size() - 1)]);
    }
}

// Dresses one human without regard to what others wear, so two may share a skin. An equipped body
// outside the pack is replaced by a random pack skin, and an empty pack changes nothing.
void SkinPackResolver::SetupPlayer(Player& player, const ProfileModel& profile) {
    if (player.IsBot()) {
        return;
    }
    const std::string& equipped = profile.Equipment().BodyId;
    if (IsValid(equipped)) {
        SetSkin(player, equipped);
    } else if (std::optional<std::string> skin = PickUniform(_skinList)) {
        SetSkin(player, *skin);
    }
}

void SkinPackResolver::Dispose() {
    _players.clear();
    _session = nullptr;
}

// The mode is read once, here, so the session must have its mode before this is built. A later
// change does not swap the resolver.
EquipmentManager::EquipmentManager(GameSession& session) {
    if (GameModeType::IsDuel(session.LocalGameModeType.Get())) {
        _resolver = std::make_unique<ProfileSkinDuelResolver>(&session);
    } else {
        _resolver = std::make_unique<ProfileSkinResolver>(&session);
    }
}

void EquipmentManager::RegisterPlayer(Player& player, std::shared_ptr<ProfileModel> profile) {
    _resolver->RegisterPlayer(player, std::move(profile));
}

} // namespace VT
