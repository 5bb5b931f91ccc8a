/*
 * Builds a description of one league and shows it in a window whose chests and spells react to
 * taps. LeagueInfoWindowPresenter::ShowWindow drives the flow: the model gathers a LeagueInfoData,
 * the stats, rank, rewards and spells presenters hand their parts to their views, and the window
 * is shown last. List items are created anew for each showing, and their clicks travel back
 * through the list presenters' events to the window presenter. Views and factories destroy objects
 * on their own, so pointers kept from an earlier showing are checked through engine Refs before
 * use.
 */
#include "menu/league/trophyroad/LeagueInfo.h"

#include "menu/chests/LootboxRewards.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Gradient.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/shell/IWindowAnimator.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace VT::MainMenu {

namespace {

// Gives an empty string when the registry has no metadata for the league's GUID. The result ends
// up in LeagueInfoRankView, which passes it to Localization::GetText and keeps it for language
// changes.
std::string LocalizedName(IRegistryDataAdapter& registry,
                          const DataContainers::TrophyRoad::NewLeagueServerData& league) {
    auto meta = registry.GetLeagueMetaDataById(league.GUID);
    return meta ? meta->GetLocalizedName() : std::string();
}

// "{i}" in the format becomes the i-th value.
std::string LeagueInfoFormat(std::string format, std::initializer_list<std::string> values) {
    std::size_t index = 0;
    // Values are taken in order, so "{0} - {1}" with "300" and "600" becomes "300 - 600". A mark
    // that has no value stays in the text as it is.
    for (const std::string& value : values) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        // The search resumes behind the inserted value. Resuming at the same place would loop
        // forever on a value that contains its own mark, such as "{0}" given for index 0.
        for (std::size_t at = format.find(mark); at != std::string::npos; at = format.find(mark, at + value.size())) {
            format.replace(at, mark.size(), value);
        }
    }
    return format;
}

// One slot per engine world, filled in the presenter's Awake and emptied in its OnDestroy. Being a
// Ref, it has to be resolved at each use and may give null.
Engine::PerWorld<Engine::Ref<LeagueInfoWindowPresenter>> LeagueInfoWindowInstance;

// Destroys the objects still alive and forgets them all.
void DestroyShown(std::vector<Engine::Ref<Engine::GameObject>>& items) {
    for (const auto& item : items) {
        // An entry may already be gone, for instance when its parent was destroyed, so the Ref is
        // resolved before Destroy gets the object.
        if (Engine::GameObject* live = item.Get()) {
            Engine::Object::Destroy(live);
        }
    }
    items.clear();
}

// Scale 1 and world z 0 under the container.
void PlaceInContainer(Engine::Transform& item, Engine::Transform* container, bool worldPositionStays) {
    // Reparenting comes first because it can rewrite the local values. The scale and the world z
    // set afterwards then hold under the new parent, while x and y stay as SetParent left them.
    item.SetParent(container, worldPositionStays);
    item.setLocalScale({1.0F, 1.0F, 1.0F});
    Engine::Vector3 position = item.position();
    position.z = 0.0F;
    item.setPosition(position);
}

// The presenters whose components still exist.
template <class Presenter>
std::vector<Presenter*> LiveItems(const std::vector<Presenter*>& items,
                                  const std::vector<Engine::Ref<Engine::Component>>& refs) {
    std::vector<Presenter*> live;
    // The two lists are matched by index, so entry i of refs must belong to entry i of items. The
    // shorter list sets the limit.
    for (std::size_t i = 0; i < items.size() && i < refs.size(); ++i) {
        // The raw pointer is copied but not followed here; the Ref alone tells whether the object
        // behind it still exists. An item recorded with a null Ref counts as gone.
        if (refs[i].Get()) {
            live.push_back(items[i]);
        }
    }
    return live;
}

} // namespace

// Compares the asked league with the player's own. A later league gives 0, the current one gives
// the player's stage, and an earlier one gives its stage count less one, so a league with 3 stages
// gives 2. Without a profile or a league model the player counts as being in league 0.
std::int32_t LeagueInfoWindowModel::GetPassedStages(std::int32_t n) {
    auto league = _profileAdapter ? _profileAdapter->League() : nullptr;
    const std::int32_t current = league ? league->Number().Value() : 0;
    if (n == current) {
        return league ? league->StageId().Value() : 0;
    }
    if (n > current) {
        return 0;
    }
    auto road = _registryDataAdapter ? _registryDataAdapter->TrophyRoadServerData() : nullptr;
    auto record = road ? road->GetLeagueServerData(n) : nullptr;
    const auto stages = record && record->Stages ? static_cast<std::int32_t>(record->Stages->size()) : 0;
    return stages - 1;
}

