#include "menu/customization/podium/PodiumViewers.h"

#include "menu/customization/podium/Podium.h"

#include "app/audio/UISound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VT::MainMenu::Podium::View {

void PodiumSoundView::AccumulateRotation(float degrees) {
    _clickSoundAccumulator += degrees;
    if (std::abs(_clickSoundAccumulator) <= ROLL_CLICK_DEGREE)
        return;
    // Halves go to the even step, so 67.5 degrees leaves -22.5 rather than 22.5.
    const float steps = std::nearbyint(_clickSoundAccumulator / ROLL_CLICK_DEGREE);
    _clickSoundAccumulator -= steps * ROLL_CLICK_DEGREE;
    if (UISoundPlayer* player = _uiSoundPlayer.Get())
        player->Play(ROLL_CLICK_SOUND);
}

} // namespace VT::MainMenu::Podium::View

namespace VT::MainMenu::Podium::Presenter {

IPodiumPresenter* PodiumViewerManager::PodiumOf(PodiumType type) const {
    return type == PodiumType::Squad ? _squadPodium : _previewPodium;
}

void PodiumViewerManager::ShowPodium(IPodiumViewerPresenter& viewer) {
    _podiums.insert(&viewer);
    if (IPodiumPresenter* podium = PodiumOf(viewer.Type()))
        podium->DontRender(false);
}

void PodiumViewerManager::HidePodium(IPodiumViewerPresenter& viewer) {
    _podiums.erase(&viewer);
    const PodiumType type = viewer.Type();
    const bool anyLeft = std::any_of(_podiums.begin(), _podiums.end(),
                                     [type](const IPodiumViewerPresenter* shown) { return shown->Type() == type; });
    if (anyLeft)
        return;
    if (IPodiumPresenter* podium = PodiumOf(type))
        podium->DontRender(true);
}

} // namespace VT::MainMenu::Podium::Presenter
