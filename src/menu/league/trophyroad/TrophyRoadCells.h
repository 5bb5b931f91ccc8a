/*
 * Declares the models, views and presenters that make up one cell of the road.
 * TrophyRoadItemPresenter receives an item and has a separate presenter for the reward, the game
 * mode, the league and the friends, while the models keep the data last set and the views hold the
 * engine references. Claim presses travel upwards: the reward view raises an event, and the reward
 * and league presenters each have an event of their own to raise it again for the level above.
 * Collaborators are raw pointers that stay null until Construct, so injection has to come before
 * the calls that use them.
 */
#pragma once

// A cell of the road scroll: its numbered place, the progress bar with the player's marker, and one of three
// contents: a reward, a game mode a league unlocks, or a league's entry.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/league/trophyroad/LeagueInfo.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/league/trophyroad/UILeagueIcon.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace VT {
class Identified;
class IRegistryDataAdapter;
namespace DataContainers::Customization {
class ISkinServerData;
}
namespace DataContainers::TrophyRoad {
class TrophyRoadViewResources;
}
} // namespace VT

namespace VT::MainMenu {

class ITrophyRoadItemModel {
public:
    virtual ~ITrophyRoadItemModel() = default;
    virtual void SetData(const TrophyItem& item) = 0;
    virtual const TrophyItem& GetData() const = 0;
};

class TrophyRoadItemModel : public Engine::MonoBehaviour, public ITrophyRoadItemModel {
public:
    // Stores the shared pointer, not a copy of the item. When TrophyRoadHelper later changes the
    // reward state of that item, GetData shows the new state without another SetData.
    void SetData(const TrophyItem& item) override { _data = item; }
    // The reference points into the model and changes with the next SetData. Copy the pointer to
    // keep hold of the item for longer.
    const TrophyItem& GetData() const override { return _data; }

private:
    TrophyItem _data;
};

// Keeps the fill and the marker position as plain numbers beside the engine references, so both
// can be read back through Fill and MarkerAt without asking the engine.
class TrophyRoadItemView : public Engine::MonoBehaviour, public ITrophyRoadItemView {
public:
    Engine::Ref<Engine::GameObject> _rewardItemHolder;
    Engine::Ref<Engine::GameObject> _gameModeItemHolder;
    Engine::Ref<Engine::GameObject> _leagueItemHolder;
    std::vector<Engine::Ref<Engine::RectTransform>> _progressBarContent;
    std::vector<Engine::Ref<Engine::GameObject>> _firstItemContent;
    Engine::Ref<Engine::RectTransform> _myRankHolder;
    Engine::Ref<Engine::Text> _myRankText;
    Engine::Ref<Engine::Image> _currentRatingFillImage;
    Engine::Ref<Engine::Text> _itemPosText;
    Engine::Ref<Engine::Image> _placeImage;
    std::shared_ptr<DataContainers::TrophyRoad::TrophyRoadViewResources> _trophyRoadViewResources;

    Engine::Vector3 Position() override;
    // Can be null, since a Ref yields null when its object is unset or gone. Callers have to check
    // before using the image.
    Engine::Image* RatingProgressBar() override { return _currentRatingFillImage.Get(); }
    void SetActiveContent(bool isRewardItem, bool isGameModeItem, bool isLeagueItem, bool isTutorialItem) override;
    void SetItemSize(float size) override;
    void SetItemPosition(std::int32_t value) override;
    void SetCurrentRating(std::int32_t value) override;
    // holdsX2 tells who owns a rating equal to x2. With bands 100..200 and 200..300 it is false
    // for the first cell, and rating 200 belongs to the second. With 100..199 and 200..300 it is
    // true, and rating 199 stays in the first.
    void SetCurrentRating(std::int32_t value, std::int32_t x1, std::int32_t x2, bool isLastItem, bool holdsX2) override;
    void SetPlaceBackground(std::int32_t id) override;
    void SetProgressBarSize(bool isFirstItem, bool isLastItem, bool isTutorialItem) override;
    void SetActiveFirstItemContent(bool isFirstItem, bool tutorialItemIsFull) override;

    // The fill the bar shows and where the marker stands, or -1 while it is hidden.
    float Fill() const { return _fill; }
    float MarkerAt() const { return _markerAt; }

private:
    void SetBarAnchors(float from, float to);

