#include "menu/chests/ChestsUnit.h"

#include "backend/client/BackendServices.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/ChestServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/chests/CheckContinueChestHarvest.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/ChestInfoWindow.h"
#include "menu/chests/ChestInfoWindowUnit.h"
#include "menu/chests/ChestSlotsUnit.h"
#include "menu/chests/CurrentServerTime.h"
#include "menu/chests/LevelUpWindow.h"
#include "menu/chests/LoginRewards.h"
#include "menu/chests/LootboxManagerModel.h"
#include "menu/chests/LootboxWindowHosts.h"
#include "menu/chests/RewardItems.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/home/HomeScreen.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace VT::MainMenu::Lootbox {

namespace {

using LoginRewards::LoginRewardItemPresenter;
using LoginRewards::LoginRewardItemView;

Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

template <class Target> void OnClick(Engine::GameObject& object, Target* target, void (Target::*handler)()) {
    object.AddComponent<Engine::Image>();
    object.AddComponent<Engine::Button>()->onClick().AddListener([ref = Engine::Ref<Target>(target), handler] {
        if (Target* live = ref.Get()) {
            (live->*handler)();
        }
    });
}

void AddRect(Engine::GameObject& root) {
    if (!root.GetComponent<Engine::RectTransform>()) {
        root.AddComponent<Engine::RectTransform>();
    }
}

// The login reward service of the backend registry that is current when it is asked.
class CurrentLoginRewardService final : public Services::ILoginRewardService {
public:
    bool IsReady() const override { return Service() && Service()->IsReady(); }
    bool IsCampaignStarted() const override { return Service() && Service()->IsCampaignStarted(); }
    bool IsCampaignOn() const override { return Service() && Service()->IsCampaignOn(); }
    RewardAcquired& OnRewardAcquired() override { return Service() ? Service()->OnRewardAcquired() : _none; }
    bool IsCampaignEnded() const override { return !Service() || Service()->IsCampaignEnded(); }
    std::shared_ptr<AsyncOperation<bool>> AcquireReward(std::shared_ptr<const Services::ILoginRewardData> reward,
                                                        std::int32_t dayNumber,
                                                        std::function<void(bool)> callback) override {
        if (Services::ILoginRewardService* service = Service()) {
            return service->AcquireReward(std::move(reward), dayNumber, std::move(callback));
        }
        if (callback) {
            callback(false);
        }
        return nullptr;
    }
    bool IsNewLoginRewardDay() const override { return Service() && Service()->IsNewLoginRewardDay(); }
    std::shared_ptr<AsyncOperation<bool>> RegisterNewLoginRewardDay(std::function<void(bool)> callback) override {
        if (Services::ILoginRewardService* service = Service()) {
            return service->RegisterNewLoginRewardDay(std::move(callback));
        }
        return nullptr;
    }
    std::vector<RewardStatus> GetRewardsStatus() const override {
        return Service() ? Service()->GetRewardsStatus() : std::vector<RewardStatus>{};
    }
    std::optional<TimeSpan> GetCampaignRemainingTime() const override {
        return Service() ? Service()->GetCampaignRemainingTime() : std::nullopt;
    }
    void Inject(std::shared_ptr<IPlayerClientDataAdapter> adapter) override {
        if (Services::ILoginRewardService* service = Service()) {
            service->Inject(std::move(adapter));
        }
    }

private:
    static Services::ILoginRewardService* Service() {
        if (!ServiceManager::Instance()) {
            return nullptr;
        }
        return dynamic_cast<Services::ILoginRewardService*>(ServiceManager::GetService<VT::LoginRewardService>().Get());
    }
    RewardAcquired _none;
};

Services::ILoginRewardService*& LoginRewardOverride() {
    static Services::ILoginRewardService* service = nullptr;
    return service;
}

Services::ILoginRewardService& LoginRewardServiceAccess() {
    static CurrentLoginRewardService service;
    return LoginRewardOverride() ? *LoginRewardOverride() : service;
}

ITutorialSystemAccess& Tutorial(Engine::GameObject& root) {
    auto* access = root.GetComponent<TutorialSystemAccess>();
    return access ? *access : *root.AddComponent<TutorialSystemAccess>();
}

// One tome look per chest kind of the game data, each with a tint of its own.
void AddTomeLooks(TomeController& tome) {
    static const Engine::Color Tints[] = {
        {0.55F, 0.35F, 0.2F, 1.0F}, {0.75F, 0.75F, 0.8F, 1.0F}, {0.95F, 0.75F, 0.2F, 1.0F}, {0.3F, 0.8F, 0.4F, 1.0F},
        {0.35F, 0.5F, 0.95F, 1.0F}, {0.7F, 0.3F, 0.9F, 1.0F},   {0.95F, 0.45F, 0.15F, 1.0F}};
    std::size_t index = 0;
    for (const auto& record : RegistryData::GetDataList<DataContainers::ChestServerData>()) {
        TomeController::TomesData look;
        look.Id = record->GUID;
        look.TomeColor = Tints[index++ % std::size(Tints)];
        Engine::GameObject& object = Engine::CreateUIChild(*tome._tomeMesh.Get(), "Look " + record->GUID);
        object.SetActive(false);
        look.Object.emplace_back(&object);
        tome._tomesDataArray.push_back(std::move(look));
    }
}

void BuildCurrencyPage(Engine::GameObject& root, DataContainers::PriceType type) {
    AddRect(root);
    auto* page = root.AddComponent<CurrencyRewardItem>();
    page->_priceType = type;
    page->_rewardCountLabel = AddText(root, "Count");
    page->_fromPosition = &Engine::CreateUIChild(root, "From").transform();
}

void BuildCardPage(Engine::GameObject& root) {
    AddRect(root);
    auto* page = root.AddComponent<CardsRewardItem>();
    page->_nameText = AddText(root, "Name");
    page->_rarityText = AddText(root, "Rarity");
    page->_cardView = &Engine::CreateUIChild(root, "Card");
    page->_cardSparks = &Engine::CreateUIChild(root, "Sparks");
    page->_legendaryCardCharge = &Engine::CreateUIChild(root, "LegendaryCharge");
    page->_cardSparks.Get()->SetActive(false);
    page->_legendaryCardCharge.Get()->SetActive(false);
}

void BuildResultPage(Engine::GameObject& root) {
    AddRect(root);
    auto* page = root.AddComponent<ResultRewardItem>();
    page->_gemItemTemplate = ChestTemplates::ResultGem;
    page->_goldItemTemplate = ChestTemplates::ResultGold;
    page->_cardItemTemplate = ChestTemplates::ResultCard;
    // Layout i has i + 1 slots.
    for (int count = 1; count <= ChestTemplates::ResultLayouts; ++count) {
        Engine::GameObject& layout = Engine::CreateUIChild(root, "Layout" + std::to_string(count));
        auto* positions = layout.AddComponent<ResultRewardPositions>();
        for (int slot = 0; slot < count; ++slot) {
            positions->_transforms.emplace_back(
                &Engine::CreateUIChild(layout, "Slot" + std::to_string(slot)).transform());
        }
        page->_resultRewardPositions.emplace_back(positions);
    }
}

void BuildResultCurrency(Engine::GameObject& root, DataContainers::PriceType type) {
    AddRect(root);
    auto* item = root.AddComponent<ResultCurrencyItem>();
    item->_priceType = type;
    item->_countLabel = AddText(root, "Count");
}

void BuildResultCard(Engine::GameObject& root) {
    AddRect(root);
    auto* item = root.AddComponent<ResultCardItem>();
    item->_countLabel = AddText(root, "Count");
    item->_isNewContent = &Engine::CreateUIChild(root, "New");
    item->_upgradeReady = &Engine::CreateUIChild(root, "UpgradeReady");
    item->_rarityGlow = &Engine::CreateUIChild(root, "Glow");
    for (auto* object : {item->_isNewContent.Get(), item->_upgradeReady.Get(), item->_rarityGlow.Get()}) {
        object->SetActive(false);
    }
}

void BuildTile(Engine::GameObject& root) {
    AddRect(root);
    auto* view = root.AddComponent<LoginRewardItemView>();
    root.AddComponent<LoginRewardItemPresenter>();
    view->_dayText = AddText(root, "Day");
    view->_countText = AddText(root, "Count");
    view->_claimed = &Engine::CreateUIChild(root, "Claimed");
    view->_unlocked = &Engine::CreateUIChild(root, "Unlocked");
    view->_locked = &Engine::CreateUIChild(root, "Locked");
}

void BuildLoginRewardWindow(Engine::GameObject& window) {
    AddRect(window);
    // What the window shows comes with its turn in the pop-up queue.
    Engine::GameObject& root = Engine::StretchOverParent(Engine::CreateUIChild(window, "Content"));
    window.AddComponent<ContentWindowAnimator>()->_content = &root;
    window.AddComponent<LoginRewards::LoginRewardWindowModel>();
    auto* view = window.AddComponent<LoginRewards::LoginRewardWindowView>();
    window.AddComponent<LoginRewards::LoginRewardWindowPresenter>();
    // Six small holders and the big one: a seven-day campaign.
    for (int slot = 0; slot < 6; ++slot) {
        view->_smallItemHolders.emplace_back(&Engine::CreateUIChild(root, "Small" + std::to_string(slot)).transform());
    }
    view->_bigItemHolder = &Engine::CreateUIChild(root, "Big").transform();
    view->_remainTime = AddText(root, "RemainTime");
    Engine::GameObject& claim = Engine::CreateUIChild(root, "Claim");
    OnClick(claim, view, &LoginRewards::LoginRewardWindowView::ClaimClicked);
    view->_claimButton = claim.GetComponent<Engine::Button>();
    Engine::GameObject& close = Engine::CreateUIChild(root, "Close");
    OnClick(close, view, &LoginRewards::LoginRewardWindowView::CloseClicked);
    view->_closeButton = &close;
    close.SetActive(false);
    root.SetActive(false);
}

LoginRewards::LoginRewardWindowPresenter* MakeLoginRewardWindow(LoginRewards::RewardList rewards) {
    Engine::GameObject* window = Engine::Object::Instantiate(ChestTemplates::LoginRewardWindow);
    if (!window) {
        return nullptr;
    }
    auto* model = window->GetComponent<LoginRewards::LoginRewardWindowModel>();
    auto* view = window->GetComponent<LoginRewards::LoginRewardWindowView>();
    auto* presenter = window->GetComponent<LoginRewards::LoginRewardWindowPresenter>();
    model->Construct(LoginRewardServiceAccess(), PlayerClientDataAdapter::Instance(), *RegistryDataAdapter::Instance());
    presenter->Construct(*model, *view, std::move(rewards));
    return presenter;
}

} // namespace

