#pragma once

// The collection window's guided side for the menu tutorial: single cards and deck slots locked and unlocked,
// the window opened, and the first deck filled.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}
namespace VT::MainMenuClasses::View::BaseItemClasses {
class CardsContainer;
}
namespace VT::MainMenu {
class CollectionsWindow;
}
namespace VT::Shell {
class ICollectionsWindowPresenter;
}

namespace VT::MainMenu::Tutorial {

class ITutorialSystemPresenter;
class TutorialSystemPresenter;

class CollectionWindowTutorial : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view StartCards[] = {"200005", "200010"};

    Shell::ICollectionsWindowPresenter* _collectionsWindowPresenter = nullptr;
    ITutorialSystemPresenter* _tutorialSystem = nullptr;
    std::vector<Engine::Ref<MainMenuClasses::View::BaseItemClasses::CardsContainer>> _containers;

    void SetCardsInteractable(bool value);
    void SetSlotsInteractable(bool value);
    void UnblockSlot(int slotIndex);
    void BlockSlot(int slotIndex);
    void BlockSetDefaultState();
    void UnblockCard(const std::string& cardId) { SetCardInteractable(cardId, true); }
    void BlockCard(const std::string& cardId) { SetCardInteractable(cardId, false); }
    void OpenCollectionWindow();
    // Held back by the tutorial until its next step save.
    void FillStartCardSet();

protected:
    void Awake() override;

private:
    void SetCardInteractable(const std::string& cardId, bool value);

    Engine::Ref<CollectionsWindow> _collectionWindow;
};

// Puts the tutorial on the collection window under the menu canvas, with the action ids the steps call.
void AddCollectionWindowTutorial(Engine::GameObject& menuCanvas, TutorialSystemPresenter& presenter);

} // namespace VT::MainMenu::Tutorial
