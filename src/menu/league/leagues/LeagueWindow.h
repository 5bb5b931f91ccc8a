/*
 * Declares the components that make up the league window and the events that join them.
 * LeagueWindow passes a list of LeagueBalance entries and itself to LeagueScrollView, whose cells
 * take an entry as content and the window as context. Inside a cell the stage bar, tomes and
 * spells are separate components with their own Init and Clear, and taps travel outward through
 * events: a tome tells its LeagueChestsView, which raises its own event in turn. The scripted
 * openings run on public fields of LeagueWindow (scroll indexes, duration, tutorial progress) that
 * must be set before the opening that reads them. The objects and their links are put together in
 * LeaguesUnit.cpp.
 */
#pragma once

// The league window: the leagues as cells of a looped horizontal scroll, each with its emblem, name, entry
// rating, stage bar, reward tomes and the spells it unlocks. Cell index 0 is the tutorial league and n + 1
// the league whose number is n. Besides a plain opening it plays the scripted (hard) opening of the tutorial
// and of promotions.

#include "data/meta/LeagueServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/UIEvent.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/widgets/CustomScrollView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
// These types appear below as pointers, references or arguments of Ref, Event and shared_ptr, so
// naming them is enough here. A source file that calls into one of them has to include its full
// header.
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace Engine

namespace VT {
class CustomScrollPositionController;
class ProfileModel;
class UISoundPlayer;
namespace DataContainers {
class CardServerData;
class ChestServerData;
} // namespace DataContainers
namespace Shell {
class IWindowAnimator;
}
} // namespace VT

namespace VT::MainMenu {

class LeagueWindow;
class UILeagueIcon;

using DataContainers::CardServerData;
using DataContainers::LeagueBalance;

// The stages of a league entry; none when the entry has no list.
const std::vector<DataContainers::LeagueStage>& StagesOf(const LeagueBalance& balance);

// Paints a cell's pictures in the active colour (reached leagues) or the inactive one.
class ImageColorChanger : public Engine::MonoBehaviour {
public:
    // The builders choose which pictures take part: a league cell enters its button picture, a
    // tome its icon, a card its content picture. Texts are of another type and cannot be listed.
    std::vector<Engine::Ref<Engine::Image>> _images;
    // Both colours start as opaque white, so SetActiveColor and SetDeactiveColor pass on the same
    // value until one of the two is changed.
    Engine::Color _activateColor{1, 1, 1, 1};
    Engine::Color _dectivateColor{1, 1, 1, 1};

    void SetColor(const Engine::Color& color);
    void SetActiveColor() { SetColor(_activateColor); }
    void SetDeactiveColor() { SetColor(_dectivateColor); }
};

// One marker on the stage bar. The bar's first marker is built in place together with the cell,
// while further ones can be made from the template named by LeagueProgressView::MarkerTemplate;
// one builder serves both, so they have the same parts.
class LeagueProgressItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _mainIcon;
    // The final picture lies on an object of its own that is built inactive, as is the checkmark,
    // so a fresh marker shows neither.
    Engine::Ref<Engine::Image> _last;
    Engine::Ref<Engine::Image> _tintImage;
    Engine::Ref<Engine::GameObject> _checkmark;
    std::shared_ptr<Engine::Sprite> StarSprite;
    bool lastItem = false;

    Engine::Image* TintImage() const { return _tintImage.Get(); }
    // Places the marker along the bar; the one at the end shows the final picture.
    void SetActivateValue(float value);
    void SetValue(float);
    void SetComplete();
};

// The stage bar has two fills lying over each other, both spanning the whole bar:
// _progressFillImage on the object CompletedFill and _progressImage on the object Fill.
// UpdateProgress takes two values for the same reason, one for the completed stages and one exact.
class LeagueProgressView : public Engine::MonoBehaviour {
public:
    // AddLeagueWindow registers the marker's builder under this very constant. The text is a
    // lookup key, so use the constant on both sides instead of writing the string again.
    static constexpr const char* MarkerTemplate = "Prefabs/UI/League/LeagueProgressItem";

    // Sits beside _itemsHolder, not inside it, so it is not among the holder's children and must
    // be handled apart from them.
    Engine::Ref<LeagueProgressItem> _startItem;
    Engine::Ref<Engine::Transform> _itemsHolder;
    Engine::Ref<Engine::Image> _progressFillImage;
    Engine::Ref<Engine::Image> _progressImage;

