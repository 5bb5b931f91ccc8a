/*
 * Splits the login reward pop-up into models that talk to the services, views that hold scene
 * objects, and presenters that join the two. LoginRewardManagerPresenter asks its model whether a
 * day can be claimed and gets a window presenter from a factory function, handing over the reward
 * list. The window model turns that list into shared item objects, and the tile presenters show
 * those same objects, so a state change in the model can reach a tile through the observable
 * state. The Construct methods store plain addresses, so they have to run before the other calls,
 * and what they are given must outlive the object.
 */
#pragma once

// The login reward campaign's pop-up: one tile per campaign day, the big one last, a claim button and the
// campaign's remaining time. The manager checks the campaign once per menu start-up and makes the window
// when a day can be claimed; a claim plays the reward's arrival.

#include "core/observables/ObservableValue.h"
#include "core/util/DateTime.h"
#include "data/meta/LoginRewardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/WaitingWindowsManager.h"
#include "profile/services/LoginRewardService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class Identified;
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
class IRemainTimePresenter;
class ITimerPresenter;
namespace MainMenuClasses::View::BaseItemClasses {
class CardTitleAndCountView;
class CurrencyItemCountView;
class ItemDataView;
class ItemTitleAndCountView;
} // namespace MainMenuClasses::View::BaseItemClasses
namespace DataContainers {
class CardServerData;
class CurrencyServerData;
} // namespace DataContainers
} // namespace VT

namespace VT::MainMenu::LoginRewards {

using DataContainers::LoginReward::ILoginRewardData;
using DataContainers::LoginReward::LoginRewardState;
using RewardList = std::vector<Services::ILoginRewardService::RewardStatus>;

// Avatar doubles as the fallback of TypeOf, so this value proves neither that the record is an
// avatar nor that there is a record at all.
enum class ItemDataType : std::int32_t { Card = 0, Chest = 1, Currency = 2, Customization = 3, Avatar = 4 };
// The tile's own three looks, kept apart from the campaign's LoginRewardState. ToViewState is the
// bridge between them; a plain cast would rest on the numbers of two separate enums agreeing.
enum class ViewState : std::int32_t { Claimed = 0, Unlocked = 1, Locked = 2 };

ViewState ToViewState(LoginRewardState state);

// One campaign day as the window's model and its tile both see it. State() gives out a mutable
// reference, so whoever holds the item can change the day's state and its observers hear of it.
class ILoginRewardItemData {
public:
    virtual ~ILoginRewardItemData() = default;
    virtual const std::shared_ptr<const ILoginRewardData>& Data() const = 0;
    virtual ObservableValue<LoginRewardState>& State() = 0;
    virtual ItemDataType Type() const = 0;
    virtual std::int32_t Day() const = 0;
    virtual const std::shared_ptr<Identified>& Item() const = 0;
};

class LoginRewardItemData : public ILoginRewardItemData {
public:
    // There is no type parameter: the kind follows from the item's record class, and with no
    // setter it stays fixed for the object's life.
    LoginRewardItemData(std::shared_ptr<const ILoginRewardData> data, LoginRewardState state, std::int32_t day,
                        std::shared_ptr<Identified> item);
    const std::shared_ptr<const ILoginRewardData>& Data() const override { return _data; }
    ObservableValue<LoginRewardState>& State() override { return _state; }
    ItemDataType Type() const override { return _type; }
    std::int32_t Day() const override { return _day; }
    const std::shared_ptr<Identified>& Item() const override { return _item; }

