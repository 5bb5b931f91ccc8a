/*
 * Shows a player's league emblem on a list row. AddProfileItemLeagueView puts the icon on a new
 * child of the row and hands it to the view; SetData then draws league and stage, and SetTopRank
 * passes on the place. Without a live icon both setters do nothing.
 */
#include "menu/profile/window/ProfileItemLeagueView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiChild.h"
#include "menu/league/trophyroad/TrophyRoadUnit.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "profile/model/ShortProfileModel.h"

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

void ProfileItemLeagueView::SetData(const ShortProfileModel& item) {
    if (MainMenu::UILeagueIcon* icon = _leagueIcon.Get()) {
        icon->Init(item.LeagueNumber, item.LeagueStageId);
    }
}

void ProfileItemLeagueView::SetTopRank(std::int32_t rank) {
    if (MainMenu::UILeagueIcon* icon = _leagueIcon.Get()) {
        icon->SetRank(rank);
    }
}

ProfileItemLeagueView& AddProfileItemLeagueView(Engine::GameObject& row) {
    auto* view = row.AddComponent<ProfileItemLeagueView>();
    view->_leagueIcon = MainMenu::AddLeagueIcon(Engine::CreateUIChild(row, "LeagueIcon"));
    return *view;
}

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
