/*
 * Runs the daily login reward window, from deciding whether to open it to destroying it once
 * closed. The manager's Check waits for the reward service, registers the day, and has a window
 * built only if some reward is unlocked. The window presenter turns the reward list into item data
 * through its model, has the factory chains create a tile for each item, and queues the view with
 * the menu's other pop-ups. Tiles and model share the same item objects, so a state change made on
 * a claim reaches the tile through its subscription. Closing raises OnClosed, on which the manager
 * destroys the window.
 */
#include "menu/chests/LoginRewards.h"

#include "core/util/TextFormat.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/profile/AvatarServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/Identified.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/CheckContinueChestHarvest.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <utility>

namespace VT::MainMenu::LoginRewards {

// Any state other than Acquired and Unlocked is drawn as locked, so a state added to
// LoginRewardState later looks locked until it gets its own case here.
ViewState ToViewState(LoginRewardState state) {
    switch (state) {
    case LoginRewardState::Acquired:
        return ViewState::Claimed;
    case LoginRewardState::Unlocked:
        return ViewState::Unlocked;
    default:
        return ViewState::Locked;
    }
}

// Members are initialised in the order they are declared, not the order written here. _type has to
// be declared ahead of _item, because TypeOf reads the item pointer that _item's initialiser then
// moves away.
LoginRewardItemData::LoginRewardItemData(std::shared_ptr<const ILoginRewardData> data, LoginRewardState state,
                                         std::int32_t day, std::shared_ptr<Identified> item)
    : _data(std::move(data)), _type(TypeOf(item.get())), _day(day), _item(std::move(item)) {
    _state.Value(state);
}

// The type is found by trying each record class in turn. Avatar is what remains when no cast
// succeeds, so a null item also gives Avatar; callers that need a real avatar record have to check
// the item itself.
ItemDataType LoginRewardItemData::TypeOf(const Identified* item) {
    if (dynamic_cast<const DataContainers::CardServerData*>(item)) {
        return ItemDataType::Card;
    }
    if (dynamic_cast<const DataContainers::ChestServerData*>(item)) {
        return ItemDataType::Chest;
    }
    if (dynamic_cast<const DataContainers::CurrencyServerData*>(item)) {
        return ItemDataType::Currency;
    }
    if (dynamic_cast<const DataContainers::Customization::SkinServerData*>(item)) {
        return ItemDataType::Customization;
    }
    return ItemDataType::Avatar;
}

void LoginRewardManagerModel::CanClaimReward(std::function<void(bool)> onComplete) {
    StartCoroutine(Check(std::move(onComplete)));
}

// The callback is taken by value so that it lives in the coroutine's frame across the waits; a
// reference could dangle by the time the service answers. The steps depend on each other: the
// service must be ready, then the campaign started, then the day registered, and only then are the
// statuses read.
Engine::Task<> LoginRewardManagerModel::Check(std::function<void(bool)> onComplete) {
    Engine::WaitUntil ready([this] { return _service->IsReady(); });
    co_await ready;
    Engine::WaitUntil started([this] { return _service->IsCampaignStarted(); });
    co_await started;
    // A null result means there is nothing to wait for, and the check goes straight on to the
    // statuses. The wait's lambda holds its own copy of the result.
    if (auto registered = _service->RegisterNewLoginRewardDay(nullptr)) {
        Engine::WaitUntil done([registered] { return registered->IsComplete(); });
        co_await done;
    }
    // Without a callback the day is still registered; only the scan of the rewards is skipped.
    if (!onComplete) {
        co_return;
    }
    // One unlocked reward is enough. Acquired, Acquired, Unlocked gives true; an empty list, or
    // one with nothing unlocked, gives false.
    bool claimable = false;
    for (const auto& [reward, state] : _service->GetRewardsStatus()) {
        claimable = claimable || state == LoginRewardState::Unlocked;
    }
    onComplete(claimable);
}

void LoginRewardWindowModel::SetData(const RewardList& rewards) {
    _rewards.clear();
    std::int32_t day = 1;
    for (const auto& [reward, state] : rewards) {
        // The record stays null when the reward is null or there is no registry adapter. The entry
        // is added all the same, so the days after it keep their numbers: the third pair in the
        // list is day 3 whatever happened to the second.
        std::shared_ptr<Identified> record =
            reward && _registryDataAdapter ? _registryDataAdapter->GetDataById<Identified>(reward->GetId()) : nullptr;
        _rewards.push_back(std::make_shared<LoginRewardItemData>(reward, state, day++, std::move(record)));
    }
}

// Claims the first unlocked reward in day order. With none unlocked the callback runs at once,
// before this method returns, with false and a null item, so callers must be ready for both an
// immediate and a later answer.
void LoginRewardWindowModel::ClaimCurrentReward(std::function<void(bool, Item)> onComplete) {
    Item current;
    for (const Item& item : _rewards) {
        if (item->State().Value() == LoginRewardState::Unlocked) {
            current = item;
            break;
        }
    }
    if (!current) {
        if (onComplete) {
            onComplete(false, nullptr);
        }
        return;
    }
    const std::optional<std::int32_t> claimed = _playerClientDataAdapter->AcquiredLoginRewardDay();
    // The day sent is one past the last day acquired: with nothing acquired yet it is 0, and after
    // day 2 it is 3. It comes from the player's data and not from the item's own Day(), which
    // counts from 1.
    const std::int32_t day = claimed ? *claimed + 1 : 0;
    // The lambda shares ownership of the item, so the item survives until the answer even if
    // SetData has replaced the list meanwhile.
    _service->AcquireReward(current->Data(), day, [current, onComplete = std::move(onComplete)](bool success) {
        current->State().Value(LoginRewardState::Acquired);
        if (onComplete) {
            onComplete(success, current);
        }
    });
}

// When the service has no remaining time to give, the window's timer is run with zero.
TimeSpan LoginRewardWindowModel::GetRemainTime() {
    return _service->GetCampaignRemainingTime().value_or(TimeSpan::Zero());
}

std::int32_t LoginRewardWindowModel::GetCurrentGoldAmount() {
    return _playerClientDataAdapter->Gold().Value();
}

std::int32_t LoginRewardWindowModel::GetCurrentGemsAmount() {
    return _playerClientDataAdapter->Gems().Value();
}

// Switches all three looks on each call, so the look of the previous state goes off without having
// to be remembered. A look that isn't set is passed over.
void LoginRewardItemView::SetState(ViewState state) {
    _state = state;
    auto show = [](const Engine::Ref<Engine::GameObject>& look, bool shown) {
        if (Engine::GameObject* object = look.Get()) {
            object->SetActive(shown);
        }
    };
    show(_claimed, state == ViewState::Claimed);
    show(_unlocked, state == ViewState::Unlocked);
    show(_locked, state == ViewState::Locked);
}

void LoginRewardItemView::SetParent(Engine::Transform& parent) {
    transform().SetParent(&parent, false);
}

void LoginRewardItemView::DrawItem(std::shared_ptr<Identified> item) {
    _item = std::move(item);
    if (auto* picture = _itemView.Get()) {
        picture->SetData(_item);
    }
}

void LoginRewardItemView::SetDay(std::int32_t day) {
    if (Engine::Text* text = _dayText.Get()) {
        // If the localized text can't be formatted with the day, the bare number is shown, such as
        // "3" for day 3.
        text->setText(TryFormatValues(Localization::GetText(DayKey), day).value_or(std::to_string(day)));
    }
}

// Picks the count view by the type of the stored item, so DrawItem has to run first; otherwise the
// count goes by the previous item, or by none. Skins and avatars show no count.
void LoginRewardItemView::SetCount(std::int32_t count) {
    switch (LoginRewardItemData::TypeOf(_item.get())) {
    case ItemDataType::Currency:
        if (auto* view = _currencyCountView.Get()) {
            view->SetCount(count);
        }
        break;
    case ItemDataType::Card:
        if (auto* view = _cardTitleAndCountView.Get()) {
            view->UpdateCount(count);
        }
        break;
    case ItemDataType::Chest:
        if (auto* view = _titleAndCountView.Get()) {
            view->UpdateCount(count);
        }
        break;
    default:
        break;
    }
}

// The view must be a component of the same object as the presenter: the result is dereferenced
// without a check.
LoginRewardItemView& LoginRewardItemPresenter::View() {
    return *gameObject().GetComponent<LoginRewardItemView>();
}

void LoginRewardItemPresenter::SetParent(Engine::Transform& parent) {
    View().SetParent(parent);
}

// Moves the tile from one item to another. The old item's subscription goes first, or its later
// changes would still redraw this tile. Null data detaches the tile and leaves its look as it was.
void LoginRewardItemPresenter::SetData(std::shared_ptr<ILoginRewardItemData> data) {
    if (_data) {
        _data->State().UnsubscribeOnChanged({this, &LoginRewardItemPresenter::StateChanged});
    }
    _data = std::move(data);
    if (!_data) {
        return;
    }
    _data->State().SubscribeOnChanged({this, &LoginRewardItemPresenter::StateChanged});
    LoginRewardItemView& view = View();
    view.SetState(ToViewState(_data->State().Value()));
    view.DrawItem(_data->Item());
    view.SetDay(_data->Day());
    view.SetCount(_data->Data() ? _data->Data()->GetAmount() : 0);
}

void LoginRewardItemPresenter::StateChanged(LoginRewardState, LoginRewardState newValue) {
    View().SetState(ToViewState(newValue));
}

// The item is shared with the model and can outlive the tile, so the handler has to be taken off
// before the tile goes.
void LoginRewardItemPresenter::OnDestroy() {
    if (_data) {
        _data->State().UnsubscribeOnChanged({this, &LoginRewardItemPresenter::StateChanged});
    }
}

// Returns the factory just added, so links can be written in a row:
// a.AddNextFactory(b).AddNextFactory(c) makes a, b, c. The link is a plain pointer and owns
// nothing.
ILoginRewardItemFactory& LoginRewardItemFactory::AddNextFactory(ILoginRewardItemFactory& next) {
    _next = &next;
    return next;
}

// Handles the item here or passes it down the chain. The last factory has no next one and answers
// null, which the window presenter takes as a day without a tile.
LoginRewardItemPresenter* LoginRewardItemFactory::CreateItem(const std::shared_ptr<ILoginRewardItemData>& data) {
    if (!data) {
        return nullptr;
    }
    if (!CanHandle(*data)) {
        return _next ? _next->CreateItem(data) : nullptr;
    }
    Engine::GameObject* object = Engine::Object::Instantiate(_template);
    // The template needs a LoginRewardItemPresenter on its root object; without one the result is
    // null.
    auto* tile = object ? object->GetComponent<LoginRewardItemPresenter>() : nullptr;
    if (tile) {
        tile->Construct(data);
    }
    return tile;
}

namespace {

// A null item fails the cast, so no factory accepts an entry whose record wasn't found.
template <class Record> bool Holds(const ILoginRewardItemData& data) {
    return dynamic_cast<const Record*>(data.Item().get()) != nullptr;
}

} // namespace

bool CardLoginRewardItemFactory::CanHandle(const ILoginRewardItemData& data) const {
    return Holds<DataContainers::CardServerData>(data);
}

bool ChestLoginRewardItemFactory::CanHandle(const ILoginRewardItemData& data) const {
    return Holds<DataContainers::ChestServerData>(data);
}

bool CurrencyLoginRewardItemFactory::CanHandle(const ILoginRewardItemData& data) const {
    return Holds<DataContainers::CurrencyServerData>(data);
}

bool SkinLoginRewardItemFactory::CanHandle(const ILoginRewardItemData& data) const {
    return Holds<DataContainers::Customization::SkinServerData>(data);
}

bool AvatarLoginRewardItemFactory::CanHandle(const ILoginRewardItemData& data) const {
    return Holds<DataContainers::AvatarServerData>(data);
}

// Links each factory to the one after it: five factories get four links, and an empty or single
// list gets none. The links point at the objects held by the unique_ptrs, so moving the vector
// wouldn't break them, but removing a factory would.
void LoginRewardItemFactoryContainer::Construct(std::vector<std::unique_ptr<LoginRewardItemFactory>> factories) {
    _factories = std::move(factories);
    for (std::size_t i = 1; i < _factories.size(); ++i) {
        _factories[i - 1]->AddNextFactory(*_factories[i]);
    }
}

LoginRewardItemPresenter*
LoginRewardItemFactoryContainer::CreateItem(const std::shared_ptr<ILoginRewardItemData>& data) {
    return _factories.empty() ? nullptr : _factories.front()->CreateItem(data);
}

namespace {

// The size only prefixes the factory names, as in "SmallCardFactory"; what makes the tiles small
// or big is the templates passed in.
std::vector<std::unique_ptr<LoginRewardItemFactory>> Chain(const LoginRewardItemFactoryContainer::Templates& templates,
                                                           const std::string& size) {
    std::vector<std::unique_ptr<LoginRewardItemFactory>> chain;
    chain.push_back(std::make_unique<CardLoginRewardItemFactory>(size + "CardFactory", templates.Card));
    chain.push_back(std::make_unique<ChestLoginRewardItemFactory>(size + "ChestFactory", templates.Chest));
    chain.push_back(std::make_unique<CurrencyLoginRewardItemFactory>(size + "CurrencyFactory", templates.Currency));
    chain.push_back(std::make_unique<SkinLoginRewardItemFactory>(size + "SkinFactory", templates.Skin));
    chain.push_back(std::make_unique<AvatarLoginRewardItemFactory>(size + "AvatarFactory", templates.Avatar));
    return chain;
}

} // namespace

void SmallLoginRewardItemFactoryContainer::Construct(const Templates& templates) {
    // The base is named explicitly because this class's own Construct hides the base overload that
    // takes the factories.
    LoginRewardItemFactoryContainer::Construct(Chain(templates, "Small"));
}

void BigLoginRewardItemFactoryContainer::Construct(const Templates& templates) {
    LoginRewardItemFactoryContainer::Construct(Chain(templates, "Big"));
}

void LoginRewardWindowView::Show() {
    TryShow();
}

void LoginRewardWindowView::TryShow() {
    StartCoroutine(QueueAfterWelcome());
}

// Holds the window back while the welcome screen is still deciding whether to show. The presenter
// is looked up afresh on each test, so if it is missing, or goes away during the wait, the wait
// ends. Without a windows manager the window isn't queued.
Engine::Task<> LoginRewardWindowView::QueueAfterWelcome() {
    Engine::WaitUntil checked([] {
        Shell::IWelcomeScreenPresenter* welcome = Shell::MenuServiceInstances::WelcomeScreenPresenter.Get();
        return !welcome || welcome->State() != Shell::WelcomeScreenState::Checking;
    });
    co_await checked;
    if (Shell::IWaitingWindowsManager* manager = Shell::WaitingWindowsManager::Instance()) {
        manager->AddWindow(*this);
    }
}

void LoginRewardWindowView::ShowWindow() {
    _shown = true;
    if (auto* animator = gameObject().GetComponent<Shell::IWindowAnimator>()) {
        animator->ShowWindow();
    }
}

void LoginRewardWindowView::Hide() {
    _shown = false;
    if (auto* animator = gameObject().GetComponent<Shell::IWindowAnimator>()) {
        animator->HideWindow();
    }
    _opened = false;
}

// A slot beyond the holders, or one whose holder is unset, puts the tile straight under the
// window: with six holders, slot 6 goes there.
void LoginRewardWindowView::PlaceSmallItem(LoginRewardItemPresenter& tile, std::size_t slot) {
    Engine::Transform* holder = slot < _smallItemHolders.size() ? _smallItemHolders.at(slot).Get() : nullptr;
    tile.transform().SetParent(holder ? holder : &transform(), false);
}

void LoginRewardWindowView::PlaceBigItem(LoginRewardItemPresenter& tile) {
    tile.transform().SetParent(_bigItemHolder.Get() ? _bigItemHolder.Get() : &transform(), false);
}

void LoginRewardWindowView::BlockClaimButton(bool blocked) {
    if (Engine::Button* button = _claimButton.Get()) {
        button->setInteractable(!blocked);
    }
}

void LoginRewardWindowView::HideClaimButton() {
    if (Engine::Button* button = _claimButton.Get()) {
        button->gameObject().SetActive(false);
    }
}

void LoginRewardWindowView::ShowCloseButton() {
    if (Engine::GameObject* button = _closeButton.Get()) {
        button->SetActive(true);
    }
}

void LoginRewardWindowView::PlayCardAnimation(std::shared_ptr<DataContainers::CardServerData> card,
                                              std::int32_t amount) {
    if (NewCardsWindow* window = NewCardsWindow::Instance()) {
        window->SetData({{std::move(card), amount}});
        window->ShowWindow();
    }
}

void LoginRewardWindowView::PlayChestAnimation() {
    // The claim recorded the chest as the opening one.
    if (Lootbox::CheckContinueChestHarvest* check = Lootbox::CheckContinueChestHarvest::Instance()) {
        check->CheckOpeningChest();
    }
}

void LoginRewardWindowView::InitGoldAnimation(std::int32_t initial) {
    if (FakeCurrencyPanelView* coins = FakeCurrencyPanelView::For(DataContainers::PriceType::Gold)) {
        coins->ShowFrom(initial);
    }
}

void LoginRewardWindowView::InitGemsAnimation(std::int32_t initial) {
    if (FakeCurrencyPanelView* gems = FakeCurrencyPanelView::For(DataContainers::PriceType::Gem)) {
        gems->ShowFrom(initial);
    }
}

void LoginRewardWindowView::PlayCurrencyAnimation(const DataContainers::CurrencyServerData& currency,
                                                  Engine::Transform& from, std::int32_t initial, std::int32_t amount) {
    BuyCurrencyAnimation* flight = BuyCurrencyAnimation::Instance();
    if (!flight) {
        return;
    }
    const Engine::Vector3 start = from.position();
    flight->Animate(flight->CreateAnimation({start.x, start.y}, currency, initial, amount), false);
}

// Keeps plain pointers to the parts, so they must stay alive as long as the presenter uses them.
// Each handler added here has its removal in OnDestroy; keep the two lists matched.
void LoginRewardWindowPresenter::Construct(const Parts& parts, RewardList rewards) {
    _model = &parts.Model;
    _view = &parts.View;
    _smallItems = &parts.SmallItems;
    _bigItems = &parts.BigItems;
    _timerPresenter = &parts.Timer;
    _remainTimePresenter = &parts.RemainTime;
    _rewards = std::move(rewards);
    _view->OnClaimButtonClicked += {this, &LoginRewardWindowPresenter::ClaimButtonClickedHandler};
    _view->OnCloseButtonClicked += {this, &LoginRewardWindowPresenter::CloseButtonClickedHandler};
    _timerPresenter->AddOnComplete({this, &LoginRewardWindowPresenter::TimerCompleted});
    _timerPresenter->AddOnTimeChanged({this, &LoginRewardWindowPresenter::TimeChanged});
}

void LoginRewardWindowPresenter::OnDestroy() {
    if (_view) {
        _view->OnClaimButtonClicked -= {this, &LoginRewardWindowPresenter::ClaimButtonClickedHandler};
        _view->OnCloseButtonClicked -= {this, &LoginRewardWindowPresenter::CloseButtonClickedHandler};
    }
    if (_timerPresenter) {
        _timerPresenter->RemoveOnComplete({this, &LoginRewardWindowPresenter::TimerCompleted});
        _timerPresenter->RemoveOnTimeChanged({this, &LoginRewardWindowPresenter::TimeChanged});
    }
}

void LoginRewardWindowPresenter::Start() {
    SetData(_rewards);
}

void LoginRewardWindowPresenter::SetParent(Engine::Transform& parent) {
    transform().SetParent(&parent, false);
}

void LoginRewardWindowPresenter::SetData(const RewardList& rewards) {
    _model->SetData(rewards);
    _items.clear();
    const auto& items = _model->GetRewards();
    for (std::size_t slot = 0; slot < items.size(); ++slot) {
        // The last reward gets the big tile. With seven rewards, slots 0 to 5 are small and slot 6
        // is big; a single reward is big. A skipped day leaves its slot empty and doesn't shift
        // the later ones.
        const bool big = slot + 1 == items.size();
        // A day whose record no factory handles has no tile.
        LoginRewardItemPresenter* tile = (big ? _bigItems : _smallItems)->CreateItem(items[slot]);
        if (!tile) {
            continue;
        }
        if (big) {
            _view->PlaceBigItem(*tile);
        } else {
            _view->PlaceSmallItem(*tile, slot);
        }
        // Keyed by the item object itself, so PlayArrival can find the tile from the item the
        // claim hands back.
        _items[items[slot]] = tile;
    }
}

// Uses neither the tiles nor the reward list, so it doesn't matter whether Start has built them
// yet. The view only joins the queue here and may appear later, while the timer is already
// running.
void LoginRewardWindowPresenter::Open() {
    _timerPresenter->Run(_model->GetRemainTime());
    _view->Show();
}

void LoginRewardWindowPresenter::TimeChanged(TimeSpan remaining) {
    _remainTimePresenter->UpdateRemainTime(remaining);
}

void LoginRewardWindowPresenter::ClaimButtonClickedHandler() {
    // Blocked before the request goes out, so a second press can't send another claim while the
    // first is pending.
    _view->BlockClaimButton(true);
    // The answer may come after the window is destroyed; the Ref then yields null and the callback
    // does nothing.
    Engine::Ref<LoginRewardWindowPresenter> self = this;
    _model->ClaimCurrentReward([self](bool success, const std::shared_ptr<ILoginRewardItemData>& item) {
        LoginRewardWindowPresenter* presenter = self.Get();
        if (!presenter) {
            return;
        }
        if (success && item) {
            presenter->PlayArrival(item);
        }
        presenter->_view->HideClaimButton();
        presenter->_view->ShowCloseButton();
    });
}

void LoginRewardWindowPresenter::PlayArrival(const std::shared_ptr<ILoginRewardItemData>& item) {
    const std::int32_t amount = item->Data() ? item->Data()->GetAmount() : 0;
    switch (item->Type()) {
    case ItemDataType::Currency: {
        auto currency = std::dynamic_pointer_cast<DataContainers::CurrencyServerData>(item->Item());
        if (!currency) {
            return;
        }
        const bool gold = currency->PriceType == DataContainers::PriceType::Gold;
        // The totals already hold the reward.
        const std::int32_t start = (gold ? _model->GetCurrentGoldAmount() : _model->GetCurrentGemsAmount()) - amount;
        // The counter has to begin at the total before the reward and be set before the flight
        // starts. With 500 gold now and a reward of 50, it begins at 450 and the animation adds
        // the 50. A currency other than gold is counted as gems.
        if (gold) {
            _view->InitGoldAnimation(start);
        } else {
            _view->InitGemsAnimation(start);
        }
        auto tile = _items.find(item);
        // If the day got no tile, or its tile is gone, the flight starts from the window itself.
        Engine::Transform& from =
            tile != _items.end() && tile->second.Get() ? tile->second.Get()->GetTransform() : transform();
        _view->PlayCurrencyAnimation(*currency, from, start, amount);
        break;
    }
    case ItemDataType::Chest:
        _view->PlayChestAnimation();
        break;
    case ItemDataType::Card:
        _view->PlayCardAnimation(std::dynamic_pointer_cast<DataContainers::CardServerData>(item->Item()), amount);
        break;
    default:
        break;
    }
}

void LoginRewardWindowPresenter::CloseButtonClickedHandler() {
    _timerPresenter->Stop();
    _view->Hide();
    // Keep this last: the manager's handler destroys this window's object during the call, so
    // nothing of the presenter should be used after it.
    OnClosed.Invoke();
}

void LoginRewardWindowPresenter::Destroy() {
    Engine::Object::Destroy(&gameObject());
}

void LoginRewardManagerPresenter::Awake() {
    Shell::MenuServiceInstances::LoginRewardManagerPresenter.Set(this);
}

void LoginRewardManagerPresenter::OnDestroy() {
    Shell::MenuServiceInstances::LoginRewardManagerPresenter.Clear(this);
}

// Does nothing without a model. The answer comes after the service waits, hence the Ref: a manager
// destroyed meanwhile is simply skipped, as is one without a window factory.
void LoginRewardManagerPresenter::Check() {
    if (!_model) {
        return;
    }
    Engine::Ref<LoginRewardManagerPresenter> self = this;
    _model->CanClaimReward([self](bool claimable) {
        LoginRewardManagerPresenter* presenter = self.Get();
        if (!presenter || !claimable || !presenter->_factory) {
            return;
        }
        if (Engine::Transform* holder = presenter->_windowHolder.Get()) {
            holder->SetAsLastSibling();
        }
        LoginRewardWindowPresenter* window = presenter->_factory(presenter->_model->GetRewards());
        if (!window) {
            return;
        }
        // Remembered so that WindowClosed can find the window to unsubscribe from and destroy. The
        // subscription is made before Open, so no close can be missed.
        presenter->_window = window;
        if (Engine::Transform* holder = presenter->_windowHolder.Get()) {
            window->SetParent(*holder);
        }
        window->OnClosed += {presenter, &LoginRewardManagerPresenter::WindowClosed};
        window->Open();
    });
}

void LoginRewardManagerPresenter::WindowClosed() {
    if (LoginRewardWindowPresenter* window = _window.Get()) {
        window->OnClosed -= {this, &LoginRewardManagerPresenter::WindowClosed};
        window->Destroy();
    }
    _window = nullptr;
}

} // namespace VT::MainMenu::LoginRewards
