/*
 * Builds the object trees that flying currency needs, one for the menu and one for the battle, and
 * starts the battle's gold flight. Both builders register the shared element templates, add a
 * BuyCurrencyAnimation, then point its targets and shines at counters made by AddCounter.
 * FlyBattleGold takes no tree as an argument: it finds the counter and the flight through their
 * static instances and does nothing while either is absent.
 */
#include "menu/cards/currency/CurrencyUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "data/meta/CurrencyServerData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/ExcessCards.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <memory>
#include <string>

namespace VT::MainMenu {

namespace {

// Over the game-over windows' canvas (500), whose gold banner the battle's gold flies from.
constexpr int BattleFlightSortingOrder = 501;
// Icons of one battle's gold flight.
constexpr std::int32_t BattleGoldIcons = 10;

// BuildElement is registered under these paths and UseElements hands the same ones to the
// animation, so the two sides must keep sharing the constants.
constexpr const char* GemElement = "Prefabs/Menu/Currency/GemElement";
constexpr const char* GoldElement = "Prefabs/Menu/Currency/GoldElement";
constexpr const char* QuestPointElement = "Prefabs/Menu/Currency/QuestPointElement";

// All three currencies use this bare image. Raycasts are off so that a flying icon never takes a
// tap meant for what lies under it.
void BuildElement(Engine::GameObject& root) {
    root.AddComponent<Engine::Image>()->setRaycastTarget(false);
}

// A counter's text, its icon (where the currency lands) and the shine over it.
template <class Counter> Counter& AddCounter(Engine::GameObject& parent, std::string name, Engine::Vector2 anchor) {
    Engine::GameObject& object =
        Engine::PinToParent(Engine::CreateUIChild(parent, std::move(name)), anchor, {260.0F, 90.0F});
    auto* counter = object.AddComponent<Counter>();
    counter->_text = Engine::CreateUIChild(object, "Text").AddComponent<Engine::Text>();
    // Pinned to the middle of the counter's left edge. This rect, not the counter's, becomes the
    // flight's target.
    Engine::GameObject& icon = Engine::PinToParent(Engine::CreateUIChild(object, "Icon"), {0.0F, 0.5F}, {80.0F, 80.0F});
    icon.AddComponent<Engine::Image>()->setRaycastTarget(false);
    counter->_iconTransform = &Engine::RectOf(icon);
    return *counter;
}

Engine::Image* AddShine(Engine::GameObject& counter) {
    auto* shine = Engine::StretchOverParent(Engine::CreateUIChild(counter, "Shine")).AddComponent<Engine::Image>();
    // White with zero alpha: the shine stays invisible until a landing raises its alpha.
    shine->setColor(Engine::Color(1, 1, 1, 0));
    shine->setRaycastTarget(false);
    return shine;
}

// Registers before handing out the paths, so a flight can't ask for a template that does not exist
// yet.
void UseElements(BuyCurrencyAnimation& animation) {
    RegisterCurrencyElementTemplates();
    animation.gemElementTemplate = GemElement;
    animation.goldElementTemplate = GoldElement;
    animation.questPointElementTemplate = QuestPointElement;
}

} // namespace

void RegisterCurrencyElementTemplates() {
    for (const char* path : {GemElement, GoldElement, QuestPointElement}) {
        // Both builders come through here, so a path already registered is left as it is.
        if (!Engine::ObjectTemplates::Contains(path)) {
            Engine::ObjectTemplates::Register(path, BuildElement);
        }
    }
}

Engine::GameObject& AddCurrencyFlights(Engine::GameObject& menuCanvas) {
    Engine::GameObject& root = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "CurrencyFlights"));
    // The flight first: the counters follow its landings when they start.
    Engine::GameObject& flights = Engine::StretchOverParent(Engine::CreateUIChild(root, "BuyCurrencyAnimation"));
    auto* animation = flights.AddComponent<BuyCurrencyAnimation>();
    UseElements(*animation);
    auto& gold = AddCounter<FakeCoinsPanelView>(root, "FakeCoinsPanel", {0.5F, 1.0F});
    auto& gems = AddCounter<FakeGemsPanelView>(root, "FakeGemsPanel", {0.85F, 1.0F});
    // The flight was created before the counters, so its targets and shines can only be filled in
    // now.
    animation->goldTarget = gold._iconTransform.Get();
    animation->gemTarget = gems._iconTransform.Get();
    animation->goldShine = AddShine(gold.gameObject());
    animation->gemShine = AddShine(gems.gameObject());
    // The checker pays through the gold counter and the flight built just above.
    root.AddComponent<CardsChecker>();
    return root;
}

Engine::GameObject& AddBattleCurrencyFlight() {
    Engine::GameObject& root = Engine::CreateUIObject("BattleCurrencyFlight");
    // Its kind is set before it registers.
    root.SetActive(false);
    root.AddComponent<Engine::Canvas>()->setSortingOrder(BattleFlightSortingOrder);
    auto* animation = root.AddComponent<BuyCurrencyAnimation>();
    // Left at its default, the component would compete for the menu's instance instead.
    animation->_instanceType = BuyCurrencyInstanceType::Battle;
    UseElements(*animation);
    auto& gold = AddCounter<FakeEndBattleCoinsPanelView>(root, "FakeEndBattleCoinsPanel", {0.5F, 1.0F});
    animation->goldTarget = gold._iconTransform.Get();
    animation->goldShine = AddShine(gold.gameObject());
    // Activated last, when kind, templates, target and shine are all in place.
    root.SetActive(true);
    return root;
}

void FlyBattleGold(const Engine::Transform& from, std::int32_t gold) {
    FakeEndBattleCoinsPanelView* counter = FakeEndBattleCoinsPanelView::Instance();
    BuyCurrencyAnimation* flight = BuyCurrencyAnimation::BattleInstance();
    if (!counter || !flight || gold <= 0) {
        return;
    }
    // The profile already holds the gold: the counter starts from the balance before it.
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    // With a balance of 1250 after winning 50, the counter starts at 1200 and the ten icons bring
    // 5 each. Without a profile the balance falls back to the gold itself, so the counter starts
    // at 0.
    const std::int32_t balance = profile ? profile->Monet().Value() : gold;
    counter->Monet = balance - gold;
    counter->Show();
    DataContainers::CurrencyServerData currency;
    currency.Id = "gold";
    currency.PriceType = DataContainers::PriceType::Gold;
    // Here the field is the number of icons, not the amount. Fewer than ten gold fly as one icon
    // per coin.
    currency.ShardCount = BattleGoldIcons;
    const Engine::Vector3 start = from.position();
    flight->Animate(flight->CreateAnimation({start.x, start.y}, currency, counter->Monet, gold), false);
}

} // namespace VT::MainMenu
