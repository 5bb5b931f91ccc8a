/*
 * Declares the parts of the league window: plain data structs, a model that fills them, and pairs
 * of presenters and views for the rank, the gold figures, the chest row, the spell row and the
 * chest hint. Presenters know each other through interfaces received in Construct, which must run
 * before they are used; those pointers are borrowed, not owned. Data goes down from the window
 * presenter to the views by direct calls, and taps come back up through events.
 * LeagueInfoWindowAccess offers the same window interface to callers that do not hold the
 * presenter.
 */
#pragma once

// What the league info window tells about one league: its name and the next league's, its rating range,
// the gold of a won match and the daily limit, the spells it unlocks and its reward chests.

#include "data/adapter/IRegistryDataAdapter.h"
#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Factory.h"
#include "engine/di/Inject.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/LootboxRewards.h"
#include "menu/shell/RegisteringPanelController.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sequence;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace VT::DataContainers {
class ChestServerData;
}

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
} // namespace VT

namespace VT::MainMenu {

// Both stay 0 when the road data or the battle reward data is not available, and the window then
// shows 0.
struct LeagueInfoStatsData {
    std::int32_t DailyGoldLimit = 0;
    std::int32_t MatchGoldReward = 0;
};

// What the rank view needs, collected by the model so that the presenter does no lookups of its
// own.
struct LeagueInfoRankData {
    bool IsTutorialLeague = false;
    // Empty when the league has no record or no metadata.
    std::string LeagueName;
    // None for the last league.
    std::optional<std::string> NextLeagueName;
    // Lower bound first, upper bound second; both are 0 without a league record.
    std::pair<std::int32_t, std::int32_t> RatingRange;
    // For the tutorial league this is the number passed along with it, and the league with that
    // number is reported as the next one.
    std::int32_t LeagueNumber = 0;
    // The stage within the league, not the global one that the chests are looked up by. The window
    // asks for stage 0.
    std::int32_t StageNumber = 0;
};

// One spell of the row. Id leads back to the full card record when the item is tapped, and Rarity
// decides the place in the row.
struct LeagueInfoSpellData {
    std::string Id;
    DataContainers::CardRarity Rarity = DataContainers::CardRarity::Common;
    std::shared_ptr<Engine::Sprite> Sprite;
};

// One chest of the row. Id is both the default sort key and the key by which the hint finds the
// chest record.
struct LeagueInfoRewardData {
    std::string Id;
    std::shared_ptr<Engine::Sprite> TomeSprite;
    // The rounded number of cards at the described stage, displayed as "x12" for 12.
    std::int32_t Amount = 0;
};

// One self-contained answer of the model. The window presenter splits it up: Stats and Rank go to
// their presenters, Spells and Rewards to the two rows.
struct LeagueInfoData {
    LeagueInfoStatsData Stats;
    LeagueInfoRankData Rank;
    std::vector<LeagueInfoSpellData> Spells;
    std::vector<LeagueInfoRewardData> Rewards;
};

// The window presenter's source of data. Behind this interface the presenter touches neither the
// registry nor the player's profile.
class ILeagueInfoWindowModel {
public:
    virtual ~ILeagueInfoWindowModel() = default;
    virtual LeagueInfoData GetLeagueData(std::int32_t leagueNumber, std::int32_t leagueStage,
                                         bool isTutorialLeague) = 0;
    virtual std::int32_t GetPassedStages(std::int32_t leagueNumber) = 0;
    virtual std::shared_ptr<DataContainers::CardServerData> GetCardData(const std::string& id) = 0;
};

// Implemented twice: by the presenter of the real window and by LeagueInfoWindowAccess, which
// forwards to it.
class ILeagueInfoWindowPresenter {
public:
    virtual ~ILeagueInfoWindowPresenter() = default;
    virtual void ShowWindow(std::int32_t leagueNumber, bool isTutorialLeague) = 0;
    virtual void HideWindow() = 0;
    virtual bool IsOpened() const = 0;
};

// Answers from the registry at the time of the call and caches nothing, so a later call reflects
// later data. The methods tolerate missing adapters and return empty or default results.
class LeagueInfoWindowModel : public Engine::MonoBehaviour, public ILeagueInfoWindowModel, public Engine::IInjectable {
    VT_INJECTABLE(LeagueInfoWindowModel);

public:
    // Turns a league and its stage into a global stage: stage + league * 3, so league 2 at stage 1
    // is 7. It has to agree with how the chest levels and the daily gold limits are indexed.
    static constexpr std::int32_t StagesPerLeague = 3;