    float _fill = 0.0F;
    // Starts at -1, so a cell that has not been given a rating yet reads as one with a hidden
    // marker.
    float _markerAt = -1.0F;
};

// The reward of a cell: its picture, amount, claim state and claim button.
class IRewardItemModel {
public:
    virtual ~IRewardItemModel() = default;
    virtual void SetData(const std::shared_ptr<ITrophyRoadRewardData>& reward, TrophyRoadRewardState state) = 0;
    virtual const std::shared_ptr<ITrophyRoadRewardData>& GetRewardData() const = 0;
    virtual TrophyRoadRewardState GetRewardState() const = 0;
    virtual std::shared_ptr<Identified> GetIdentifiedData() = 0;
    virtual std::shared_ptr<DataContainers::Customization::ISkinServerData> GetSkinServerData() = 0;
};

class IRewardItemView {
public:
    virtual ~IRewardItemView() = default;
    // Returned by reference so that a presenter can both add its handler and later remove the same
    // one.
    virtual Engine::Event<void()>& OnClaimRewardPressedEvent() = 0;
    virtual void SetItemData(const std::shared_ptr<Identified>& record, const ITrophyRoadRewardData& reward) = 0;
    virtual void SetSkinData(const std::shared_ptr<DataContainers::Customization::ISkinServerData>& skin) = 0;
    virtual void SetActiveRewardsContent(TrophyRoadRewardType type) = 0;
    virtual void SetAmountText(TrophyRoadRewardType type, std::int32_t amount) = 0;
    virtual void SetRewardState(TrophyRoadRewardState state) = 0;
    virtual void SetBlocked(bool blocked) = 0;
};

// Holds a reward together with its state and looks up the matching record or skin on request. No
// field caches the result of a lookup, so nothing has to be reset when SetData brings another
// reward.
class RewardItemModel : public Engine::MonoBehaviour, public IRewardItemModel, public Engine::IInjectable {
    VT_INJECTABLE(RewardItemModel);

public:
    // Only the address is kept. The adapter is not owned and has to outlive this model.
    void Construct(IRegistryDataAdapter& registryDataAdapter) { _registryDataAdapter = &registryDataAdapter; }
    // Reward and state come in one call so that the state cannot be left over from the reward
    // shown before.
    void SetData(const std::shared_ptr<ITrophyRoadRewardData>& reward, TrophyRoadRewardState state) override {
        _rewardData = reward;
        _rewardState = state;
    }
    // Holds an empty pointer until the first SetData, and again if SetData is given one.
    const std::shared_ptr<ITrophyRoadRewardData>& GetRewardData() const override { return _rewardData; }
    TrophyRoadRewardState GetRewardState() const override { return _rewardState; }
    std::shared_ptr<Identified> GetIdentifiedData() override;
    std::shared_ptr<DataContainers::Customization::ISkinServerData> GetSkinServerData() override;

private:
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    std::shared_ptr<ITrophyRoadRewardData> _rewardData;
    // Locked is the starting value, so a model without data does not present itself as claimable.
    TrophyRoadRewardState _rewardState = TrophyRoadRewardState::Locked;
};

class RewardItemView : public Engine::MonoBehaviour, public IRewardItemView {
public:
    // "<sprite=1> {0}" and the like: the amount text of a reward type.
    static std::string AmountFormat(TrophyRoadRewardType type);

    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _itemDataView;
    Engine::Ref<Engine::CanvasGroup> _itemDataViewHolder;
    Engine::Ref<Engine::CanvasGroup> _skinItemHolder;
    Engine::Ref<Engine::GameObject> _defaultContent;
    Engine::Ref<Engine::GameObject> _cardContent;
    Engine::Ref<Engine::GameObject> _avatarContent;
    Engine::Ref<Engine::Text> _rewardAmountText;
    Engine::Ref<Engine::Button> _claimButton;
    // The three switches cover unlocked, ready and acquired. Locked has no event of its own here,
    // so a locked look can only come from the others being off or from other fields.
    Engine::Event<void(bool)> _activateUnlockedContent;
    Engine::Event<void(bool)> _activateReadyToAcquireContent;
    Engine::Event<void(bool)> _activateAcquiredContent;

    Engine::Event<void()>& OnClaimRewardPressedEvent() override { return _onClaimRewardPressedEvent; }
    void SetItemData(const std::shared_ptr<Identified>& record, const ITrophyRoadRewardData& reward) override;
    // Only remembers the skin for ShownSkin. It touches no engine object and leaves _shownRecord
    // as it was.
    void SetSkinData(const std::shared_ptr<DataContainers::Customization::ISkinServerData>& skin) override {
        _shownSkin = skin;
    }
    void SetActiveRewardsContent(TrophyRoadRewardType type) override;
    void SetAmountText(TrophyRoadRewardType type, std::int32_t amount) override;
    void SetRewardState(TrophyRoadRewardState state) override;
    void SetBlocked(bool blocked) override;
    // Bound to the claim button.
    void ClaimRewardPressed() { _onClaimRewardPressedEvent.Invoke(); }