// Null without a registry. ShowCardInfoWindow accepts a null card and opens nothing, so callers
// can pass the result straight on.
std::shared_ptr<DataContainers::CardServerData> LeagueInfoWindowModel::GetCardData(const std::string& id) {
    return _registryDataAdapter ? _registryDataAdapter->GetDataById<DataContainers::CardServerData>(id) : nullptr;
}

std::int32_t LeagueInfoWindowModel::CardCount(const std::vector<float>& distribution) {
    std::int32_t sum = 0;
    // Each entry is rounded before it is added, not the total. Entries 1.4, 0.5 and 2.5 give 1 + 0
    // + 2 = 3, although their sum of 4.4 would round to 4.
    for (float expected : distribution) {
        // The default rounding mode goes to the even neighbour on a half.
        sum += static_cast<std::int32_t>(std::nearbyint(expected));
    }
    return sum;
}

LeagueInfoData LeagueInfoWindowModel::GetLeagueData(std::int32_t n, std::int32_t stage, bool tutorial) {
    LeagueInfoData data;
    auto road = _registryDataAdapter ? _registryDataAdapter->TrophyRoadServerData() : nullptr;
    if (!road) {
        // Without road data the caller gets the defaults: zero gold, empty names and empty lists.
        return data;
    }
    auto league = tutorial ? road->TutorialLeague : road->GetLeagueServerData(n);
    // The tutorial league is treated as standing before league n, so its next league is n itself.
    // A numbered league is followed by n + 1.
    auto next = road->GetLeagueServerData(tutorial ? n : n + 1);
    // If both lookups return the same record there is no further league, and the next name has to
    // stay unset. Without this test a league could be announced as its own successor. Two null
    // results also end up here, harmlessly.
    if (next == league) {
        next = nullptr;
    }
    data.Rank.IsTutorialLeague = tutorial;
    data.Rank.LeagueNumber = n;
    data.Rank.StageNumber = stage;
    if (league) {
        data.Rank.LeagueName = LocalizedName(*_registryDataAdapter, *league);
        data.Rank.RatingRange = league->GetRatingRange();
    }
    if (next) {
        data.Rank.NextLeagueName = LocalizedName(*_registryDataAdapter, *next);
    }
    // Stages are counted through the leagues in one sequence: league 4 at stage 0 gives 0 + 4 * 3
    // = 12. The daily limit and the chests are looked up by this number, whereas the match reward
    // takes the league number.
    const std::int32_t rank = stage + n * StagesPerLeague;
    if (auto rewards = MetaRegistryData::BattleRewardData()) {
        data.Stats.DailyGoldLimit = rewards->GetDailyWinGoldLimit(rank);
        data.Stats.MatchGoldReward = rewards->GetRewardCoin(n, 0, false);
    }
    data.Spells = GetUnlockedSpells(n, tutorial);
    data.Rewards = GetRewards(rank);
    return data;
}

// In tutorial mode the league number is ignored and the visible tutorial cards are taken.
// Otherwise a card must unlock in exactly this league and be neither hidden, empty, coming soon
// nor a tutorial card. The result keeps the registry's order; the spells presenter sorts it for
// display.
std::vector<LeagueInfoSpellData> LeagueInfoWindowModel::GetUnlockedSpells(std::int32_t n, bool tutorial) {
    std::vector<LeagueInfoSpellData> spells;
    if (!_registryDataAdapter) {
        return spells;
    }
    for (const auto& card : _registryDataAdapter->GetDataList<DataContainers::CardServerData>()) {
        const bool shown = tutorial ? !card->Hide() && card->IsTutorialCard()
                                    : card->UnlockedInLeague() == n && !card->Hide() && !card->IsEmptyCard() &&
                                          !card->IsComingSoon() && !card->IsTutorialCard();
        if (!shown) {
            continue;
        }
        // A card without metadata is still listed, with a null sprite.
        auto meta = _registryDataAdapter->GetCardMetaDataById(card->Id);
        spells.push_back({card->Id, card->Rarity(), meta ? meta->Sprite : nullptr});
    }
    return spells;
}