    // Keeps the addresses of the adapters, so both have to outlive this model.
    void Construct(IPlayerClientDataAdapter& profileAdapter, IRegistryDataAdapter& registryDataAdapter) {
        _profileAdapter = &profileAdapter;
        _registryDataAdapter = &registryDataAdapter;
    }

    LeagueInfoData GetLeagueData(std::int32_t leagueNumber, std::int32_t leagueStage, bool isTutorialLeague) override;
    std::int32_t GetPassedStages(std::int32_t leagueNumber) override;
    std::shared_ptr<DataContainers::CardServerData> GetCardData(const std::string& id) override;
    // For the tutorial league the number plays no part in the choice; the cards' tutorial flag
    // decides instead.
    std::vector<LeagueInfoSpellData> GetUnlockedSpells(std::int32_t leagueNumber, bool isTutorialLeague);
    // The league reward chests open at the global stage, by identifier, with their card counts.
    std::vector<LeagueInfoRewardData> GetRewards(std::int32_t rank);
    // The cards of a chest level: each expected count to the nearest whole card, halves to even.
    static std::int32_t CardCount(const std::vector<float>& distribution);

private:
    // Used for nothing but GetPassedStages; the league description itself does not depend on the
    // player.
    IPlayerClientDataAdapter* _profileAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
};

// Items: one reward chest or one spell of the window, made from a template and given its data.

class ILeagueInfoRewardItemView {
public:
    virtual ~ILeagueInfoRewardItemView() = default;
    virtual void SetView(const std::shared_ptr<Engine::Sprite>& tomeSprite, std::int32_t amount) = 0;
    // The list view uses this to put the item into its container, and the hint view to find out
    // where the tapped chest is.
    virtual Engine::Transform& Transform() = 0;
};

class ILeagueInfoSpellItemView {
public:
    virtual ~ILeagueInfoSpellItemView() = default;
    virtual void SetIcon(const std::shared_ptr<Engine::Sprite>& sprite) = 0;
    virtual void SetBorder(DataContainers::CardRarity rarity) = 0;
    virtual Engine::Transform& Transform() = 0;
};

// What the rest of the window sees of a chest item: its click event, its data and its view. The
// event passes the item itself, so a listener can read Data and View from the argument.
class ILeagueInfoRewardItemPresenter {
public:
    virtual ~ILeagueInfoRewardItemPresenter() = default;
    virtual Engine::Event<void(ILeagueInfoRewardItemPresenter&)>& OnClick() = 0;
    virtual const LeagueInfoRewardData& Data() const = 0;
    virtual ILeagueInfoRewardItemView& View() = 0;
};

// The spell counterpart of ILeagueInfoRewardItemPresenter. The event type differs, so the handlers
// of the two rows cannot be mixed up.
class ILeagueInfoSpellItemPresenter {
public:
    virtual ~ILeagueInfoSpellItemPresenter() = default;
    virtual Engine::Event<void(ILeagueInfoSpellItemPresenter&)>& OnClick() = 0;
    virtual const LeagueInfoSpellData& Data() const = 0;
    virtual ILeagueInfoSpellItemView& View() = 0;
};

// Draws a chest's picture and card count. A component that is not assigned is skipped, so a
// template may leave out either one.
class LeagueInfoRewardItemView : public Engine::MonoBehaviour, public ILeagueInfoRewardItemView {
public:
    Engine::Ref<Engine::Image> _tomeImage;
    Engine::Ref<Engine::Text> _amountText;

    void SetView(const std::shared_ptr<Engine::Sprite>& tomeSprite, std::int32_t amount) override;
    Engine::Transform& Transform() override { return transform(); }
};

class LeagueInfoSpellItemView : public Engine::MonoBehaviour, public ILeagueInfoSpellItemView {
public:
    Engine::Ref<Engine::Image> _spellImage;
    Engine::Ref<Engine::Image> _borderImage;

