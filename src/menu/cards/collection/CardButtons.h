#pragma once

// The action buttons under a selected collection card: use it in the deck, upgrade it, or read its
// information.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace VT::DataContainers {
class CardServerData;
}
namespace VT::MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}

namespace VT::MainMenu {

class CardSelectorController;

class CardButtonsController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _buttonsHolder;
    Engine::Ref<Engine::GameObject> _infoButton;
    Engine::Ref<Engine::GameObject> _upgradeButton;
    Engine::Ref<Engine::GameObject> _useButton;
    Engine::Ref<CardSelectorController> _cardSelectorController;
    // A localized text with {0} for the gold price.
    std::string _upgradeBtnTextFormat;
    Engine::Ref<Engine::Text> _upgradeBtnText;

    void Show(MainMenuClasses::View::BaseItemClasses::ItemDataView* view);
    void Hide();
    void Hide(MainMenuClasses::View::BaseItemClasses::ItemDataView* /*view*/) { Hide(); }
    void ShowCardInfo();
    // Through the card information window's own unit; logged while it is not there.
    void OpenCardInfo(const std::shared_ptr<DataContainers::CardServerData>& card, bool withButtons, bool withSwipe);
    void SetState(bool canUpgrade, std::int32_t coinsCount);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetTarget(MainMenuClasses::View::BaseItemClasses::ItemDataView* view);

    Engine::Ref<Engine::RectTransform> _targetTransform;
    std::shared_ptr<DataContainers::CardServerData> _cardServerData;
};

} // namespace VT::MainMenu