std::vector<LeagueInfoRewardData> LeagueInfoWindowModel::GetRewards(std::int32_t rank) {
    std::vector<LeagueInfoRewardData> rewards;
    if (!_registryDataAdapter) {
        return rewards;
    }
    auto chests = _registryDataAdapter->GetDataList<DataContainers::ChestServerData>();
    // Ordering by Id makes the result independent of the order in which the registry lists its
    // chests. The rewards presenter later sorts again with the view's own comparer.
    std::stable_sort(chests.begin(), chests.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    for (const auto& chest : chests) {
        const auto& levels = chest->CardsAquiringParametersPerLevel;
        // The tests run left to right, so levels is checked before it is dereferenced and a
        // negative rank is refused before it can serve as an index. At rank 12 a chest needs a
        // MinLeagueStageId of 12 or less and at least 13 levels; the entry at index 12 is then
        // used.
        if (!chest->IsLeagueReward || chest->MinLeagueStageId > rank || !levels || rank < 0 ||
            rank >= static_cast<std::int32_t>(levels->size())) {
            continue;
        }
        const auto& distribution = (*levels)[static_cast<std::size_t>(rank)].PackedRarityProbabilityDistibution;
        // A level without a distribution counts as an empty one. The chest is still listed, with
        // an amount of 0.
        rewards.push_back({chest->Id, chest->Sprite, CardCount(distribution.value_or(std::vector<float>{}))});
    }
    return rewards;
}

// Items.

void LeagueInfoRewardItemView::SetView(const std::shared_ptr<Engine::Sprite>& tomeSprite, std::int32_t amount) {
    if (Engine::Image* image = _tomeImage.Get()) {
        image->setSprite(tomeSprite);
    }
    // An amount of 12 reads "x12".
    if (Engine::Text* text = _amountText.Get()) {
        text->setText("x" + std::to_string(amount));
    }
}

void LeagueInfoSpellItemView::SetIcon(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (Engine::Image* image = _spellImage.Get()) {
        image->setSprite(sprite);
    }
}

void LeagueInfoSpellItemView::SetBorder(DataContainers::CardRarity rarity) {
    _border = rarity;
}

void LeagueInfoRewardItemPresenter::Construct(LeagueInfoRewardData data, ILeagueInfoRewardItemView& view) {
    _view = &view;
    // The data is moved into the member before the view reads it. From here on _data has to be
    // used, because the parameter has been moved from.
    _data = std::move(data);
    _view->SetView(_data.TomeSprite, _data.Amount);
}

void LeagueInfoSpellItemPresenter::Construct(LeagueInfoSpellData data, ILeagueInfoSpellItemView& view) {
    _view = &view;
    _data = std::move(data);
    _view->SetIcon(_data.Sprite);
    _view->SetBorder(_data.Rarity);
}

// Lists.

bool RewardComparer(const LeagueInfoRewardData& a, const LeagueInfoRewardData& b) {
    // This is plain string order, not numeric order: "chest_10" sorts before "chest_2".
    return a.Id < b.Id;
}

bool RarityComparer(const LeagueInfoSpellData& a, const LeagueInfoSpellData& b) {
    // The numeric values of the enum decide, so reordering CardRarity would reorder the spell row.
    // Two equal rarities compare false both ways, as std::stable_sort requires of its comparer.
    return static_cast<int>(a.Rarity) < static_cast<int>(b.Rarity);
}

// Replaces the whole row. The views passed in must belong to new objects, since one that is
// already shown would be destroyed by the first step before it could be placed again.
void LeagueInfoRewardsView::DisplayItems(const std::vector<ILeagueInfoRewardItemView*>& items) {
    DestroyShown(_items);
    for (ILeagueInfoRewardItemView* item : items) {
        Engine::Transform& shown = item->Transform();
        // The object is remembered through a Ref, so the next DisplayItems can destroy it even if
        // something else has removed it by then.
        _items.emplace_back(&shown.gameObject());
        PlaceInContainer(shown, _container.Get(), true);
    }
}

// Follows the same cycle as the reward row, but passes worldPositionStays as false, so an item
// keeps its local placement from the template instead of its world position.
void LeagueInfoSpellsView::DisplayItems(const std::vector<ILeagueInfoSpellItemView*>& items) {
    DestroyShown(_items);
    for (ILeagueInfoSpellItemView* item : items) {
        Engine::Transform& shown = item->Transform();
        _items.emplace_back(&shown.gameObject());
        PlaceInContainer(shown, _container.Get(), false);
    }
}

// Destroys the spell items together with the disabling of the row, unless the owner has switched
// that off. The presenter is not told; it notices through its Refs at the next SetCardData.
void LeagueInfoSpellsView::OnDisable() {
    if (_clearOnDisable) {
        Clear();
    }
}

void LeagueInfoSpellsView::Clear() {
    DestroyShown(_items);
}

// Swaps the row in a fixed order: let go of the old items, create the new ones, subscribe to them,
// sort them, then hand their views over. An empty list of rewards runs through the same steps and
// leaves an empty row.
void LeagueInfoRewardsPresenter::SetRewardData(const std::vector<LeagueInfoRewardData>& rewards) {
    for (ILeagueInfoRewardItemPresenter* item : LiveItems(_items, _itemRefs)) {
        // The handler has to come off before the lists are cleared, because afterwards nothing
        // here remembers the old items. Items whose objects are gone are left out by LiveItems.
        item->OnClick() -= {this, &LeagueInfoRewardsPresenter::ItemClickHandler};
    }
    _items.clear();
    _itemRefs.clear();
    for (const LeagueInfoRewardData& reward : rewards) {
        ILeagueInfoRewardItemPresenter* item = _factory ? _factory->Create(reward) : nullptr;
        // A reward for which no item could be made is dropped from both lists, which keeps their
        // indices in step.
        if (!item) {
            continue;
        }
        _items.push_back(item);
        // The item interface is not an engine object itself, so the cast finds the Component side
        // that a Ref can follow.
        _itemRefs.emplace_back(dynamic_cast<Engine::Component*>(item));
    }
    for (ILeagueInfoRewardItemPresenter* item : _items) {
        item->OnClick() += {this, &LeagueInfoRewardsPresenter::ItemClickHandler};
    }
    // A copy is sorted, so Items() keeps the order of the incoming data while the screen shows the
    // view's order.
    std::vector<ILeagueInfoRewardItemPresenter*> ordered = _items;
    const auto& order = _view->OrderTomes();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&order](auto* a, auto* b) { return order(a->Data(), b->Data()); });
    std::vector<ILeagueInfoRewardItemView*> views;
    for (ILeagueInfoRewardItemPresenter* item : ordered) {
        views.push_back(&item->View());
    }
    // The previous objects are destroyed inside this call, which is why the old handlers were
    // removed earlier.
    _view->DisplayItems(views);
}

