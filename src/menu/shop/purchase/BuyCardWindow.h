#pragma once

// The card buy window's item: the card with its copies, title and rarity; on a purchase the card's count
// display is frozen while the ceremony counts the copies in, then follows the profile again.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"
#include "menu/shop/purchase/BuyWindow.h"

#include <memory>
#include <string>

namespace Engine {
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace VT::DataContainers {
class CardViewResources;
}

namespace VT::MainMenuClasses::View::BaseItemClasses {
class CardBuyAnimation;
class CardCountView;
} // namespace VT::MainMenuClasses::View::BaseItemClasses

namespace VT::Shop {

class CardItemHintPresenter;

class IBuyCardView {
public:
    virtual ~IBuyCardView() = default;
    virtual void SetTitle(const std::string& nameId) = 0;
    virtual void SetCardCount(int count) = 0;
    virtual void SetItemRarity(DataContainers::CardRarity rarity) = 0;
    virtual void DrawCardView(std::shared_ptr<DataContainers::CardServerData> card, int count, int cardAmount) = 0;
    virtual void PlayCardHinting() = 0;
    virtual void PlayBuyAnimation() = 0;
    virtual void PlayBuySound(DataContainers::CardRarity rarity) = 0;
    virtual void ClearBaseView() = 0;
    virtual void BlockCountUpdate(bool block) = 0;
};

class BuyCardView : public Engine::MonoBehaviour, public IBuyCardView {
public:
    Engine::Ref<Engine::Text> _itemTitleText;
    Engine::Ref<Engine::Text> _cardCountText;
    Engine::Ref<Engine::Text> _itemRarityText;
    // The parent of the drawn card, and the object template of the card (an item view with a count view).
    Engine::Ref<Engine::RectTransform> _viewTransform;
    std::string _cardViewTemplate;
    std::shared_ptr<const DataContainers::CardViewResources> _cardViewResources;
    Engine::UIEvent<std::string> _onPlayBuySound;
    Engine::UIEvent<> _onStartAnimation;
    Engine::UIEvent<> _onFinishAnimation;
    std::string _itemTitleFormat;

    void SetTitle(const std::string& nameId) override;
    void SetCardCount(int count) override;
    void SetItemRarity(DataContainers::CardRarity rarity) override;
    void DrawCardView(std::shared_ptr<DataContainers::CardServerData> card, int count, int cardAmount) override;
    void PlayCardHinting() override;
    void PlayBuyAnimation() override;
    void PlayBuySound(DataContainers::CardRarity rarity) override;
    void ClearBaseView() override;
    void BlockCountUpdate(bool block) override;

    MainMenuClasses::View::BaseItemClasses::CardCountView* CountView() const { return _cardCountView.Get(); }
    CardItemHintPresenter* Hint() const { return _cardHintingAnimation.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    MainMenuClasses::View::BaseItemClasses::CardBuyAnimation* Ceremony();
    void AnimationFinished();

    Engine::Ref<MainMenuClasses::View::BaseItemClasses::CardBuyAnimation> _cardBuyAnimation;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::CardCountView> _cardCountView;
    Engine::Ref<CardItemHintPresenter> _cardHintingAnimation;
    bool _subscribed = false;
};

class BuyCardPresenter : public Engine::MonoBehaviour, public IBuyItemPresenter, public Engine::IInjectable {
    VT_INJECTABLE(BuyCardPresenter);

public:
    void Construct(IBuyCardView& view) { _view = &view; }
    void CreateItem(IStoreBundleModel& model) override;
    void Prepare() override;
    void Success() override;
    void Fail() override;
    void Dispose() override;

private:
    IBuyCardView* _view = nullptr;
    DataContainers::CardRarity _cardRarity = DataContainers::CardRarity::Common;
};

// The card window's face and ceremony on the window's object: the view, the ceremony with its card, copies
// holder, after-purchase place, counter and close button, and the templates of the card and its copies.
void AddCardBuyParts(Engine::GameObject& window);

// "shop_buy_" and the rarity's name in lower case.
std::string CardBuySound(DataContainers::CardRarity rarity);

} // namespace VT::Shop