    // The stages are borrowed for the call, while the star is a shared_ptr of the same type as
    // LeagueProgressItem::StarSprite, so several markers can share one picture.
    void Init(const std::vector<DataContainers::LeagueStage>& stages, float minValue, float maxValue,
              std::shared_ptr<Engine::Sprite> star);
    void UpdateProgress(float completeStagesValue, float value);
    void UpdateStageItems(float);
    void SetComplete();
    // The tutorial league's step: the bar grows to `to`, then its marker flashes.
    void AnimateProgress(float from, float to, std::function<void()> onComplete);
    void Clear();
    const std::vector<Engine::Ref<LeagueProgressItem>>& Items() const { return _items; }

private:
    // A coroutine that can go on after its caller has returned. Its arguments are taken by value
    // so that the coroutine's frame holds its own callback; a reference could be left pointing at
    // a dead std::function.
    Engine::Task<> Animate(float from, float to, std::function<void()> onComplete);

    std::vector<Engine::Ref<LeagueProgressItem>> _items;
    Engine::TaskHandle _animation;
};

// One reward tome with its count.
class ChestRewardSmallView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::Text> _countText;
    Engine::Ref<Engine::Button> _chestButton;
    Engine::Ref<ImageColorChanger> _colorChanger;
    // Sends the view itself, so a listener can read ChestServerData() and the view's place in one
    // go. It is a reference: do not keep it beyond the view's life.
    Engine::Event<void(ChestRewardSmallView&)> ChestClicked;

    // Empty until SetData first receives a chest, so a caller has to be ready for null.
    const std::shared_ptr<DataContainers::ChestServerData>& ChestServerData() const { return _chestServerData; }
    // A null chest keeps the previous content.
    void SetData(std::shared_ptr<DataContainers::ChestServerData> chest, std::int32_t count);
    void OnClickButton();

protected:
    void Start() override;

private:
    std::shared_ptr<DataContainers::ChestServerData> _chestServerData;
};

// Owns the row of small tomes and one big view of a chosen tome. The small and big views come from
// separate templates, and _chestViewBig is empty until a big view has been made.
class LeagueChestsView : public Engine::MonoBehaviour {
public:
    static constexpr const char* SmallViewTemplate = "Prefabs/UI/League/ChestRewardSmallView";
    static constexpr const char* BigViewTemplate = "Prefabs/UI/League/ChestRewardBigView";

    Engine::Ref<Engine::Transform> _rewardsHolder;
    Engine::Event<void(ChestRewardSmallView&)> OnChestClickedAction;

    // The league reward tomes of the stage level, in id order.
    void Init(std::int32_t level);
    void ShowChestInfo(ChestRewardSmallView& view, std::int32_t leagueAndStageNumber);
    void DeActivaBigView();
    void SetColor(bool activate);
    void Clear();
    const std::vector<Engine::Ref<ChestRewardSmallView>>& Chests() const { return _chests; }
    Engine::GameObject* BigView() const { return _chestViewBig.Get(); }
    std::int32_t BigViewLevel() const { return _bigViewLevel; }

private:
    // Relays a small view's click to the row's own event. A listener subscribes once to the row
    // and need not follow the tomes as they are cleared and made again.
    void OnChestClicked(ChestRewardSmallView& view) { OnChestClickedAction.Invoke(view); }

    Engine::Ref<Engine::GameObject> _chestViewBig;
    // Starts at -1, which marks that no level has been shown in the big view yet.
    std::int32_t _bigViewLevel = -1;
    std::vector<Engine::Ref<ChestRewardSmallView>> _chests;
    std::vector<Engine::Ref<ImageColorChanger>> _colorChangerList;
};

// The toast that tells where a locked card unlocks.
void ShowLockedCardToast(const CardServerData& card);

class LeagueCardViewPresenter;

// The spells a league unlocks, one card template each.
class LeagueSpellsView : public Engine::MonoBehaviour {
public:
    using Card = std::shared_ptr<CardServerData>;
    static constexpr const char* CardTemplate = "Prefabs/UI/League/LeagueCard";

    Engine::Ref<Engine::Transform> _cardsHolder;