// Mirrors SetRewardData for the spells. The test for live items matters especially here, as the
// spells view may have destroyed its objects on being disabled while _items still points at them.
void LeagueInfoSpellsPresenter::SetCardData(const std::vector<LeagueInfoSpellData>& cards) {
    for (ILeagueInfoSpellItemPresenter* item : LiveItems(_items, _itemRefs)) {
        item->OnClick() -= {this, &LeagueInfoSpellsPresenter::CardClickHandler};
    }
    _items.clear();
    _itemRefs.clear();
    for (const LeagueInfoSpellData& card : cards) {
        ILeagueInfoSpellItemPresenter* item = _factory ? _factory->Create(card) : nullptr;
        if (!item) {
            continue;
        }
        _items.push_back(item);
        _itemRefs.emplace_back(dynamic_cast<Engine::Component*>(item));
    }
    for (ILeagueInfoSpellItemPresenter* item : _items) {
        item->OnClick() += {this, &LeagueInfoSpellsPresenter::CardClickHandler};
    }
    std::vector<ILeagueInfoSpellItemPresenter*> ordered = _items;
    const auto& order = _view->OrderCardsByData();
    // The stable sort leaves spells of equal rarity in the order of the data, so the row looks the
    // same each time it is opened with the same cards.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&order](auto* a, auto* b) { return order(a->Data(), b->Data()); });
    std::vector<ILeagueInfoSpellItemView*> views;
    for (ILeagueInfoSpellItemPresenter* item : ordered) {
        views.push_back(&item->View());
    }
    _view->DisplayItems(views);
}