    void SetIcon(const std::shared_ptr<Engine::Sprite>& sprite) override;
    void SetBorder(DataContainers::CardRarity rarity) override;
    Engine::Transform& Transform() override { return transform(); }
    DataContainers::CardRarity Border() const { return _border; }

private:
    // The rarity last given to SetBorder, Common until then.
    DataContainers::CardRarity _border = DataContainers::CardRarity::Common;
};

// Ties the data of one chest to its view and reports taps. It is created by LeagueRewardFactory,
// which passes the data on to Construct.
class LeagueInfoRewardItemPresenter : public Engine::MonoBehaviour,
                                      public ILeagueInfoRewardItemPresenter,
                                      public Engine::IInjectable {
    VT_INJECTABLE(LeagueInfoRewardItemPresenter);

public:
    void Construct(LeagueInfoRewardData data, ILeagueInfoRewardItemView& view);
    Engine::Event<void(ILeagueInfoRewardItemPresenter&)>& OnClick() override { return _onClick; }
    const LeagueInfoRewardData& Data() const override { return _data; }
    // Dereferences the pointer set in Construct, so it must not be called earlier.
    ILeagueInfoRewardItemView& View() override { return *_view; }
    // The item's button.
    void ClickHandler() { _onClick.Invoke(*this); }

private:
    // Borrowed. The list presenters read it through View() when they collect the views to display.
    ILeagueInfoRewardItemView* _view = nullptr;
    LeagueInfoRewardData _data;
    Engine::Event<void(ILeagueInfoRewardItemPresenter&)> _onClick;
};

// Does for one spell what LeagueInfoRewardItemPresenter does for one chest; Construct also hands
// the rarity to the view.
class LeagueInfoSpellItemPresenter : public Engine::MonoBehaviour,
                                     public ILeagueInfoSpellItemPresenter,
                                     public Engine::IInjectable {
    VT_INJECTABLE(LeagueInfoSpellItemPresenter);

public:
    void Construct(LeagueInfoSpellData data, ILeagueInfoSpellItemView& view);
    Engine::Event<void(ILeagueInfoSpellItemPresenter&)>& OnClick() override { return _onClick; }
    const LeagueInfoSpellData& Data() const override { return _data; }
    ILeagueInfoSpellItemView& View() override { return *_view; }
    // The item's button.
    void ClickHandler() { _onClick.Invoke(*this); }

private:
    ILeagueInfoSpellItemView* _view = nullptr;
    LeagueInfoSpellData _data;
    Engine::Event<void(ILeagueInfoSpellItemPresenter&)> _onClick;
};

// Hides the engine's factory from the rewards presenter, which skips a reward when Create returns
// null.
class ILeagueRewardFactory {
public:
    virtual ~ILeagueRewardFactory() = default;
    virtual ILeagueInfoRewardItemPresenter* Create(LeagueInfoRewardData data) = 0;
};

// Joins the engine's generic factory with the narrow interface the presenter asks for.
class LeagueRewardFactory : public Engine::Factory<LeagueInfoRewardItemPresenter, LeagueInfoRewardData>,
                            public ILeagueRewardFactory {
public:
    // Path of the prefab for a chest item. The string has to match the asset, as the compiler
    // cannot check it.
    static constexpr const char* Template = "Prefabs/UI/League/LeagueInfoRewardItem";
    ILeagueInfoRewardItemPresenter* Create(LeagueInfoRewardData data) override {
        // The qualified name selects the base class's Create. An unqualified call would find this
        // override again and recurse without end.
        return Engine::Factory<LeagueInfoRewardItemPresenter, LeagueInfoRewardData>::Create(std::move(data));
    }
};

class IUnlockedSpellFactory {
public:
    virtual ~IUnlockedSpellFactory() = default;
    virtual ILeagueInfoSpellItemPresenter* Create(LeagueInfoSpellData data) = 0;
};

// The spell version of LeagueRewardFactory, with the same qualified call to the engine's Create.
class UnlockedSpellFactory : public Engine::Factory<LeagueInfoSpellItemPresenter, LeagueInfoSpellData>,
                             public IUnlockedSpellFactory {
public:
    static constexpr const char* Template = "Prefabs/UI/League/LeagueInfoSpellItem";
    ILeagueInfoSpellItemPresenter* Create(LeagueInfoSpellData data) override {
        return Engine::Factory<LeagueInfoSpellItemPresenter, LeagueInfoSpellData>::Create(std::move(data));
    }
};

// Lists: the window's chest row and spell row (the trophy road's league cells reuse the spell row).

class ILeagueInfoRewardsView {
public:
    using Comparer = std::function<bool(const LeagueInfoRewardData&, const LeagueInfoRewardData&)>;
    virtual ~ILeagueInfoRewardsView() = default;
    virtual void DisplayItems(const std::vector<ILeagueInfoRewardItemView*>& items) = 0;
    // The view owns the order and the presenter does the sorting. The comparer must be a strict
    // weak ordering, as std::stable_sort needs it.
    virtual const Comparer& OrderTomes() const = 0;
};

class ILeagueInfoSpellsView {
public:
    using Comparer = std::function<bool(const LeagueInfoSpellData&, const LeagueInfoSpellData&)>;
    virtual ~ILeagueInfoSpellsView() = default;
    virtual const Comparer& OrderCardsByData() const = 0;
    virtual void DisplayItems(const std::vector<ILeagueInfoSpellItemView*>& items) = 0;
    // Lets an owner decide whether the items survive the row being disabled.
    virtual void SetClearOnDisable(bool value) = 0;
};

class ILeagueInfoRewardsPresenter {
public:
    virtual ~ILeagueInfoRewardsPresenter() = default;
    virtual void SetRewardData(const std::vector<LeagueInfoRewardData>& rewards) = 0;
    virtual Engine::Event<void(ILeagueInfoRewardItemPresenter&)>& OnRewardClicked() = 0;
    // The items in the order of the data, not in the order shown. The pointers may refer to
    // destroyed objects once the view has removed them.
    virtual const std::vector<ILeagueInfoRewardItemPresenter*>& Items() const = 0;
};

class ILeagueInfoSpellsPresenter {
public:
    virtual ~ILeagueInfoSpellsPresenter() = default;
    virtual Engine::Event<void(ILeagueInfoSpellItemPresenter&)>& OnCardClicked() = 0;
    virtual void SetCardData(const std::vector<LeagueInfoSpellData>& cards) = 0;
    virtual void SetClearOnDisable(bool value) = 0;
    virtual const std::vector<ILeagueInfoSpellItemPresenter*>& Items() const = 0;
};

// Ascending chest identifier.
bool RewardComparer(const LeagueInfoRewardData& a, const LeagueInfoRewardData& b);
// Ascending rarity.
bool RarityComparer(const LeagueInfoSpellData& a, const LeagueInfoSpellData& b);

// Holds the chest row. Its objects stay until the next DisplayItems; unlike the spell row it does
// not clear itself when disabled.
class LeagueInfoRewardsView : public Engine::MonoBehaviour, public ILeagueInfoRewardsView {
public:
    Engine::Ref<Engine::Transform> _container;
    // Can be replaced by another comparer, but must not be left empty: calling an empty
    // std::function throws std::bad_function_call.
    Comparer _orderTomes = RewardComparer;

