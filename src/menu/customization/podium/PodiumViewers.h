#pragma once

// Which screen elements show a stage's texture. A stage renders only while a viewer of its kind is on screen.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <unordered_set>

namespace VT {
class UISoundPlayer;
}

namespace VT::MainMenu::Podium::View {

class IPodiumSoundView {
public:
    virtual ~IPodiumSoundView() = default;
    virtual void AccumulateRotation(float degrees) = 0;
    virtual void ResetAccumulator() = 0;
};

// Clicks once per 45 degrees a hero is turned, however far one step turns it.
class PodiumSoundView : public Engine::MonoBehaviour, public IPodiumSoundView {
public:
    static constexpr float ROLL_CLICK_DEGREE = 45.0F;
    static constexpr const char* ROLL_CLICK_SOUND = "ui_stone_roll";

    Engine::Ref<UISoundPlayer> _uiSoundPlayer;
    float _clickSoundAccumulator = 0.0F;

    void AccumulateRotation(float degrees) override;
    void ResetAccumulator() override { _clickSoundAccumulator = 0.0F; }
};

} // namespace VT::MainMenu::Podium::View

namespace VT::MainMenu::Podium::Presenter {

class IPodiumPresenter;

enum class PodiumType : std::int32_t { Squad = 0, Solo = 1 };

class IPodiumViewerPresenter {
public:
    virtual ~IPodiumViewerPresenter() = default;
    virtual PodiumType Type() const = 0;
};

class IPodiumViewerManager {
public:
    virtual ~IPodiumViewerManager() = default;
    virtual void ShowPodium(IPodiumViewerPresenter& viewer) = 0;
    virtual void HidePodium(IPodiumViewerPresenter& viewer) = 0;
};

// One per container: a "Squad" viewer keeps the squad stage rendering, a "Solo" viewer the preview stage.
class PodiumViewerManager : public IPodiumViewerManager {
public:
    PodiumViewerManager(IPodiumPresenter* squadPodium, IPodiumPresenter* previewPodium)
        : _squadPodium(squadPodium), _previewPodium(previewPodium) {}

    void ShowPodium(IPodiumViewerPresenter& viewer) override;
    void HidePodium(IPodiumViewerPresenter& viewer) override;

private:
    IPodiumPresenter* PodiumOf(PodiumType type) const;

    IPodiumPresenter* _squadPodium;
    IPodiumPresenter* _previewPodium;
    std::unordered_set<IPodiumViewerPresenter*> _podiums;
};

} // namespace VT::MainMenu::Podium::Presenter