// Rank and stats.

void LeagueInfoRankView::Awake() {
    // The event is static and lives longer than this view, so OnDestroy has to remove the same
    // handler; otherwise a language change would call into a destroyed object.
    Localization::OnLanguageChange() += {this, &LeagueInfoRankView::LanguageChanged};
}

void LeagueInfoRankView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &LeagueInfoRankView::LanguageChanged};
}

// The two emblems exclude each other: the tutorial league shows its own object, a numbered league
// the UILeagueIcon.
void LeagueInfoRankView::SetActiveContent(bool isTutorialLeague) {
    if (UILeagueIcon* icon = _leagueIcon.Get()) {
        icon->gameObject().SetActive(!isTutorialLeague);
    }
    if (Engine::GameObject* tutorial = _tutorialLeagueIcon.Get()) {
        tutorial->SetActive(isTutorialLeague);
    }
}

void LeagueInfoRankView::SetLeagueIcon(std::int32_t leagueNumber, std::int32_t rankNumber) {
    if (UILeagueIcon* icon = _leagueIcon.Get()) {
        icon->Init(leagueNumber, rankNumber);
    }
}

// Colour and text are independent. The colour is looked up by league number among the leagues
// without the tutorial one and stays as it was if any lookup fails; the text is set regardless.
void LeagueInfoRankView::SetLeagueName(const std::string& name, std::int32_t leagueNumber) {
    Engine::Text* text = _leagueName.Get();
    auto registry = RegistryDataAdapter::Instance();
    auto road = registry ? registry->TrophyRoadServerData() : nullptr;
    if (text && road && leagueNumber >= 0) {
        const auto& leagues = road->GetAllLeaguesExceptTutorial();
        // The number was tested for being negative before this cast, as -1 would turn into a huge
        // unsigned value.
        if (static_cast<std::size_t>(leagueNumber) < leagues.size() && leagues[leagueNumber]) {
            auto meta = registry->GetLeagueMetaDataById(leagues[leagueNumber]->GUID);
            if (meta) {
                ShowLeagueTextColors(*text, meta->Color.get());
            }
        }
    }
    // Stored even when there is no text component, because LanguageChanged builds the label again
    // from this string.
    _leagueKeyName = name;
    if (text) {
        text->setText(Localization::GetText(name));
    }
}

void LeagueInfoRankView::SetNextLeagueName(const std::optional<std::string>& name) {
    // A missing next league and an empty name both become an empty string, which ShowNextLeague
    // displays as a blank label.
    _nextLeagueKeyName = name.value_or(std::string());
    ShowNextLeague();
}

void LeagueInfoRankView::ShowNextLeague() {
    Engine::Text* text = _leagueNextName.Get();
    if (!text) {
        return;
    }
    // The localized pattern gets the text "0" for {0} and the translated league name for {1}. A
    // pattern "Next: {1}" with the name "Gold" would read "Next: Gold".
    text->setText(_nextLeagueKeyName.empty() ? std::string()
                                             : LeagueInfoFormat(Localization::GetText(NextKey),
                                                                {"0", Localization::GetText(_nextLeagueKeyName)}));
}

void LeagueInfoRankView::SetRatingRange(std::int32_t min, std::int32_t max) {
    if (Engine::Text* text = _ratingRange.Get()) {
        text->setText(LeagueInfoFormat("<sprite=0> {0} - {1}", {std::to_string(min), std::to_string(max)}));
    }
}

void LeagueInfoRankView::LanguageChanged() {
    // Empty until a league with a name has been set, so a language change before that leaves the
    // label alone.
    if (!_leagueKeyName.empty()) {
        if (Engine::Text* text = _leagueName.Get()) {
            text->setText(LeagueInfoFormat(Localization::GetText(LeagueKey), {Localization::GetText(_leagueKeyName)}));
        }
    }
    ShowNextLeague();
}

void LeagueInfoRankPresenter::SetData(const LeagueInfoRankData& data) {
    _view->SetActiveContent(data.IsTutorialLeague);
    _view->SetLeagueIcon(data.LeagueNumber, data.StageNumber);
    _view->SetRatingRange(data.RatingRange.first, data.RatingRange.second);
    _view->SetLeagueName(data.LeagueName, data.LeagueNumber);
    _view->SetNextLeagueName(data.NextLeagueName);
}