    // The first matching record class: card, chest, currency, skin; anything else (or none) is an avatar.
    static ItemDataType TypeOf(const Identified* item);

private:
    std::shared_ptr<const ILoginRewardData> _data;
    ObservableValue<LoginRewardState> _state{LoginRewardState::Locked};
    // Declared before _item, so it is also initialized first. A constructor that works the type
    // out has to read its parameter before that is moved into _item; reading the member at that
    // point would be reading an object not yet built.
    ItemDataType _type;
    std::int32_t _day;
    std::shared_ptr<Identified> _item;
};

class ILoginRewardManagerModel {
public:
    virtual ~ILoginRewardManagerModel() = default;
    // The answer comes through a callback and not as a return value, because the check runs as a
    // task and may finish after this call has returned.
    virtual void CanClaimReward(std::function<void(bool)> onComplete) = 0;
    virtual RewardList GetRewards() = 0;
};

class LoginRewardManagerModel : public Engine::MonoBehaviour, public ILoginRewardManagerModel {
public:
    // Keeps the address without owning the service. GetRewards uses it unchecked, so calling that
    // before Construct dereferences null.
    void Construct(Services::ILoginRewardService& service) { _service = &service; }
    void CanClaimReward(std::function<void(bool)> onComplete) override;
    RewardList GetRewards() override { return _service->GetRewardsStatus(); }

private:
    // The callback is taken by value so that it lives in the coroutine's own frame. A reference
    // could dangle once the caller has returned and the task is still suspended.
    Engine::Task<> Check(std::function<void(bool)> onComplete);

    Services::ILoginRewardService* _service = nullptr;
};

class ILoginRewardWindowModel {
public:
    using Item = std::shared_ptr<ILoginRewardItemData>;
    virtual ~ILoginRewardWindowModel() = default;
    virtual void SetData(const RewardList& rewards) = 0;
    // Hands out the model's own list by reference: a caller that keeps the reference sees whatever
    // SetData changes later, and iterators into it may not survive that.
    virtual const std::vector<Item>& GetRewards() const = 0;
    // The callback gets the success flag together with the day's item, so the receiver can find
    // the matching tile without working out the day again.
    virtual void ClaimCurrentReward(std::function<void(bool, Item)> onComplete) = 0;
    virtual TimeSpan GetRemainTime() = 0;
    virtual std::int32_t GetCurrentGoldAmount() = 0;
    virtual std::int32_t GetCurrentGemsAmount() = 0;
};

class LoginRewardWindowModel : public Engine::MonoBehaviour, public ILoginRewardWindowModel {
public:
    void Construct(Services::ILoginRewardService& service, IPlayerClientDataAdapter& playerClientDataAdapter,
                   IRegistryDataAdapter& registryDataAdapter) {
        _service = &service;
        _playerClientDataAdapter = &playerClientDataAdapter;
        _registryDataAdapter = &registryDataAdapter;
    }
    void SetData(const RewardList& rewards) override;
    const std::vector<Item>& GetRewards() const override { return _rewards; }
    // The day sent is the one after the last claimed (0 before any claim). Whatever the answer, the day
    // shows as claimed in this window.
    void ClaimCurrentReward(std::function<void(bool, Item)> onComplete) override;
    TimeSpan GetRemainTime() override;
    std::int32_t GetCurrentGoldAmount() override;
    std::int32_t GetCurrentGemsAmount() override;

private:
    Services::ILoginRewardService* _service = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    // These pointers also serve as keys in the window presenter's tile map. Replacing an item with
    // an equal copy would give it a new address, and the tile would no longer be found.
    std::vector<Item> _rewards;
};

// One day's tile.
class LoginRewardItemView : public Engine::MonoBehaviour {
public:
    static constexpr const char* DayKey = "UI_EVENT_TXT_INVITION_DAY";

    Engine::Ref<Engine::Text> _dayText;
    // The reward's picture, and the count view of the tile's kind (a currency's, a card's title and count, or
    // a chest's).
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _itemView;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::CurrencyItemCountView> _currencyCountView;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::CardTitleAndCountView> _cardTitleAndCountView;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemTitleAndCountView> _titleAndCountView;
    // One object for each ViewState value, so adding a state means adding an object here and a
    // case wherever the state is drawn.
    Engine::Ref<Engine::GameObject> _claimed;
    Engine::Ref<Engine::GameObject> _unlocked;
    Engine::Ref<Engine::GameObject> _locked;

    void SetParent(Engine::Transform& parent);
    void SetState(ViewState state);
    void DrawItem(std::shared_ptr<Identified> item);
    void SetDay(std::int32_t day);
    void SetCount(std::int32_t count);
    Engine::Transform& GetTransform() { return transform(); }
    std::optional<ViewState> State() const { return _state; }
    const std::shared_ptr<Identified>& Item() const { return _item; }

private:
    // Empty until a state is first set. That keeps a tile not yet drawn apart from a claimed one,
    // since Claimed has the value 0 and a plain enum could not tell them apart.
    std::optional<ViewState> _state;
    std::shared_ptr<Identified> _item;
};

// Ties one day's item to one tile view. The item is shared with the window model, while the tile
// belongs to the scene, so their lifetimes differ.
class LoginRewardItemPresenter : public Engine::MonoBehaviour {
public:
    // The day the tile shows, drawn at once: the tile may sit in a window not shown yet.
    void Construct(std::shared_ptr<ILoginRewardItemData> data) { SetData(std::move(data)); }
    void SetParent(Engine::Transform& parent);
    void SetData(std::shared_ptr<ILoginRewardItemData> data);
    const std::shared_ptr<ILoginRewardItemData>& Data() const { return _data; }
    // The presenter has no view field, so this call is the way to its view.
    LoginRewardItemView& View();
    Engine::Transform& GetTransform() { return transform(); }

protected:
    // The item can outlive the tile because the model holds it too. A handler left on its state
    // would then call into a destroyed presenter, so subscriptions have to end here at the latest.
    void OnDestroy() override;

private:
    void StateChanged(LoginRewardState oldValue, LoginRewardState newValue);

    std::shared_ptr<ILoginRewardItemData> _data;
};

class ILoginRewardItemFactory {
public:
    virtual ~ILoginRewardItemFactory() = default;
    // Returns a factory by reference so that several links can be added in one expression.
    virtual ILoginRewardItemFactory& AddNextFactory(ILoginRewardItemFactory& next) = 0;
    // No tile when no factory down the chain handles the day.
    virtual LoginRewardItemPresenter* CreateItem(const std::shared_ptr<ILoginRewardItemData>& data) = 0;
};

// One link of a tile factory chain: makes the tile from its template when it handles the day's record,
// else passes the day on.
class LoginRewardItemFactory : public ILoginRewardItemFactory {
public:
    LoginRewardItemFactory(std::string id, std::string tileTemplate)
        : _id(std::move(id)), _template(std::move(tileTemplate)) {}
    ILoginRewardItemFactory& AddNextFactory(ILoginRewardItemFactory& next) override;
    LoginRewardItemPresenter* CreateItem(const std::shared_ptr<ILoginRewardItemData>& data) override;
    const std::string& Id() const { return _id; }

protected:
    // The one step a concrete link has to supply. Creating the tile and passing the day on stay in
    // the base class, so the kinds differ just in which days they accept.
    virtual bool CanHandle(const ILoginRewardItemData& data) const = 0;

private:
    std::string _id;
    std::string _template;
    // Not owned: the container's list owns the links. Null marks the end of the chain.
    ILoginRewardItemFactory* _next = nullptr;
};

// Each use declares a final link that inherits the base constructor and leaves CanHandle to be
// defined in a source file. A further kind therefore needs a line below, its CanHandle, a template
// and a place in the chain.
#define VT_LOGIN_REWARD_ITEM_FACTORY(Name)                                                                             \
    class Name final : public LoginRewardItemFactory {                                                                 \
    public:                                                                                                            \
        using LoginRewardItemFactory::LoginRewardItemFactory;                                                          \
                                                                                                                       \
    protected:                                                                                                         \
        bool CanHandle(const ILoginRewardItemData& data) const override;                                               \
    };
VT_LOGIN_REWARD_ITEM_FACTORY(CardLoginRewardItemFactory)
VT_LOGIN_REWARD_ITEM_FACTORY(ChestLoginRewardItemFactory)
VT_LOGIN_REWARD_ITEM_FACTORY(CurrencyLoginRewardItemFactory)
VT_LOGIN_REWARD_ITEM_FACTORY(SkinLoginRewardItemFactory)
VT_LOGIN_REWARD_ITEM_FACTORY(AvatarLoginRewardItemFactory)
#undef VT_LOGIN_REWARD_ITEM_FACTORY

class ILoginRewardItemFactoryContainer {
public:
    virtual ~ILoginRewardItemFactoryContainer() = default;
    virtual LoginRewardItemPresenter* CreateItem(const std::shared_ptr<ILoginRewardItemData>& data) = 0;
};

// The card, chest, currency, skin and avatar factories, chained in that order.
class LoginRewardItemFactoryContainer : public Engine::MonoBehaviour, public ILoginRewardItemFactoryContainer {
public:
    // All five fields are strings, so a positional initializer with two of them swapped still
    // compiles and gives those kinds each other's tile. The order is card, chest, currency, skin,
    // avatar.
    struct Templates {
        std::string Card, Chest, Currency, Skin, Avatar;
    };

