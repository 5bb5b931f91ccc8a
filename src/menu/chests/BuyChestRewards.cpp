/*
 * Puts a model, a view and a presenter for approximate chest rewards into two places of the shop,
 * with the chest to preview arriving in different ways. A buy window is wired once and then gets
 * its chest through a callback each time that callback runs. A store tile gets a maker function
 * instead, which builds the preview for the record it is handed and fills it at once. Both draw on
 * the same player data adapter.
 */
#include "menu/chests/BuyChestRewards.h"

#include "core/util/KLogger.h"
#include "data/meta/ChestServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "menu/chests/LootboxRewards.h"
#include "menu/shop/purchase/BuyItemViews.h"
#include "menu/shop/store/StoreTemplates.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <memory>

namespace VT::MainMenu::Lootbox {

void AddBuyChestRewards(Engine::GameObject& menuCanvas) {
    for (Shop::BuyChestView* window : menuCanvas.GetComponentsInChildren<Shop::BuyChestView>(true)) {
        Engine::GameObject& rewards = Engine::CreateUIChild(window->gameObject(), "Rewards");
        // Below the chest's picture, its rows running down towards the buy button.
        Engine::RectOf(rewards).setAnchoredPosition({0.0F, -40.0F});
        LootboxRewardsView& view = AddLootboxRewardsView(rewards, "Gold");
        auto* model = rewards.AddComponent<ApproximateLootboxRewardsModel>();
        model->Construct(PlayerClientDataAdapter::Instance());
        auto* presenter = rewards.AddComponent<ApproximateLootboxRewardsPresenter>();
        presenter->Construct(*model, view);
        // The window keeps this callback, so it holds an engine reference to the presenter instead
        // of a plain pointer.
        window->_approximateLootboxRewardsPresenter =
            [presenter = Engine::Ref<ApproximateLootboxRewardsPresenter>(presenter)](
                const std::shared_ptr<DataContainers::ChestServerData>& chest) {
                // An empty reference means the presenter is gone, and the chest is then dropped
                // without a trace.
                if (ApproximateLootboxRewardsPresenter* live = presenter.Get()) {
                    live->SetData(chest);
                }
            };
    }
}

void AddStoreChestRewards(Engine::GameObject& menuCanvas) {
    auto* templates = menuCanvas.GetComponentInChildren<Shop::StoreTemplates>(true);
    if (!templates) {
        KLogger::LogError("AddStoreChestRewards: the menu canvas has no store");
        return;
    }
    // Nothing is built here: the maker runs later, once per call, and captures nothing, so it
    // doesn't depend on this function's locals.
    templates->_chestItemRewardsMaker = [](Engine::GameObject& item, const Shop::ItemRecord& record) {
        // A record of another kind, or an empty one, casts to null and its tile stays without a
        // rewards object.
        auto chest = std::dynamic_pointer_cast<DataContainers::ChestServerData>(record);
        if (!chest) {
            return;
        }
        Engine::GameObject& rewards = Engine::CreateUIChild(item, "Rewards");
        StackedLootboxRewardsView& view = AddStackedLootboxRewardsView(rewards, true);
        auto* model = rewards.AddComponent<ApproximateLootboxRewardsModel>();
        model->Construct(PlayerClientDataAdapter::Instance());
        auto* presenter = rewards.AddComponent<ApproximateLootboxRewardsPresenter>();
        presenter->Construct(*model, view);
        presenter->SetData(chest);
    };
}

} // namespace VT::MainMenu::Lootbox
