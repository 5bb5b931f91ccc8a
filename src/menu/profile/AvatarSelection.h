#pragma once

// The avatar change's confirm-and-save step behind interfaces of the menu's container: the presenter remembers
// the item last selected and confirms it through the model, which saves that avatar to the profile. It has no
// grid of its own; the window's grid (ChangeAvatarWindow.h) saves through its controller.

#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class IRegistryDataAdapter;
}

namespace VT::Shell {
class IAvatarData;
}

namespace VT::MainMenuClasses::ChangeAvatar::Model {

using AvatarDataList = std::vector<std::shared_ptr<Shell::IAvatarData>>;
using AvatarDataChangeDelegate = void(const AvatarDataList& oldData, const AvatarDataList& newData);

class IAvatarSelectionModel {
public:
    virtual ~IAvatarSelectionModel() = default;
    // Saves the avatar whose catalogue index the id writes in decimal.
    virtual void SelectAvatar(const std::string& avatarId) = 0;
    virtual AvatarDataList GetData() = 0;
    virtual Engine::Event<AvatarDataChangeDelegate>& OnDataChanged() = 0;
};

class AvatarSelectionModel final : public IAvatarSelectionModel {
public:
    void Construct(IRegistryDataAdapter& dataAdapter) { _dataAdapter = &dataAdapter; }

    // An id that is not a decimal index is refused (logged) and sends nothing.
    void SelectAvatar(const std::string& avatarId) override;
    // Nothing fills the unit's list.
    AvatarDataList GetData() override { return {}; }
    Engine::Event<AvatarDataChangeDelegate>& OnDataChanged() override { return _onDataChanged; }

private:
    IRegistryDataAdapter* _dataAdapter = nullptr;
    Engine::Event<AvatarDataChangeDelegate> _onDataChanged;
    std::int32_t _currentAvatar = 0;
};

} // namespace VT::MainMenuClasses::ChangeAvatar::Model

namespace VT::MainMenuClasses::ChangeAvatar::View {

class IAvatarSelectionView {
public:
    virtual ~IAvatarSelectionView() = default;
};

class AvatarSelectionView final : public Engine::MonoBehaviour, public IAvatarSelectionView {};

} // namespace VT::MainMenuClasses::ChangeAvatar::View

namespace VT::MainMenuClasses::ChangeAvatar::Presenter {

class IAvatarItemPresenter {
public:
    virtual ~IAvatarItemPresenter() = default;
    virtual std::shared_ptr<Shell::IAvatarData> GetData() = 0;
    virtual void Select() = 0;
};

class IAvatarSelectionPresenter {
public:
    virtual ~IAvatarSelectionPresenter() = default;
    virtual void ConfirmSelection() = 0;
};

class AvatarSelectionPresenter final : public Engine::MonoBehaviour,
                                       public IAvatarSelectionPresenter,
                                       public Engine::IInjectable {
    VT_INJECTABLE(AvatarSelectionPresenter);

public:
    void Construct(Model::IAvatarSelectionModel& model, View::IAvatarSelectionView& view);

    // Remembers the item and selects it.
    void OnItemSelected(std::shared_ptr<IAvatarItemPresenter> item);
    // Saves the remembered item's avatar; nothing without one.
    void ConfirmSelection() override;

private:
    Model::IAvatarSelectionModel* _model = nullptr;
    View::IAvatarSelectionView* _view = nullptr;
    std::shared_ptr<IAvatarItemPresenter> _currentSelectedItem;
};

} // namespace VT::MainMenuClasses::ChangeAvatar::Presenter

namespace VT::MainMenuClasses::ChangeAvatar::Installer {

// The model as one new object; the presenter and the view as the components on this object.
class ChangeAvatarInstaller final : public Engine::MonoInstaller {
public:
    void InstallBindings() override;
};

// The unit's presenter, view and installer, with its own container, on the object.
void AddChangeAvatarUnit(Engine::GameObject& object);

} // namespace VT::MainMenuClasses::ChangeAvatar::Installer