    void Construct(std::vector<std::unique_ptr<LoginRewardItemFactory>> factories);
    LoginRewardItemPresenter* CreateItem(const std::shared_ptr<ILoginRewardItemData>& data) override;
    const std::vector<std::unique_ptr<LoginRewardItemFactory>>& Factories() const { return _factories; }

private:
    // Owning through pointers keeps each factory at a fixed address even when the vector
    // reallocates, which the links' plain next pointers depend on.
    std::vector<std::unique_ptr<LoginRewardItemFactory>> _factories;
};

// The Construct declared here hides the base one that takes a factory list, so a call to that one
// from this class needs the base class name in front.
class SmallLoginRewardItemFactoryContainer final : public LoginRewardItemFactoryContainer {
public:
    static constexpr const char* Id = "SmallItemFactoryContainer";
    // The five small factories from their templates.
    void Construct(const Templates& templates);
};

// Has the same interface as the small container, so a holder of the interface cannot tell them
// apart by type. Mixing the two up would compile and give the days tiles of the wrong size.
class BigLoginRewardItemFactoryContainer final : public LoginRewardItemFactoryContainer {
public:
    static constexpr const char* Id = "BigItemFactoryContainer";
    void Construct(const Templates& templates);
};

class LoginRewardWindowPresenter;

class LoginRewardWindowView : public Engine::MonoBehaviour,
                              public Shell::IWaitingWindow,
                              public Shell::IRegisteringWindow {
public:
    // The slot of PlaceSmallItem is a place in this list, so its order decides where the days
    // stand, and it needs a holder for each small tile.
    std::vector<Engine::Ref<Engine::Transform>> _smallItemHolders;
    Engine::Ref<Engine::Transform> _bigItemHolder;
    Engine::Ref<Engine::Button> _claimButton;
    Engine::Ref<Engine::GameObject> _closeButton;
    // The view just reports clicks: ClaimClicked and CloseClicked raise these events, and the
    // window presenter has the handlers that decide what follows.
    Engine::Event<void()> OnClaimButtonClicked;
    Engine::Event<void()> OnCloseButtonClicked;

    void Show();
    void Hide();
    void PlaceSmallItem(LoginRewardItemPresenter& tile, std::size_t slot);
    void PlaceBigItem(LoginRewardItemPresenter& tile);
    // Blocking can be undone by passing false. Hiding the button has no counterpart in this class,
    // so it suits the point where no further claim is expected.
    void BlockClaimButton(bool blocked);
    void HideClaimButton();
    void ShowCloseButton();
    void PlayCardAnimation(std::shared_ptr<DataContainers::CardServerData> card, std::int32_t amount);
    void PlayChestAnimation();
    void InitGoldAnimation(std::int32_t initial);
    void InitGemsAnimation(std::int32_t initial);
    void PlayCurrencyAnimation(const DataContainers::CurrencyServerData& currency, Engine::Transform& from,
                               std::int32_t initial, std::int32_t amount);
    // The buttons.
    void ClaimClicked() { OnClaimButtonClicked.Invoke(); }
    void CloseClicked() { OnCloseButtonClicked.Invoke(); }

    Shell::Priority Priority() const override { return Shell::Priority::LoginReward; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    // Goes together with the empty HideWindow: the shell is told that the window cannot be hidden,
    // and a request to hide it changes nothing. The view's own Hide is a separate method outside
    // the shell's interface.
    bool CanBeHided() const override { return false; }
    void HideWindow() override {}
    bool IsShown() const { return _shown; }

private:
    Engine::Task<> QueueAfterWelcome();

    // Two separate flags: this one can be written by anyone through the Opened setter, while
    // _shown has just a reader and so stays under the view's control.
    bool _opened = false;
    bool _shown = false;
};

class LoginRewardWindowPresenter : public Engine::MonoBehaviour {
public:
    // References leave no part optional: the struct cannot be built with one missing. SmallItems
    // and BigItems share a type, so their order in a positional initializer is not checked by the
    // compiler.
    struct Parts {
        ILoginRewardWindowModel& Model;
        LoginRewardWindowView& View;
        ILoginRewardItemFactoryContainer& SmallItems;
        ILoginRewardItemFactoryContainer& BigItems;
        ITimerPresenter& Timer;
        IRemainTimePresenter& RemainTime;
    };

    void Construct(const Parts& parts, RewardList rewards);
    // Lets the window's owner react to its closing without the window knowing that owner. The
    // manager's WindowClosed has the fitting signature.
    Engine::Event<void()> OnClosed;
    void SetParent(Engine::Transform& parent);
    void SetData(const RewardList& rewards);
    void Open();
    void Destroy();
    const std::map<std::shared_ptr<ILoginRewardItemData>, Engine::Ref<LoginRewardItemPresenter>>& Items() const {
        return _items;
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ClaimButtonClickedHandler();
    void CloseButtonClickedHandler();
    void TimeChanged(TimeSpan remaining);
    // The end of the countdown changes nothing in the window by itself.
    void TimerCompleted() {}
    // The view offers arrival calls for cards, chests and currencies, so customization and avatar
    // rewards have no animation of their own there.
    void PlayArrival(const std::shared_ptr<ILoginRewardItemData>& item);

    ILoginRewardWindowModel* _model = nullptr;
    LoginRewardWindowView* _view = nullptr;
    ILoginRewardItemFactoryContainer* _smallItems = nullptr;
    ILoginRewardItemFactoryContainer* _bigItems = nullptr;
    ITimerPresenter* _timerPresenter = nullptr;
    IRemainTimePresenter* _remainTimePresenter = nullptr;
    RewardList _rewards;
    // Ordered by pointer address, not by campaign day, so looping over it gives the tiles in no
    // useful order. For day order, go through the model's list and look each item up here.
    std::map<std::shared_ptr<ILoginRewardItemData>, Engine::Ref<LoginRewardItemPresenter>> _items;
};

// Checks the campaign when the start-up order asks and makes the window when a day can be claimed.
class LoginRewardManagerPresenter : public Engine::MonoBehaviour, public Shell::ILoginRewardManagerPresenter {
public:
    using WindowFactory = std::function<LoginRewardWindowPresenter*(RewardList rewards)>;

    Engine::Ref<Engine::Transform> _windowHolder;

    // The factory hides how a window is assembled from the manager. It has to be a callable one,
    // since invoking an empty std::function throws.
    void Construct(ILoginRewardManagerModel& model, WindowFactory factory) {
        _model = &model;
        _factory = std::move(factory);
    }
    void Check() override;
    // Null while no window is held, so callers have to test the result.
    LoginRewardWindowPresenter* Window() const { return _window.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void WindowClosed();

    ILoginRewardManagerModel* _model = nullptr;
    WindowFactory _factory;
    Engine::Ref<LoginRewardWindowPresenter> _window;
};

} // namespace VT::MainMenu::LoginRewards