    void DisplayItems(const std::vector<ILeagueInfoRewardItemView*>& items) override;
    const Comparer& OrderTomes() const override { return _orderTomes; }

private:
    // What this view put into the container and has to destroy before the next set is placed.
    std::vector<Engine::Ref<Engine::GameObject>> _items;
};

class LeagueInfoSpellsView : public Engine::MonoBehaviour, public ILeagueInfoSpellsView {
public:
    Engine::Ref<Engine::Transform> _container;
    // True by default, so disabling the row destroys its items and they have to be supplied again
    // through SetCardData. With false they stay for the next time the row is enabled.
    bool _clearOnDisable = true;
    Comparer _orderCardsByData = RarityComparer;

    const Comparer& OrderCardsByData() const override { return _orderCardsByData; }
    void DisplayItems(const std::vector<ILeagueInfoSpellItemView*>& items) override;
    void SetClearOnDisable(bool value) override { _clearOnDisable = value; }

protected:
    void OnDisable() override;

private:
    void Clear();
    std::vector<Engine::Ref<Engine::GameObject>> _items;
};

// Turns reward data into items and gathers their clicks into one event, so the window presenter
// subscribes once instead of to each item, and its subscription survives a change of the row.
class LeagueInfoRewardsPresenter : public Engine::MonoBehaviour,
                                   public ILeagueInfoRewardsPresenter,
                                   public Engine::IInjectable {
    VT_INJECTABLE(LeagueInfoRewardsPresenter);

public:
    void Construct(ILeagueRewardFactory& factory, ILeagueInfoRewardsView& view) {
        // The references become borrowed pointers; the factory and the view must live as long as
        // this presenter uses them.
        _factory = &factory;
        _view = &view;
    }
    void SetRewardData(const std::vector<LeagueInfoRewardData>& rewards) override;
    Engine::Event<void(ILeagueInfoRewardItemPresenter&)>& OnRewardClicked() override { return _onRewardClicked; }
    const std::vector<ILeagueInfoRewardItemPresenter*>& Items() const override { return _items; }

private:
    // Passes the tapped item on unchanged. It is a member so that the same handler can be added
    // and later removed.
    void ItemClickHandler(ILeagueInfoRewardItemPresenter& item) { _onRewardClicked.Invoke(item); }

    ILeagueRewardFactory* _factory = nullptr;
    ILeagueInfoRewardsView* _view = nullptr;
    // Runs parallel to _itemRefs: both are cleared together, and an item is added to both or to
    // neither.
    std::vector<ILeagueInfoRewardItemPresenter*> _items;
    // The items' objects, so that presenters destroyed with them are never touched.
    std::vector<Engine::Ref<Engine::Component>> _itemRefs;
    Engine::Event<void(ILeagueInfoRewardItemPresenter&)> _onRewardClicked;
};

// The same mechanism for spells. Its view can destroy the items on disable, so the stored pointers
// may become stale between two calls of SetCardData.
class LeagueInfoSpellsPresenter : public Engine::MonoBehaviour,
                                  public ILeagueInfoSpellsPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(LeagueInfoSpellsPresenter);

public:
    void Construct(IUnlockedSpellFactory& factory, ILeagueInfoSpellsView& view) {
        _factory = &factory;
        _view = &view;
    }
    Engine::Event<void(ILeagueInfoSpellItemPresenter&)>& OnCardClicked() override { return _onCardClicked; }
    void SetCardData(const std::vector<LeagueInfoSpellData>& cards) override;
    // Forwarded to the view, so that the owner of the presenter needs no access to the view.
    void SetClearOnDisable(bool value) override { _view->SetClearOnDisable(value); }
    const std::vector<ILeagueInfoSpellItemPresenter*>& Items() const override { return _items; }

private:
    void CardClickHandler(ILeagueInfoSpellItemPresenter& item) { _onCardClicked.Invoke(item); }