    // What the item view shows: the record of a card, chest, currency or avatar, or the skin.
    const std::shared_ptr<Identified>& ShownRecord() const { return _shownRecord; }
    const std::shared_ptr<DataContainers::Customization::ISkinServerData>& ShownSkin() const { return _shownSkin; }

private:
    void Refresh();

    // Kept apart from _blocked, so one can change while the other is remembered. Refresh takes no
    // arguments and has to find both in these fields.
    TrophyRoadRewardState _state = TrophyRoadRewardState::Locked;
    bool _blocked = false;
    std::shared_ptr<Identified> _shownRecord;
    std::shared_ptr<DataContainers::Customization::ISkinServerData> _shownSkin;
    Engine::Event<void()> _onClaimRewardPressedEvent;
};

// Serves the reward content as well as the reward inside a league cell. It therefore reports
// presses through its own event and knows nothing of the cell around it.
class RewardItemPresenter : public Engine::MonoBehaviour, public IRewardItemPresenter, public Engine::IInjectable {
    VT_INJECTABLE(RewardItemPresenter);

public:
    void Construct(IRewardItemView& view, IRewardItemModel& model);
    Engine::Event<void()>& OnClaimRewardPressedEvent() override { return _onClaimRewardPressedEvent; }
    void SetData(const std::shared_ptr<ITrophyRoadRewardData>& reward, TrophyRoadRewardState state) override;
    std::pair<std::shared_ptr<ITrophyRoadRewardData>, TrophyRoadRewardState> GetData() override;
    void SetBlocked(bool blocked) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Raises the press again on the presenter's own event, so the level above needs no access to
    // the view.
    void OnClaimPressed() { _onClaimRewardPressedEvent.Invoke(); }

    IRewardItemView* _view = nullptr;
    IRewardItemModel* _model = nullptr;
    // Records whether handlers are attached. A component can be destroyed before its Start has
    // run, and then there is nothing to detach.
    bool _subscribed = false;
    Engine::Event<void()> _onClaimRewardPressedEvent;
};

// A bare set of references without logic. The text and pictures have to be filled in from outside.
class GameModeItemView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _backgroundImage;
    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _descText;
};

// Unlike the other presenters here it is not injectable and keeps no view pointer. The data is its
// only field and stays null until SetData.
class GameModeItemPresenter : public Engine::MonoBehaviour, public IGameModeItemPresenter {
public:
    void SetData(const std::shared_ptr<DataContainers::IGameModeInfoData>& data) override;
    const std::shared_ptr<DataContainers::IGameModeInfoData>& GetData() const { return _data; }

private:
    std::shared_ptr<DataContainers::IGameModeInfoData> _data;
};

// Stores the item alone and offers the league's number, kind and cards through methods. There is
// no field for those values, so a pooled cell that moves to another league keeps nothing stale
// from the last one.
class LeagueItemModel : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(LeagueItemModel);

public:
    void Construct(IRegistryDataAdapter& registryDataAdapter) { _registryDataAdapter = &registryDataAdapter; }
    void SetData(const TrophyItem& item) { _data = item; }
    const TrophyItem& GetData() const { return _data; }
    std::int32_t GetNumber();
    bool IsStandartLeague();
    // The cards the league unlocks, in registry order (the visible tutorial cards for the tutorial league).
    std::vector<LeagueInfoSpellData> GetUnlockedSpells();

private:
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    TrophyItem _data;
};

class LeagueItemView : public Engine::MonoBehaviour {
public:
    Engine::Ref<UILeagueIcon> _leagueIcon;
    Engine::Ref<Engine::GameObject> _tutorialLeagueIcon;
    Engine::Ref<Engine::Text> _leagueName;
    Engine::Event<void(bool)> _standartLeagueContent;
    Engine::Event<void(bool)> _masterLeagueContent;

    void SetActiveContent(bool isStandartLeague);
    void SetData(const std::string& leagueGUID, std::int32_t leagueNumber, std::int32_t stageNumber,
                 bool isTutorialLeague);
    std::int32_t ShownLeagueNumber() const { return _leagueNumber; }

private:
    // -1 means no league number has been shown yet.
    std::int32_t _leagueNumber = -1;
};