void RegisterChestTemplates() {
    using DataContainers::PriceType;
    Engine::ObjectTemplates::Register(ChestTemplates::GemPage,
                                      [](Engine::GameObject& root) { BuildCurrencyPage(root, PriceType::Gem); });
    Engine::ObjectTemplates::Register(ChestTemplates::GoldPage,
                                      [](Engine::GameObject& root) { BuildCurrencyPage(root, PriceType::Gold); });
    Engine::ObjectTemplates::Register(ChestTemplates::CardPage, BuildCardPage);
    Engine::ObjectTemplates::Register(ChestTemplates::ResultPage, BuildResultPage);
    Engine::ObjectTemplates::Register(ChestTemplates::ResultGem,
                                      [](Engine::GameObject& root) { BuildResultCurrency(root, PriceType::Gem); });
    Engine::ObjectTemplates::Register(ChestTemplates::ResultGold,
                                      [](Engine::GameObject& root) { BuildResultCurrency(root, PriceType::Gold); });
    Engine::ObjectTemplates::Register(ChestTemplates::ResultCard, BuildResultCard);
    Engine::ObjectTemplates::Register(LoginRewards::LoginRewardWindowPresenter::SmallTileTemplate, BuildTile);
    Engine::ObjectTemplates::Register(LoginRewards::LoginRewardWindowPresenter::BigTileTemplate, BuildTile);
    Engine::ObjectTemplates::Register(ChestTemplates::LoginRewardWindow, BuildLoginRewardWindow);
}