    IUnlockedSpellFactory* _factory = nullptr;
    ILeagueInfoSpellsView* _view = nullptr;
    std::vector<ILeagueInfoSpellItemPresenter*> _items;
    // One Ref for each entry of _items at the same index, telling whether that item's object still
    // exists.
    std::vector<Engine::Ref<Engine::Component>> _itemRefs;
    Engine::Event<void(ILeagueInfoSpellItemPresenter&)> _onCardClicked;
};

// The league's emblem, names and rating range; the gold figures.

class ILeagueInfoRankView {
public:
    virtual ~ILeagueInfoRankView() = default;
    virtual void SetActiveContent(bool isTutorialLeague) = 0;
    virtual void SetLeagueIcon(std::int32_t leagueNumber, std::int32_t rankNumber) = 0;
    virtual void SetLeagueName(const std::string& name, std::int32_t leagueNumber) = 0;
    virtual void SetNextLeagueName(const std::optional<std::string>& name) = 0;
    virtual void SetRatingRange(std::int32_t min, std::int32_t max) = 0;
};

class ILeagueInfoRankPresenter {
public:
    virtual ~ILeagueInfoRankPresenter() = default;
    virtual void SetData(const LeagueInfoRankData& data) = 0;
};

class ILeagueInfoStatsView {
public:
    virtual ~ILeagueInfoStatsView() = default;
    virtual void SetMatchGoldReward(std::int32_t amount) = 0;
    virtual void SetDailyGoldLimit(std::int32_t amount) = 0;
};

class ILeagueInfoStatsPresenter {
public:
    virtual ~ILeagueInfoStatsPresenter() = default;
    virtual void SetStats(const LeagueInfoStatsData& stats) = 0;
};

class UILeagueIcon;

// Shows the emblem, the names and the rating range. It remembers the two name strings because the
// labels have to be built again when the language changes, when no presenter is around to resend
// them.
class LeagueInfoRankView : public Engine::MonoBehaviour, public ILeagueInfoRankView {
public:
    static constexpr const char* LeagueKey = "UI_LEAGUE_LEAGUE_INFO_TXT_LEAGUE";
    // Key of a pattern in which {1} is replaced by the next league's name.
    static constexpr const char* NextKey = "UI_LEAGUE_LEAGUE_INFO_TXT_NEXT";

    Engine::Ref<UILeagueIcon> _leagueIcon;
    Engine::Ref<Engine::GameObject> _tutorialLeagueIcon;
    Engine::Ref<Engine::Text> _leagueName;
    Engine::Ref<Engine::Text> _leagueNextName;
    Engine::Ref<Engine::Text> _ratingRange;
    // The name as it was received, before Localization::GetText; empty until a league has been
    // set.
    std::string _leagueKeyName;
    // Empty means that there is no next league to show, and the label is then blank.
    std::string _nextLeagueKeyName;

