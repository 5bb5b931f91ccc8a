#include "menu/league/leagues/LeaguesUnit.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/league/leagues/LeadersModels.h"
#include "menu/league/leagues/LeaguePanel.h"
#include "menu/league/leagues/LeaguePromotionModel.h"
#include "menu/league/leagues/TopSystem.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <string>

namespace VT::MainMenu {

namespace {

// The trophy road window as the league panel opens it: through the road's accessor, which lives in the
// trophy road's own container.
class TrophyRoadWindowAccess final : public ITrophyRoadWindowPresenter {
public:
    void Open() override {
        if (TrophyRoadAccessor* road = TrophyRoadAccessor::Instance()) {
            road->Open();
        }
    }
    void Close() override {}
};

Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

template <class Target> void OnClick(Engine::GameObject& object, Target* target, void (Target::*handler)()) {
    object.AddComponent<Engine::Image>();
    object.AddComponent<Engine::Button>()->onClick().AddListener([ref = Engine::Ref<Target>(target), handler] {
        if (Target* live = ref.Get()) {
            (live->*handler)();
        }
    });
}

// The panel's emblem: the mini bubble with its rank label.
UILeagueIcon* AddMiniLeagueIcon(Engine::GameObject& root) {
    auto* icon = root.AddComponent<UILeagueIcon>();
    Engine::GameObject& miniContent = Engine::CreateUIChild(root, "Mini");
    auto* mini = miniContent.AddComponent<MiniLeagueIcon>();
    mini->_bubble = Engine::CreateUIChild(miniContent, "Bubble").AddComponent<Engine::Image>();
    mini->_miniSprite = Engine::CreateUIChild(miniContent, "Sprite").AddComponent<Engine::Image>();
    icon->_miniIcon = mini;
    icon->_backGlow = Engine::CreateUIChild(root, "BackGlow").AddComponent<Engine::Image>();
    icon->_rankDisplay = AddText(root, "Rank");
    return icon;
}

void AddLeaguePanel(Engine::GameObject& unit) {
    Engine::GameObject& panel = Engine::CreateUIChild(unit, "LeaguePanel");
    panel.AddComponent<LeaguePanelModel>();
    auto* view = panel.AddComponent<LeaguePanelView>();
    panel.AddComponent<LeaguePanelPresenter>();
    OnClick(panel, view, &LeaguePanelView::LeagueButtonPress);
    view->_leagueName = AddText(panel, "LeagueName");
    view->_ratingText = AddText(panel, "Rating");
    auto* fill = Engine::CreateUIChild(panel, "StageBar").AddComponent<Engine::Image>();
    fill->setType(Engine::Image::Type::Filled);
    view->_fillImage = fill;
    view->_leagueIcon = AddMiniLeagueIcon(Engine::CreateUIChild(panel, "LeagueIcon"));
}

void AddLeaguesIntroWindow(Engine::GameObject& unit) {
    Engine::GameObject& window = Engine::CreateUIChild(unit, "LeaguesIntroWindow");
    window.AddComponent<Engine::Animator>();
    auto* intro = window.AddComponent<LeaguesIntroWindow>();
    OnClick(Engine::CreateUIChild(window, "Close"), intro, &LeaguesIntroWindow::Close);
}

} // namespace

void LeaguesUnitInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<IRegistryDataAdapter>().FromMethod([] { return RegistryDataAdapter::Instance().get(); });
    c.Bind<IPlayerClientDataAdapter>().FromMethod([] { return &PlayerClientDataAdapter::Instance(); });
    if (_topService) {
        c.Bind<ITopService>().FromInstance(*_topService);
    } else {
        c.Bind<ITopService>().To<TopServiceAccess>().AsSingle();
    }
    if (TopSystem* system = _topSystem.Get()) {
        c.Bind<ITopSystem>().FromInstance(*system);
    }
    if (TopSystemAccess* access = _topSystemAccess.Get()) {
        c.Bind<ITopSystemAccess>().FromInstance(*access);
    }
    c.Bind<ITrophyRoadWindowPresenter>().To<TrophyRoadWindowAccess>().AsSingle();
    c.Bind<ILeaguePanelView>().FromComponentOnAsker();
    c.Bind<ILeaguePanelModel>().FromComponentOnAsker();
}

Engine::GameObject& AddLeagues(Engine::GameObject& menuCanvas) {
    Engine::GameObject& unit = Engine::CreateUIChild(menuCanvas, "Leagues");
    unit.AddComponent<LeaguePromotionModel>();
    unit.AddComponent<TrophyUnlockListener>();
    auto* system = unit.AddComponent<TopSystem>();
    auto* access = unit.AddComponent<TopSystemAccess>();

    // The leaders window's models: the window's boards and one model per board panel.
    Engine::GameObject& leaders = Engine::CreateUIChild(unit, "LeadersWindow");
    leaders.AddComponent<LeadersWindowModel>();
    for (const char* board : {"LeaguePanel", "GlobalPanel", "LocalPanel"}) {
        Engine::CreateUIChild(leaders, board).AddComponent<LeadersPanelModel>();
    }

    AddLeaguePanel(unit);
    AddLeaguesIntroWindow(unit);

    auto* installer = unit.AddComponent<LeaguesUnitInstaller>();
    installer->_topSystem = system;
    installer->_topSystemAccess = access;
    unit.AddComponent<Engine::UnitContext>()->AddInstaller(*installer);
    return unit;
}

} // namespace VT::MainMenu
