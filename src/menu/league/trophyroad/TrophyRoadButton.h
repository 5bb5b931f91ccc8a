/*
 * Declares three cooperating parts: a component that turns a trophy item into a sprite, a passive
 * view that paints what it is told, and a presenter that joins them to the player's rating. The
 * presenter knows the other two only through interfaces passed to Construct. Clicks go the other
 * way, from the view's event to the presenter, which opens the trophy road window.
 */
#pragma once

// The main screen's trophy road button: the next reward's icon, the way to it, a claimable look.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/math/Color.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"

#include <memory>

namespace Engine {
class GameObject;
class Image;
class Sprite;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
namespace DataContainers::TrophyRoad {
class TrophyRoadViewResources;
}
} // namespace VT

namespace VT::MainMenu {

class TrophyRoadIconManager : public Engine::MonoBehaviour, public ITrophyRoadIconManager, public Engine::IInjectable {
    VT_INJECTABLE(TrophyRoadIconManager);

public:
    void Construct(IRegistryDataAdapter& adapter) { _adapter = &adapter; }
    std::shared_ptr<DataContainers::TrophyRoad::TrophyRoadViewResources> _viewResources;
    std::shared_ptr<Engine::Sprite> Get(const TrophyItem& trophy) override;

private:
    // Borrowed from Construct, so the adapter must outlive this component. While it is null, card,
    // tome and avatar icons come back as null.
    IRegistryDataAdapter* _adapter = nullptr;
};

// Keeps no trophy of its own. Its references are tested before use, so an element that is not
// wired up is skipped and the rest still updates.
class TrophyRoadButtonView : public Engine::MonoBehaviour, public ITrophyRoadButtonView {
public:
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Image> _iconBg;
    Engine::Ref<Engine::GameObject> _iconContainer;
    // Both colours start as white, so the claimable tint only stands out once one of them is
    // changed.
    Engine::Color _bgColorClaimable = Engine::Color::white;
    Engine::Color _bgColorDefault = Engine::Color::white;
    Engine::Ref<Engine::GameObject> _claimContainer;
    Engine::Ref<Engine::GameObject> _defaultContainer;
    Engine::Ref<Engine::Image> _progressBar;
    // Fired at the end of each SetTrophy call with the claimable flag, even if the flag is the
    // same as before.
    Engine::Event<void(bool)> _onClaimableChanged;

    void SetTrophy(const std::shared_ptr<Engine::Sprite>& icon, bool claimed, float progress) override;
    void SetNoTrophy() override;
    Engine::Event<void()>& OnClick() override { return _onClick; }
    // Bound to the button.
    void Click() { _onClick.Invoke(); }

private:
    Engine::Event<void()> _onClick;
};

class TrophyRoadButtonPresenter : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(TrophyRoadButtonPresenter);

public:
    void Construct(ITrophyRoadButtonView& view, ITrophyRoadHelper& trophyRoadHelper,
                   ITrophyRoadWindowPresenter& trophyRoadWindow, ITrophyRoadIconManager& iconManager,
                   IPlayerClientDataAdapter& profileData);

    // The way from the previous item's position to the reward's; equal positions count as reached or not.
    static float Progress(std::int64_t rating, std::int32_t from, std::int32_t to);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Called by the helper's event and directly by Start. Both items are needed, as the old one
    // gives the lower bound of the bar and the new one the upper.
    void RewardChangeHandler(TrophyItem oldTrophy, TrophyItem newReward);
    void OnClick() { _trophyRoadWindow->Open(); }

    // These pointers are not owned and stay null until Construct, so the objects behind them must
    // live at least as long as the subscriptions.
    ITrophyRoadButtonView* _view = nullptr;
    ITrophyRoadHelper* _trophyRoadHelper = nullptr;
    ITrophyRoadWindowPresenter* _trophyRoadWindow = nullptr;
    ITrophyRoadIconManager* _iconManager = nullptr;
    IPlayerClientDataAdapter* _profileData = nullptr;
};

} // namespace VT::MainMenu
