#pragma once

// A row's league emblem of the player it shows, with the player's place in the top league. The friends unit
// cannot name the emblem, so it takes this view from the maker the client hands it.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "menu/friends/ProfileItems.h"

#include <cstdint>

namespace VT::MainMenu {
class UILeagueIcon;
}

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

class ProfileItemLeagueView : public Engine::MonoBehaviour,
                              public MainMenu::Friend::IProfileItemLeagueView,
                              public MainMenu::Friend::ProfileItemHandler {
public:
    Engine::Ref<MainMenu::UILeagueIcon> _leagueIcon;

    void SetData(const ShortProfileModel& item) override;
    void SetTopRank(std::int32_t rank) override;
};

// The view with its emblem on a child of the row; the friends unit's rows call this through their maker.
ProfileItemLeagueView& AddProfileItemLeagueView(Engine::GameObject& row);

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