    void SetActiveContent(bool isTutorialLeague) override;
    void SetLeagueIcon(std::int32_t leagueNumber, std::int32_t rankNumber) override;
    void SetLeagueName(const std::string& name, std::int32_t leagueNumber) override;
    void SetNextLeagueName(const std::optional<std::string>& name) override;
    void SetRatingRange(std::int32_t min, std::int32_t max) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LanguageChanged();
    // Shared by SetNextLeagueName and LanguageChanged, so both produce the same text from the
    // stored name.
    void ShowNextLeague();
};

// Spreads one LeagueInfoRankData over the calls of the rank view and keeps no copy of it.
class LeagueInfoRankPresenter : public Engine::MonoBehaviour,
                                public ILeagueInfoRankPresenter,
                                public Engine::IInjectable {
    VT_INJECTABLE(LeagueInfoRankPresenter);

public:
    void Construct(ILeagueInfoRankView& view) { _view = &view; }
    void SetData(const LeagueInfoRankData& data) override;

private:
    ILeagueInfoRankView* _view = nullptr;
};

// Writes the two gold figures, each into its own text. The numbers are not stored, and the texts
// contain no words, so a language change needs no update here.
class LeagueInfoStatsView : public Engine::MonoBehaviour, public ILeagueInfoStatsView {
public:
    Engine::Ref<Engine::Text> _dailyGoldLimitText;
    Engine::Ref<Engine::Text> _matchGoldRewardText;

    void SetMatchGoldReward(std::int32_t amount) override;
    void SetDailyGoldLimit(std::int32_t amount) override;
};

class LeagueInfoStatsPresenter : public Engine::MonoBehaviour,
                                 public ILeagueInfoStatsPresenter,
                                 public Engine::IInjectable {
    VT_INJECTABLE(LeagueInfoStatsPresenter);

public:
    void Construct(ILeagueInfoStatsView& view) { _view = &view; }
    void SetStats(const LeagueInfoStatsData& stats) override {
        _view->SetDailyGoldLimit(stats.DailyGoldLimit);
        _view->SetMatchGoldReward(stats.MatchGoldReward);
    }

private:
    ILeagueInfoStatsView* _view = nullptr;
};

// The chest hint: the chest's approximate contents beside the tapped chest.

class ILeagueRewardHintView {
public:
    virtual ~ILeagueRewardHintView() = default;
    // Places the hint at the chest and starts the fade-in. It also fixes the position that Hide
    // later moves away from, so it has to come before Hide.
    virtual void SetTransform(ILeagueInfoRewardItemView& itemView) = 0;
    virtual void ShowChestData(const std::shared_ptr<DataContainers::ChestServerData>& chest,
                               std::int32_t rankIndex) = 0;
    virtual void Hide() = 0;
};

class ILeagueRewardHintPresenter {
public:
    virtual ~ILeagueRewardHintPresenter() = default;
    virtual void ShowRewardInfo(ILeagueInfoRewardItemPresenter& item, std::int32_t rankIndex) = 0;
    virtual void Hide() = 0;
};

// Creates or reuses a hint and shows it for the given item in a single call. The result is null
// when no panel could be made.
class ILeagueRewardHintFactory {
public:
    virtual ~ILeagueRewardHintFactory() = default;
    virtual ILeagueRewardHintPresenter* Create(ILeagueInfoRewardItemPresenter& item, std::int32_t rankIndex) = 0;
};

class ILeagueInfoHintPresenter {
public:
    virtual ~ILeagueInfoHintPresenter() = default;
    virtual void ShowRewardHint(ILeagueInfoRewardItemPresenter& item, std::int32_t leagueIndex) = 0;
    virtual void ShowCardHint(ILeagueInfoSpellItemPresenter& item) = 0;
};

