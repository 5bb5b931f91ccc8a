#pragma once

// The body and weapon skins of the avatars, chosen on the match server before the fight: a human gets what
// the profile chose (or a random owned one when it asks for random), a bot one drawn by rarity with chances
// that follow the session's rating, and a body skin already handed out is not drawn again for a bot while
// another remains. The equipment manager holds the match's resolver and is what avatar creation calls.

#include "data/meta/SkinServerData.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT {

class GameSession;
class Player;
class ProfileModel;

namespace Detail {
// The bots' skin data of the game data; empty without the record.
std::vector<float> BotSkinChances(std::int32_t rating, DataContainers::Customization::SlotType slot);
} // namespace Detail

class IEquipmentResolver {
public:
    virtual ~IEquipmentResolver() = default;
    virtual void RegisterPlayer(Player& player, std::shared_ptr<ProfileModel> profile) = 0;
};

// The choice rules the two profile resolvers share. A random pick with nothing to pick from changes
// nothing: a human keeps its chosen id, a bot the skin its template gave it.
class ProfileSkinRules : public IEquipmentResolver {
public:
    using SlotType = DataContainers::Customization::SlotType;
    using SkinRarity = DataContainers::Customization::SkinRarity;
    using Skin = std::shared_ptr<DataContainers::Customization::SkinServerData>;
    // The bots' chance per rarity for a rating and slot; empty when the band or slot is missing.
    using ChanceSource = std::function<std::vector<float>(std::int32_t rating, SlotType slot)>;

    static constexpr const char* BaseWeapon = "weapon_000";

    // By default the bots' skin data of the game data.
    ChanceSource Chances;

    const std::vector<std::string>& ExcludeIds() const { return _excludeIds; }
    // The skin records it draws from: every one of the game data, taken at construction.
    std::vector<Skin>& ItemPool() { return _itemPool; }
    std::optional<std::string> GetRandomSkinByInventory(const ProfileModel& profile, SlotType slot) const;
    std::optional<std::string> GetRandomSkinForBot(SlotType slot);
    std::vector<Skin> GetSkinsByRarity(SlotType slot, SkinRarity rarity) const;
    // Any visible skin of the slot that is not excluded.
    std::optional<std::string> GetRandomSkin(const ProfileModel& profile, SlotType slot) const;
    static void SetSkin(Player& player, const std::string& skinId);
    static void SetWeaponSkin(Player& player, const std::string& skinId);

protected:
    explicit ProfileSkinRules(GameSession* session);

    void Store(Player& player, std::shared_ptr<ProfileModel> profile);
    void SetupHuman(Player& player, const ProfileModel& profile);
    void SetupBot(Player& player);
    Skin FindInPool(const std::string& id) const;

    Engine::Ref<GameSession> _session;
    std::vector<std::pair<Engine::Ref<Player>, std::shared_ptr<ProfileModel>>> _players;
    std::vector<std::string> _excludeIds;
    std::vector<Skin> _itemPool;
};

// Free-for-all and team matches: every avatar registered by then is dressed when the session pre-starts,
// humans before bots.
class ProfileSkinResolver final : public ProfileSkinRules {
public:
    explicit ProfileSkinResolver(GameSession* session);
    ~ProfileSkinResolver() override;
    ProfileSkinResolver(const ProfileSkinResolver&) = delete;
    ProfileSkinResolver& operator=(const ProfileSkinResolver&) = delete;

    void RegisterPlayer(Player& player, std::shared_ptr<ProfileModel> profile) override;
    void Setup();
    void Dispose();
};

// Duels: each avatar is dressed as it is registered, so a bot avoids only the body skins given before it.
class ProfileSkinDuelResolver final : public ProfileSkinRules {
public:
    explicit ProfileSkinDuelResolver(GameSession* session);

    void RegisterPlayer(Player& player, std::shared_ptr<ProfileModel> profile) override;
    void SetupPlayer(Player& player, const ProfileModel& profile);
};

// Deals body skins from a preset pack (the preference "skin_preset_pack" picks it): a human keeps its
// equipped body when the pack holds it and nobody took it first, everyone else gets a shuffled pack skin.
class SkinPackResolver final : public IEquipmentResolver {
public:
    static constexpr const char* PresetPreference = "skin_preset_pack";

    explicit SkinPackResolver(GameSession* session);

    void RegisterPlayer(Player& player, std::shared_ptr<ProfileModel> profile) override;
    void Setup();
    void SetupPlayer(Player& player, const ProfileModel& profile);
    bool IsValid(const std::string& skinId) const;
    static void SetSkin(Player& player, const std::string& skinId);
    void Dispose();
    const std::vector<std::string>& SkinList() const { return _skinList; }

private:
    std::vector<std::string> _skinList;
    std::vector<std::pair<Engine::Ref<Player>, std::shared_ptr<ProfileModel>>> _players;
    Engine::Ref<GameSession> _session;
};

// The server's equipment of the match: the duel resolver in the duel modes, the profile resolver otherwise.
class EquipmentManager {
public:
    explicit EquipmentManager(GameSession& session);

    // Called by the avatar set-up once it has the avatar's profile (none for a bot).
    void RegisterPlayer(Player& player, std::shared_ptr<ProfileModel> profile);
    IEquipmentResolver& Resolver() { return *_resolver; }

private:
    std::unique_ptr<IEquipmentResolver> _resolver;
};

} // namespace VT
