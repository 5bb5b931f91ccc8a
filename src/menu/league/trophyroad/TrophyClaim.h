#pragma once

// Claiming a reward of the road: gold and gems fly to the counters, a tome is harvested, a card, a skin or
// an avatar is first shown in its claim window. The acquisition itself is the road model's.

#include "data/profile/DailyOfferData.h"
#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/shell/RegisteringPanelController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
class ProfileModel;
class IRegistryDataAdapter;
namespace DataContainers::Customization {
class ISkinServerData;
}
} // namespace VT

namespace VT::MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}

namespace VT::MainMenu {

class TrophyClaimView : public Engine::MonoBehaviour, public ITrophyClaimView, public Engine::IInjectable {
    VT_INJECTABLE(TrophyClaimView);

public:
    static constexpr int FlyingElements = 5;
    static constexpr float FlightInterval = 0.1F;

    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter) {
        _playerClientDataAdapter = &playerClientDataAdapter;
    }

    // The home screen's effects, when the menu has them.
    std::function<void()> _fireworks;
    std::function<void()> _tomeHarvest;

    void ClaimEffect() override;
    void UnlockButton(ITrophyRoadItemPresenter& item) override { item.SetBlocked(false); }
    void PlayCurrency(ITrophyRoadItemPresenter& item) override;
    void PlayTomeHarvest() override;

    // The counts the temporary counter was given, from the start count to the last landing.
    const std::vector<std::int32_t>& ShownCounts() const { return _shownCounts; }
    int Effects() const { return _effects; }

private:
    void Fly(ITrophyRoadItemPresenter& item, DataContainers::PriceType currency, std::int32_t start,
             std::int32_t amount);

    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    std::vector<std::int32_t> _shownCounts;
    int _effects = 0;
};

class TrophyClaimPresenter : public Engine::MonoBehaviour, public ITrophyClaimPresenter, public Engine::IInjectable {
    VT_INJECTABLE(TrophyClaimPresenter);

public:
    void Construct(ITrophyClaimView& view, ITrophyClaimRewardDialog& trophyDialog, ITrophyRoadHelper& service);
    void ClaimReward(std::shared_ptr<ITrophyRoadItemPresenter> item) override;

private:
    ITrophyClaimView* _view = nullptr;
    ITrophyClaimRewardDialog* _trophyDialog = nullptr;
    ITrophyRoadHelper* _service = nullptr;
};

// The accept-and-close window of a card or a skin reward.
class TrophyClaimWindowView : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::GameObject> _okayButton;
    Engine::Ref<Engine::GameObject> _claimButton;

    Engine::Event<void()> OnAccepted;
    Engine::Event<void()> OnClosed;

    void ShowWindow();
    // The window has fully closed once it is hidden.
    void HideWindow() override;
    bool CanBeHided() const override { return true; }
    void SetViewClaimed(bool claimed);
    // Bound to the window's buttons.
    void Accept() { OnAccepted.Invoke(); }
    bool IsShown() const;
};

// Shared by the card and skin windows: answered once per showing, closed with (false) unless accepted.
class TrophyClaimWindowBase : public Engine::MonoBehaviour {
public:
    Engine::Event<void(bool)>& Answered() { return _onAnswered; }
    Engine::Event<void()>& Closed() { return _onClosed; }

protected:
    void Bind(TrophyClaimWindowView& view);
    void Unbind();
    virtual void Accepted() = 0;
    virtual void ViewClosed();

    TrophyClaimWindowView* _view = nullptr;
    bool _accepted = false;
    Engine::Event<void(bool)> _onAnswered;
    Engine::Event<void()> _onClosed;

private:
    void OnViewAccepted() { Accepted(); }
    void OnViewClosed() { ViewClosed(); }
};