// Draws the chest through its item view; its approximate contents go, at the stage and without the gold
// spread, through the chest previews' presenter into the hint's rewards view, which hides absent rewards.
class LeagueRewardHintView : public Engine::MonoBehaviour,
                             public ILeagueRewardHintView,
                             public MainMenuClasses::View::BaseItemClasses::IApproximateLootboxRewardsPresenter {
public:
    // Sideways distance in anchored units between the hidden and the resting position; the hint
    // enters from and leaves towards larger x.
    static constexpr float Offset = 90.0F;
    // Length in seconds of both the fade and the slide.
    static constexpr float Duration = 0.2F;

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    // The resting position, stored by SetTransform. It is kept apart from the current position
    // because an animation may be under way when Hide is called.
    Engine::Vector2 _hintPosition{0.0F, 0.0F};
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _dataView;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ChestLeagueItemRewardsView> _chestView;
    Engine::Ref<Lootbox::StackedLootboxRewardsView> _rewardsView;
    Engine::Ref<Lootbox::ApproximateLootboxRewardsPresenter> _rewardsPresenter;

    void SetTransform(ILeagueInfoRewardItemView& itemView) override;
    void ShowChestData(const std::shared_ptr<DataContainers::ChestServerData>& chest, std::int32_t rankIndex) override;
    void Hide() override;
    // Receives the chest's contents request as an IApproximateLootboxRewardsPresenter. The third
    // argument is not used, and a null chest or a missing presenter ends the call without changes.
    void SetData(const std::shared_ptr<DataContainers::ChestServerData>& chest, std::int32_t leagueStage,
                 std::int32_t goldDeviation) override;
    // The chest and the stage whose contents the hint shows.
    const std::shared_ptr<DataContainers::ChestServerData>& Chest() const { return _chest; }
    std::int32_t StageIndex() const { return _stageIndex; }

protected:
    // Stops the running sequence, which would otherwise go on driving a canvas group and a rect
    // that are being destroyed.
    void OnDestroy() override { KillAnimation(); }

private:
    void KillAnimation();
    void Animate(float alpha, float x);

    // Null until the first animation. It is kept after the sequence has finished and is replaced
    // at the next Animate.
    std::shared_ptr<Engine::Sequence> _currentAnimation;
    std::shared_ptr<DataContainers::ChestServerData> _chest;
    // Stays -1 until ShowChestData has been called for the first time.
    std::int32_t _stageIndex = -1;
};

// Connects a tapped chest item with the hint view by looking up the full chest record for it.
class LeagueRewardHintPresenter : public Engine::MonoBehaviour,
                                  public ILeagueRewardHintPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(LeagueRewardHintPresenter);

public:
    static constexpr const char* Template = "Prefabs/UI/League/LeagueRewardHint";

    void Construct(ILeagueRewardHintView& view, IRegistryDataAdapter& registry) {
        _view = &view;
        _registry = &registry;
    }
    void ShowRewardInfo(ILeagueInfoRewardItemPresenter& item, std::int32_t rankIndex) override;
    void Hide() override { _view->Hide(); }

private:
    ILeagueRewardHintView* _view = nullptr;
    IRegistryDataAdapter* _registry = nullptr;
};

// New hint panels from their template.
class LeagueRewardHintPanelFactory : public Engine::Factory<LeagueRewardHintPresenter> {};

// Owns the single hint panel, which becomes a child of this object and lasts until the object is
// disabled.
class LeagueRewardHintFactory : public Engine::MonoBehaviour,
                                public ILeagueRewardHintFactory,
                                public Engine::IInjectable {
    VT_INJECTABLE(LeagueRewardHintFactory);

public:
    void Construct(LeagueRewardHintPanelFactory& panels) { _panels = &panels; }
    ILeagueRewardHintPresenter* Create(ILeagueInfoRewardItemPresenter& item, std::int32_t rankIndex) override;

protected:
    void OnDisable() override;

private:
    LeagueRewardHintPanelFactory* _panels = nullptr;
    // A Ref and not a plain pointer, so a panel destroyed from elsewhere reads as null and Create
    // makes a new one.
    Engine::Ref<LeagueRewardHintPresenter> _cachedPanel;
};

// Opens the hint for a tapped chest and closes it on the next tap. The blocker is switched on with
// the hint, so that the next tap anywhere reaches HintBlockerHandler.
class LeagueInfoHintPresenter : public Engine::MonoBehaviour,
                                public ILeagueInfoHintPresenter,
                                public Engine::IInjectable {
    VT_INJECTABLE(LeagueInfoHintPresenter);

public:
    // The full-screen catcher of the tap that closes the hint.
    Engine::Ref<Engine::GameObject> _hintBlocker;

    void Construct(ILeagueRewardHintFactory& rewardHintFactory, IRegistryDataAdapter& registry) {
        _rewardHintFactory = &rewardHintFactory;
        _registry = &registry;
    }
    void ShowRewardHint(ILeagueInfoRewardItemPresenter& item, std::int32_t leagueIndex) override;
    // Nothing shows a spell's hint.
    void ShowCardHint(ILeagueInfoSpellItemPresenter& item) override;
    // The blocker's tap.
    void HintBlockerHandler();

private:
    ILeagueRewardHintFactory* _rewardHintFactory = nullptr;
    IRegistryDataAdapter* _registry = nullptr;
    // The last hint shown, borrowed from the factory. It may be stale and is to be used only after
    // _rewardHintRef has confirmed it.
    ILeagueRewardHintPresenter* _rewardHint = nullptr;
    // Follows the same object as _rewardHint through its Component side and gives null once the
    // panel is destroyed.
    Engine::Ref<Engine::Component> _rewardHintRef;
};

