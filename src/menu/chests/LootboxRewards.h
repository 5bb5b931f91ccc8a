#pragma once

// What a chest holds before it is opened: the approximate contents of a chest kind at a league stage (from
// its record) and the exact contents of a rolled chest, drawn into a rewards view.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Text;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
namespace DataContainers {
class ChestServerData;
}
namespace Models {
class ChestModel;
}
} // namespace VT

namespace VT::MainMenu::Lootbox {

using DataContainers::CardRarity;
// By rarity, in the order the source lists them.
template <class T> using ByRarity = std::vector<std::pair<CardRarity, T>>;

class IApproximateLootboxRewardsModel {
public:
    virtual ~IApproximateLootboxRewardsModel() = default;
    virtual void SetData(std::shared_ptr<DataContainers::ChestServerData> data) = 0;
    virtual std::int32_t GetGoldCount(std::int32_t leagueStage, bool addGoldDeviation) = 0;
    virtual ByRarity<std::int32_t> GetCardsCount(std::int32_t leagueStage) = 0;
    virtual ByRarity<float> GetCardsChance(std::int32_t leagueStage) = 0;
    virtual std::int32_t GetPlayerLeagueStage() = 0;
};

class ApproximateLootboxRewardsModel : public Engine::MonoBehaviour, public IApproximateLootboxRewardsModel {
public:
    // The rule itself, for whoever holds a record: values by stage stay at the last one past the end.
    static std::int32_t GoldCount(const DataContainers::ChestServerData& data, std::int32_t leagueStage,
                                  bool addGoldDeviation);
    static ByRarity<float> CardsChance(const DataContainers::ChestServerData& data, std::int32_t leagueStage);
    static ByRarity<std::int32_t> CardsCount(const DataContainers::ChestServerData& data, std::int32_t leagueStage);
    // A fraction between whole counts below 3 shows the lower count; whole counts and counts above 3 round.
    static std::int32_t CardCount(float expected);

    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter) {
        _playerClientDataAdapter = &playerClientDataAdapter;
    }
    void SetData(std::shared_ptr<DataContainers::ChestServerData> data) override { _data = std::move(data); }
    std::int32_t GetGoldCount(std::int32_t leagueStage, bool addGoldDeviation) override;
    ByRarity<std::int32_t> GetCardsCount(std::int32_t leagueStage) override;
    ByRarity<float> GetCardsChance(std::int32_t leagueStage) override;
    std::int32_t GetPlayerLeagueStage() override;

private:
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    std::shared_ptr<DataContainers::ChestServerData> _data;
};

class IExactLootboxRewardsModel {
public:
    virtual ~IExactLootboxRewardsModel() = default;
    virtual void SetData(std::shared_ptr<Models::ChestModel> data) = 0;
    virtual std::int32_t GetGoldCount() = 0;
    // Every rarity, in the enumeration's order.
    virtual ByRarity<std::int32_t> GetCardsCount() = 0;
};

class ExactLootboxRewardsModel : public Engine::MonoBehaviour, public IExactLootboxRewardsModel {
public:
    void Construct(IRegistryDataAdapter& registryDataAdapter) { _registryDataAdapter = &registryDataAdapter; }
    void SetData(std::shared_ptr<Models::ChestModel> data) override { _data = std::move(data); }
    std::int32_t GetGoldCount() override;
    ByRarity<std::int32_t> GetCardsCount() override;

private:
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    std::shared_ptr<Models::ChestModel> _data;
};

class ILootboxRewardsView {
public:
    virtual ~ILootboxRewardsView() = default;
    virtual void SetCardCount(CardRarity rarity, std::int32_t count) = 0;
    virtual void SetCardChance(CardRarity rarity, std::int32_t chance) = 0;
    virtual void SetGoldCount(std::int32_t count) = 0;
    virtual void ShowCardCount(CardRarity rarity, bool show) = 0;
    virtual void ShowGoldCount(bool show) = 0;
};

// Absent rewards are dimmed.
class LootboxRewardsView : public Engine::MonoBehaviour, public ILootboxRewardsView {
public:
    static constexpr const char* LegendaryChanceKey = "UI_CHEST_DETAILS_LEGENDARY_CHANCE";
    static constexpr float DimmedAlpha = 0.5F;

    struct ItemsByRarity {
        CardRarity Rarity = CardRarity::Common;
        Engine::Ref<Engine::Text> Text;
        Engine::Ref<Engine::CanvasGroup> CanvasGroup;
    };
    std::vector<ItemsByRarity> _cards;
    Engine::Ref<Engine::Text> _goldText;
    Engine::Ref<Engine::CanvasGroup> _goldCanvasGroup;

