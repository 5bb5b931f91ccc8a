/*
 * Splits the season-end pop-up into a model, a view and a presenter that meet through abstract
 * interfaces, so each side can be swapped without touching the others. A season's numbers travel
 * as one SeasonResultData: the model's event carries it, and the presenter's Show and the view's
 * PlayAnimation take it. Button presses go the other way, from the view's Skip and CloseClick
 * through its events. Setting the data and starting the animation are separate steps, because the
 * window has to be fully open before anything moves.
 */
#pragma once

// The season-end window of a master-league player: the standing held at the end of the season, the rating
// carried into the new one and the league it lands in. A queued pop-up of the menu.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingWindowsManager.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class Sequence;
}

namespace Engine {
class CanvasGroup;
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
} // namespace Engine

namespace VT {
class IRegistryDataAdapter;
class UISoundPlayer;
} // namespace VT

namespace VT::MainMenu {

// Plain values with no link back to the model. The two pairs need no initialisers, since std::pair
// zeroes both halves, so a default instance holds ranks of 0, 0 and no indeterminate numbers.
struct SeasonResultData {
    std::pair<std::int32_t, std::int32_t> PreviousRank;
    std::pair<std::int32_t, std::int32_t> CurrentRank;
    std::int32_t PreviousRating = 0;
    std::int32_t RatingDelta = 0;
    std::int32_t StartRating = 0;
    std::int32_t MaxRating = 0;
    // Starts at -1 where the other numbers start at 0, so a value that was not filled in can be
    // told from a real 0.
    std::int32_t PreviousTopRank = -1;
};

class ISeasonResultWindowModel {
public:
    virtual ~ISeasonResultWindowModel() = default;
    // Returned as a mutable reference because subscribers add and remove their handlers on it
    // directly. The event lives inside the model, so the reference must not outlive it.
    virtual Engine::Event<void(const SeasonResultData&)>& OnNewSeasonBegins() = 0;
    virtual void SeasonEnd(const RescaleMessageModel& message) = 0;
};

class SeasonResultWindowModel final : public ISeasonResultWindowModel, public Engine::IDisposable {
public:
    using InjectConstructor = Engine::InjectArgs<ITrophyRoadHelper&, IRegistryDataAdapter&>;
    SeasonResultWindowModel(ITrophyRoadHelper& helper, IRegistryDataAdapter& registry);
    void Dispose() override;