    // Both events carry the card and have the same signature as the cell's ShowWarning and
    // OpenCardInfo, so the cell can be joined to them directly.
    Engine::Event<void(const Card&)> ShowWarningAction;
    Engine::Event<void(const Card&)> OpenCardInfoAction;

    // Sorted by rarity, then by id.
    void Init(std::vector<Card> cards);
    void SetColor(bool activate);
    void Clear();
    void OnCardClicked(const Card& card);
    void PrepareToOpen();
    void PlayOpenCards();
    std::int32_t GetCardsCount() const { return static_cast<std::int32_t>(_cards.size()); }
    const std::vector<Card>& Cards() const { return _cards; }
    const std::vector<Engine::Ref<LeagueCardViewPresenter>>& Presenters() const { return _presenters; }

private:
    std::vector<Card> _cards;
    std::vector<Engine::Ref<LeagueCardViewPresenter>> _presenters;
    std::vector<Engine::Ref<ImageColorChanger>> _colorChangerList;
};

// One league in the scroll. SetContext gives it the window, UpdateContent the league entry and
// UpdatePosition its place. It holds its own copy of the entry, so it does not depend on the life
// of the list that the scroll was given.
class LeagueScrollViewCell : public CustomScrollViewCell<LeagueBalance, LeagueWindow*> {
public:
    Engine::Ref<Engine::CanvasGroup> _contentGroup;
    Engine::Ref<LeagueProgressView> _progressView;
    Engine::Ref<LeagueSpellsView> _spellsView;
    Engine::Ref<LeagueChestsView> _chestsView;
    Engine::Ref<ImageColorChanger> _colorChanger;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Text> _leagueText;
    // Filled in by BuildLeagueCell. The placeholder {0} marks where the rating goes, so it has to
    // stay in the text when the format changes.
    std::string _raitingTextFormat;
    Engine::Ref<Engine::Text> _raitingText;
    Engine::Ref<UILeagueIcon> _leagueIcon;
    Engine::Ref<Engine::GameObject> _sparks;
    Engine::Ref<Engine::Image> _backGlow;
    Engine::Ref<Engine::GameObject> _ratingBackground;
    Engine::UIEvent<> _onTutorialProgressUpdated;
    Engine::Ref<Engine::GameObject> _tutorialContent;
    std::vector<Engine::Ref<Engine::GameObject>> _tutorialLeagueObjects;
    Engine::Ref<Engine::GameObject> _rewardsOnlyContent;
    std::vector<Engine::Ref<Engine::GameObject>> _rewardsOnlyDisableObjects;
    Engine::UIEvent<> OnInitialized;
    Engine::UIEvent<> OnShowSpells;
    Engine::UIEvent<> OnShowRewards;
    Engine::UIEvent<> OnPlayOpenCards;

    // Real indexes start at 0, which is the tutorial league, so 0 cannot mean that no league is
    // set; -1 does.
    LeagueScrollViewCell() { DataIndex = -1; }

    void SetContext(LeagueWindow* context) override { _context = context; }
    void UpdateContent(const LeagueBalance& data) override;
    // Records the place and moves nothing; whatever needs the position reads currentPosition.
    void UpdatePosition(float position) override { currentPosition = position; }
    void Init(const LeagueBalance& balance);
    void UpdateCell(const LeagueBalance& balance);
    void Clear();
    void OnItemSelected(int index);
    void PrepareToOpen();
    void PlayOpenCards();
    void SetLeagueText(const LeagueBalance& balance);
    void ShowWarning(const std::shared_ptr<CardServerData>& card);
    void OpenCardInfo(const std::shared_ptr<CardServerData>& card);
    void OnChestClicked(ChestRewardSmallView& view);
    void OnCellButtonPressed();
    void StartRotateAnimation();
    void StopRotateAnimation();
    // Builds the name again from the stored entry, so a change of language needs no new data from
    // the scroll.
    void LanguageChanged() { SetLeagueText(_data); }