    void SetCardCount(CardRarity rarity, std::int32_t count) override;
    void SetCardChance(CardRarity rarity, std::int32_t chance) override;
    void SetGoldCount(std::int32_t count) override;
    void ShowCardCount(CardRarity rarity, bool show) override;
    void ShowGoldCount(bool show) override;

private:
    ItemsByRarity* Entry(CardRarity rarity);
};

// One reward's row in a rewards view built by AddLootboxRewardsView.
inline constexpr Engine::Vector2 RewardsRowSize{320.0F, 40.0F};

// A view of gold and the four rarities' cards under `parent`, each a captioned row that lets taps through
// with its own opacity group, stacked down from the parent's origin, the gold one named `goldName`.
LootboxRewardsView& AddLootboxRewardsView(Engine::GameObject& parent, const std::string& goldName);

// Absent rewards are hidden.
class StackedLootboxRewardsView : public Engine::MonoBehaviour, public ILootboxRewardsView {
public:
    struct ItemsByRarity {
        CardRarity Rarity = CardRarity::Common;
        Engine::Ref<Engine::Text> Text;
        Engine::Ref<Engine::GameObject> Container;
    };

    std::vector<ItemsByRarity> _cards;
    Engine::Ref<Engine::Text> _goldText;
    Engine::Ref<Engine::GameObject> _goldContainer;
    bool _short = false;

    void SetCardCount(CardRarity rarity, std::int32_t count) override;
    void SetCardChance(CardRarity rarity, std::int32_t chance) override;
    void SetGoldCount(std::int32_t count) override;
    void ShowCardCount(CardRarity rarity, bool show) override;
    void ShowGoldCount(bool show) override;

private:
    ItemsByRarity* Entry(CardRarity rarity);
};

// A stacked view on `parent`: a "Gold" container and one container per rarity, named after it, each holding
// a "Count" label; `shortChance` writes the legendary chance as a bare percentage.
StackedLootboxRewardsView& AddStackedLootboxRewardsView(Engine::GameObject& parent, bool shortChance);

class IApproximateLootboxRewardsPresenter {
public:
    virtual ~IApproximateLootboxRewardsPresenter() = default;
    virtual void SetData(std::shared_ptr<DataContainers::ChestServerData> data) = 0;
    virtual void SetData(std::shared_ptr<DataContainers::ChestServerData> data, std::int32_t leagueStage) = 0;
    virtual void SetData(std::shared_ptr<DataContainers::ChestServerData> data, std::int32_t leagueStage,
                         bool addGoldDeviation) = 0;
};

// Legendary cards show as a chance in percent unless the scene asks for exact counts.
class ApproximateLootboxRewardsPresenter : public Engine::MonoBehaviour, public IApproximateLootboxRewardsPresenter {
public:
    bool _legendaryExact = false;

    void Construct(IApproximateLootboxRewardsModel& model, ILootboxRewardsView& view) {
        _approximateLootboxRewardsModel = &model;
        _lootboxRewardsView = &view;
    }
    void SetData(std::shared_ptr<DataContainers::ChestServerData> data) override;
    void SetData(std::shared_ptr<DataContainers::ChestServerData> data, std::int32_t leagueStage) override;
    void SetData(std::shared_ptr<DataContainers::ChestServerData> data, std::int32_t leagueStage,
                 bool addGoldDeviation) override;

private:
    IApproximateLootboxRewardsModel* _approximateLootboxRewardsModel = nullptr;
    ILootboxRewardsView* _lootboxRewardsView = nullptr;
};

class IExactLootboxRewardsPresenter {
public:
    virtual ~IExactLootboxRewardsPresenter() = default;
    virtual void SetData(std::shared_ptr<Models::ChestModel> data) = 0;
};

class ExactLootboxRewardsPresenter : public Engine::MonoBehaviour, public IExactLootboxRewardsPresenter {
public:
    void Construct(IExactLootboxRewardsModel& model, ILootboxRewardsView& view) {
        _exactLootboxRewardsModel = &model;
        _lootboxRewardsView = &view;
    }
    void SetData(std::shared_ptr<Models::ChestModel> data) override;

private:
    IExactLootboxRewardsModel* _exactLootboxRewardsModel = nullptr;
    ILootboxRewardsView* _lootboxRewardsView = nullptr;
};

} // namespace VT::MainMenu::Lootbox