// The window.

class ILeagueInfoWindowView {
public:
    virtual ~ILeagueInfoWindowView() = default;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    virtual void ShowCardInfoWindow(const std::shared_ptr<DataContainers::CardServerData>& card) = 0;
};

// Shows and hides the window through an animator if the object has one, otherwise by switching
// _window. It also opens the card window for a tapped spell.
class LeagueInfoWindowView : public Engine::MonoBehaviour,
                             public ILeagueInfoWindowView,
                             public Shell::IRegisteringWindow {
public:
    // The shown part of the window.
    Engine::Ref<Engine::GameObject> _window;

    void ShowWindow() override;
    void HideWindow() override;
    void ShowCardInfoWindow(const std::shared_ptr<DataContainers::CardServerData>& card) override;
    bool CanBeHided() const override { return true; }
    // Looks at the active flag of _window itself; false when no window object is assigned.
    bool IsShown() const;

protected:
    void Awake() override;

private:
    // Found in Awake. Until then it is null, and ShowWindow and HideWindow switch _window
    // directly.
    Shell::IWindowAnimator* _animator = nullptr;
};

// The centre of the window. It asks the model for the league, distributes the answer and turns
// taps on items into the card window or the chest hint. Awake makes it reachable through Instance,
// and OnDestroy takes that back together with the event subscriptions.
class LeagueInfoWindowPresenter : public Engine::MonoBehaviour,
                                  public ILeagueInfoWindowPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(LeagueInfoWindowPresenter);

public:
    // The window of the running menu, for the units that open it from their own containers.
    static LeagueInfoWindowPresenter* Instance();

    // Stores the seven parts and subscribes to the clicks of both rows. It has to run before
    // ShowWindow, which uses the pointers without testing them.
    void Construct(ILeagueInfoSpellsPresenter& spellsPresenter, ILeagueInfoStatsPresenter& statsPresenter,
                   ILeagueInfoRewardsPresenter& rewardsPresenter, ILeagueInfoRankPresenter& rankPresenter,
                   ILeagueInfoWindowModel& model, ILeagueInfoWindowView& view, ILeagueInfoHintPresenter& hints);
    void ShowWindow(std::int32_t leagueNumber, bool isTutorialLeague) override;
    void HideWindow() override { _view->HideWindow(); }
    bool IsOpened() const override { return _isOpened; }
    std::int32_t CurrentLeague() const { return _currentLeague; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCardClicked(ILeagueInfoSpellItemPresenter& item);
    void OnRewardClicked(ILeagueInfoRewardItemPresenter& item);

    // The seven pointers are borrowed and stay null until Construct.
    ILeagueInfoSpellsPresenter* _spellsPresenter = nullptr;
    ILeagueInfoStatsPresenter* _statsPresenter = nullptr;
    ILeagueInfoRewardsPresenter* _rewardsPresenter = nullptr;
    ILeagueInfoRankPresenter* _rankPresenter = nullptr;
    ILeagueInfoWindowModel* _model = nullptr;
    ILeagueInfoWindowView* _view = nullptr;
    ILeagueInfoHintPresenter* _hints = nullptr;
    // The league shown last. The chest hint needs it to find the league's last stage, as the items
    // do not carry it.
    std::int32_t _currentLeague = 0;
    // Stored, never set: nothing asks the window whether it is open.
    bool _isOpened = false;
};

// The window as other units' containers reach it: the running menu's window, or nothing when there is none.
class LeagueInfoWindowAccess final : public ILeagueInfoWindowPresenter {
public:
    void ShowWindow(std::int32_t leagueNumber, bool isTutorialLeague) override;
    void HideWindow() override;
    bool IsOpened() const override;
};

} // namespace VT::MainMenu