    bool Reached() const { return _reached; }
    void Reached(bool value);
    bool IsCurrentLeague = false;
    // Reached and already left behind. With the player in cell 3, cell 2 is reached and not
    // current, which gives true; cell 3 is current and cell 4 is not reached, and both give false.
    // IsCurrentLeague has to be up to date before this is asked.
    bool IsLeagueComplete() const { return _reached && !IsCurrentLeague; }
    std::int32_t LeagueId() const { return _leagueId; }
    std::int32_t EmblemStage() const { return _emblemStage; }
    bool GlowShown() const { return _glowShown; }
    float currentPosition = 0.0F;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override { UpdatePosition(currentPosition); }
    void OnDisable() override;
    void OnDestroy() override;

private:
    ProfileModel* Profile();
    bool IsTutorialLeague() const;
    // The cell's league runs the glow animation: the current one, or the tutorial league in the tutorial.
    bool RotatesGlow() const;

    LeagueWindow* _context = nullptr;
    LeagueBalance _data;
    std::int32_t _leagueId = 0;
    std::int32_t _emblemStage = 0;
    bool _reached = false;
    bool _IsTutorialLeague = false;
    bool _tutorialAnimationActivate = false;
    bool _glowShown = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Ties the cells to the scroll position controller that sits on the same object. Selection enters
// through UpdateSelection, and swipes leave through _onSwipe as a pair of indexes, from and to.
class LeagueScrollView : public CustomScrollView<LeagueBalance, LeagueWindow*> {
public:
    Engine::Ref<CustomScrollPositionController> _scrollPositionController;
    Engine::UIEvent<int, int> _onSwipe;

    // Takes the list by value, so a caller that no longer needs its own can move it in.
    void UpdateData(std::vector<LeagueBalance> data, LeagueWindow* context);
    void UpdateSelection(int selectedCellIndex, float duration, bool silent, bool lerp, bool isPromoted);
    // A tap selects the tapped cell over 0.1 with silent, lerp and isPromoted all off. Tapping the
    // cell with DataIndex 4 calls UpdateSelection(4, 0.1, false, false, false).
    void OnCellButtonPressed(LeagueScrollViewCell& cell) { UpdateSelection(cell.DataIndex, 0.1F, false, false, false); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnItemSelected(int index);
    void OnAutoScrollCompleted();
    void SwipeTo(int from, int to) { _onSwipe.Invoke(from, to); }

    LeagueWindow* _context = nullptr;
};

// The window's own logic. It sits on a holder object, and _window is a child of that holder, so
// the shown part can be switched off while this component stays awake.
class LeagueWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    static constexpr const char* TutorialGUID = "Tutorial";

    static LeagueWindow* Instance();

    Engine::Ref<LeagueScrollView> _leagueScrollView;
    Engine::Ref<Engine::Text> _titleText;
    Engine::UIEvent<> _tutorioal_lastStepEnded;
    Engine::UIEvent<> _onCellSelected;
    Engine::Ref<Engine::Button> _backButton;
    Engine::Ref<Engine::CanvasGroup> _scrollGroup;
    // The shown part of the window, when it has no animator.
    Engine::Ref<Engine::GameObject> _window;
    Engine::UIEvent<> OnBlockInput;
    Engine::UIEvent<> OnUnblockInput;
    int StartScrollIndex = 0;
    // -1 is no cell, which tells an unset end apart from a scroll to cell 0.
    int EndScrollIndex = -1;
    float Duration = 0.1F;
    int SelectedIndex = 0;
    bool HardOpen = false;
    bool IsPromoted = false;
    // Start and finish are equal at first, so the tutorial bar has no distance to grow until they
    // are set.
    float TutorialProgressValueStart = 1.0F;
    float TutorialProgressValueFinish = 1.0F;
    bool CanHideWindow = true;
    bool TutorialAnimationEnd = false;
    Engine::Event<void(int index)> OnItemSelectedEvent;
    Engine::Event<void(bool opened)> OnFocus;

    bool Opened() const { return _opened; }
    void Opened(bool value);
    void Open();
    void OnOpen();
    // The registry's way to close the window goes through the unforced path. The back button is
    // bound to ForcedHideWindow instead.
    void HideWindow() override { HideWindow(false); }
    void HideWindow(bool forced);
    void ForcedHideWindow() { HideWindow(true); }
    // Answers yes whatever CanHideWindow holds; the two are separate, and changing the field does
    // not change this answer.
    bool CanBeHided() const override { return true; }
    void SetAutoScroll(int startIndex, int endIndex, float duration, std::function<void()> onCompleted);
    void SetHardOpening(bool on);
    void SetTutorialProgress(int index);
    void OnItemSelected(int index);
    void OnAutoScrollCompleted();
    void OnTutorialAnimationComplete();
    void InvokeLastStepEnded() { _tutorioal_lastStepEnded.Invoke(); }
    void CheckTextForTutorial();
    static int GetLeagueIndexById(const std::string& guid);
    // The window's leagues: the tutorial league, then the leagues in number order.
    static std::vector<LeagueBalance> LeagueList();

