#pragma once

// The bar controller of the local tutorial battle: the tutorial's script shows or hides the bars of players and of
// bots apart.

#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "match/hud/bars/PlayerBarController.h"

namespace VT::Hud {

class PlayerBarTutorialController : public PlayerBarController {
public:
    float playerBarVisibility = 1;
    float botBarVisibility = 1;

    void TutorialChangeVisibility(bool player, bool bot) override;
    // Hides one bar at once; shows it again by the visibility rule after the given seconds of real time.
    static void HideBar(HPBar& bar);
    Engine::Task<> ShowBarAfter(Engine::Ref<HPBar> bar, float seconds);

protected:
    void Awake() override;

private:
    void ApplyVisibility(HPBar& bar) const;
};

} // namespace VT::Hud