void LeagueInfoStatsView::SetMatchGoldReward(std::int32_t amount) {
    if (Engine::Text* text = _matchGoldRewardText.Get()) {
        text->setText(LeagueInfoFormat("<sprite=1> {0}", {std::to_string(amount)}));
    }
}

void LeagueInfoStatsView::SetDailyGoldLimit(std::int32_t amount) {
    if (Engine::Text* text = _dailyGoldLimitText.Get()) {
        text->setText(LeagueInfoFormat("<sprite=1> {0}", {std::to_string(amount)}));
    }
}

// The chest hint.

void LeagueRewardHintView::KillAnimation() {
    // Two sequences must not drive the same alpha and position at once, so the running one is
    // killed before another starts. Dropping the pointer makes a repeated call do nothing.
    if (_currentAnimation) {
        _currentAnimation->Kill();
        _currentAnimation.reset();
    }
}

void LeagueRewardHintView::Animate(float alpha, float x) {
    KillAnimation();
    Engine::CanvasGroup* group = _canvasGroup.Get();
    Engine::RectTransform* rect = _rectTransform.Get();
    if (!group || !rect) {
        return;
    }
    auto fade = Engine::Tweens::FadeTo(*group, alpha, Duration);
    fade->SetEase(Engine::Ease::OutQuad);
    // The current y is used as the target, so the hint moves sideways only.
    auto move = Engine::Tweens::AnchorPosTo(*rect, {x, rect->anchoredPosition().y}, Duration);
    move->SetEase(Engine::Ease::OutQuad);
    _currentAnimation = Engine::Tweens::NewSequence();
    // Join lets the slide run alongside the fade instead of after it; both take Duration.
    _currentAnimation->Append(fade).Join(move);
}

void LeagueRewardHintView::SetTransform(ILeagueInfoRewardItemView& itemView) {
    Engine::RectTransform* rect = _rectTransform.Get();
    if (!rect) {
        return;
    }
    // The chest's world position is copied first and then read back as an anchored position;
    // reading it earlier would store the previous place. With a resting x of 200 the hint starts
    // at 290, fully transparent, and slides to 200 while it fades in.
    rect->setPosition(itemView.Transform().position());
    _hintPosition = rect->anchoredPosition();
    rect->setAnchoredPosition({_hintPosition.x + Offset, _hintPosition.y});
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(0.0F);
    }
    Animate(1.0F, _hintPosition.x);
}

// Chest and stage are recorded even for a null chest, but the drawn contents then stay as they
// were.
void LeagueRewardHintView::ShowChestData(const std::shared_ptr<DataContainers::ChestServerData>& chest,
                                         std::int32_t rankIndex) {
    _chest = chest;
    _stageIndex = rankIndex;
    if (!chest) {
        return;
    }
    if (auto* rewards = _chestView.Get()) {
        rewards->SetData(rankIndex);
    }
    if (auto* view = _dataView.Get()) {
        view->SetData(chest);
    }
}

void LeagueRewardHintView::SetData(const std::shared_ptr<DataContainers::ChestServerData>& chest,
                                   std::int32_t leagueStage, std::int32_t) {
    Lootbox::ApproximateLootboxRewardsPresenter* presenter = _rewardsPresenter.Get();
    if (!chest || !presenter) {
        return;
    }
    // A rarity the chest's distribution does not name shows nothing, not the line of the chest shown before.
    if (Lootbox::StackedLootboxRewardsView* view = _rewardsView.Get()) {
        // The lines are hidden before the presenter fills in the new contents. In the opposite
        // order the lines it had just shown would disappear again.
        for (const auto& line : view->_cards) {
            view->ShowCardCount(line.Rarity, false);
        }
    }
    presenter->SetData(chest, leagueStage, false);
}

// Leaves on the side it came from: with a resting x of 200 it fades out towards 290. It relies on
// the position stored by SetTransform. The object itself stays, and the factory uses it again for
// the next chest.
void LeagueRewardHintView::Hide() {
    Animate(0.0F, _hintPosition.x + Offset);
}