    ProfileModel* Profile() const { return _profile.get(); }
    int TutorialStage() const;
    int TutorialMaxStage() const;
    float TutorialProgressStep() const;
    float TutorialProgressValue() const;
    // The bar's value one stage earlier, the point from which the growth begins. With a step of
    // 0.25 and a value of 0.75 it gives 0.5.
    float TutorialProgressPrevValue() const { return TutorialProgressValue() - TutorialProgressStep(); }
    int CurrentLeagueIndex() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> LastStepAfterDelay();

    std::shared_ptr<ProfileModel> _profile;
    Shell::IWindowAnimator* _animator = nullptr;
    bool _isShowScrollStarted = false;
    bool _opened = false;
    std::function<void()> _onHardScrollCompleted;
    Engine::TaskHandle _lastStep;
};

// Opens the league window.
class ILeagueWindowView {
public:
    virtual ~ILeagueWindowView() = default;
    virtual void ShowWindow() = 0;
};

class ILeagueWindowPresenter {
public:
    virtual ~ILeagueWindowPresenter() = default;
    virtual void Open() = 0;
};

class LeagueWindowView : public Engine::MonoBehaviour, public ILeagueWindowView {
public:
    void ShowWindow() override;
};

// Opens the window through the view beside it. _view must be set before Open is called;
// AddLeagueWindow does so as it adds the component.
class LeagueWindowPresenter : public Engine::MonoBehaviour, public ILeagueWindowPresenter {
public:
    Engine::Ref<LeagueWindowView> _view;
    void Open() override;
};

// Raises a cell's select and deselect events (with extra ones for the player's league), which the template
// binds to sounds; a cell keeps its selection while windows cover the league window and raises its select
// events again when the last one closes.
class LeagueScrollCellSoundMediator : public Engine::MonoBehaviour {
public:
    static constexpr const char* CardUnlockSound = "ui_ability_unlock";

    Engine::Ref<LeagueScrollViewCell> _leagueScrollViewCell;
    Engine::UIEvent<> OnSelectCurrentLeague;
    Engine::UIEvent<> OnDeselectCurrentLeague;
    Engine::UIEvent<> OnSelect;
    Engine::UIEvent<> OnDeselect;

    void PlayCardUnlockSoundWithDelay(float delay);
    void PlayCardUnlockSound();
    bool Selected() const { return _selected; }
    int Counter() const { return _counter; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Selection(int index);
    void Select();
    void Deselect();
    void Focus(bool opened);
    void WindowOpened(Engine::GameObject* window, bool isPopupWindow);
    void WindowClosed(Engine::GameObject* window, bool isPopupWindow);
    void OnRegistryChanged(Shell::RegisteringPanelController* sender, Shell::RegisteringPanelController* oldValue,
                           Shell::RegisteringPanelController* newValue);
    Engine::Task<> PlayAfter(float delay);

    bool _selected = false;
    int _counter = 0;
    bool _started = false;
    Engine::Ref<Shell::RegisteringPanelController> _registry;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Plays the league scroll's loop while it rests on a reached league's cell.
class LeagueScrollLoopSoundController : public Engine::MonoBehaviour {
public:
    std::string _loopingSound;
    Engine::Ref<UISoundPlayer> _soundPlayer;
    float _snapThreshold = 0.2F;
    float _playDelay = 0.2F;

    bool SoundPlaying() const { return _soundPlaying; }
    void ToggleSound(bool value);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PositionChanged(float position);
    void ItemSelected(int index);
    void AutoScrollBegin(int index);
    void AutoScrollEnd(int index);
    void BindScroll(bool on);
    Engine::Task<> PlayAfterDelay();

    // Does not own the controller, which belongs to its game object.
    CustomScrollPositionController* _scrollController = nullptr;
    bool _soundPlaying = false;
    int _currentIndex = -1;
    bool _scrollBound = false;
    Engine::TaskHandle _delayedStart;
};

} // namespace VT::MainMenu
