#pragma once

// Cards just received, shown one at a time: each tap skips the running show or brings the next card, and
// the tap after the last closes the window.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/shell/RegisteringPanelController.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT::DataContainers {
class CardServerData;
}

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenu {

// The chest opening's card reward item, as the window drives it.
class ICardsRewardItem {
public:
    virtual ~ICardsRewardItem() = default;
    virtual void Initialize(std::int32_t amount, std::shared_ptr<DataContainers::CardServerData> card, bool flag) = 0;
    // The item's show animation, to its end.
    virtual Engine::Task<> Show() = 0;
    virtual void Skip() = 0;
    virtual void Hide() = 0;
};

class NewCardsWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    struct CardItemData {
        std::shared_ptr<DataContainers::CardServerData> CardServerData;
        std::int32_t Amount = 0;
    };

    static NewCardsWindow* Instance() { return _instance->Get(); }

    // The object template path of the card reward item.
    std::string _cardsItemTemplate;
    Engine::Ref<Engine::Transform> _cardsHolder;
    Engine::Event<void()> _onWindowOpened;
    bool IsOpen = false;
    Engine::Event<void()> OnClosed;

    // Added to what is already queued.
    void SetData(const std::vector<CardItemData>& cards);
    void ShowWindow();
    // Bound in the scene: the first card, and the taps.
    void StartCardsAnimation();
    void Skip();

    bool CanBeHided() const override { return true; }
    void HideWindow() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Item {
        Engine::Ref<Engine::GameObject> Object;
        ICardsRewardItem* View = nullptr;
    };

    Engine::Task<> Play();
    void Clear();

    static inline Engine::PerWorld<Engine::Ref<NewCardsWindow>> _instance;
    bool _isPlaying = false;
    Shell::IWindowAnimator* _animator = nullptr;
    std::optional<Item> _currentCardItem;
    std::deque<Item> _cardItemsQueue;
    std::vector<Engine::Ref<Engine::GameObject>> _cardItemsList;
    Engine::TaskHandle _playRoutine;
};

} // namespace VT::MainMenu