void LeagueRewardHintPresenter::ShowRewardInfo(ILeagueInfoRewardItemPresenter& item, std::int32_t rankIndex) {
    // The item carries a sprite and an amount but not the contents, so the chest record is fetched
    // by its identifier.
    auto chest = _registry ? _registry->GetDataById<DataContainers::ChestServerData>(item.Data().Id) : nullptr;
    _view->SetTransform(item.View());
    _view->ShowChestData(chest, rankIndex);
}

ILeagueRewardHintPresenter* LeagueRewardHintFactory::Create(ILeagueInfoRewardItemPresenter& item,
                                                            std::int32_t rankIndex) {
    // One panel serves successive hints. A new one is made when there is none yet or when the
    // cached one has been destroyed, which the Ref reports as null.
    if (!_cachedPanel.Get() && _panels) {
        if (LeagueRewardHintPresenter* made = _panels->Create()) {
            Engine::Transform& panel = made->transform();
            panel.SetParent(&transform());
            panel.setLocalScale({1.0F, 1.0F, 1.0F});
            // Being the last sibling puts the panel in front of the factory's other children.
            panel.SetAsLastSibling();
            _cachedPanel = made;
        }
    }
    LeagueRewardHintPresenter* panel = _cachedPanel.Get();
    if (panel) {
        panel->ShowRewardInfo(item, rankIndex);
    }
    // Null when no panel exists and none could be made, so the caller has to allow for that.
    return panel;
}

// The panel is destroyed when the factory is disabled and made again on demand.
// LeagueInfoHintPresenter may still hold its pointer, which is why that class keeps a Ref beside
// it.
void LeagueRewardHintFactory::OnDisable() {
    if (LeagueRewardHintPresenter* panel = _cachedPanel.Get()) {
        Engine::Object::Destroy(&panel->gameObject());
    }
    _cachedPanel = nullptr;
}

void LeagueInfoHintPresenter::ShowRewardHint(ILeagueInfoRewardItemPresenter& item, std::int32_t leagueIndex) {
    if (Engine::GameObject* blocker = _hintBlocker.Get()) {
        blocker->SetActive(true);
    }
    auto road = _registry ? _registry->TrophyRoadServerData() : nullptr;
    // The hint describes the league's last stage, whereas the amounts in the row come from stage
    // 0. Without road data -1 stands for no stage, and no hint is created.
    const std::int32_t rankIndex = road ? road->GetLastStageID(leagueIndex) : -1;
    if (rankIndex >= 0) {
        _rewardHint = _rewardHintFactory->Create(item, rankIndex);
        _rewardHintRef = dynamic_cast<Engine::Component*>(_rewardHint);
    }
}

void LeagueInfoHintPresenter::ShowCardHint(ILeagueInfoSpellItemPresenter&) {
    KLogger::LogError("A spell's hint is not implemented");
}

void LeagueInfoHintPresenter::HintBlockerHandler() {
    // The raw pointer may outlive its panel, because the factory destroys it on disable. The Ref
    // is therefore asked before Hide is called.
    if (_rewardHint && _rewardHintRef.Get()) {
        _rewardHint->Hide();
    }
    if (Engine::GameObject* blocker = _hintBlocker.Get()) {
        // The blocker goes away at once, while the hint still needs Duration to fade.
        blocker->SetActive(false);
    }
}

// The window.

void LeagueInfoWindowView::Awake() {
    // The animator is optional. When the object has none, showing and hiding fall back to
    // switching _window on and off.
    _animator = GetComponent<Shell::IWindowAnimator>();
}

void LeagueInfoWindowView::ShowWindow() {
    if (_animator) {
        _animator->ShowWindow();
    } else if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
}

void LeagueInfoWindowView::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    } else if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
}

bool LeagueInfoWindowView::IsShown() const {
    Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

void LeagueInfoWindowView::ShowCardInfoWindow(const std::shared_ptr<DataContainers::CardServerData>& card) {
    // Nothing opens when there is no card window or when the card lookup gave null.
    if (CardInfoWindow* window = CardInfoWindow::Instance(); window && card) {
        window->OpenWindow(VT::Profile::Current(), card, false, false);
    }
}

// Null before the window's Awake has run in this world and after its OnDestroy, so callers have to
// test it.
LeagueInfoWindowPresenter* LeagueInfoWindowPresenter::Instance() {
    return LeagueInfoWindowInstance->Get();
}

void LeagueInfoWindowPresenter::Construct(ILeagueInfoSpellsPresenter& spellsPresenter,
                                          ILeagueInfoStatsPresenter& statsPresenter,
                                          ILeagueInfoRewardsPresenter& rewardsPresenter,
                                          ILeagueInfoRankPresenter& rankPresenter, ILeagueInfoWindowModel& model,
                                          ILeagueInfoWindowView& view, ILeagueInfoHintPresenter& hints) {
    _spellsPresenter = &spellsPresenter;
    _statsPresenter = &statsPresenter;
    _rewardsPresenter = &rewardsPresenter;
    _rankPresenter = &rankPresenter;
    _model = &model;
    _view = &view;
    _hints = &hints;
    // These two subscriptions are the way taps reach this class; OnDestroy removes both.
    _spellsPresenter->OnCardClicked() += {this, &LeagueInfoWindowPresenter::OnCardClicked};
    _rewardsPresenter->OnRewardClicked() += {this, &LeagueInfoWindowPresenter::OnRewardClicked};
}

void LeagueInfoWindowPresenter::Awake() {
    LeagueInfoWindowInstance = this;
}

void LeagueInfoWindowPresenter::OnDestroy() {
    // The slot is cleared only if it still holds this window. If another window has registered
    // since, its entry must survive the destruction of this one.
    if (LeagueInfoWindowInstance->Get() == this) {
        LeagueInfoWindowInstance = static_cast<LeagueInfoWindowPresenter*>(nullptr);
    }
    // Null when the object is destroyed without Construct having run.
    if (_spellsPresenter) {
        _spellsPresenter->OnCardClicked() -= {this, &LeagueInfoWindowPresenter::OnCardClicked};
    }
    if (_rewardsPresenter) {
        _rewardsPresenter->OnRewardClicked() -= {this, &LeagueInfoWindowPresenter::OnRewardClicked};
    }
}

void LeagueInfoWindowPresenter::ShowWindow(std::int32_t leagueNumber, bool isTutorialLeague) {
    // The passed stages are asked as the window always did; what it shows is the league's first stage.
    (void)_model->GetPassedStages(leagueNumber);
    // Stage 0 makes the global stage leagueNumber * 3, so league 2 is described at stage 6.
    const LeagueInfoData data = _model->GetLeagueData(leagueNumber, 0, isTutorialLeague);
    // Remembered for OnRewardClicked, since a reward item does not know its league.
    _currentLeague = leagueNumber;
    _statsPresenter->SetStats(data.Stats);
    _rankPresenter->SetData(data.Rank);
    _rewardsPresenter->SetRewardData(data.Rewards);
    _spellsPresenter->SetCardData(data.Spells);
    // Shown last, so the window opens with the new league already filled in and not with the
    // previous one.
    _view->ShowWindow();
}

// The item holds just what its icon needs; the full card record is fetched by Id when it is
// tapped.
void LeagueInfoWindowPresenter::OnCardClicked(ILeagueInfoSpellItemPresenter& item) {
    _view->ShowCardInfoWindow(_model->GetCardData(item.Data().Id));
}

void LeagueInfoWindowPresenter::OnRewardClicked(ILeagueInfoRewardItemPresenter& item) {
    _hints->ShowRewardHint(item, _currentLeague);
}

void LeagueInfoWindowAccess::ShowWindow(std::int32_t leagueNumber, bool isTutorialLeague) {
    // The window is looked up at each call and not stored, so this object stays usable when the
    // window is replaced. Without a window the call does nothing.
    if (LeagueInfoWindowPresenter* window = LeagueInfoWindowPresenter::Instance()) {
        window->ShowWindow(leagueNumber, isTutorialLeague);
    }
}

void LeagueInfoWindowAccess::HideWindow() {
    if (LeagueInfoWindowPresenter* window = LeagueInfoWindowPresenter::Instance()) {
        window->HideWindow();
    }
}

bool LeagueInfoWindowAccess::IsOpened() const {
    LeagueInfoWindowPresenter* window = LeagueInfoWindowPresenter::Instance();
    return window && window->IsOpened();
}

} // namespace VT::MainMenu
