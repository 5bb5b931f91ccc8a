#pragma once

// The avatar change window: a grid of the avatars the player may use (owned, default, and one just won shown
// first as new), the tapped one marked, the confirmed one saved to the profile.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/shell/RegisteringPanelController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Sprite;
} // namespace Engine

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::DataContainers {
class AvatarList;
}

namespace VT::MainMenuClasses::Controller::ChangeAvatarWindowClasses {

// One card of the grid.
class AvatarItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _selectedImageObject;
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::GameObject> _newLabel;
    int Id = 0;

    Engine::Button* Button() const { return _button.Get(); }
    std::shared_ptr<Engine::Sprite> AvatarSprite() const;
    void AvatarSprite(std::shared_ptr<Engine::Sprite> sprite);
    void SetSelect(bool value);
    void SetNew();
};

class AvatarSelectingController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _currentAvatarImage;
    Engine::Ref<Engine::ScrollRect> _avatarScrollRect;
    // Makes one card under the grid's content.
    std::function<AvatarItem*(Engine::GameObject& content)> _avatarItemTemplate;
    Engine::Event<void()> _onPlayerChangeAvatar;

    void OnOpen();
    void OnOpen(const std::string& highlightAvatarId);
    void Selected(AvatarItem* item);
    void Confirm();

    const std::vector<Engine::Ref<AvatarItem>>& Items() const { return _items; }
    AvatarItem* Current() const { return _currentAvatarItem.Get(); }

protected:
    void Start() override;

private:
    Engine::Task<> StartTask();
    Engine::Task<> ScrollToTop();
    void UpdateView(const std::optional<std::string>& highlightAvatarId);
    void ShowPreview(const AvatarItem& item);

    std::vector<Engine::Ref<AvatarItem>> _items;
    Engine::Ref<AvatarItem> _currentAvatarItem;
};

class ChangeAvatarWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    static ChangeAvatarWindow* Instance() { return _instance->Get(); }

    Engine::Ref<AvatarSelectingController> _avatarSelectingController;
    // The visible part, active while open.
    Engine::Ref<Engine::GameObject> _window;
    Engine::Event<void()> OnFullyClosed;

    void OpenWindow();
    void OpenWindow(const std::string& highlightAvatarId);
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    // The end of the hide.
    void FullyClosedHandler() { OnFullyClosed.Invoke(); }
    bool IsOpen() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show();

    static inline Engine::PerWorld<Engine::Ref<ChangeAvatarWindow>> _instance;
    Shell::IWindowAnimator* _animator = nullptr;
};

// The "user_preference" event of a saved avatar change, with the string ids of the previous and the current
// avatar; a failure while building or logging it is logged and dropped.
void ReportAvatarChange(const DataContainers::AvatarList* list, std::int32_t previous, std::int32_t current);

// One card of an avatar grid, made under the grid's content.
AvatarItem* BuildAvatarItem(Engine::GameObject& content);

// The window, hidden until opened, under the menu's canvas.
ChangeAvatarWindow& AddChangeAvatarWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenuClasses::Controller::ChangeAvatarWindowClasses
