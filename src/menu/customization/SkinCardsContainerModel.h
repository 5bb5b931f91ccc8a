#pragma once

// A card grid's data side: its sort mode and what the grid asks of the player's items.

#include "data/meta/SkinServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "menu/services/CustomizationHelper.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace VT::MainMenuClasses::Customization::Model {

enum class SortMode : std::int32_t { START = -1, Rarity = 0, Name = 1, UnlockedAt = 2, END = 3 };

class ISkinCardsContainerModel {
public:
    using Item = std::shared_ptr<DataContainers::Customization::ISkinServerData>;

    virtual ~ISkinCardsContainerModel() = default;

    virtual void Sort() = 0;
    virtual SortMode GetSortMode() = 0;
    virtual std::int64_t GetCardUnlockedDate(std::string_view itemId) = 0;
    virtual bool PlayerHasTintsOf(std::string_view itemId) = 0;
    virtual bool IsNewItem(std::string_view itemId, bool includingTints) = 0;
    virtual void SetItemStatus(const std::string& itemId) = 0;
    virtual Item GetBaseSkin(std::string_view itemId) = 0;
};

class SkinCardsContainerModel : public Engine::MonoBehaviour,
                                public ISkinCardsContainerModel,
                                public Engine::IInjectable {
    VT_INJECTABLE(SkinCardsContainerModel);

public:
    // What an item the player does not own reads as, so it sorts after every owned one.
    static constexpr std::int64_t NotOwnedDate = std::numeric_limits<std::int64_t>::max();

    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter, VT::Customization::ICustomizationHelper& helper);

    void Sort() override;
    SortMode GetSortMode() override;
    std::int64_t GetCardUnlockedDate(std::string_view itemId) override;
    bool PlayerHasTintsOf(std::string_view itemId) override;
    bool IsNewItem(std::string_view itemId, bool includingTints) override;
    void SetItemStatus(const std::string& itemId) override;
    // Body items only: the others have no base skin.
    Item GetBaseSkin(std::string_view itemId) override;

private:
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    VT::Customization::ICustomizationHelper* _helper = nullptr;
    SortMode _currentSortMode = SortMode::START;
};

} // namespace VT::MainMenuClasses::Customization::Model