    Engine::Event<void(const SeasonResultData&)>& OnNewSeasonBegins() override { return _onNewSeasonBegins; }
    void SeasonEnd(const RescaleMessageModel& message) override;

private:
    // A pointer can be cleared during the model's life, while the registry reference below stays
    // bound until the end. Neither is owned, so both objects must outlive their use here.
    ITrophyRoadHelper* _helper;
    IRegistryDataAdapter& _registry;
    Engine::Event<void(const SeasonResultData&)> _onNewSeasonBegins;
};

class ISeasonResultWindowView {
public:
    virtual ~ISeasonResultWindowView() = default;
    virtual void HideWindow() = 0;
    virtual void PlayAnimation(const SeasonResultData& data) = 0;
    virtual void SkipAnimation() = 0;
    virtual Engine::Event<void()>& OnSkipClick() = 0;
    virtual Engine::Event<void()>& OnCloseClick() = 0;
    virtual void TryShow() = 0;
};

class ISeasonResultWindowPresenter {
public:
    virtual ~ISeasonResultWindowPresenter() = default;
    virtual void Show(const SeasonResultData& data) = 0;
};

// Serves two callers with different needs. The presenter sees ISeasonResultWindowView, with
// TryShow, PlayAnimation and the click events, while the window queue sees Shell::IWaitingWindow,
// with Priority, Opened and ShowWindow. A change to one set of methods should keep the other
// working.
class SeasonResultWindowView : public Engine::MonoBehaviour,
                               public ISeasonResultWindowView,
                               public Shell::IWaitingWindow,
                               public Shell::IRegisteringWindow {
public:
    static constexpr Shell::Priority WindowPriority = Shell::Priority::SeasonEnd;

    // How many rating icons fly: 13 for a rise, else one more for every 300 lost, from 4 up to 13.
    static std::int32_t IconCount(std::int32_t ratingDelta);

    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::GameObject> _animationSkipBlocker;
    Engine::Ref<Engine::RectTransform> _prevRatingProgress;
    Engine::Ref<Engine::RectTransform> _newRatingProgress;
    Engine::Ref<UILeagueIcon> _currentLeagueIcon;
    Engine::Ref<UILeagueIcon> _previousLeagueIcon;
    Engine::Ref<Engine::Text> _prevRatingText;
    Engine::Ref<Engine::Text> _currentRatingText;
    // Where the flying rating icons appear, where they land and what they fly in.
    Engine::Ref<Engine::RectTransform> _contentRect;
    Engine::Ref<Engine::RectTransform> _iconPivot;
    Engine::Ref<Engine::RectTransform> _iconTarget;
    Engine::Ref<Engine::RectTransform> _newLeagueIcon;
    // The previous season's block and the arrows, which fade out as the content slides left.
    Engine::Ref<Engine::CanvasGroup> _leftGroup;
    Engine::Ref<Engine::CanvasGroup> _arrowsGroup;
    Engine::Ref<Engine::RectTransform> _arrowsTransform;
    Engine::Ref<Engine::CanvasGroup> _newLeagueGroup;
    Engine::Ref<Engine::Text> _prevLeagueName;
    Engine::Ref<Engine::Text> _currentLeagueName;
    Engine::Ref<Engine::ParticleSystem> _blastEmitter;
    Engine::Ref<Engine::ParticleSystem> _promotionEmitter;

    static constexpr const char* RatingDownSound = "rank_rating_down";
    static constexpr const char* RatingUpSound = "rank_rating_up";
    static constexpr const char* LeagueUpSound = "rank_league_up";
    static constexpr float SequenceDelay = 0.5F;
    static constexpr float IconInterval = 0.1F;
    static constexpr float RevealPause = 2.75F;

    void HideWindow() override;
    void PlayAnimation(const SeasonResultData& data) override;
    void SkipAnimation() override;
    // Hands out the same event that Skip() invokes, so a handler added here runs directly inside
    // the button press.
    Engine::Event<void()>& OnSkipClick() override { return _onSkipClick; }
    Engine::Event<void()>& OnCloseClick() override { return _onCloseClick; }
    void TryShow() override;
    Shell::Priority Priority() const override { return WindowPriority; }
    bool Opened() const override { return _opened; }
    // Just records the flag; it neither shows nor hides the window, so the setter alone does not
    // change what is on screen.
    void Opened(bool value) override { _opened = value; }
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    // Bound to the window's buttons.
    void Skip() { _onSkipClick.Invoke(); }
    void CloseClick() { _onCloseClick.Invoke(); }

    std::int32_t CurrencyCount() const { return _currencyCount; }
    float PreviousFill() const;
    float TargetRatingNormalized() const { return _targetRatingNormalized; }
    bool IsShown() const;
    // The pop-up has fully opened: the animation of the data set by PlayAnimation starts.
    void WindowFullyOpened();
    bool Animating() const;
    const SeasonResultData& Data() const { return _data; }
    std::size_t FlyingIcons() const;
    bool AnimatingArrows() const { return _animateArrows; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Play(const char* sound);
    void SetLeagueName(Engine::Text* text, std::int32_t leagueNumber);
    void KillSequence();
    void DestroyIcons();
    Engine::GameObject* CreateIcon();
    // Static, so the range comes from the data argument and not from _data. Pass the same data the
    // value belongs to.
    static float Normalized(std::int32_t value, const SeasonResultData& data);

    // A copy, so the caller's struct need not survive the wait between PlayAnimation and the
    // moment the window has fully opened.
    SeasonResultData _data;
    std::int32_t _currencyCount = 0;
    float _targetRatingNormalized = 0.0F;
    bool _opened = false;
    bool _pendingAnimation = false;
    bool _animateArrows = false;
    float _contentInitialPosition = 0.0F;
    UISoundPlayer* _soundPlayer = nullptr;
    // A shared_ptr can be declared on the forward-declared Sequence because its deleter is fixed
    // when the object is created. A unique_ptr would need the complete type wherever it is
    // destroyed.
    std::shared_ptr<Engine::Sequence> _sequence;
    // Handles, not owners: emptying the vector does not remove the icons from the scene, so they
    // have to be destroyed explicitly first.
    std::vector<Engine::Ref<Engine::GameObject>> _cachedIcons;
    Engine::Event<void()> _onSkipClick;
    Engine::Event<void()> _onCloseClick;
};

class SeasonResultWindowPresenter : public Engine::MonoBehaviour,
                                    public ISeasonResultWindowPresenter,
                                    public Engine::IInjectable {
    VT_INJECTABLE(SeasonResultWindowPresenter);

public:
    // Supplies both collaborators, whose pointers are null until then. It has to run before a
    // close click can arrive, as CloseHandler uses _view without a null check.
    void Construct(ISeasonResultWindowModel& model, ISeasonResultWindowView& view);
    void Show(const SeasonResultData& data) override;

protected:
    void OnDestroy() override;

private:
    void SkipHandler();
    void CloseHandler() { _view->HideWindow(); }

    ISeasonResultWindowModel* _model = nullptr;
    ISeasonResultWindowView* _view = nullptr;
    bool _skipped = false;
};

} // namespace VT::MainMenu
