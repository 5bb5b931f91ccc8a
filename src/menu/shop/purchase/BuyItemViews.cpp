/*
 * Builds the chest and currency faces of the buy window and plays their purchase effects. The
 * chest view swaps a group of objects shown before the purchase for one shown after it, and runs
 * glow tweens that AddChestBuyParts registered by name. The currency view works in two steps:
 * InitAnimation computes and stores the flight's parameters and sets the counter back, then
 * PlayAnimation uses them up. Calling PlayAnimation without a successful InitAnimation before it
 * does nothing. Absent texts, icons and services are skipped, so a partly built window still shows
 * what it has.
 */
#include "menu/shop/purchase/BuyItemViews.h"

#include "app/TweenController.h"
#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/views/ChestItemLeagueView.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/facade/PlayerClientDataAdapter.h"

namespace VT::Shop {

namespace {

void ShowText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* target = text.Get()) {
        target->setText(value);
    }
}

// The localized format filled with the already localized name; an empty format shows the name alone.
std::string TitleText(const std::string& format, const std::string& name) {
    // A format that cannot be filled also falls back to the bare name.
    return format.empty() ? name : TryFormatValues(Localization::GetText(format), name).value_or(name);
}

void ShowObject(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

// A label takes no taps: the window's buttons lie under its captions.
Engine::Text* MakeLabel(Engine::GameObject& parent, const std::string& name) {
    auto* label = Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
    label->setRaycastTarget(false);
    return label;
}

} // namespace

// The tween names registered here must match those in InitAnimation and PlayEffects, which find
// the entries by name only.
void AddChestBuyParts(Engine::GameObject& window) {
    using TweenControllerClasses::TweenAnimationType;
    auto* tweens = window.AddComponent<TweenControllerClasses::TweenController>();
    window.AddComponent<UISoundPlayer>();
    auto* view = window.AddComponent<BuyChestView>();
    view->_itemTitleText = MakeLabel(window, "Title");
    Engine::GameObject& chest = Engine::CreateUIChild(window, "Chest");
    view->_chestDataView = chest.AddComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    // The league the chest is bought in, the player's own, whose contents the window lists.
    chest.AddComponent<MainMenuClasses::View::BaseItemClasses::ChestItemLeagueView>()->_text =
        MakeLabel(chest, "League");
    view->_prePurchasedItems = &Engine::CreateUIChild(window, "PrePurchased");
    Engine::GameObject& purchased = Engine::CreateUIChild(window, "Purchased");
    // The window starts in its state before the purchase; SetActivePurchasedItems swaps the two
    // groups.
    purchased.SetActive(false);
    view->_purchasedItems = &purchased;

    Engine::GameObject& glow = Engine::CreateUIChild(chest, "Glow");
    Engine::GameObject& shine = Engine::CreateUIChild(chest, "Shine");
    auto* shineGroup = shine.AddComponent<Engine::CanvasGroup>();
    auto* effectGroup = Engine::CreateUIChild(chest, "EffectGlow").AddComponent<Engine::CanvasGroup>();
    // Every scale entry acts on the glow object, while the fades take their group as an argument.
    // The lambdas capture by reference, which holds because they are called only within this
    // function.
    const auto scale = [&](const char* id, float from, float to) {
        auto& entry = tweens->Add(id);
        entry.m_Type = TweenAnimationType::TransformScale;
        entry.m_TransformTarget = &glow.transform();
        entry.m_FloatInitValue = from;
        entry.m_FloatTargetValue = to;
        entry.m_DurationValue = 0.25F;
    };
    const auto fade = [&](const char* id, Engine::CanvasGroup* group, float from, float to) {
        auto& entry = tweens->Add(id);
        entry.m_Type = TweenAnimationType::CanvasGroupFade;
        entry.m_CanvasGroupTarget = group;
        entry.m_FloatInitValue = from;
        entry.m_FloatTargetValue = to;
        entry.m_DurationValue = 0.25F;
    };
    fade("EffectGlow", effectGroup, 0.0F, 1.0F);
    // The two scale entries meet at 1.2 and the two shine entries at 1, so the second pair takes
    // over without a jump. At the end the glow rests at scale 1 and the shine is invisible again.
    scale("ScaleGlow1", 0.0F, 1.2F);
    fade("ShineGlow1", shineGroup, 0.0F, 1.0F);
    scale("ScaleGlow2", 1.2F, 1.0F);
    fade("ShineGlow2", shineGroup, 1.0F, 0.0F);
}

