/*
 * Gives the panel's presenter an interface to the emote data and the component that implements it.
 * Construct supplies the sources, Initialize starts the reports of new emotes and Release ends
 * them. The lists are returned by value, so they do not follow later changes: additions arrive as
 * events, and the slots have to be read again.
 */
#pragma once

// The emote tab's data side: the player's emotes, the six emote slots of the free-for-all and team battle
// rows as the profile names them, and the writes that fill a slot.

#include "data/meta/SkinServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/customization/InventoryFollower.h"
#include "menu/services/CustomizationHelper.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CustomizationModels.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenuClasses::Customization::Model {

class IEmoteCardsPanelModel {
public:
    using Item = std::shared_ptr<DataContainers::Customization::ISkinServerData>;
    using ItemEvent = Engine::Event<void(Item)>;

    virtual ~IEmoteCardsPanelModel() = default;

    // The same handler value is needed again to unsubscribe, so the subscriber must be able to
    // rebuild or keep it.
    virtual void SubscribeOnEmoteAdded(ItemEvent::Handler handler) = 0;
    virtual void UnsubscribeOnEmoteAdded(const ItemEvent::Handler& handler) = 0;
    virtual void Initialize() = 0;
    virtual void Release() = 0;
    virtual void SetFFAEmote(const std::string& emoteId, std::int32_t slotIndex) = 0;
    virtual void SetTeamBattleEmote(const std::string& emoteId, std::int32_t slotIndex) = 0;
    virtual std::vector<Item> GetAllEmotesIds() = 0;
    // Always SlotCount entries, none for an empty slot.
    virtual std::vector<Item> GetFFAEmotesIds() = 0;
    virtual std::vector<Item> GetTeamBattleEmotesIds() = 0;
    virtual std::size_t GetPlayerEmotesCount() = 0;
    virtual std::size_t GetAllEmotesCount() = 0;
};

class EmoteCardsPanelModel : public Engine::MonoBehaviour, public IEmoteCardsPanelModel, public Engine::IInjectable {
    VT_INJECTABLE(EmoteCardsPanelModel);

public:
    // Fixes the length of both slot lists, whatever number of ids the profile holds.
    static constexpr std::size_t SlotCount = 6;
    // The game modes the profile operation names.
    static constexpr std::int32_t FFAMode = 1;
    // View::GameMode numbers the same modes 0 and 1. Casting its TEAMBATTLE would give 1, which is
    // free-for-all here, so choose the matching setter instead.
    static constexpr std::int32_t TeamBattleMode = 2;

    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter, VT::Customization::ICustomizationHelper& helper);

    ItemEvent OnEmoteAdded;

    void SubscribeOnEmoteAdded(ItemEvent::Handler handler) override { OnEmoteAdded += std::move(handler); }
    void UnsubscribeOnEmoteAdded(const ItemEvent::Handler& handler) override { OnEmoteAdded -= handler; }
    void Initialize() override;
    void Release() override;
    void SetFFAEmote(const std::string& emoteId, std::int32_t slotIndex) override;
    void SetTeamBattleEmote(const std::string& emoteId, std::int32_t slotIndex) override;
    std::vector<Item> GetAllEmotesIds() override;
    std::vector<Item> GetFFAEmotesIds() override;
    std::vector<Item> GetTeamBattleEmotesIds() override;
    std::size_t GetPlayerEmotesCount() override;
    std::size_t GetAllEmotesCount() override;

    void OnDestroy() override;

private:
    void InventoryItemAdded(std::shared_ptr<Models::ProfileInventoryItemModel> entry);
    // The pointer to member selects which id list of the profile is read, EmotesFFA or EmotesTeam,
    // so both rows share one lookup.
    std::vector<Item> Slots(const DataContainers::NullableList<std::string> Models::ProfileCustomizationModel::*list);

    // Neither this nor the helper is owned. Both are null until Construct, and the methods that
    // use them check for that.
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    VT::Customization::ICustomizationHelper* _helper = nullptr;
    InventoryFollower _inventory;
};

} // namespace VT::MainMenuClasses::Customization::Model
