/*
 * Tells the dependency container how to supply the chest panel's interfaces. Two kinds of binding
 * are used: objects that already exist are bound as instances, so those who ask share them, while
 * the rest resolve to a component on the object that asks. Instances are bound after a null check,
 * so an unset reference leaves its interface unbound here.
 */
#include "menu/chests/ChestSlotInstallers.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "menu/chests/AmuletPanel.h"
#include "menu/chests/ChestSlotAnimations.h"
#include "menu/chests/ChestSlots.h"
#include "menu/chests/KeyFlyAnimation.h"
#include "menu/chests/LootboxManagerModel.h"
#include "menu/chests/LootboxOpeningHelper.h"

#include <string>

namespace VT::MainMenu::Lootbox {

void LootboxPanelInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    if (_lootboxManagerModel) {
        c.Bind<ILootboxManagerModel>().FromInstance(*_lootboxManagerModel);
    }
    c.Bind<ILootboxManagerPresenter>().To<LootboxManagerPresenter>().FromComponentOnAsker();
    c.Bind<ILootboxPanelPresenter>().To<LootboxPanelPresenter>().FromComponentOnAsker();
    c.Bind<ILootboxPanelView>().To<LootboxPanelView>().FromComponentOnAsker();
    c.Bind<ILootboxKeyAnimationPresenter>().To<LootboxKeyAnimationPresenter>().FromComponentOnAsker();
    c.Bind<ILootboxKeyAnimationView>().To<LootboxKeyAnimationView>().FromComponentOnAsker();
}

// Takes a zero-based index and returns the member itself, not a copy. An index outside 0 to 3
// makes at() throw.
Engine::Ref<Engine::GameObject>& LootboxInstaller::Chest(int i) {
    std::array<Engine::Ref<Engine::GameObject>*, 4> chests{&_chest1, &_chest2, &_chest3, &_chest4};
    return *chests.at(static_cast<std::size_t>(i));
}

void LootboxInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<ILootboxView>().To<LootboxView>().FromComponentOnAsker();
    c.Bind<ILootboxModel>().To<LootboxModel>().FromComponentOnAsker();
    for (int i = 0; i < 4; ++i) {
        // Ids count from one while the index counts from zero: i = 0 gives "Chest1". They must
        // match the names in LootboxAnimationManagerPresenter::Construct, which asks for these
        // bindings.
        const std::string id = "Chest" + std::to_string(i + 1);
        Engine::GameObject* chest = Chest(i).Get();
        auto* presenter = chest ? chest->GetComponent<LootboxPresenter>() : nullptr;
        auto* animation = chest ? chest->GetComponent<LootboxAnimationView>() : nullptr;
        // Presenter and animation are bound as a pair or not at all. A slot that lacks either is
        // logged and skipped, and the remaining slots are still bound.
        if (!presenter || !animation) {
            KLogger::LogError("LootboxInstaller: the slot object of " + id + " has no slot presenter and animation");
            continue;
        }
        c.Bind<ILootboxPresenter>().WithId(id).FromInstance(*presenter);
        c.Bind<ILootboxAnimationView>().WithId(id).FromInstance(*animation);
    }
    if (LootboxAnimationManagerPresenter* manager = _lootboxAnimationManagerPresenter.Get()) {
        c.Bind<ILootboxAnimationManagerPresenter>().FromInstance(*manager);
    }
}

void LootboxOpeningHelperInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<ILootboxOpeningHelperModel>().To<LootboxOpeningHelperModel>().FromComponentOnAsker();
    c.Bind<ILootboxOpeningHelperView>().To<LootboxOpeningHelperView>().FromComponentOnAsker();
    c.Bind<ILootboxOpeningHelperDataHandler>().To<LootboxOpeningHelperDataHandler>().FromComponentOnAsker();
}

// The unlocker is bound whether or not the panel presenter is set.
void AmuletLootboxPanelInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    if (AmuletLootboxPanelPresenter* presenter = _lootboxPanelPresenter.Get()) {
        c.Bind<Shell::IAmuletLootboxPanelPresenter>().FromInstance(*presenter);
    }
    c.Bind<ILootboxUnlocker>().To<LootboxUnlocker>().FromComponentOnAsker();
}

} // namespace VT::MainMenu::Lootbox