// Combines the emblem, the reward of the league and the list of cards it unlocks. The reward part
// is a full IRewardItemPresenter of its own, separate from the one that the reward content of the
// cell uses.
class LeagueItemPresenter : public Engine::MonoBehaviour, public ILeagueItemPresenter, public Engine::IInjectable {
    VT_INJECTABLE(LeagueItemPresenter);

public:
    void Construct(LeagueItemModel& model, LeagueItemView& view, IRewardItemPresenter& rewardItemPresenter,
                   ILeagueInfoSpellsPresenter& spellsPresenter);
    Engine::Event<void(std::int32_t)>& OnLeagueClicked() override { return _onLeagueClicked; }
    Engine::Event<void()>& OnClaimRewardPressedEvent() override { return _onClaimRewardPressedEvent; }
    void SetData(const TrophyItem& item) override;
    // The block is handed straight to the reward item and not remembered here. It needs the
    // pointer set by Construct.
    void SetBlocked(bool blocked) override { _rewardItemPresenter->SetBlocked(blocked); }
    // Bound to the emblem.
    void Click();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Second step of a claim press: the reward item's event becomes the league item's event, which
    // the cell can listen to without knowing about the inner reward.
    void OnRewardClaim() { _onClaimRewardPressedEvent.Invoke(); }

    LeagueItemModel* _model = nullptr;
    LeagueItemView* _view = nullptr;
    IRewardItemPresenter* _rewardItemPresenter = nullptr;
    ILeagueInfoSpellsPresenter* _spellsPresenter = nullptr;
    bool _subscribed = false;
    Engine::Event<void(std::int32_t)> _onLeagueClicked;
    Engine::Event<void()> _onClaimRewardPressedEvent;
};

// The presenter of a pooled cell; its proxy sets it up again whenever the cell shows another item.
class TrophyRoadItemPresenter : public Engine::MonoBehaviour,
                                public ITrophyRoadItemPresenter,
                                public Engine::IInjectable {
    VT_INJECTABLE(TrophyRoadItemPresenter);

public:
    static constexpr float ITEM_SIZE = 383.0F;

    // The reward content and the league content each hold their own reward item.
    void Construct(ITrophyRoadItemModel& model, ITrophyRoadItemView& view, IRewardItemPresenter& rewardItemPresenter,
                   IGameModeItemPresenter& gameModeItemPresenter, ILeagueItemPresenter& leagueItemPresenter,
                   ITrophyRoadItemFriendsPresenter& friendsPresenter);

    void SetData(const TrophyItem& item, std::int32_t spacing) override;
    void SetFriendsData(const OptionalFriends& friends) override;
    // Gives an empty pointer before Construct instead of failing. The item is returned by value,
    // so the caller keeps it alive even after the pooled cell has moved on to another one.
    TrophyItem GetData() override { return _model ? _model->GetData() : nullptr; }
    void SetCurrentRating(std::int32_t rating) override;
    // The action is a single stored callback, not an event: setting it again replaces the earlier
    // one. A pooled cell can thus be set up many times without one press being reported more than
    // once. The other three setters work the same way.
    void SetClaimRewardPressedAction(ClaimRewardClicked action) override { _onClaimRewardPressed = std::move(action); }
    void SetFriendButtonPressedAction(UserIdAction action) override { _onFriendButtonPressed = std::move(action); }
    void SetFriendInfoButtonPressedAction(UserIdAction action) override {
        _onFriendInfoButtonPressed = std::move(action);
    }
    void SetLeagueButtonPressedAction(LeagueIconClickDelegate action) override {
        _onLeagueButtonPressed = std::move(action);
    }
    void SetBlocked(bool blocked) override;
    // Only stores the flag and redraws nothing, so it has to be set before the rating is drawn.
    // TrophyRoadHelper::HoldsUpperBound gives the value.
    void SetHoldsUpperBound(bool holds) override { _holdsUpperBound = holds; }
    ITrophyRoadItemView* View() override { return _view; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Takes no argument, which lets one handler fit both sources of a claim, the reward content
    // and the league content.
    void OnClaimPressed();
    void OnFriendClicked(ITrophyRoadFriendPresenter& presenter);
    void OnFriendInfoClicked(ITrophyRoadFriendPresenter& presenter);
    void OnLeagueClicked(std::int32_t number);
    // One method for both directions keeps the attached and the detached handlers side by side. A
    // handler added for true needs its removal for false.
    void Subscribe(bool on);

    // The six collaborators below are borrowed, not owned. They stay null until Construct.
    ITrophyRoadItemModel* _model = nullptr;
    ITrophyRoadItemView* _view = nullptr;
    IRewardItemPresenter* _rewardItemPresenter = nullptr;
    IGameModeItemPresenter* _gameModeItemPresenter = nullptr;
    ILeagueItemPresenter* _leagueItemPresenter = nullptr;
    ITrophyRoadItemFriendsPresenter* _friendsPresenter = nullptr;
    bool _subscribed = false;
    bool _holdsUpperBound = false;
    ClaimRewardClicked _onClaimRewardPressed;
    UserIdAction _onFriendButtonPressed;
    UserIdAction _onFriendInfoButtonPressed;
    LeagueIconClickDelegate _onLeagueButtonPressed;
};

} // namespace VT::MainMenu
