/*
 * Runs the league window, a horizontal run of league pages in which index 0 is the tutorial league
 * and a normal league sits at its number plus one. The window builds the page data and passes it
 * to the scroll view, whose cells fill their progress bar, chests and cards from it. Selections
 * come back from the scroll controller through the window, which broadcasts the index to cells and
 * sound components. Opening has two steps: Open places the scroll at its start, and OnOpen moves
 * it to the target. Progress through the tutorial is shown by an animation that a cell arms while
 * refreshing and starts when selected.
 */
#include "menu/league/leagues/LeagueWindow.h"

#include "app/audio/UISound.h"
#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/meta/TutorialStepServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Gradient.h"
#include "engine/math/Mathf.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/league/leagues/LeagueCards.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/widgets/CustomScrollPositionController.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace VT::MainMenu {

namespace {

// Held as a reference per world, and tested for null wherever it is read.
Engine::PerWorld<Engine::Ref<LeagueWindow>> WindowInstance;

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

// Falls back to 0 without a profile or a league, the same value as the first normal league, so
// callers adding one end up at scroll index 1.
std::int32_t LeagueNumberOf(const ProfileModel* profile) {
    const auto& league = profile ? profile->League().Value() : nullptr;
    return league ? league->Number().Value() : 0;
}

std::int32_t StageIdOf(const ProfileModel* profile) {
    const auto& league = profile ? profile->League().Value() : nullptr;
    return league ? league->StageId().Value() : 0;
}

// Null while the registry isn't there, and the callers in this file test for it.
std::shared_ptr<DataContainers::TrophyRoad::TrophyRoadServerData> Road() {
    auto registry = RegistryDataAdapter::Instance();
    return registry ? registry->TrophyRoadServerData() : nullptr;
}

// "{0}" in the format becomes the value.
std::string FormatOne(const std::string& format, const std::string& value) {
    // Without a format the bare value is shown. Otherwise the first placeholder is replaced and
    // later ones stay: "Stage {0}" with "4" becomes "Stage 4", the 3 below being the length of the
    // placeholder.
    if (format.empty()) {
        return value;
    }
    std::string text = format;
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return text;
}

// During the hard tutorial the league plays no part and tutorial cards alone count as open.
// Afterwards a card with UnlockedInLeague 3 is open from league 3 upwards.
bool CardIsOpen(const CardServerData& card, const ProfileModel* profile) {
    if (profile && profile->HardTutorialIsActive()) {
        return card.IsTutorialCard();
    }
    return LeagueNumberOf(profile) >= card.UnlockedInLeague();
}

} // namespace

// Builds the message from two translations, the "unlocks" phrase and the league's name. If road,
// league or meta data is missing, the name key is left with just its prefix and the toast is still
// shown.
void ShowLockedCardToast(const CardServerData& card) {
    auto road = Road();
    auto league = road ? road->GetLeagueServerData(card.UnlockedInLeague()) : nullptr;
    auto meta = league ? MetaRegistryData::GetLeagueMetaDataById(league->GUID) : nullptr;
    const std::string text =
        Localization::GetText("UI_CARDS_COLLECTION_TXT_UNLOCKS") + " " +
        Localization::GetText("UI_POPUP_LOCKED_TXT_" + StringExtensions::ToUpper(meta ? meta->NameId : ""));
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, text, Shell::WarningWindow::WarningType::MESSAGE, "League Window",
                             nullptr, nullptr, Shell::WarningWindow::WarningIcon::NONE,
                             Shell::WarningWindow::WatningFont::Novarese);
    }
}

// Returns a reference, so the fallback for a missing list is a static empty vector and not a
// temporary. With a list present, the reference is valid as long as the balance passed in.
const std::vector<DataContainers::LeagueStage>& StagesOf(const LeagueBalance& balance) {
    static const std::vector<DataContainers::LeagueStage> none;
    return balance.StageList ? *balance.StageList : none;
}

void ImageColorChanger::SetColor(const Engine::Color& color) {
    for (const auto& image : _images) {
        if (Engine::Image* live = image.Get()) {
            live->setColor(color);
        }
    }
}

void LeagueProgressItem::SetActivateValue(float value) {
    lastItem = CommonExtensions::Approximately(value, 1.0F);
    if (lastItem) {
        if (Engine::Image* last = _last.Get()) {
            last->gameObject().SetActive(true);
        }
    }
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&transform())) {
        rect->setAnchorMin({value, rect->anchorMin().y});
        rect->setAnchorMax({value, rect->anchorMax().y});
    }
}

// The argument is ignored; the call just puts the star on the marker. The closing marker is
// skipped and keeps its own icon, so SetActivateValue has to run first.
void LeagueProgressItem::SetValue(float) {
    if (!lastItem) {
        if (Engine::Image* icon = _mainIcon.Get()) {
            icon->setSprite(StarSprite);
        }
    }
}

void LeagueProgressItem::SetComplete() {
    if (Engine::Image* icon = _mainIcon.Get()) {
        icon->setColor({0.5F, 0.5F, 0.5F, 1.0F});
    }
    SetShown(_checkmark, true);
}

// Places a marker at the upper bound of each stage, as a fraction of the whole league. In a league
// from 0 to 400, a stage ending at 100 gets 100 / 400 = 0.25 and the one ending at 400 gets 1.
// Markers are added to the existing list, so a rebuild needs Clear first.
void LeagueProgressView::Init(const std::vector<DataContainers::LeagueStage>& stages, float minValue, float maxValue,
                              std::shared_ptr<Engine::Sprite> star) {
    if (LeagueProgressItem* start = _startItem.Get()) {
        start->StarSprite = star;
        start->SetActivateValue(0.0F);
    }
    const float span = maxValue - minValue;
    for (const auto& stage : stages) {
        Engine::GameObject* made = Engine::Object::Instantiate(MarkerTemplate, _itemsHolder.Get());
        auto* item = made ? made->GetComponent<LeagueProgressItem>() : nullptr;
        // A template without the expected component yields no marker, and later indexes into the
        // list then count just the markers that were made.
        if (!item) {
            continue;
        }
        made->transform().SetAsLastSibling();
        // A league whose bounds are equal puts its markers at the end.
        item->SetActivateValue(span > 0 ? (static_cast<float>(stage.x2) - minValue) / span : 1.0F);
        item->StarSprite = star;
        _items.emplace_back(item);
    }
}

// Drives two overlaid bars: one shows the exact value, the other the part made up of completed
// stages.
void LeagueProgressView::UpdateProgress(float completeStagesValue, float value) {
    if (Engine::Image* exact = _progressImage.Get()) {
        exact->setFillAmount(value);
    }
    if (Engine::Image* completed = _progressFillImage.Get()) {
        completed->setFillAmount(completeStagesValue);
    }
}

void LeagueProgressView::UpdateStageItems(float value) {
    if (LeagueProgressItem* start = _startItem.Get()) {
        start->SetValue(value);
    }
    for (const auto& item : _items) {
        if (LeagueProgressItem* live = item.Get()) {
            live->SetValue(value);
        }
    }
}

// Dims both bars to grey and marks the start marker and the stage markers as done.
void LeagueProgressView::SetComplete() {
    for (const auto& image : {_progressFillImage, _progressImage}) {
        if (Engine::Image* live = image.Get()) {
            live->setColor({0.5F, 0.5F, 0.5F, 1.0F});
        }
    }
    if (LeagueProgressItem* start = _startItem.Get()) {
        start->SetComplete();
    }
    for (const auto& item : _items) {
        if (LeagueProgressItem* live = item.Get()) {
            live->SetComplete();
        }
    }
}

