/*
 * Keeps the gold and gem counts on screen in step with the player's profile and turns the plus
 * buttons into trips to the store. Counts travel from the profile's observables through the
 * model's events to the presenter, which hands them to the view. Clicks travel the other way, from
 * the view's events through the presenter to the quick-buy presenter. The presenter's pointers
 * start out null and are filled by Construct, so injection has to come before the first count or
 * click.
 */
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {
class Text;
}

namespace VT {
class IPlayerClientDataAdapter;
class ProfileModel;
template <class T> class ReadOnlyObservable;
} // namespace VT

namespace VT::Shell {

class IRegisteringPanelControllerAccess;
class IStoreAccess;

class ICoinPanelModel {
public:
    virtual ~ICoinPanelModel() = default;
    // Returned by reference so that callers subscribe to and unsubscribe from the model's own
    // event, not a copy of it.
    virtual Engine::Event<void(std::int32_t)>& OnGoldCountChanged() = 0;
    virtual Engine::Event<void(std::int32_t)>& OnGemCountChanged() = 0;
    virtual std::int32_t GetGoldCount() = 0;
    virtual std::int32_t GetGemCount() = 0;
};

// The player's gold and gems, as their observables change.
class CoinPanelModel : public Engine::MonoBehaviour, public ICoinPanelModel, public Engine::IInjectable {
    VT_INJECTABLE(CoinPanelModel);

public:
    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter);
    Engine::Event<void(std::int32_t)>& OnGoldCountChanged() override { return _onGoldCountChanged; }
    Engine::Event<void(std::int32_t)>& OnGemCountChanged() override { return _onGemCountChanged; }
    std::int32_t GetGoldCount() override;
    std::int32_t GetGemCount() override;

protected:
    void OnDestroy() override;

private:
    using CountChanged = Engine::Delegate<void(std::int32_t, std::int32_t)>;

    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    // The profile's observables may go before this component (a soft reset drops the facade and its stand-in
    // model): their handlers check that the panel is still there, and are removed when the profile they were
    // taken from still lives.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Weak, so the panel does not keep a dropped profile alive; lock it before touching the two
    // raw pointers below, which cannot tell by themselves whether their target still exists.
    std::weak_ptr<ProfileModel> _profile;
    ReadOnlyObservable<std::int32_t>* _gems = nullptr;
    ReadOnlyObservable<std::int32_t>* _gold = nullptr;
    // These handlers take two integers, as the observables' change delegates do, while the panel's
    // own events carry a single count. They are kept as members so that the very delegate that was
    // added can be named again when it is removed.
    CountChanged _gemsChanged;
    CountChanged _goldChanged;
    Engine::Event<void(std::int32_t)> _onGoldCountChanged;
    Engine::Event<void(std::int32_t)> _onGemCountChanged;
};

class ICoinPanelView {
public:
    virtual ~ICoinPanelView() = default;
    virtual void ShowGoldCount(std::int32_t goldCount) = 0;
    virtual void ShowGemCount(std::int32_t gemCount) = 0;
    virtual Engine::Event<void()>& OnBuyGoldClick() = 0;
    virtual Engine::Event<void()>& OnBuyGemsClick() = 0;
};

// The counts as plain integers; either text may be missing.
class CoinPanelView : public Engine::MonoBehaviour, public ICoinPanelView {
public:
    // A Ref may be empty, so test what Get returns before writing a count.
    Engine::Ref<Engine::Text> _goldText;
    Engine::Ref<Engine::Text> _gemText;

    void ShowGoldCount(std::int32_t goldCount) override;
    void ShowGemCount(std::int32_t gemCount) override;
    Engine::Event<void()>& OnBuyGoldClick() override { return _onBuyGoldClick; }
    Engine::Event<void()>& OnBuyGemsClick() override { return _onBuyGemsClick; }

    // Bound to the plus buttons.
    void GoldPlusClick() { _onBuyGoldClick.Invoke(); }
    void GemPlusClick() { _onBuyGemsClick.Invoke(); }

private:
    Engine::Event<void()> _onBuyGoldClick;
    Engine::Event<void()> _onBuyGemsClick;
};

class IQuickBuyHintPresenter {
public:
    virtual ~IQuickBuyHintPresenter() = default;
    // The callback may be empty, as the overload without arguments shows, and calling an empty
    // std::function throws, so test it first.
    virtual void BuyGems(std::function<void()> onComplete) = 0;
    virtual void BuyGold() = 0;
    virtual void BuyGems() = 0;
};

// Takes the player straight to the store's gold or gems, closing every other window.
class QuickBuyHintPresenter final : public IQuickBuyHintPresenter {
public:
    using InjectConstructor = Engine::InjectArgs<IStoreAccess&, IRegisteringPanelControllerAccess&>;
    // Only the addresses are kept, so both services must outlive this presenter.
    QuickBuyHintPresenter(IStoreAccess& storeAccess,
                          IRegisteringPanelControllerAccess& registeringPanelControllerAccess)
        : _storeAccess(&storeAccess), _registeringPanelControllerAccess(&registeringPanelControllerAccess) {}

    void BuyGems(std::function<void()> onComplete) override;
    void BuyGold() override;
    // The nullptr becomes an empty std::function, which also selects the one-argument overload, so
    // this does not call itself.
    void BuyGems() override { BuyGems(nullptr); }

private:
    void OpenStore(std::function<void()> onOpened);

    IStoreAccess* _storeAccess;
    IRegisteringPanelControllerAccess* _registeringPanelControllerAccess;
};

class ICoinPanelPresenter {
public:
    virtual ~ICoinPanelPresenter() = default;
    virtual void Init() = 0;
};

class CoinPanelPresenter : public Engine::MonoBehaviour, public ICoinPanelPresenter, public Engine::IInjectable {
    VT_INJECTABLE(CoinPanelPresenter);

public:
    // Takes references but keeps pointers, because the component is created before its
    // dependencies are known; the three objects stay owned elsewhere.
    void Construct(ICoinPanelView& view, ICoinPanelModel& model, IQuickBuyHintPresenter& quickHint);
    void Init() override;

protected:
    // Init is also public through ICoinPanelPresenter, so it can be reached both from here and
    // from a direct caller.
    void Start() override { Init(); }
    void OnDestroy() override;

private:
    // The four handlers below use their pointers without a check, so they may be subscribed only
    // once Construct has run. A new count of 250, for example, goes straight to ShowGemCount(250).
    void GemCountChanged(std::int32_t count) { _view->ShowGemCount(count); }
    void GoldCountChanged(std::int32_t count) { _view->ShowGoldCount(count); }
    void BuyGoldClicked() { _quickHint->BuyGold(); }
    void BuyGemsClicked() { _quickHint->BuyGems(); }

    ICoinPanelView* _view = nullptr;
    ICoinPanelModel* _model = nullptr;
    IQuickBuyHintPresenter* _quickHint = nullptr;
    // Held beside the raw interface pointers, which cannot report that the component behind them
    // has been destroyed.
    Engine::Ref<Engine::Component> _viewComponent;
    Engine::Ref<Engine::Component> _modelComponent;
};

class CoinPanelInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<CoinPanelPresenter> _coinPanelPresenter;
    void InstallBindings() override;
};

} // namespace VT::Shell
