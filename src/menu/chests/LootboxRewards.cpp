/*
 * Works out the gold and the cards per rarity that a chest gives and writes them into a view. The
 * approximate model reads the balance data for a league stage, while the exact one reads the
 * contents of a concrete chest. Each presenter first hands the data to its model, then reads the
 * numbers back and sets each value together with its visibility. The two views differ in how they
 * treat a reward that is absent: one dims its row, the other switches its container off.
 */
#include "menu/chests/LootboxRewards.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/TextFormat.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizedText.h"
#include "data/meta/ChestServerData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CardModels.h"
#include "profile/model/ChestModel.h"
#include "profile/model/LeagueModel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

namespace VT::MainMenu::Lootbox {

// Gives 0 when the chest has no gold table or an empty one; the presenter then shows the gold as
// absent.
std::int32_t ApproximateLootboxRewardsModel::GoldCount(const DataContainers::ChestServerData& data,
                                                       std::int32_t leagueStage, bool addGoldDeviation) {
    if (!data.SoftCurrencyAmountPerLevel || data.SoftCurrencyAmountPerLevel->empty()) {
        return 0;
    }
    // A negative stage is raised to 0, so the lookup starts from the first entry at the lowest.
    const std::int32_t gold =
        ListExtensions::TryGetElementById(*data.SoftCurrencyAmountPerLevel, std::max(leagueStage, 0));
    if (!addGoldDeviation) {
        return gold;
    }
    // The top of the gold range.
    const float spread = data.SoftCurrencyAmountDeviationPercentage * static_cast<float>(gold) +
                         static_cast<float>(data.SoftCurrencyAmountDeviationCount);
    // The percentage is a fraction of the base amount: with 200 gold, 0.25 and a fixed deviation
    // of 5, the spread is 55 and the result 255.
    return gold + static_cast<std::int32_t>(std::nearbyint(spread));
}

// Returns an empty list when the table or the distribution is missing, which the presenter's loops
// take as nothing to write.
ByRarity<float> ApproximateLootboxRewardsModel::CardsChance(const DataContainers::ChestServerData& data,
                                                            std::int32_t leagueStage) {
    ByRarity<float> chances;
    if (!data.CardsAquiringParametersPerLevel || data.CardsAquiringParametersPerLevel->empty()) {
        return chances;
    }
    const auto& parameters =
        ListExtensions::TryGetElementById(*data.CardsAquiringParametersPerLevel, std::max(leagueStage, 0));
    if (!parameters.PackedRarityProbabilityDistibution) {
        return chances;
    }
    const auto& distribution = *parameters.PackedRarityProbabilityDistibution;
    // The position in the distribution is the rarity's numeric value, so the order of the
    // CardRarity constants has to match the data.
    for (std::size_t k = 0; k < distribution.size(); ++k) {
        chances.emplace_back(static_cast<CardRarity>(k), distribution[k]);
    }
    return chances;
}

// Turns an expected number of cards into the one displayed. Below 3 the fraction is dropped, so
// that the display does not promise too much: 0.9 gives 0, 1.7 gives 1 and 2.6 gives 2. Exactly 1
// and 2 miss both ranges and come out unchanged from the rounding at the end. Above that the
// nearest number counts, so 3.6 gives 4; in the default rounding mode a half goes to the even
// neighbour, so 4.5 gives 4.
std::int32_t ApproximateLootboxRewardsModel::CardCount(float expected) {
    if (expected < 1.0F) {
        return 0;
    }
    if (expected > 1.0F && expected < 2.0F) {
        return 1;
    }
    if (expected > 2.0F && expected < 3.0F) {
        return 2;
    }
    return static_cast<std::int32_t>(std::nearbyint(expected));
}

// Reads the same distribution as CardsChance, but takes each value as an expected number of cards
// instead of a probability.
ByRarity<std::int32_t> ApproximateLootboxRewardsModel::CardsCount(const DataContainers::ChestServerData& data,
                                                                  std::int32_t leagueStage) {
    ByRarity<std::int32_t> counts;
    for (const auto& [rarity, expected] : CardsChance(data, leagueStage)) {
        counts.emplace_back(rarity, CardCount(expected));
    }
    return counts;
}

std::int32_t ApproximateLootboxRewardsModel::GetGoldCount(std::int32_t leagueStage, bool addGoldDeviation) {
    return _data ? GoldCount(*_data, leagueStage, addGoldDeviation) : 0;
}

// Without data this is an empty list and not a list of zeros, unlike the exact model's result.
ByRarity<std::int32_t> ApproximateLootboxRewardsModel::GetCardsCount(std::int32_t leagueStage) {
    return _data ? CardsCount(*_data, leagueStage) : ByRarity<std::int32_t>{};
}

ByRarity<float> ApproximateLootboxRewardsModel::GetCardsChance(std::int32_t leagueStage) {
    return _data ? CardsChance(*_data, leagueStage) : ByRarity<float>{};
}

// Falls back to stage 0 when there is no adapter or no league, so a preview is still possible
// then.
std::int32_t ApproximateLootboxRewardsModel::GetPlayerLeagueStage() {
    auto league = _playerClientDataAdapter ? _playerClientDataAdapter->League() : nullptr;
    return league ? league->GetGlobalStageId() : 0;
}

std::int32_t ExactLootboxRewardsModel::GetGoldCount() {
    return _data ? _data->SoftCurrencyAmount : 0;
}

ByRarity<std::int32_t> ExactLootboxRewardsModel::GetCardsCount() {
    ByRarity<std::int32_t> counts;
    // All four rarities are entered with 0 first, so that the presenter also reaches the rows of
    // rarities the chest does not contain.
    for (CardRarity rarity : {CardRarity::Common, CardRarity::Rare, CardRarity::Epic, CardRarity::Legendary}) {
        counts.emplace_back(rarity, 0);
    }
    if (!_data || !_registryDataAdapter) {
        return counts;
    }
    for (const auto& card : _data->Cards()) {
        // The chest's card holds only an id and a count for this purpose; the rarity comes from
        // the registry. A null card or an id without a record is left out of the sums.
        auto record = card ? _registryDataAdapter->GetDataById<DataContainers::CardServerData>(card->Id) : nullptr;
        if (!record) {
            continue;
        }
        for (auto& [rarity, count] : counts) {
            if (rarity == record->Rarity()) {
                // Cards of one rarity add up: two different rare cards with counts 3 and 4 show as
                // 7.
                count += card->Count;
            }
        }
    }
    return counts;
}

namespace {

// Does nothing when the label is not set or no longer exists, so the setters need no check of
// their own.
void Write(const Engine::Ref<Engine::Text>& label, std::string text) {
    if (Engine::Text* shown = label.Get()) {
        shown->setText(std::move(text));
    }
}

// Puts the number into the localized text. If the formatting yields no value, the bare number is
// shown instead.
std::string LegendaryChance(std::int32_t chance) {
    return TryFormatValues(Localization::GetText(LootboxRewardsView::LegendaryChanceKey), chance)
        .value_or(std::to_string(chance));
}

} // namespace

// The pointer leads into _cards, so it must not be kept across an insertion, which may move the
// entries. Null means the view has no row for this rarity, and the setters then do nothing.
LootboxRewardsView::ItemsByRarity* LootboxRewardsView::Entry(CardRarity rarity) {
    auto found = std::find_if(_cards.begin(), _cards.end(), [rarity](const auto& e) { return e.Rarity == rarity; });
    return found == _cards.end() ? nullptr : &*found;
}

LootboxRewardsView& AddLootboxRewardsView(Engine::GameObject& parent, const std::string& goldName) {
    // One row a reward, top down from the parent's origin, each with its caption on the left, so that no two
    // numbers share a spot and each says what it counts.
    float rowY = 0.0F;
    // Captures rowY by reference and moves it on with each call, so the order of the calls is the
    // order on screen. With a row height of 40 the rows would lie at 0, -40, -80 and so on.
    const auto label = [&](const std::string& name, const char* captionKey) {
        Engine::GameObject& row = Engine::CreateUIChild(parent, name);
        Engine::RectOf(row).setSizeDelta(RewardsRowSize);
        Engine::RectOf(row).setAnchoredPosition({0.0F, rowY});
        rowY -= RewardsRowSize.y;
        auto* text = row.AddComponent<Engine::Text>();
        // Keeps the text from catching input meant for what lies beneath it; the caption gets the
        // same setting.
        text->setRaycastTarget(false);
        text->setAlignment(Engine::TextAlignment::Right);
        Engine::GameObject& captionObject = Engine::CreateUIChild(row, "Caption");
        // As large as the row itself, so the left-aligned caption and the right-aligned number
        // share one line.
        Engine::RectOf(captionObject).setSizeDelta(RewardsRowSize);
        auto* caption = captionObject.AddComponent<Engine::Text>();
        caption->setRaycastTarget(false);
        caption->setAlignment(Engine::TextAlignment::Left);
        captionObject.AddComponent<LocalizedText>(captionKey);
        return text;
    };
    auto* view = parent.AddComponent<LootboxRewardsView>();
    view->_goldText = label(goldName, "UI_SHOP_INAPP_TXT_GOLD");
    // Sits on the row object, which is also the caption's parent, so ShowGoldCount works on the
    // row and not just on the number.
    view->_goldCanvasGroup = view->_goldText.Get()->gameObject().AddComponent<Engine::CanvasGroup>();
    for (const auto& [rarity, name, captionKey] :
         {std::tuple{CardRarity::Common, "Common", "UI_CARDS_INFO_TXT_COMMON"},
          std::tuple{CardRarity::Rare, "Rare", "UI_CARDS_INFO_TXT_RARE"},
          std::tuple{CardRarity::Epic, "Epic", "UI_CARDS_INFO_TXT_EPIC"},
          std::tuple{CardRarity::Legendary, "Legendary", "UI_CARDS_INFO_TXT_LEGENDARY"}}) {
        Engine::Text* text = label(name, captionKey);
        view->_cards.push_back({rarity, text, text->gameObject().AddComponent<Engine::CanvasGroup>()});
    }
    return *view;
}

// Builds one container per reward with the number as its child. The containers are what the view
// switches on and off, so anything added to a line later disappears with it. No positions are set
// here.
StackedLootboxRewardsView& AddStackedLootboxRewardsView(Engine::GameObject& parent, bool shortChance) {
    const auto count = [](Engine::GameObject& container) {
        auto* text = Engine::CreateUIChild(container, "Count").AddComponent<Engine::Text>();
        text->setRaycastTarget(false);
        return text;
    };
    auto* view = parent.AddComponent<StackedLootboxRewardsView>();
    view->_short = shortChance;
    Engine::GameObject& gold = Engine::CreateUIChild(parent, "Gold");
    view->_goldContainer = &gold;
    view->_goldText = count(gold);
    for (const auto& [rarity, name] :
         {std::pair{CardRarity::Common, "Common"}, std::pair{CardRarity::Rare, "Rare"},
          std::pair{CardRarity::Epic, "Epic"}, std::pair{CardRarity::Legendary, "Legendary"}}) {
        Engine::GameObject& line = Engine::CreateUIChild(parent, name);
        view->_cards.push_back({rarity, count(line), &line});
    }
    return *view;
}

void LootboxRewardsView::SetCardCount(CardRarity rarity, std::int32_t count) {
    if (ItemsByRarity* entry = Entry(rarity)) {
        Write(entry->Text, std::to_string(count));
    }
}

// Writes into the same label as SetCardCount, so for one rarity the later of the two calls decides
// what is read.
void LootboxRewardsView::SetCardChance(CardRarity rarity, std::int32_t chance) {
    if (ItemsByRarity* entry = Entry(rarity)) {
        Write(entry->Text, LegendaryChance(chance));
    }
}

void LootboxRewardsView::SetGoldCount(std::int32_t count) {
    Write(_goldText, std::to_string(count));
}

// An absent reward stays visible but dimmed, so the rows keep their places.
void LootboxRewardsView::ShowCardCount(CardRarity rarity, bool show) {
    ItemsByRarity* entry = Entry(rarity);
    if (Engine::CanvasGroup* group = entry ? entry->CanvasGroup.Get() : nullptr) {
        group->setAlpha(show ? 1.0F : DimmedAlpha);
    }
}

void LootboxRewardsView::ShowGoldCount(bool show) {
    if (Engine::CanvasGroup* group = _goldCanvasGroup.Get()) {
        group->setAlpha(show ? 1.0F : DimmedAlpha);
    }
}

StackedLootboxRewardsView::ItemsByRarity* StackedLootboxRewardsView::Entry(CardRarity rarity) {
    auto found = std::find_if(_cards.begin(), _cards.end(), [rarity](const auto& e) { return e.Rarity == rarity; });
    return found == _cards.end() ? nullptr : &*found;
}

void StackedLootboxRewardsView::SetCardCount(CardRarity rarity, std::int32_t count) {
    if (ItemsByRarity* entry = Entry(rarity)) {
        Write(entry->Text, std::to_string(count));
    }
}

void StackedLootboxRewardsView::SetCardChance(CardRarity rarity, std::int32_t chance) {
    if (ItemsByRarity* entry = Entry(rarity)) {
        // The short form shows only the number, such as 25%; the long form uses the localized
        // text.
        Write(entry->Text, _short ? std::to_string(chance) + "%" : LegendaryChance(chance));
    }
}

void StackedLootboxRewardsView::SetGoldCount(std::int32_t count) {
    Write(_goldText, std::to_string(count));
}

// Switches the whole container off, unlike LootboxRewardsView, which only lowers the alpha.
void StackedLootboxRewardsView::ShowCardCount(CardRarity rarity, bool show) {
    ItemsByRarity* entry = Entry(rarity);
    if (Engine::GameObject* container = entry ? entry->Container.Get() : nullptr) {
        container->SetActive(show);
    }
}

void StackedLootboxRewardsView::ShowGoldCount(bool show) {
    if (Engine::GameObject* container = _goldContainer.Get()) {
        container->SetActive(show);
    }
}

void ApproximateLootboxRewardsPresenter::SetData(std::shared_ptr<DataContainers::ChestServerData> data) {
    // The shorter overloads only fill in defaults, here the player's own stage and the top of the
    // gold range, and end in the one with three parameters.
    SetData(std::move(data), _approximateLootboxRewardsModel->GetPlayerLeagueStage(), true);
}

void ApproximateLootboxRewardsPresenter::SetData(std::shared_ptr<DataContainers::ChestServerData> data,
                                                 std::int32_t leagueStage) {
    SetData(std::move(data), leagueStage, true);
}

void ApproximateLootboxRewardsPresenter::SetData(std::shared_ptr<DataContainers::ChestServerData> data,
                                                 std::int32_t leagueStage, bool addGoldDeviation) {
    // Has to come first, because the getters below compute from the data stored here.
    _approximateLootboxRewardsModel->SetData(std::move(data));
    const std::int32_t gold = _approximateLootboxRewardsModel->GetGoldCount(leagueStage, addGoldDeviation);
    _lootboxRewardsView->SetGoldCount(gold);
    _lootboxRewardsView->ShowGoldCount(gold > 0);
    for (const auto& [rarity, count] : _approximateLootboxRewardsModel->GetCardsCount(leagueStage)) {
        // Unless an exact number is wanted, the legendary row shows a chance. It is skipped here
        // and filled by the loop further down.
        if (rarity == CardRarity::Legendary && !_legendaryExact) {
            continue;
        }
        _lootboxRewardsView->SetCardCount(rarity, count);
        _lootboxRewardsView->ShowCardCount(rarity, count > 0);
    }
    // The loop above has already written the legendary count, which the chance would overwrite.
    if (_legendaryExact) {
        return;
    }
    for (const auto& [rarity, chance] : _approximateLootboxRewardsModel->GetCardsChance(leagueStage)) {
        if (rarity == CardRarity::Legendary) {
            // The fraction becomes a whole percentage, so 0.25 is shown as 25. Visibility depends
            // on the unrounded chance.
            _lootboxRewardsView->SetCardChance(rarity, static_cast<std::int32_t>(std::nearbyint(chance * 100.0F)));
            _lootboxRewardsView->ShowCardCount(rarity, chance > 0.0F);
        }
    }
}

// Needs neither a stage nor a deviation, since the chest's contents are already fixed. The
// legendary row shows a count here like the others.
void ExactLootboxRewardsPresenter::SetData(std::shared_ptr<Models::ChestModel> data) {
    _exactLootboxRewardsModel->SetData(std::move(data));
    const std::int32_t gold = _exactLootboxRewardsModel->GetGoldCount();
    _lootboxRewardsView->SetGoldCount(gold);
    _lootboxRewardsView->ShowGoldCount(gold > 0);
    // The model lists all four rarities even for a null chest, so old numbers are overwritten with
    // 0 and the rows marked as absent.
    for (const auto& [rarity, count] : _exactLootboxRewardsModel->GetCardsCount()) {
        _lootboxRewardsView->SetCardCount(rarity, count);
        _lootboxRewardsView->ShowCardCount(rarity, count > 0);
    }
}

} // namespace VT::MainMenu::Lootbox