Engine::GameObject& AddChests(Engine::GameObject& menuCanvas, Services::ILoginRewardService* loginRewards) {
    RegisterChestTemplates();
    LoginRewardOverride() = loginRewards;
    Engine::GameObject& unit = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "Chests"));
    // The menu's one tutorial access, so the chests' held operations keep their order with the other units'.
    ITutorialSystemAccess& tutorial = Tutorial(menuCanvas);
    auto* manager = unit.AddComponent<LootboxManagerModel>();
    manager->Construct(PlayerClientDataAdapter::Instance(), tutorial);
    unit.AddComponent<LootboxManagerModelAdapter>()->Construct(*manager);

    // The opening window: the tome and the backdrop on its own object, the pages under the reward holder, all
    // in its content, which is there only while a chest is shown.
    Engine::GameObject& windowObject = Engine::StretchOverParent(Engine::CreateUIChild(unit, "ChestHarvestWindow"));
    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(windowObject, "Content"));
    auto* tome = windowObject.AddComponent<TomeController>();
    tome->_tomeMesh = &Engine::CreateUIChild(content, "Tome");
    tome->_animator = tome->_tomeMesh.Get()->AddComponent<Engine::Animator>();
    tome->_animator.Get()->setRuntimeAnimatorController(TomeAnimatorController());
    AddTomeLooks(*tome);
    tome->_tomeMesh.Get()->SetActive(false);
    auto* animations = windowObject.AddComponent<ChestHarvestWindowAnimations>();
    animations->_blurBackground = &Engine::CreateUIChild(content, "Blur");
    animations->_blurBackground.Get()->SetActive(false);
    auto* window = windowObject.AddComponent<ChestHarvestWindow>();
    window->Construct(*manager, tutorial);
    window->_content = &content;
    window->_gemPageTemplate = ChestTemplates::GemPage;
    window->_goldPageTemplate = ChestTemplates::GoldPage;
    window->_cardPageTemplate = ChestTemplates::CardPage;
    window->_resultPageTemplate = ChestTemplates::ResultPage;
    OnClick(Engine::StretchOverParent(Engine::CreateUIChild(content, "TapArea")), window, &ChestHarvestWindow::OnClick);
    window->_rewardHolder = &Engine::StretchOverParent(Engine::CreateUIChild(content, "Rewards")).transform();
    window->_leftCardCount = AddText(content, "LeftCardCount");
    content.SetActive(false);

    unit.AddComponent<CheckContinueChestHarvest>()->Construct(*manager);
    // How the slots and the amulet panel hand the opening window a chest.
    LootboxHarvestWindowPresenter& harvestHost =
        AddLootboxHarvestWindowHost(Engine::CreateUIChild(unit, "LootboxHarvestWindow"));

    // The home screen's chest slots, and the information window their taps open.
    auto* clock = unit.AddComponent<CurrentServerTime>();
    ChestInfoWindow& info = AddChestInfoWindow(menuCanvas, unit, *manager, *clock);
    if (auto* home = menuCanvas.GetComponentInChildren<Shell::HomeScreenInstaller>(true)) {
        if (Engine::Transform* chests = home->transform().Find("Content/Chests")) {
            AddChestSlots(chests->gameObject(), *manager, *clock,
                          *info.gameObject().GetComponent<LootboxInfoWindowPresenter>(), harvestHost);
        } else {
            KLogger::LogError("AddChests: the home screen has no chest node");
        }
    }

    // The cards just received, one card page at a time.
    Engine::GameObject& newCards = Engine::StretchOverParent(Engine::CreateUIChild(unit, "NewCardsWindow"));
    Engine::GameObject& cardsContent = Engine::StretchOverParent(Engine::CreateUIChild(newCards, "Content"));
    newCards.AddComponent<ContentWindowAnimator>()->_content = &cardsContent;
    auto* cards = newCards.AddComponent<NewCardsWindow>();
    cards->_cardsItemTemplate = ChestTemplates::CardPage;
    OnClick(Engine::StretchOverParent(Engine::CreateUIChild(cardsContent, "TapArea")), cards, &NewCardsWindow::Skip);
    cards->_cardsHolder = &Engine::StretchOverParent(Engine::CreateUIChild(cardsContent, "Cards")).transform();
    cardsContent.SetActive(false);

    // The login reward manager; its windows come under the holder.
    Engine::GameObject& loginManager = Engine::StretchOverParent(Engine::CreateUIChild(unit, "LoginRewardManager"));
    auto* loginModel = loginManager.AddComponent<LoginRewards::LoginRewardManagerModel>();
    loginModel->Construct(LoginRewardServiceAccess());
    auto* loginPresenter = loginManager.AddComponent<LoginRewards::LoginRewardManagerPresenter>();
    loginPresenter->_windowHolder =
        &Engine::StretchOverParent(Engine::CreateUIChild(loginManager, "Windows")).transform();
    loginPresenter->Construct(*loginModel, MakeLoginRewardWindow);

    LevelUp::AddLevelUpWindow(unit);
    return unit;
}

} // namespace VT::MainMenu::Lootbox