class ICardTrophyClaimWindowModel {
public:
    virtual ~ICardTrophyClaimWindowModel() = default;
    virtual void SetData(const std::string& cardId) = 0;
    virtual std::vector<DataContainers::CardStatData> GetStats() = 0;
    virtual std::shared_ptr<DataContainers::CardServerData> GetMetaData() = 0;
    virtual std::shared_ptr<DataContainers::WeaponCardServerData> GetWeaponData() = 0;
    virtual std::shared_ptr<ProfileModel> GetProfile() = 0;
};

class CardTrophyClaimWindowModel final : public ICardTrophyClaimWindowModel {
public:
    using InjectConstructor = Engine::InjectArgs<IRegistryDataAdapter&, IPlayerClientDataAdapter&>;
    CardTrophyClaimWindowModel(IRegistryDataAdapter& dataAdapter, IPlayerClientDataAdapter& playerClientDataAdapter)
        : _dataAdapter(dataAdapter), _playerClientDataAdapter(playerClientDataAdapter) {}

    void SetData(const std::string& cardId) override;
    // At the player's level of the card (0 when not owned); empty for a card without data or meta record.
    std::vector<DataContainers::CardStatData> GetStats() override;
    std::shared_ptr<DataContainers::CardServerData> GetMetaData() override { return _cardData; }
    std::shared_ptr<DataContainers::WeaponCardServerData> GetWeaponData() override { return _statsData; }
    std::shared_ptr<ProfileModel> GetProfile() override;

private:
    IRegistryDataAdapter& _dataAdapter;
    IPlayerClientDataAdapter& _playerClientDataAdapter;
    std::string _cardId;
    std::shared_ptr<DataContainers::CardServerData> _cardData;
    std::shared_ptr<DataContainers::WeaponCardServerData> _statsData;
};

// The card window: the claim window with the card's stat rows, cleared whenever it hides.
class CardBuffsViewController;
class CardInfoSkinView;
class CardStatViewController;
namespace CardInfoWindowClasses {
class CardLevelView;
}

class CardTrophyClaimWindowView : public TrophyClaimWindowView {
public:
    // The card's face, its stat rows, buff labels, rarity frame and level.
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _cardView;
    Engine::Ref<CardStatViewController> _statsView;
    Engine::Ref<CardBuffsViewController> _buffsViewController;
    Engine::Ref<CardInfoSkinView> _backgroundView;
    Engine::Ref<CardInfoWindowClasses::CardLevelView> _levelView;

    void SetCardData(std::vector<DataContainers::CardStatData> stats,
                     const std::shared_ptr<DataContainers::WeaponCardServerData>& weapon,
                     const std::shared_ptr<DataContainers::CardServerData>& card,
                     const std::shared_ptr<ProfileModel>& profile);
    void HideWindow() override;
    const std::vector<DataContainers::CardStatData>& Stats() const { return _stats; }
    bool Legendary() const { return _legendary; }

protected:
    void OnDisable() override { ClearRows(); }

private:
    void ClearRows();

    std::vector<DataContainers::CardStatData> _stats;
    bool _legendary = false;
};

class CardTrophyClaimWindowPresenter : public TrophyClaimWindowBase,
                                       public ICardTrophyClaimWindowPresenter,
                                       public Engine::IInjectable {
    VT_INJECTABLE(CardTrophyClaimWindowPresenter);

public:
    void Construct(ICardTrophyClaimWindowModel& model) { _model = &model; }
    CardTrophyClaimWindowView* _cardView = nullptr;

    Engine::Event<void(bool)>& OnAnswered() override { return _onAnswered; }
    Engine::Event<void()>& OnClosed() override { return _onClosed; }
    void Show() override;
    void ClearEvents() override;
    void SetTrophyData(const std::shared_ptr<ITrophyRoadRewardData>& reward) override;
    const std::string& CardId() const { return _cardId; }

protected:
    void Awake() override;
    void OnDestroy() override { Unbind(); }
    void Accepted() override;

private:
    ICardTrophyClaimWindowModel* _model = nullptr;
    std::string _cardId;
};

// One skin shown in the skin window, by the skin's slot.
class ClaimSkinCell : public Engine::MonoBehaviour {
public:
    std::shared_ptr<DataContainers::Customization::ISkinServerData> _skin;
    bool _claimed = false;
};

class ICellInfoFactoryContainer {
public:
    virtual ~ICellInfoFactoryContainer() = default;
    // Null (logged) for a skin of no known slot.
    virtual ClaimSkinCell* Create(const std::shared_ptr<DataContainers::Customization::ISkinServerData>& skin) = 0;
};

class CellInfoFactoryContainer final : public ICellInfoFactoryContainer {
public:
    static constexpr const char* Error = "Couldn't create cell presenter for Claim Window";
    ClaimSkinCell* Create(const std::shared_ptr<DataContainers::Customization::ISkinServerData>& skin) override;
};

class SkinTrophyClaimWindowPresenter : public TrophyClaimWindowBase,
                                       public ISkinTrophyClaimWindowPresenter,
                                       public Engine::IInjectable {
    VT_INJECTABLE(SkinTrophyClaimWindowPresenter);

public:
    void Construct(IRegistryDataAdapter& registryData, ICellInfoFactoryContainer& cellFactoryContainer);
    TrophyClaimWindowView* _skinView = nullptr;
    Engine::Ref<Engine::GameObject> _content;

    Engine::Event<void(bool)>& OnAnswered() override { return _onAnswered; }
    Engine::Event<void()>& OnClosed() override { return _onClosed; }
    void Show() override;
    void ClearEvents() override;
    void SetTrophyData(const std::shared_ptr<ITrophyRoadRewardData>& reward) override;
    ClaimSkinCell* Cell() const { return _infoCellPresenter.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override { Unbind(); }
    void Accepted() override;
    void ViewClosed() override;

private:
    void DestroyCell();

    IRegistryDataAdapter* _registryData = nullptr;
    ICellInfoFactoryContainer* _cellFactoryContainer = nullptr;
    std::shared_ptr<DataContainers::Customization::ISkinServerData> _data;
    Engine::Ref<ClaimSkinCell> _infoCellPresenter;
};

// The avatar reward opens the profile's avatar window with the new avatar highlighted; the reward is taken
// as soon as the window opens.
class AvatarTrophyClaimWindowPresenter : public Engine::MonoBehaviour, public IAvatarTrophyClaimWindowPresenter {
public:
    // The avatar window, when the menu has one: opens it with the avatar highlighted.
    std::function<void(const std::string& highlightAvatar)> _openChangeAvatarWindow;

    Engine::Event<void(bool)>& OnAnswered() override { return _onAnswered; }
    Engine::Event<void()>& OnClosed() override { return _onClosed; }
    void Show() override;
    void ClearEvents() override;
    void SetTrophyData(const std::shared_ptr<ITrophyRoadRewardData>& reward) override;
    // The avatar window reports it has fully closed.
    void CloseHandler() { _onClosed.Invoke(); }

private:
    std::string _highlightAvatar;
    Engine::Event<void(bool)> _onAnswered;
    Engine::Event<void()> _onClosed;
};

class TrophyClaimRewardDialog final : public ITrophyClaimRewardDialog {
public:
    using InjectConstructor = Engine::InjectArgs<IAvatarTrophyClaimWindowPresenter&, ICardTrophyClaimWindowPresenter&,
                                                 ISkinTrophyClaimWindowPresenter&>;
    TrophyClaimRewardDialog(IAvatarTrophyClaimWindowPresenter& avatarWindow,
                            ICardTrophyClaimWindowPresenter& claimWindow, ISkinTrophyClaimWindowPresenter& skinWindow)
        : _avatarWindow(avatarWindow), _claimWindow(claimWindow), _skinWindow(skinWindow) {}
    IDialogPresenter* CreateDialogFor(const TrophyItem& reward) override;

private:
    IAvatarTrophyClaimWindowPresenter& _avatarWindow;
    ICardTrophyClaimWindowPresenter& _claimWindow;
    ISkinTrophyClaimWindowPresenter& _skinWindow;
};

} // namespace VT::MainMenu
