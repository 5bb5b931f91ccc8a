#include "menu/chests/BuyChestRewards.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/chests/LootboxRewards.h"
#include "menu/shop/purchase/BuyItemViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <memory>
#include <string>
#include <utility>

namespace VT::MainMenu::Lootbox {

namespace {

Engine::Text* RewardText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

} // namespace

void AddBuyChestRewards(Engine::GameObject& menuCanvas) {
    for (Shop::BuyChestView* window : menuCanvas.GetComponentsInChildren<Shop::BuyChestView>(true)) {
        Engine::GameObject& rewards = Engine::CreateUIChild(window->gameObject(), "Rewards");
        auto* view = rewards.AddComponent<LootboxRewardsView>();
        view->_goldText = RewardText(rewards, "Gold");
        view->_goldCanvasGroup = view->_goldText.Get()->gameObject().AddComponent<Engine::CanvasGroup>();
        const std::pair<CardRarity, const char*> rarities[] = {{CardRarity::Common, "Common"},
                                                               {CardRarity::Rare, "Rare"},
                                                               {CardRarity::Epic, "Epic"},
                                                               {CardRarity::Legendary, "Legendary"}};
        for (const auto& [rarity, name] : rarities) {
            Engine::Text* text = RewardText(rewards, name);
            view->_cards.push_back({rarity, text, text->gameObject().AddComponent<Engine::CanvasGroup>()});
        }
        auto* model = rewards.AddComponent<ApproximateLootboxRewardsModel>();
        model->Construct(PlayerClientDataAdapter::Instance());
        auto* presenter = rewards.AddComponent<ApproximateLootboxRewardsPresenter>();
        presenter->Construct(*model, *view);
        window->_approximateLootboxRewardsPresenter =
            [presenter = Engine::Ref<ApproximateLootboxRewardsPresenter>(presenter)](
                const std::shared_ptr<DataContainers::ChestServerData>& chest) {
                if (ApproximateLootboxRewardsPresenter* live = presenter.Get()) {
                    live->SetData(chest);
                }
            };
    }
}

} // namespace VT::MainMenu::Lootbox
