#pragma once

// The chest panel's dependency-injection bindings: the panel with its key flight, the four slots and their
// animations, the opening hint and the amulet panel. They sit on the home screen's chest node (the amulet
// panel's on its own object) and are run by that node's unit context.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

#include <array>

namespace Engine {
class GameObject;
}

namespace VT::MainMenu::Lootbox {

class AmuletLootboxPanelPresenter;
class ILootboxManagerModel;
class LootboxAnimationManagerPresenter;

class LootboxPanelInstaller : public Engine::MonoInstaller {
public:
    ILootboxManagerModel* _lootboxManagerModel = nullptr;

    void InstallBindings() override;
};

class LootboxInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<Engine::GameObject> _chest1;
    Engine::Ref<Engine::GameObject> _chest2;
    Engine::Ref<Engine::GameObject> _chest3;
    Engine::Ref<Engine::GameObject> _chest4;
    Engine::Ref<LootboxAnimationManagerPresenter> _lootboxAnimationManagerPresenter;

    // Slot i's object (0..3), the field _chest(i + 1).
    Engine::Ref<Engine::GameObject>& Chest(int i);
    void InstallBindings() override;
};

class LootboxOpeningHelperInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings() override;
};

class AmuletLootboxPanelInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<AmuletLootboxPanelPresenter> _lootboxPanelPresenter;

    void InstallBindings() override;
};

} // namespace VT::MainMenu::Lootbox