// Destroys the markers made by Init; the start marker belongs to the panel itself and stays.
void LeagueProgressView::Clear() {
    for (const auto& item : _items) {
        if (LeagueProgressItem* live = item.Get()) {
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    _items.clear();
}

// Stops the running animation first, so two coroutines don't drive the same bar.
void LeagueProgressView::AnimateProgress(float from, float to, std::function<void()> onComplete) {
    StopCoroutine(_animation);
    _animation = StartCoroutine(Animate(from, to, std::move(onComplete)));
}

// Grows the bar from one value to the other, then lets the marker at the target pop and flash.
// With a marker the waits add up to 1.5 + 0.25 + 0.25 + 0.5 = 2.5 seconds before onComplete;
// without one they come to 2.
Engine::Task<> LeagueProgressView::Animate(float from, float to, std::function<void()> onComplete) {
    if (Engine::Image* exact = _progressImage.Get()) {
        exact->setFillAmount(from);
    }
    UpdateStageItems(from);
    auto tutorial = MetaRegistryData::TutorialUIServerData();
    const float step = tutorial ? tutorial->TutorialProgressStep : 0.0F;
    const int maxStage = tutorial ? tutorial->TutorialMaxStage : 0;
    // Turns the target fill into a marker number counted from 1: a target of 0.5 with a step of
    // 0.25 gives 2, which is index 1 in the list. Rounding absorbs float error such as 1.9999, and
    // a step of zero or less gives 0, so no marker is chosen.
    const int k = step > 0 ? static_cast<int>(std::lround(to / step)) : 0;
    // A step outside the markers animates none; the bar still grows.
    LeagueProgressItem* target = nullptr;
    if (k >= 1 && k <= static_cast<int>(_items.size())) {
        target = _items[static_cast<std::size_t>(k - 1)].Get();
    } else {
        KLogger::LogErrorFormat("The tutorial step {0} has no marker on the league bar", k);
    }
    // The tint starts fully transparent so that the flash below fades in from nothing.
    if (Engine::Image* tint = target ? target->TintImage() : nullptr) {
        Engine::Color color = tint->color();
        color.a = 0;
        tint->setColor(color);
    }
    if (Engine::Image* exact = _progressImage.Get()) {
        Engine::Tweens::FillTo(*exact, to, 1.5F);
    }
    // Matches the length of the fill tween, so sound and marker come in when the bar arrives.
    co_await Engine::WaitForSeconds(1.5F);
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot("progress_star_app");
    }
    UpdateStageItems(to);
    if (Engine::Image* completed = _progressFillImage.Get()) {
        completed->setFillAmount(to);
    }
    SetComplete();
    if (target) {
        Engine::Tweens::ScaleTo(target->transform(), 1.5F, 0.25F);
        if (Engine::Image* tint = target->TintImage()) {
            // The flash waits 0.2 seconds, close to the top of the scaling, then takes 0.05 in and
            // 0.05 out. On the last tutorial stage the first fade goes to 0, so the marker scales
            // without flashing.
            auto flash = Engine::Tweens::NewSequence();
            flash->AppendInterval(0.2F);
            flash->Append(Engine::Tweens::FadeTo(*tint, k == maxStage ? 0.0F : 0.5F, 0.05F));
            flash->Append(Engine::Tweens::FadeTo(*tint, 0.0F, 0.05F));
        }
        co_await Engine::WaitForSeconds(0.25F);
        Engine::Tweens::ScaleTo(target->transform(), 1.0F, 0.25F);
        co_await Engine::WaitForSeconds(0.25F);
    }
    co_await Engine::WaitForSeconds(0.5F);
    // An empty callback is allowed.
    if (onComplete) {
        onComplete();
    }
}

// The button's listener holds a reference to the view and not a raw pointer, and does nothing once
// the view is gone.
void ChestRewardSmallView::Start() {
    if (Engine::Button* button = _chestButton.Get()) {
        button->onClick().AddListener([view = Engine::Ref<ChestRewardSmallView>(this)] {
            if (ChestRewardSmallView* live = view.Get()) {
                live->OnClickButton();
            }
        });
    }
}

// Clicks are ignored until SetData has supplied a chest.
void ChestRewardSmallView::OnClickButton() {
    if (_chestServerData) {
        ChestClicked.Invoke(*this);
    }
}

// A null chest leaves the earlier data and visuals as they are.
void ChestRewardSmallView::SetData(std::shared_ptr<DataContainers::ChestServerData> chest, std::int32_t count) {
    if (!chest) {
        return;
    }
    _chestServerData = std::move(chest);
    if (Engine::Image* icon = _iconImage.Get()) {
        icon->setSprite(_chestServerData->Sprite);
    }
    if (Engine::Text* text = _countText.Get()) {
        text->setText("x" + std::to_string(count));
    }
}

// Makes a small view for each reward chest that applies to the given stage id. Views are added to
// those already present, so the cell calls Clear before building again.
void LeagueChestsView::Init(std::int32_t level) {
    auto chests = RegistryData::GetDataList<DataContainers::ChestServerData>();
    std::sort(chests.begin(), chests.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    for (const auto& chest : chests) {
        const auto& perLevel = chest ? chest->CardsAquiringParametersPerLevel : std::nullopt;
        // The table is indexed by level, so it needs more entries than the level: level 5 requires
        // at least six. A chest that starts at a later stage or isn't a league reward is passed
        // over.
        if (!chest || !chest->IsLeagueReward || chest->MinLeagueStageId > level || level < 0 || !perLevel ||
            level >= static_cast<std::int32_t>(perLevel->size())) {
            continue;
        }
        std::int32_t count = 0;
        const auto& parameters = (*perLevel)[static_cast<std::size_t>(level)];
        for (float value : parameters.PackedRarityProbabilityDistibution.value_or(std::vector<float>{})) {
            // Each share is rounded before it is added, so 1.4 and 1.4 count as 1 + 1 = 2 and not
            // as 3.
            count += static_cast<std::int32_t>(std::lround(value));
        }
        Engine::GameObject* made = Engine::Object::Instantiate(SmallViewTemplate, _rewardsHolder.Get());
        auto* view = made ? made->GetComponent<ChestRewardSmallView>() : nullptr;
        if (!view) {
            continue;
        }
        view->SetData(chest, count);
        made->SetActive(true);
        view->ChestClicked += {this, &LeagueChestsView::OnChestClicked};
        _chests.emplace_back(view);
        // The changer is remembered next to the view so that SetColor can reach it. It may be
        // unset, which SetColor tolerates.
        _colorChangerList.emplace_back(view->_colorChanger.Get());
    }
}

// Makes the large view on the first tap and reuses it afterwards, moving it to whichever chest was
// tapped.
void LeagueChestsView::ShowChestInfo(ChestRewardSmallView& view, std::int32_t leagueAndStageNumber) {
    if (!_chestViewBig.Get()) {
        _chestViewBig = Engine::Object::Instantiate(BigViewTemplate, &transform());
    }
    Engine::GameObject* big = _chestViewBig.Get();
    if (!big) {
        return;
    }
    big->SetActive(true);
    _bigViewLevel = leagueAndStageNumber;
    big->transform().setPosition(view.transform().position());
}

void LeagueChestsView::DeActivaBigView() {
    if (Engine::GameObject* big = _chestViewBig.Get()) {
        big->SetActive(false);
    }
}

void LeagueChestsView::SetColor(bool activate) {
    for (const auto& changer : _colorChangerList) {
        if (ImageColorChanger* live = changer.Get()) {
            activate ? live->SetActiveColor() : live->SetDeactiveColor();
        }
    }
}

// Destroys the small views and empties both lists together, so no colour changer of a removed
// chest is kept. The large view isn't part of this.
void LeagueChestsView::Clear() {
    for (const auto& chest : _chests) {
        if (ChestRewardSmallView* live = chest.Get()) {
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    _chests.clear();
    _colorChangerList.clear();
}

// Sorts by rarity and then by id, so cards of equal rarity keep a fixed order. The sorted order is
// also the order in which PlayOpenCards numbers them.
void LeagueSpellsView::Init(std::vector<Card> cards) {
    std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        if (a->Rarity() != b->Rarity()) {
            return a->Rarity() < b->Rarity();
        }
        return a->Id < b->Id;
    });
    _cards = std::move(cards);
    for (const Card& card : _cards) {
        Engine::GameObject* made = Engine::Object::Instantiate(CardTemplate, _cardsHolder.Get());
        auto* presenter = made ? made->GetComponent<LeagueCardViewPresenter>() : nullptr;
        if (!presenter) {
            continue;
        }
        // The template carries presenter and view on the same object; the model is created here,
        // one for each card.
        presenter->Init(made->GetComponent<LeagueCardView>(), std::make_shared<LeagueCardModel>(card));
        presenter->Run();
        _presenters.emplace_back(presenter);
    }
}

// Presenters sit on the card objects, so destroying their game objects removes the cards from the
// holder too.
void LeagueSpellsView::Clear() {
    for (const auto& presenter : _presenters) {
        if (LeagueCardViewPresenter* live = presenter.Get()) {
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    _presenters.clear();
    _cards.clear();
}

void LeagueSpellsView::PrepareToOpen() {
    for (const auto& presenter : _presenters) {
        if (LeagueCardViewPresenter* live = presenter.Get()) {
            live->PrepareToOpen();
        }
    }
}

// Passes each card its position in the list, counting from 0. Cards that are gone are skipped but
// keep their number, so the others don't move up.
void LeagueSpellsView::PlayOpenCards() {
    for (std::size_t i = 0; i < _presenters.size(); ++i) {
        if (LeagueCardViewPresenter* live = _presenters[i].Get()) {
            live->PlayOpenCard(static_cast<int>(i));
        }
    }
}

void LeagueSpellsView::SetColor(bool activate) {
    for (const auto& changer : _colorChangerList) {
        if (ImageColorChanger* live = changer.Get()) {
            activate ? live->SetActiveColor() : live->SetDeactiveColor();
        }
    }
}

// Decides at the moment of the tap, using the current profile, whether the card opens its details
// or shows the locked message.
void LeagueSpellsView::OnCardClicked(const Card& card) {
    if (!card) {
        return;
    }
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    if (CardIsOpen(*card, profile.get())) {
        OpenCardInfoAction.Invoke(card);
    } else {
        ShowWarningAction.Invoke(card);
    }
}

// Both child views report through events, and the cell acts on them. OnDestroy removes the same
// pairs.
void LeagueScrollViewCell::Awake() {
    if (LeagueSpellsView* spells = _spellsView.Get()) {
        spells->ShowWarningAction += {this, &LeagueScrollViewCell::ShowWarning};
        spells->OpenCardInfoAction += {this, &LeagueScrollViewCell::OpenCardInfo};
    }
    if (LeagueChestsView* chests = _chestsView.Get()) {
        chests->OnChestClickedAction += {this, &LeagueScrollViewCell::OnChestClicked};
    }
}

// Stretches the cell over its whole parent, then connects button, window event and language event.
// The context must be set before this runs, or the cell doesn't hear selections.
void LeagueScrollViewCell::Start() {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&transform())) {
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({1, 1});
        rect->setAnchoredPosition({0, 0});
    }
    if (Engine::Button* button = _button.Get()) {
        button->onClick().AddListener([cell = Engine::Ref<LeagueScrollViewCell>(this)] {
            if (LeagueScrollViewCell* live = cell.Get()) {
                live->OnCellButtonPressed();
            }
        });
    }
    UpdatePosition(0);
    if (_context) {
        // This handler stays on the window's event for good; the shared flag turns it into a no-op
        // once the cell is destroyed.
        _context->OnItemSelectedEvent += [this, alive = _alive](int index) {
            if (*alive) {
                OnItemSelected(index);
            }
        };
    }
    Localization::OnLanguageChange() += {this, &LeagueScrollViewCell::LanguageChanged};
}

// Takes the glow down with the page, which also resets _glowShown so that a later selection can
// start it again.
void LeagueScrollViewCell::OnDisable() {
    if (RotatesGlow()) {
        StopRotateAnimation();
    }
}

void LeagueScrollViewCell::OnDestroy() {
    *_alive = false;
    if (LeagueSpellsView* spells = _spellsView.Get()) {
        spells->ShowWarningAction -= {this, &LeagueScrollViewCell::ShowWarning};
        spells->OpenCardInfoAction -= {this, &LeagueScrollViewCell::OpenCardInfo};
    }
    if (LeagueChestsView* chests = _chestsView.Get()) {
        chests->OnChestClickedAction -= {this, &LeagueScrollViewCell::OnChestClicked};
    }
    Localization::OnLanguageChange() -= {this, &LeagueScrollViewCell::LanguageChanged};
}

// Gives out a plain pointer without ownership, so use it at once and don't store it.
ProfileModel* LeagueScrollViewCell::Profile() {
    return VT::Profile::Current().get();
}

bool LeagueScrollViewCell::IsTutorialLeague() const {
    return _data.GUID == LeagueWindow::TutorialGUID;
}

// The tutorial page isn't counted as the current league, so it needs its own condition to glow
// during the hard tutorial.
bool LeagueScrollViewCell::RotatesGlow() const {
    ProfileModel* profile = VT::Profile::Current().get();
    return IsCurrentLeague || (IsTutorialLeague() && profile && profile->HardTutorialIsActive());
}

// Called on refreshes as well as for new data. If name and stage count match what the cell already
// shows, just the state is updated; otherwise the children are cleared and built again. An index
// of -1, given for an unknown league, makes the cell rebuild each time.
void LeagueScrollViewCell::UpdateContent(const LeagueBalance& data) {
    if (data.NameId == _data.NameId && StagesOf(data).size() == StagesOf(_data).size() && DataIndex >= 0) {
        UpdateCell(_data);
        return;
    }
    _data = data;
    DataIndex = LeagueWindow::GetLeagueIndexById(data.GUID);
    // Has to come before Init, because the child views add to their lists.
    Clear();
    Init(_data);
}

void LeagueScrollViewCell::Clear() {
    if (LeagueProgressView* progress = _progressView.Get()) {
        progress->Clear();
    }
    if (LeagueChestsView* chests = _chestsView.Get()) {
        chests->Clear();
    }
    if (LeagueSpellsView* spells = _spellsView.Get()) {
        spells->Clear();
    }
}

// On the tutorial page it also writes the stage line, counting from 1 and capped at the maximum.
// With a maximum of 3, stage 1 is shown as 2 and stage 3 stays at 3. The placeholder inside the
// key is part of the key; FormatOne fills the one in the translated text.
void LeagueScrollViewCell::SetLeagueText(const LeagueBalance& balance) {
    if (Engine::Text* name = _leagueText.Get()) {
        name->setText(Localization::GetText("UI_LEAGUE_LEAGUE_TXT_" + StringExtensions::ToUpper(balance.NameId)));
    }
    if (balance.GUID == LeagueWindow::TutorialGUID && _context) {
        if (Engine::Text* rating = _raitingText.Get()) {
            const int stage = std::min(_context->TutorialStage() + 1, _context->TutorialMaxStage());
            rating->setText(FormatOne(Localization::GetText("TUTORIAL_TXT_PATHGLORY_STAGE{0}"), std::to_string(stage)));
        }
    }
}

// Builds the page in order: flags, name and emblem, bar, cell state, then cards and chests. The
// later parts read the flags that UpdateCell settles, so it has to stay ahead of them.
void LeagueScrollViewCell::Init(const LeagueBalance& balance) {
    ProfileModel* profile = Profile();
    const std::int32_t n = LeagueNumberOf(profile);
    _leagueId = LeagueWindow::GetLeagueIndexById(balance.GUID);
    auto media = MetaRegistryData::UILeagueData();
    const auto* found = media ? media->GetLeagueMedia(std::string_view(balance.NameId)) : nullptr;
    // Compares scroll indexes, where the player's page is the league number plus one. A player in
    // league 2 has index 3, so pages 0 to 3 are reached and page 3 is the current one.
    Reached(n + 1 >= _leagueId);
    IsCurrentLeague = n + 1 == _leagueId;
    // The current league shows the player's own stage, a passed one shows stage 2, and one still
    // ahead gets -1, which is raised to 0 when the icon is set up.
    _emblemStage = IsCurrentLeague ? StageIdOf(profile) : (n + 1 > _leagueId ? 2 : -1);
    SetLeagueText(balance);
    if (Engine::Text* name = _leagueText.Get()) {
        // The gradient is switched off explicitly for leagues not yet reached or without colours,
        // since a reused cell may still have it on.
        const bool styled = balance.Color && _reached;
        name->setEnableVertexGradient(styled);
        if (styled) {
            ShowLeagueTextColors(*name, balance.Color.get());
        }
    }
    if (UILeagueIcon* icon = _leagueIcon.Get(); icon && !IsTutorialLeague()) {
        icon->Init(balance.GUID, std::max(_emblemStage, 0));
    }
    const auto& stages = StagesOf(balance);
    // The bar needs a first and a last stage, so an empty list ends the build here. OnInitialized
    // still fires, so listeners aren't left waiting.
    if (stages.empty()) {
        KLogger::LogErrorFormat("The league {0} has no stages", balance.GUID);
        OnInitialized.Invoke();
        return;
    }
    // Shows the rating at which the league starts, for the current league and for those ahead.
    if (!_reached || IsCurrentLeague) {
        if (Engine::Text* rating = _raitingText.Get()) {
            rating->setText(FormatOne(_raitingTextFormat, std::to_string(stages.front().x1)));
        }
    }
    if (LeagueProgressView* progress = _progressView.Get()) {
        // The bar spans the whole league, from the lower bound of the first stage to the upper
        // bound of the last, so the stages must be in ascending order.
        progress->Init(stages, static_cast<float>(stages.front().x1), static_cast<float>(stages.back().x2),
                       found ? found->Star : nullptr);
    }
    UpdateCell(balance);

    std::vector<LeagueSpellsView::Card> spells;
    for (const auto& card : RegistryData::GetDataList<CardServerData>()) {
        if (!card || card->Hide()) {
            continue;
        }
        // The league number of a card is shifted by one to compare it with the page index: a card
        // unlocked in league 2 belongs on page 3. Tutorial cards appear on the tutorial page
        // alone.
        if (IsTutorialLeague() ? card->IsTutorialCard()
                               : (!card->IsTutorialCard() && card->UnlockedInLeague() + 1 == _leagueId)) {
            spells.push_back(card);
        }
    }
    if (IsTutorialLeague()) {
        for (const auto& object : _rewardsOnlyDisableObjects) {
            SetShown(object, true);
        }
        SetShown(_rewardsOnlyContent, false);
        for (const auto& object : _tutorialLeagueObjects) {
            SetShown(object, false);
        }
        SetShown(_tutorialContent, true);
        SetLeagueText(balance);
    } else {
        for (const auto& object : _tutorialLeagueObjects) {
            SetShown(object, true);
        }
        SetShown(_tutorialContent, false);
        // A league that unlocks no cards switches to a layout with rewards alone. Both sets of
        // objects are written each time, because the cell may have shown the other layout before.
        for (const auto& object : _rewardsOnlyDisableObjects) {
            SetShown(object, !spells.empty());
        }
        SetShown(_rewardsOnlyContent, spells.empty());
        if (spells.empty()) {
            OnShowRewards.Invoke();
        }
        auto road = Road();
        // Takes the one off again to get from page index to league number. Without a road the
        // level is -1 and the chests are left out.
        const std::int32_t level = road ? road->GetLastStageID(_leagueId - 1) : -1;
        if (level >= 0) {
            if (LeagueChestsView* chests = _chestsView.Get()) {
                chests->Init(level);
                // The chest views were made after Reached last ran, so their colours have to be
                // applied here.
                chests->SetColor(_reached);
            }
        }
    }
    if (LeagueSpellsView* view = _spellsView.Get()) {
        // Moves the list away, so this must follow the checks above that ask whether it is empty.
        view->Init(std::move(spells));
    }
    OnInitialized.Invoke();
}

// Refreshes bar, rating widgets and flags without rebuilding the children. It runs at the end of a
// build as well as on later refreshes.
void LeagueScrollViewCell::UpdateCell(const LeagueBalance& balance) {
    _tutorialAnimationActivate = false;
    LeagueProgressView* progress = _progressView.Get();
    // This and the next value are taken before the flags are reassigned further down, so the
    // rating widgets follow the state the cell had on entry.
    const bool wasComplete = IsLeagueComplete();
    const bool wasShowingRating = !_reached || IsCurrentLeague;
    bool complete = false;
    if (IsTutorialLeague()) {
        // In a hard opening whose animation hasn't finished, the bar is held at the previous value
        // and the animation is armed. OnItemSelected starts it when the page arrives.
        if (_context && _context->HardOpen && !_context->TutorialAnimationEnd) {
            if (progress) {
                progress->UpdateProgress(0.0F, _context->TutorialProgressPrevValue());
                progress->UpdateStageItems(0.0F);
            }
            _tutorialAnimationActivate = true;
        } else {
            if (progress && _context) {
                progress->UpdateProgress(1.0F, _context->TutorialProgressValue());
                progress->UpdateStageItems(0.0F);
            }
            complete = true;
        }
    } else if (!StagesOf(balance).empty()) {
        const double r = static_cast<double>(VT::Profile::Current() ? VT::Profile::Current()->RealRating().Value() : 0);
        const auto& stages = StagesOf(balance);
        const double first = static_cast<double>(stages.front().x1);
        const double last = static_cast<double>(stages.back().x2);
        // Below the league's first bound both bars get -1 and the stage markers aren't touched.
        if (r < first) {
            if (progress) {
                progress->UpdateProgress(-1.0F, -1.0F);
            }
        } else {
            // A league whose bounds are equal fills nothing rather than divide by zero.
            auto fill = [&](double value) {
                // The clamp keeps a rating beyond the last bound at a full bar. With bounds 400
                // and 1000, a rating of 700 gives 300 / 600 = 0.5.
                return last > first ? static_cast<float>(std::clamp((value - first) / (last - first), 0.0, 1.0)) : 0.0F;
            };
            // Finds the start of the stage the player is in; the last match wins, so the stages
            // must ascend. With starts at 400, 600 and 800 and a rating of 700 it stops at 600,
            // and the completed bar shows 200 / 600, about 0.33. From the last bound on, the
            // league counts as complete.
            double completedAt = first;
            for (const auto& stage : stages) {
                if (static_cast<double>(stage.x1) <= r) {
                    completedAt = static_cast<double>(stage.x1);
                }
            }
            if (r >= last) {
                completedAt = last;
            }
            if (progress) {
                progress->UpdateProgress(fill(completedAt), fill(r));
                progress->UpdateStageItems(0.0F);
            }
        }
        complete = wasComplete;
    }
    if (complete && progress) {
        progress->SetComplete();
    }
    SetShown(_ratingBackground, wasComplete);
    if (Engine::Text* rating = _raitingText.Get()) {
        rating->gameObject().SetActive(wasShowingRating);
    }
    ProfileModel* profile = Profile();
    // Until the tutorial animation has ended, the hard tutorial leaves just the tutorial page
    // reached and no page current. Afterwards the normal comparison of indexes applies.
    if (profile && profile->HardTutorialIsActive() && !(_context && _context->TutorialAnimationEnd)) {
        Reached(IsTutorialLeague());
        IsCurrentLeague = false;
    } else {
        const std::int32_t n = LeagueNumberOf(profile);
        Reached(n + 1 >= _leagueId);
        IsCurrentLeague = n + 1 == _leagueId;
    }
    if (IsTutorialLeague()) {
        // Overrides the branch above, so the tutorial page isn't treated as the player's league.
        IsCurrentLeague = false;
        _IsTutorialLeague = true;
    }
}

// Stores the flag and repaints at once, so it is used in place of a plain assignment. Child views
// created later must be coloured separately.
void LeagueScrollViewCell::Reached(bool value) {
    _reached = value;
    if (LeagueSpellsView* spells = _spellsView.Get()) {
        spells->SetColor(value);
    }
    if (LeagueChestsView* chests = _chestsView.Get()) {
        chests->SetColor(value);
    }
    if (Engine::Image* glow = _backGlow.Get()) {
        glow->gameObject().SetActive(value);
    }
    if (ImageColorChanger* changer = _colorChanger.Get()) {
        value ? changer->SetActiveColor() : changer->SetDeactiveColor();
    }
}

// Each started cell hears the broadcast and compares the index with its own. The match becomes
// interactive and may start its animations; the others are switched off.
void LeagueScrollViewCell::OnItemSelected(int index) {
    if (index == DataIndex) {
        if (Engine::CanvasGroup* group = _contentGroup.Get()) {
            group->setInteractable(true);
        }
        transform().SetAsLastSibling();
        // The flag is cleared as the animation starts, so selecting the same page again doesn't
        // replay it. UpdateCell arms it anew.
        if (_tutorialAnimationActivate && _context) {
            _onTutorialProgressUpdated.Invoke();
            _tutorialAnimationActivate = false;
            if (LeagueProgressView* progress = _progressView.Get()) {
                progress->AnimateProgress(_context->TutorialProgressPrevValue(), _context->TutorialProgressValue(),
                                          [window = Engine::Ref<LeagueWindow>(_context)] {
                                              if (LeagueWindow* live = window.Get()) {
                                                  live->OnTutorialAnimationComplete();
                                              }
                                          });
            }
        }
        if (RotatesGlow()) {
            StartRotateAnimation();
        }
    } else {
        if (Engine::CanvasGroup* group = _contentGroup.Get()) {
            group->setInteractable(false);
        }
        if (RotatesGlow()) {
            StopRotateAnimation();
        }
    }
    // Runs for both outcomes, so an open chest pop-up closes whenever a selection is announced.
    if (LeagueChestsView* chests = _chestsView.Get()) {
        chests->DeActivaBigView();
    }
}

// The flag keeps a repeated selection from stacking fades. Killing earlier tweens on the image
// also ends a fade-out that is still running.
void LeagueScrollViewCell::StartRotateAnimation() {
    Engine::Image* glow = _backGlow.Get();
    if (!glow || _glowShown) {
        return;
    }
    _glowShown = true;
    Engine::Tweens::Kill(glow);
    Engine::Tweens::FadeTo(*glow, 1.0F, 1.5F)->SetLoops(-1, Engine::LoopType::Yoyo);
    SetShown(_sparks, true);
}

// Ends the looping fade before starting the fade to 0; both would otherwise write the same alpha.
void LeagueScrollViewCell::StopRotateAnimation() {
    Engine::Image* glow = _backGlow.Get();
    if (!glow || !_glowShown) {
        return;
    }
    _glowShown = false;
    Engine::Tweens::Kill(glow);
    Engine::Tweens::FadeTo(*glow, 0.0F, 0.5F);
    SetShown(_sparks, false);
}

// Prepares just the current league's cards, while PlayOpenCards below makes no such check and
// relies on being called for the right page.
void LeagueScrollViewCell::PrepareToOpen() {
    if (IsCurrentLeague) {
        if (LeagueSpellsView* spells = _spellsView.Get()) {
            spells->PrepareToOpen();
        }
    }
}

void LeagueScrollViewCell::PlayOpenCards() {
    if (LeagueSpellsView* spells = _spellsView.Get()) {
        spells->PlayOpenCards();
        // A page without cards raises no event, so listeners don't react to an empty reveal.
        if (spells->GetCardsCount() > 0) {
            OnPlayOpenCards.Invoke();
        }
    }
}

void LeagueScrollViewCell::ShowWarning(const std::shared_ptr<CardServerData>& card) {
    if (card) {
        ShowLockedCardToast(*card);
    }
}

void LeagueScrollViewCell::OpenCardInfo(const std::shared_ptr<CardServerData>& card) {
    if (CardInfoWindow* window = CardInfoWindow::Instance(); window && card) {
        window->OpenWindow(VT::Profile::Current(), card, false, false);
    }
}

// Derives the level in the same way as Init does, so the large view describes the stage for which
// the small one was made.
void LeagueScrollViewCell::OnChestClicked(ChestRewardSmallView& view) {
    auto road = Road();
    const std::int32_t level = road ? road->GetLastStageID(_leagueId - 1) : -1;
    if (level >= 0) {
        if (LeagueChestsView* chests = _chestsView.Get()) {
            chests->ShowChestInfo(view, level);
        }
    }
}

void LeagueScrollViewCell::OnCellButtonPressed() {
    if (_context) {
        if (LeagueScrollView* scroll = _context->_leagueScrollView.Get()) {
            scroll->OnCellButtonPressed(*this);
        }
    }
}

// Position and selection come from the controller through callbacks that hold a reference to this
// view. OnScrollTo is an event on the controller and is removed again in OnDestroy.
void LeagueScrollView::Awake() {
    if (CustomScrollPositionController* controller = _scrollPositionController.Get()) {
        controller->OnUpdatePosition([view = Engine::Ref<LeagueScrollView>(this)](float position) {
            if (LeagueScrollView* live = view.Get()) {
                live->UpdatePosition(position);
            }
        });
        controller->SetOnItemSelected([view = Engine::Ref<LeagueScrollView>(this)](int index) {
            if (LeagueScrollView* live = view.Get()) {
                live->OnItemSelected(index);
            }
        });
        controller->OnAutoScrollCompleted([view = Engine::Ref<LeagueScrollView>(this)] {
            if (LeagueScrollView* live = view.Get()) {
                live->OnAutoScrollCompleted();
            }
        });
        controller->OnScrollTo += {this, &LeagueScrollView::SwipeTo};
    }
    UpdatePosition(0);
}

void LeagueScrollView::OnDestroy() {
    if (CustomScrollPositionController* controller = _scrollPositionController.Get()) {
        controller->OnScrollTo -= {this, &LeagueScrollView::SwipeTo};
    }
}

// Replaces the page list and goes back to the first page. The context is set before
// UpdateContents, since the cells read it while filling themselves.
void LeagueScrollView::UpdateData(std::vector<LeagueBalance> data, LeagueWindow* context) {
    // Counted before the vector is moved away on the next line.
    const int count = static_cast<int>(data.size());
    setCellData(std::move(data));
    _context = context;
    SetContext(context);
    if (CustomScrollPositionController* controller = _scrollPositionController.Get()) {
        controller->SetItemCount(count);
        controller->ScrollTo(0, 0.0F);
    }
    UpdateContents();
}

// Scrolls, records the index on the window and then refreshes the cells. The refresh comes before
// the promotion step, which finds its cell by DataIndex.
void LeagueScrollView::UpdateSelection(int selectedCellIndex, float duration, bool silent, bool lerp, bool isPromoted) {
    if (CustomScrollPositionController* controller = _scrollPositionController.Get()) {
        controller->ScrollTo(selectedCellIndex, duration, silent, lerp);
    }
    if (_context) {
        _context->SelectedIndex = selectedCellIndex;
    }
    UpdateContents();
    if (isPromoted) {
        for (Cell* cell : cells()) {
            auto* league = dynamic_cast<LeagueScrollViewCell*>(cell);
            // Inactive cells may still hold an old index, so just an active one with the selected
            // index plays the card reveal.
            if (league && league->gameObject().activeSelf() && league->DataIndex == selectedCellIndex) {
                league->PrepareToOpen();
                league->PlayOpenCards();
            }
        }
    }
}

void LeagueScrollView::OnItemSelected(int index) {
    if (_context) {
        _context->OnItemSelected(index);
    }
}

void LeagueScrollView::OnAutoScrollCompleted() {
    if (_context) {
        _context->OnAutoScrollCompleted();
    }
}

LeagueWindow* LeagueWindow::Instance() {
    return WindowInstance->Get();
}

// The first window keeps the instance. A duplicate logs the error and still looks up its own
// animator.
void LeagueWindow::Awake() {
    if (Instance()) {
        KLogger::LogError("Duplicate instance of LeagueWindow singleton!");
    } else {
        WindowInstance = this;
    }
    _animator = GetComponent<Shell::IWindowAnimator>();
}

void LeagueWindow::Start() {
    if (LeagueScrollView* scroll = _leagueScrollView.Get()) {
        scroll->UpdateData(LeagueList(), this);
    }
}

// A duplicate being destroyed must not clear the reference to the registered window.
void LeagueWindow::OnDestroy() {
    if (Instance() == this) {
        WindowInstance = static_cast<LeagueWindow*>(nullptr);
    }
}

// Stores the flag before raising OnFocus, so listeners that ask Opened get the new value.
void LeagueWindow::Opened(bool value) {
    _opened = value;
    OnFocus.Invoke(value);
}

// Translates a league id into its scroll index: 0 for the tutorial league under either of its ids,
// number plus one for the rest, and -1 with a logged error for an unknown id.
int LeagueWindow::GetLeagueIndexById(const std::string& guid) {
    if (guid == TutorialGUID) {
        return 0;
    }
    auto road = Road();
    if (road && road->TutorialLeague && road->TutorialLeague->GUID == guid) {
        return 0;
    }
    auto league = road ? road->GetLeagueServerData(std::string_view(guid)) : nullptr;
    if (!league) {
        KLogger::LogErrorFormat("No league {0} on the trophy road", guid);
        return -1;
    }
    return league->Number + 1;
}

// Builds the pages in scroll order. Cells look their index up by id, so the position in this list
// has to agree with GetLeagueIndexById: tutorial first, then ascending by number.
std::vector<LeagueBalance> LeagueWindow::LeagueList() {
    std::vector<LeagueBalance> list;
    auto road = Road();
    if (!road) {
        return list;
    }
    // The id stored on the page may differ from the league's own, as for the tutorial, so meta
    // data is looked up by the league's id. Without meta data the id stands in for the name.
    auto add = [&list](const DataContainers::TrophyRoad::NewLeagueServerData& league, const std::string& guid) {
        LeagueBalance& balance = list.emplace_back();
        balance.GUID = guid;
        auto meta = MetaRegistryData::GetLeagueMetaDataById(league.GUID);
        balance.NameId = meta ? meta->NameId : league.GUID;
        balance.Color = meta ? meta->Color : nullptr;
        for (const auto& stage : league.Stages.value_or(std::vector<DataContainers::TrophyRoad::LeagueStageData>{})) {
            if (!balance.StageList) {
                balance.StageList.emplace();
            }
            DataContainers::LeagueStage& entry = balance.StageList->emplace_back();
            // Negative bounds are raised to 0 before the cast, since -5 would otherwise turn into
            // a huge unsigned number.
            entry.x1 = static_cast<std::uint64_t>(std::max(stage.X1, 0));
            entry.x2 = static_cast<std::uint64_t>(std::max(stage.X2, 0));
        }
    };
    if (road->TutorialLeague) {
        add(*road->TutorialLeague, TutorialGUID);
    }
    std::vector<std::shared_ptr<DataContainers::TrophyRoad::NewLeagueServerData>> leagues = road->StandartLeagues;
    // Standard and master leagues are merged before sorting, so the order depends on the number
    // and not on the list they came from.
    leagues.insert(leagues.end(), road->MasterLeagues.begin(), road->MasterLeagues.end());
    std::sort(leagues.begin(), leagues.end(), [](const auto& a, const auto& b) { return a->Number < b->Number; });
    for (const auto& league : leagues) {
        if (league) {
            add(*league, league->GUID);
        }
    }
    return list;
}

// Prefers the profile captured by Open and falls back to the current one before the first opening.
int LeagueWindow::CurrentLeagueIndex() const {
    return LeagueNumberOf(_profile ? _profile.get() : VT::Profile::Current().get()) + 1;
}

// Two tutorial states make up one stage through integer division: states 1 and 2 give 1, states 3
// and 4 give 2, and state 0 gives 0.
int LeagueWindow::TutorialStage() const {
    std::shared_ptr<ProfileModel> profile = _profile ? _profile : VT::Profile::Current();
    return profile ? (profile->TutorialBigState().Value() + 1) / 2 : 0;
}

int LeagueWindow::TutorialMaxStage() const {
    auto data = MetaRegistryData::TutorialUIServerData();
    return data ? data->TutorialMaxStage : 0;
}

float LeagueWindow::TutorialProgressStep() const {
    auto data = MetaRegistryData::TutorialUIServerData();
    return data ? data->TutorialProgressStep : 0.0F;
}

// Fill of the bar for the current stage: with a coefficient of 0.25, stage 2 gives 0.5. Without
// tutorial data it is 0.
float LeagueWindow::TutorialProgressValue() const {
    auto data = MetaRegistryData::TutorialUIServerData();
    return data ? data->TutorialProgressValueCoeff * static_cast<float>(TutorialStage()) : 0.0F;
}

// First half of the opening: it shows the window and places the scroll on the start page. The
// profile is captured before CheckTextForTutorial, which reads it to choose the title.
void LeagueWindow::Open() {
    Opened(true);
    if (_animator) {
        _animator->ShowWindow();
    } else if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (LeagueScrollView* scroll = _leagueScrollView.Get()) {
        scroll->UpdateSelection(StartScrollIndex, 0.1F, true, false, false);
    }
    _profile = VT::Profile::Current();
    if (Engine::CanvasGroup* group = _scrollGroup.Get()) {
        // Dragging stays blocked while the window opens. OnAutoScrollCompleted lifts the block
        // once OnOpen has set its flag.
        group->setBlocksRaycasts(false);
    }
    CheckTextForTutorial();
}

// Second half of the opening, which relies on the profile captured by Open. A hard opening or the
// hard tutorial scrolls visibly to the configured end page; a normal one jumps to the player's
// league.
void LeagueWindow::OnOpen() {
    const bool hardTutorial = _profile && _profile->HardTutorialIsActive();
    if (hardTutorial && HardOpen) {
        if (Engine::Button* back = _backButton.Get()) {
            // Given back in OnTutorialAnimationComplete, so the player can't leave in the middle
            // of the animation.
            back->setInteractable(false);
        }
    }
    if (HardOpen || hardTutorial) {
        // An end index of -1 means no target was set, so the scroll stays where Open put it.
        if (EndScrollIndex != -1) {
            if (LeagueScrollView* scroll = _leagueScrollView.Get()) {
                scroll->UpdateSelection(EndScrollIndex, Duration, true, true, IsPromoted);
            }
        }
        return;
    }
    if (LeagueScrollView* scroll = _leagueScrollView.Get()) {
        scroll->UpdateSelection(CurrentLeagueIndex(), 0.0F, true, false, false);
    }
    _isShowScrollStarted = true;
}

// An unforced call is refused while CanHideWindow is false. The rest closes the window and puts
// the scroll settings back to the player's current league for the next opening.
void LeagueWindow::HideWindow(bool forced) {
    if (!forced && !CanHideWindow) {
        return;
    }
    CancelInvoke("Close");
    // Without this, the delayed last tutorial step could still fire after the window has closed.
    StopCoroutine(_lastStep);
    Opened(false);
    if (_animator) {
        _animator->HideWindow();
    } else if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    HardOpen = false;
    _onHardScrollCompleted = nullptr;
    StartScrollIndex = CurrentLeagueIndex();
    EndScrollIndex = StartScrollIndex;
    Duration = 0.8F;
}

// Must be called before Open, which uses the start index, and again for each scripted opening,
// since HideWindow resets these values and drops the callback.
void LeagueWindow::SetAutoScroll(int startIndex, int endIndex, float duration, std::function<void()> onCompleted) {
    StartScrollIndex = startIndex;
    EndScrollIndex = endIndex;
    Duration = duration;
    _onHardScrollCompleted = std::move(onCompleted);
}

void LeagueWindow::SetHardOpening(bool on) {
    HardOpen = on;
    on ? OnBlockInput.Invoke() : OnUnblockInput.Invoke();
}

// An index outside the table is logged and leaves the earlier start and finish values in place.
void LeagueWindow::SetTutorialProgress(int index) {
    auto data = MetaRegistryData::TutorialUIServerData();
    const auto* list = data && data->TutorialProgressDataList ? &*data->TutorialProgressDataList : nullptr;
    if (!list || index < 0 || index >= static_cast<int>(list->size())) {
        KLogger::LogErrorFormat("No tutorial progress entry {0}", index);
        return;
    }
    TutorialProgressValueStart = (*list)[static_cast<std::size_t>(index)].Start;
    TutorialProgressValueFinish = (*list)[static_cast<std::size_t>(index)].Finish;
}

// Updates SelectedIndex before the broadcast, so a handler that reads it sees the new page. The
// second event is held back while the window is closed, because the scroll also moves then.
void LeagueWindow::OnItemSelected(int index) {
    SelectedIndex = index;
    OnItemSelectedEvent.Invoke(index);
    if (_opened) {
        _onCellSelected.Invoke();
    }
}

void LeagueWindow::OnAutoScrollCompleted() {
    if (_onHardScrollCompleted) {
        // The callback is moved out before it is called, so it runs once and may itself set a new
        // one through SetAutoScroll.
        auto completed = std::move(_onHardScrollCompleted);
        _onHardScrollCompleted = nullptr;
        completed();
    }
    if (_isShowScrollStarted) {
        if (Engine::CanvasGroup* group = _scrollGroup.Get()) {
            group->setBlocksRaycasts(true);
        }
        _isShowScrollStarted = false;
    }
}

// A finish value other than 0 means an intermediate step, and the window is closed by force. A
// finish of 0 takes the final path: move to the player's league, reveal its cards and end the step
// after a delay.
void LeagueWindow::OnTutorialAnimationComplete() {
    if (Engine::Button* back = _backButton.Get()) {
        back->setInteractable(true);
    }
    if (!CommonExtensions::Approximately(TutorialProgressValueFinish, 0.0F)) {
        ForcedHideWindow();
        return;
    }
    // Set before UpdateSelection, whose refresh reads it to leave the tutorial state and mark the
    // real league as reached.
    TutorialAnimationEnd = true;
    if (LeagueScrollView* scroll = _leagueScrollView.Get()) {
        scroll->UpdateSelection(CurrentLeagueIndex(), 0.0F, true, false, true);
    }
    TutorialProgressValueStart = TutorialProgressValueFinish;
    _lastStep = StartCoroutine(LastStepAfterDelay());
}

// Leaves three seconds for the card reveal; HideWindow can stop it before the time is up.
Engine::Task<> LeagueWindow::LastStepAfterDelay() {
    co_await Engine::WaitForSeconds(3.0F);
    InvokeLastStepEnded();
}

void LeagueWindow::CheckTextForTutorial() {
    if (Engine::Text* title = _titleText.Get()) {
        const bool tutorial = _profile && _profile->HardTutorialIsActive();
        title->setText(Localization::GetText(tutorial ? "TUTORIAL_TXT_PATHGLORY_INFO" : "UI_LEAGUE_LEAGUE_TXT_INFO"));
    }
}

void LeagueWindowView::ShowWindow() {
    if (LeagueWindow* window = LeagueWindow::Instance()) {
        window->Open();
    }
}

void LeagueWindowPresenter::Open() {
    if (LeagueWindowView* view = _view.Get()) {
        view->ShowWindow();
    }
}

// Listens to the window for selection and focus, and to the registry of open panels for pop-ups
// over it. The window's handlers aren't removed, so they check the shared flag.
void LeagueScrollCellSoundMediator::Start() {
    _started = true;
    if (LeagueWindow* window = LeagueWindow::Instance()) {
        window->OnItemSelectedEvent += [this, alive = _alive](int index) {
            if (*alive) {
                Selection(index);
            }
        };
        window->OnFocus += [this, alive = _alive](bool opened) {
            if (*alive) {
                Focus(opened);
            }
        };
    }
    Shell::RegisteringPanelController::InstanceObservation().Subscribe(
        {this, &LeagueScrollCellSoundMediator::OnRegistryChanged});
    // The subscription reports later changes, so a registry that already exists is attached by
    // hand.
    OnRegistryChanged(nullptr, nullptr, Shell::RegisteringPanelController::Instance());
}

// Raises the deselect events if the page was still selected, so whatever they started can end.
// Passing null for the new registry detaches from the remembered one.
void LeagueScrollCellSoundMediator::OnDestroy() {
    *_alive = false;
    if (_selected) {
        Deselect();
    }
    if (_started) {
        Shell::RegisteringPanelController::InstanceObservation().Unsubscribe(
            {this, &LeagueScrollCellSoundMediator::OnRegistryChanged});
        OnRegistryChanged(nullptr, nullptr, nullptr);
    }
}

void LeagueScrollCellSoundMediator::OnRegistryChanged(Shell::RegisteringPanelController*,
                                                      Shell::RegisteringPanelController*,
                                                      Shell::RegisteringPanelController* newValue) {
    // Detaches from the registry this component stored itself and ignores the old value in the
    // arguments, so the manual calls above may pass null there.
    if (Shell::RegisteringPanelController* old = _registry.Get()) {
        old->OnWindowOpened -= {this, &LeagueScrollCellSoundMediator::WindowOpened};
        old->OnWindowClosed -= {this, &LeagueScrollCellSoundMediator::WindowClosed};
    }
    _registry = newValue;
    if (newValue) {
        newValue->OnWindowOpened += {this, &LeagueScrollCellSoundMediator::WindowOpened};
        newValue->OnWindowClosed += {this, &LeagueScrollCellSoundMediator::WindowClosed};
    }
}

// Choosing the same page again raises the select events again, and Focus relies on that. Deselect
// runs just when the page had been selected.
void LeagueScrollCellSoundMediator::Selection(int index) {
    LeagueScrollViewCell* cell = _leagueScrollViewCell.Get();
    if (cell && index == cell->DataIndex) {
        Select();
    } else if (_selected) {
        Deselect();
    }
}

void LeagueScrollCellSoundMediator::Select() {
    _selected = true;
    OnSelect.Invoke();
    if (LeagueScrollViewCell* cell = _leagueScrollViewCell.Get(); cell && cell->IsCurrentLeague) {
        OnSelectCurrentLeague.Invoke();
    }
}

void LeagueScrollCellSoundMediator::Deselect() {
    _selected = false;
    OnDeselect.Invoke();
    if (LeagueScrollViewCell* cell = _leagueScrollViewCell.Get(); cell && cell->IsCurrentLeague) {
        OnDeselectCurrentLeague.Invoke();
    }
}

// Counts the windows opened while this page is selected. With two opened, the count goes to 2 and
// falls back to 0 as they close, and at 0 WindowClosed repeats the selection if the league window
// is still open.
void LeagueScrollCellSoundMediator::WindowOpened(Engine::GameObject*, bool) {
    if (_selected) {
        ++_counter;
    }
}

void LeagueScrollCellSoundMediator::WindowClosed(Engine::GameObject*, bool) {
    if (!_selected) {
        return;
    }
    --_counter;
    LeagueWindow* window = LeagueWindow::Instance();
    if (_counter == 0 && window && window->Opened()) {
        Focus(true);
    }
}

// Losing focus does nothing here; gaining it runs the selection for the window's current page.
void LeagueScrollCellSoundMediator::Focus(bool opened) {
    if (LeagueWindow* window = LeagueWindow::Instance(); opened && window) {
        Selection(window->SelectedIndex);
    }
}

void LeagueScrollCellSoundMediator::PlayCardUnlockSoundWithDelay(float delay) {
    StartCoroutine(PlayAfter(delay));
}

// The wait belongs to this component's coroutine, and the sound itself is requested when the delay
// is over.
Engine::Task<> LeagueScrollCellSoundMediator::PlayAfter(float delay) {
    co_await Engine::WaitForSeconds(delay);
    PlayCardUnlockSound();
}

void LeagueScrollCellSoundMediator::PlayCardUnlockSound() {
    if (UISound* sound = UISound::Instance()) {
        sound->Play(CardUnlockSound);
    }
}

// The controller is expected on the same object; without it the later methods skip their
// subscriptions.
void LeagueScrollLoopSoundController::Awake() {
    _scrollController = GetComponent<CustomScrollPositionController>();
}

void LeagueScrollLoopSoundController::OnEnable() {
    if (_scrollController) {
        _scrollController->OnAutoScrollBegin += {this, &LeagueScrollLoopSoundController::AutoScrollBegin};
        _scrollController->OnAutoScrollEnd += {this, &LeagueScrollLoopSoundController::AutoScrollEnd};
    }
    BindScroll(true);
}

// Stops the loop as well as the subscriptions, so a hidden scroll doesn't go on sounding.
void LeagueScrollLoopSoundController::OnDisable() {
    if (_scrollController) {
        _scrollController->OnAutoScrollBegin -= {this, &LeagueScrollLoopSoundController::AutoScrollBegin};
        _scrollController->OnAutoScrollEnd -= {this, &LeagueScrollLoopSoundController::AutoScrollEnd};
    }
    ToggleSound(false);
    BindScroll(false);
}

// The flag makes repeated calls harmless, since an auto-scroll and OnEnable or OnDisable may ask
// for the same state twice and a double subscription would double the calls.
void LeagueScrollLoopSoundController::BindScroll(bool on) {
    if (!_scrollController || on == _scrollBound) {
        return;
    }
    _scrollBound = on;
    if (on) {
        _scrollController->OnPositionChanged += {this, &LeagueScrollLoopSoundController::PositionChanged};
        _scrollController->OnItemSelected += {this, &LeagueScrollLoopSoundController::ItemSelected};
    } else {
        _scrollController->OnPositionChanged -= {this, &LeagueScrollLoopSoundController::PositionChanged};
        _scrollController->OnItemSelected -= {this, &LeagueScrollLoopSoundController::ItemSelected};
    }
}

// A change in either direction first cancels the pending start and stops the loop. Switching off
// during the delay therefore means that the sound doesn't begin.
void LeagueScrollLoopSoundController::ToggleSound(bool value) {
    if (value == _soundPlaying) {
        return;
    }
    _soundPlaying = value;
    StopCoroutine(_delayedStart);
    _delayedStart = {};
    if (UISoundPlayer* player = _soundPlayer.Get()) {
        player->StopLoop(_loopingSound);
    }
    if (value) {
        _delayedStart = StartCoroutine(PlayAfterDelay());
    }
}

Engine::Task<> LeagueScrollLoopSoundController::PlayAfterDelay() {
    co_await Engine::WaitForSeconds(_playDelay);
    if (UISoundPlayer* player = _soundPlayer.Get()) {
        player->PlayLoop(_loopingSound);
    }
}

// Treats the scroll as resting on a page when it is close enough to a whole number. With a
// threshold of 0.1, position 2.05 selects page 2, while 2.4 lies between pages and switches the
// loop off.
void LeagueScrollLoopSoundController::PositionChanged(float position) {
    const float nearest = std::round(position);
    if (std::fabs(position - nearest) < _snapThreshold) {
        ItemSelected(static_cast<int>(nearest));
    } else {
        ToggleSound(false);
    }
}

void LeagueScrollLoopSoundController::ItemSelected(int index) {
    if (index == _currentIndex) {
        return;
    }
    _currentIndex = index;
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    // The page index minus one is the league number, so a player in league 2 at page 4 is compared
    // with 3. That league is still ahead, and the method returns without asking for the loop.
    if (index != 0 && profile && LeagueNumberOf(profile.get()) < index - 1) {
        return;
    }
    // The tutorial page at index 0 turns the loop off; reached leagues turn it on.
    ToggleSound(index != 0);
}

// Position events are unbound for the length of the automatic scroll, so the pages it passes don't
// switch the sound.
void LeagueScrollLoopSoundController::AutoScrollBegin(int index) {
    if (index != _currentIndex) {
        ToggleSound(false);
    }
    BindScroll(false);
}

// Handles the final page itself, since no selection was heard during the scroll, and then binds
// the events again.
void LeagueScrollLoopSoundController::AutoScrollEnd(int index) {
    ItemSelected(index);
    BindScroll(true);
}

} // namespace VT::MainMenu