void AddCurrencyBuyParts(Engine::GameObject& window) {
    // Placed on the window itself, next to the view, because SetData looks for it on the view's
    // own object.
    window.AddComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    auto* view = window.AddComponent<BuyCurrencyView>();
    view->_itemTitleText = MakeLabel(window, "Title");
    view->_currencyCount = MakeLabel(window, "Count");
    view->_currencyLabel = MakeLabel(window, "Label");
    view->_currencyIconImage = Engine::CreateUIChild(window, "Icon").AddComponent<Engine::Image>();
    // Both sprites are made up front, and SetPriceType only chooses between them.
    view->_goldIcon = Engine::Sprite::Create("icon_gold_pack", {160.0F, 160.0F});
    view->_gemsIcon = Engine::Sprite::Create("icon_gems_pack", {160.0F, 160.0F});
}

// ---- BuyChestView ----

void BuyChestView::Awake() {
    _tweenController = GetComponent<TweenControllerClasses::TweenController>();
    _soundPlayer = GetComponent<UISoundPlayer>();
}

TweenControllerClasses::TweenController* BuyChestView::Tweens() {
    // The window is handed its chest while still hidden, before this view wakes.
    if (!_tweenController.Get()) {
        _tweenController = GetComponent<TweenControllerClasses::TweenController>();
    }
    return _tweenController.Get();
}

void BuyChestView::SetTitle(const std::string& friendlyName) {
    // The subtitle is localized but not filled with any value. The line break is added even when
    // there is no subtitle, so the title text always ends in a second line, possibly empty.
    const std::string subtitle =
        _itemSubTitleFormat.empty() ? std::string() : Localization::GetText(_itemSubTitleFormat);
    ShowText(_itemTitleText, TitleText(_itemTitleFormat, Localization::GetText(friendlyName)) + "\n" + subtitle);
}

void BuyChestView::SetRewards(const std::shared_ptr<DataContainers::ChestServerData>& chest) {
    // The reward list is an optional callback; when it is not set the chest's contents are simply
    // not listed.
    if (_approximateLootboxRewardsPresenter) {
        _approximateLootboxRewardsPresenter(chest);
    }
}

void BuyChestView::DrawChestView(const std::shared_ptr<DataContainers::ChestServerData>& chest) {
    if (auto* view = _chestDataView.Get()) {
        view->SetData(chest);
    }
}

void BuyChestView::SetActivePrePurchasedItems() {
    // The other group is hidden first, so the two are not active together at any step.
    ShowObject(_purchasedItems, false);
    ShowObject(_prePurchasedItems, true);
}

void BuyChestView::SetActivePurchasedItems() {
    ShowObject(_prePurchasedItems, false);
    ShowObject(_purchasedItems, true);
}

void BuyChestView::InitAnimation() {
    if (auto* tweens = Tweens()) {
        // Only the opening entry of each pair is initialised; "ScaleGlow2" and "ShineGlow2" begin
        // where these two end.
        tweens->Init("ScaleGlow1");
        tweens->Init("ShineGlow1");
    }
}

void BuyChestView::PlayPurchasedSound(const std::string& purchaseSound) {
    // Looked up again here, as the sound may be asked for before Awake has cached the player.
    if (!_soundPlayer.Get()) {
        _soundPlayer = GetComponent<UISoundPlayer>();
    }
    if (UISoundPlayer* player = _soundPlayer.Get()) {
        // An empty sound name plays TapSound instead.
        player->Play(purchaseSound.empty() ? TapSound : purchaseSound);
    }
}

void BuyChestView::PlayEffects() {
    auto* tweens = Tweens();
    if (!tweens) {
        return;
    }
    // Runs on its own beside the sequence, so its length does not shift the glow steps.
    tweens->StartPlay("EffectGlow");
    auto sequence = Engine::Tweens::NewSequence();
    const auto add = [&](const char* id, bool join) {
        // An entry for which the controller gives no tween is left out and the rest of the
        // sequence is still built.
        if (auto tween = tweens->Play(id)) {
            join ? sequence->Join(tween) : sequence->Append(tween);
        }
    };
    // The first scale and shine run together, then the second pair: two steps of 0.25 s, 0.5 s in
    // all.
    add("ScaleGlow1", false);
    add("ShineGlow1", true);
    add("ScaleGlow2", false);
    add("ShineGlow2", true);
    // The sequence is a local that no member keeps for a later kill, so it is linked to this
    // object's lifetime instead.
    sequence->SetLink(gameObject());
}

