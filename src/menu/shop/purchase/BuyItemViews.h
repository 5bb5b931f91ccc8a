#pragma once

// The faces of the chest and currency buy windows: title, rewards, the before and after looks, the sounds and
// glows of a bought chest, and the currency that flies from the tile into its counter.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
class UISoundPlayer;
} // namespace VT

namespace VT::DataContainers {
class ChestServerData;
class CurrencyServerData;
} // namespace VT::DataContainers

namespace VT::TweenControllerClasses {
class TweenController;
}

namespace VT::MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}

namespace VT::Shop {

class IBuyChestView {
public:
    virtual ~IBuyChestView() = default;
    virtual void SetTitle(const std::string& friendlyName) = 0;
    virtual void SetRewards(const std::shared_ptr<DataContainers::ChestServerData>& chest) = 0;
    virtual void DrawChestView(const std::shared_ptr<DataContainers::ChestServerData>& chest) = 0;
    virtual void SetActivePrePurchasedItems() = 0;
    virtual void InitAnimation() = 0;
    virtual void PlayPurchasedSound(const std::string& purchaseSound) = 0;
    virtual void SetActivePurchasedItems() = 0;
    virtual void PlayEffects() = 0;
    virtual void HarvestChest() = 0;
};

class BuyChestView : public Engine::MonoBehaviour, public IBuyChestView {
public:
    static constexpr const char* TapSound = "ui_tap_button";

    Engine::Ref<Engine::Text> _itemTitleText;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _chestDataView;
    Engine::Ref<Engine::GameObject> _prePurchasedItems;
    Engine::Ref<Engine::GameObject> _purchasedItems;
    std::string _itemTitleFormat;
    std::string _itemSubTitleFormat;
    // The chest's approximate rewards; the chests unit, which stands on the shop, draws them.
    std::function<void(const std::shared_ptr<DataContainers::ChestServerData>&)> _approximateLootboxRewardsPresenter;

    void SetTitle(const std::string& friendlyName) override;
    void SetRewards(const std::shared_ptr<DataContainers::ChestServerData>& chest) override;
    void DrawChestView(const std::shared_ptr<DataContainers::ChestServerData>& chest) override;
    void SetActivePrePurchasedItems() override;
    void InitAnimation() override;
    void PlayPurchasedSound(const std::string& purchaseSound) override;
    void SetActivePurchasedItems() override;
    void PlayEffects() override;
    // Opens the chest the purchase left in the profile, in the chest harvest window.
    void HarvestChest() override;

protected:
    void Awake() override;

private:
    TweenControllerClasses::TweenController* Tweens();

    Engine::Ref<TweenControllerClasses::TweenController> _tweenController;
    Engine::Ref<UISoundPlayer> _soundPlayer;
};

class IBuyCurrencyView {
public:
    virtual ~IBuyCurrencyView() = default;
    virtual void SetTitle(const std::string& nameId) = 0;
    virtual void SetCount(int count) = 0;
    virtual void SetPriceType(DataContainers::PriceType priceType) = 0;
    virtual void SetData(const std::shared_ptr<DataContainers::CurrencyServerData>& currency) = 0;
    virtual void InitAnimation(const DataContainers::CurrencyServerData& currency, int count,
                               const Engine::RectTransform* spawnTransform) = 0;
    virtual void PlayAnimation() = 0;
};

class BuyCurrencyView : public Engine::MonoBehaviour, public IBuyCurrencyView, public Engine::IInjectable {
    VT_INJECTABLE(BuyCurrencyView);

public:
    static constexpr const char* GoldLabelKey = "UI_SHOP_INAPP_TXT_GOLD";
    static constexpr const char* GemsLabelKey = "UI_SHOP_INAPP_TXT_GEMS";

    Engine::Ref<Engine::Text> _itemTitleText;
    Engine::Ref<Engine::Text> _currencyCount;
    Engine::Ref<Engine::Text> _currencyLabel;
    Engine::Ref<Engine::Image> _currencyIconImage;
    std::string _itemTitleFormat;
    std::shared_ptr<Engine::Sprite> _goldIcon;
    std::shared_ptr<Engine::Sprite> _gemsIcon;

    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter) {
        _playerClientDataAdapter = &playerClientDataAdapter;
    }
    void SetTitle(const std::string& nameId) override;
    void SetCount(int count) override;
    void SetPriceType(DataContainers::PriceType priceType) override;
    void SetData(const std::shared_ptr<DataContainers::CurrencyServerData>& currency) override;
    // The counter starts from the balance less the count: the currency is credited before it flies. A currency
    // other than gold or gems prepares nothing (logged).
    void InitAnimation(const DataContainers::CurrencyServerData& currency, int count,
                       const Engine::RectTransform* spawnTransform) override;
    void PlayAnimation() override;
    bool Prepared() const { return _animationParam.has_value(); }

private:
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    std::optional<MainMenu::BuyCurrencyAnimation::CurrencyAnimationParams> _animationParam;
};

// The chest window's face on the window's object: title, chest picture, the before and after looks, the sound
// player and the glows of the purchase.
void AddChestBuyParts(Engine::GameObject& window);
// The currency window's face on the window's object: title, count, label and icon.
void AddCurrencyBuyParts(Engine::GameObject& window);

} // namespace VT::Shop
