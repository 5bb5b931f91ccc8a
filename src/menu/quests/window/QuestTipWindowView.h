#pragma once

// The quest tip window: a quest's name and description and the owned cards of its spell tips on a paging
// list, with an arrow to either side. Its presenter in the menu shell fills it.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/QuestTipWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class MagneticScroll;
namespace MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}
namespace Shell {
class IWindowAnimator;
}
} // namespace VT

namespace VT::MainMenu::DailyQuest::View {

class QuestTipWindowView : public Engine::MonoBehaviour,
                           public Shell::IQuestTipWindowView,
                           public Shell::IRegisteringWindow {
public:
    using CardView = MainMenuClasses::View::BaseItemClasses::ItemDataView;
    using CardFactory = std::function<CardView*(Engine::Transform& holder)>;

    int _maxVisibleItemCount = 6;
    // The cards stand in a row this far apart; the holder is as wide as the row.
    float _cardSpacing = 220.0F;
    CardFactory _cardTemplate;
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _descriptionText;
    Engine::Ref<MagneticScroll> _magneticScroll;
    Engine::Ref<Engine::RectTransform> _itemsHolder;
    Engine::Ref<Engine::GameObject> _leftArrow;
    Engine::Ref<Engine::GameObject> _rightArrow;

    int MaxVisibleCardCount() const override { return _maxVisibleItemCount; }
    Engine::Event<void()>& OnCloseButtonClicked() override { return _onCloseButtonClicked; }
    Engine::Event<void(int index, int lastIndex)>& OnScrollIndexChanged() override { return _onScrollIndexChanged; }
    void SetName(const std::string& name) override;
    void SetDescription(const std::string& description) override;
    void Show() override;
    void Hide() override;
    void AddCard(const std::shared_ptr<DataContainers::CardServerData>& card) override;
    void ClearCards() override;
    void AttachCardsToCenter() override { SetPivotX(0.5F); }
    void AttachCardsToLeft() override { SetPivotX(0.0F); }
    void ShowLeftArrow() override { SetActive(_leftArrow, true); }
    void HideLeftArrow() override { SetActive(_leftArrow, false); }
    void ShowRightArrow() override { SetActive(_rightArrow, true); }
    void HideRightArrow() override { SetActive(_rightArrow, false); }
    bool CanBeHided() const override { return true; }
    void HideWindow() override { _onCloseButtonClicked.Invoke(); }
    // The close button.
    void HandleCloseButton() { _onCloseButtonClicked.Invoke(); }

    const std::vector<Engine::Ref<CardView>>& Cards() const { return _items; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetPivotX(float x);
    void LayOut();
    static void SetActive(const Engine::Ref<Engine::GameObject>& arrow, bool active);
    void OnIndexChanged(int index);

    Shell::IWindowAnimator* _animator = nullptr;
    std::vector<Engine::Ref<CardView>> _items;
    Engine::Event<void()> _onCloseButtonClicked;
    Engine::Event<void(int, int)> _onScrollIndexChanged;
    bool _followed = false;
};

} // namespace VT::MainMenu::DailyQuest::View

namespace VT::MainMenu {

// The window, closed, under the menu's canvas, on the object of the home screen's quest tip model and
// presenter, which fill it.
DailyQuest::View::QuestTipWindowView& AddQuestTipWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