void BuyChestView::HarvestChest() {
    if (Shell::IChestHarvestWindow* harvest = Shell::IChestHarvestWindow::Instance()) {
        harvest->HarvestOpening();
    } else {
        KLogger::LogWarning("BuyChestView: no chest harvest window; the bought chest waits in the profile");
    }
}

// ---- BuyCurrencyView ----

void BuyCurrencyView::SetTitle(const std::string& nameId) {
    ShowText(_itemTitleText, TitleText(_itemTitleFormat, Localization::GetText(nameId)));
}

void BuyCurrencyView::SetCount(int count) {
    ShowText(_currencyCount, std::to_string(count));
}

void BuyCurrencyView::SetPriceType(DataContainers::PriceType priceType) {
    // Every price type other than Gold is shown with the gems label and icon here, whereas
    // InitAnimation accepts Gold and Gem only.
    const bool gold = priceType == DataContainers::PriceType::Gold;
    ShowText(_currencyLabel, Localization::GetText(gold ? GoldLabelKey : GemsLabelKey));
    if (Engine::Image* icon = _currencyIconImage.Get()) {
        icon->setSprite(gold ? _goldIcon : _gemsIcon);
    }
}

void BuyCurrencyView::SetData(const std::shared_ptr<DataContainers::CurrencyServerData>& currency) {
    if (auto* view = GetComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>()) {
        view->SetData(currency);
    }
}

// Prepares the flight of the bought currency without starting it. It is to be called once the
// purchase is in the profile, because the amount before the purchase is worked out backwards from
// the balance.
void BuyCurrencyView::InitAnimation(const DataContainers::CurrencyServerData& currency, int count,
                                    const Engine::RectTransform* spawnTransform) {
    // Old parameters are dropped first, so that the early return below leaves PlayAnimation with
    // nothing to play.
    _animationParam.reset();
    const bool gold = currency.PriceType == DataContainers::PriceType::Gold;
    if (!gold && currency.PriceType != DataContainers::PriceType::Gem) {
        KLogger::LogError("BuyCurrencyView: " + currency.Id + " is neither gold nor gems and does not fly");
        return;
    }
    int balance = 0;
    if (_playerClientDataAdapter) {
        balance = gold ? _playerClientDataAdapter->Gold().Value() : _playerClientDataAdapter->Gems().Value();
    }
    // With a balance of 500 after buying 100, the flight and the counter start from 400.
    const int initialCount = balance - count;
    // Without a spawn transform the flight starts from a default position.
    const Engine::Vector3 from = spawnTransform ? spawnTransform->position() : Engine::Vector3{};
    if (MainMenu::BuyCurrencyAnimation* flight = MainMenu::BuyCurrencyAnimation::Instance()) {
        _animationParam = flight->CreateAnimation({from.x, from.y}, currency, initialCount, count);
        // Overrides whatever delay CreateAnimation put into the parameters, so the flight has none
        // of its own.
        _animationParam->delay = 0.0F;
    }
    // The counter is set back to the earlier amount even when there is no flight to play.
    if (MainMenu::FakeCurrencyPanelView* counter = MainMenu::FakeCurrencyPanelView::For(
            gold ? DataContainers::PriceType::Gold : DataContainers::PriceType::Gem)) {
        counter->ShowFrom(initialCount);
    }
}

void BuyCurrencyView::PlayAnimation() {
    MainMenu::BuyCurrencyAnimation* flight = MainMenu::BuyCurrencyAnimation::Instance();
    // The exchange empties the stored parameters, so a second call does not repeat the flight.
    // They are used up even when no flight object exists, and are not kept for later.
    if (auto params = std::exchange(_animationParam, std::nullopt); params && flight) {
        flight->Animate(std::move(*params), false);
    }
}

} // namespace VT::Shop
