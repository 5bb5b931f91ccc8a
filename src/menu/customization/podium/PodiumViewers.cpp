#include "menu/customization/podium/PodiumViewers.h"

#include "menu/customization/podium/Podium.h"

#include <algorithm>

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
