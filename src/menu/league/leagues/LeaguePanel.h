/*
 * Declares the panel as a model, a view and a presenter that know one another through three small
 * interfaces. Rating changes travel from the profile adapter to the model's event, then to the
 * presenter, which calls the view's setters. Button presses go the other way, from the view's
 * event to the presenter. The presenter's start depends on injected pointers, so both Construct
 * methods belong before the first Start.
 */
#pragma once

// The main menu's badge of the player's standing: the emblem at the current stage (with the global rank in
// the legendary league), the league's name, the real rating and the bar through the current stage. A tap
// opens the trophy road.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/shell/ITopSystemAccess.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
} // namespace VT

namespace VT::MainMenu {

class ITopSystemAccess;
class ITrophyRoadWindowPresenter;
class UILeagueIcon;

using RatingRange = std::pair<std::int32_t, std::int32_t>;

// Read side of the panel: getters for the current values plus one event for rating changes. League
// number and stage have no event of their own, so the presenter reads them again whenever the
// rating changes.
class ILeaguePanelModel {
public:
    virtual ~ILeaguePanelModel() = default;
    virtual Engine::Event<void(std::int64_t rating)>& OnRatingChanged() = 0;
    virtual std::int64_t GetRating() = 0;
    virtual RatingRange GetLeagueRange() = 0;
    virtual std::int32_t GetLeagueNumber() = 0;
    virtual std::int32_t GetLeagueStage() = 0;
};

// Write side of the panel. The setters are independent of one another, and the presenter decides
// their order.
class ILeaguePanelView {
public:
    virtual ~ILeaguePanelView() = default;
    virtual Engine::Event<void()>& OnLeagueButtonClicked() = 0;
    virtual void ShowRating(std::int64_t ratingCount, RatingRange ratingRange) = 0;
    virtual void SetLeagueName(std::int32_t leagueNumber) = 0;
    virtual void UpdateLeagueView(std::int32_t leagueNumber, std::int32_t leagueStage) = 0;
    virtual void SetTopRank(std::int32_t rank) = 0;
};

class ILeaguePanelPresenter {
public:
    virtual ~ILeaguePanelPresenter() = default;
    virtual void Init() = 0;
};

// Reads through to the profile adapter on each getter call and keeps no copy of the values, so a
// getter can't return a stale rating.
class LeaguePanelModel : public Engine::MonoBehaviour, public ILeaguePanelModel, public Engine::IInjectable {
    VT_INJECTABLE(LeaguePanelModel);

public:
    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter);

    Engine::Event<void(std::int64_t)>& OnRatingChanged() override { return _onRatingChanged; }
    std::int64_t GetRating() override;
    RatingRange GetLeagueRange() override;
    std::int32_t GetLeagueNumber() override;
    std::int32_t GetLeagueStage() override;

protected:
    void OnDestroy() override;

private:
    void RatingChanged(std::int64_t oldValue, std::int64_t newValue);

    // Not owned; null until Construct, and the getters dereference it without a check.
    IPlayerClientDataAdapter* _adapter = nullptr;
    // Shared with the rating lambda, which copies the pointer. OnDestroy sets it to false, and the
    // copy keeps the flag readable after this object is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Engine::Event<void(std::int64_t)> _onRatingChanged;
};

// Holds references to the widgets and checks them at each use, so an unbound widget is skipped
// instead of crashing the panel.
class LeaguePanelView : public Engine::MonoBehaviour, public ILeaguePanelView {
public:
    static constexpr const char* RatingFormat = "<sprite=0> {0}";

    Engine::Ref<Engine::Text> _leagueName;
    Engine::Ref<Engine::Text> _ratingText;
    Engine::Ref<Engine::Image> _fillImage;
    Engine::Ref<UILeagueIcon> _leagueIcon;

    Engine::Event<void()>& OnLeagueButtonClicked() override { return _onLeagueButtonClicked; }
    void ShowRating(std::int64_t ratingCount, RatingRange ratingRange) override;
    void SetLeagueName(std::int32_t leagueNumber) override;
    void UpdateLeagueView(std::int32_t leagueNumber, std::int32_t leagueStage) override;
    void SetTopRank(std::int32_t rank) override;
    // The button's press.
    void LeagueButtonPress() { _onLeagueButtonClicked.Invoke(); }

    // The bar's fill for a rating in a stage: 7/72 at the lower bound, 1 at the upper one; a stage whose
    // bounds are equal fills 0.
    static float FillAmount(std::int64_t rating, RatingRange range);
    // The upper-case name that ends the localization key; empty until a league name has been
    // resolved.
    const std::string& LeagueNameKey() const { return _leagueNameKey; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LanguageChanged();

    // Kept so that a language change can rebuild the label without another registry lookup.
    std::string _leagueNameKey;
    Engine::Event<void()> _onLeagueButtonClicked;
};

// Ties the two interfaces together and keeps no display state, so running Init again simply
// redraws the panel from the model.
class LeaguePanelPresenter : public Engine::MonoBehaviour, public ILeaguePanelPresenter, public Engine::IInjectable {
    VT_INJECTABLE(LeaguePanelPresenter);

public:
    void Construct(ILeaguePanelView& view, ILeaguePanelModel& model,
                   ITrophyRoadWindowPresenter& trophyRoadWindowPresenter, ITopSystemAccess& topSystemAccess);
    // Needs the model pointer, so it must not be called before Construct.
    void Init() override { InitRating(_model->GetRating()); }

protected:
    void Start() override { Init(); }
    void OnDestroy() override;

private:
    void InitRating(std::int64_t rating);
    // Takes the same path as the first display, which means a rating change also requests the rank
    // again.
    void RatingChangeHandler(std::int64_t rating) { InitRating(rating); }
    void LeagueButtonClickedHandler();

    // The four pointers are set together in Construct and aren't owned here.
    ILeaguePanelView* _view = nullptr;
    ILeaguePanelModel* _model = nullptr;
    ITrophyRoadWindowPresenter* _trophyRoadWindowPresenter = nullptr;
    ITopSystemAccess* _topSystemAccess = nullptr;
    // Guards the rank callback, which may come back after this component is destroyed.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu
