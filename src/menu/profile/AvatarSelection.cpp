/*
 * Turns the item last selected into a saved avatar. ConfirmSelection passes the remembered item's
 * id to SelectAvatar, which parses it into a catalogue index and sends a change request; on
 * success the old and new index go to ReportAvatarChange, which the window's controller also uses.
 * InstallBindings ties the model, the adapter, the presenter and the view together in the
 * container of the object that AddChangeAvatarUnit equips.
 */
#include "menu/profile/AvatarSelection.h"

#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "menu/profile/ChangeAvatarWindow.h"
#include "menu/shell/home/ItemPresenter.h"
#include "profile/operations/SeasonOperations.h"

#include <charconv>
#include <utility>

namespace VT::MainMenuClasses::ChangeAvatar::Model {

void AvatarSelectionModel::SelectAvatar(const std::string& avatarId) {
    std::int32_t index = 0;
    const char* end = avatarId.data() + avatarId.size();
    const auto [stop, error] = std::from_chars(avatarId.data(), end, index);
    // The whole string must be the number: "12" gives 12, while "12a" stops at the a, " 12" and
    // "+12" fail at the first character, and "3000000000" overflows 32 bits.
    if (avatarId.empty() || error != std::errc() || stop != end) {
        KLogger::LogError("[AvatarSelectionModel] The avatar id \"" + avatarId + "\" is not a catalogue index");
        return;
    }
    _currentAvatar = index;
    auto change = std::make_shared<Requests::PlayerChangeAvatarRequest>();
    change->AvatarId = index;
    // The adapter pointer and the index are copied into the callback, so it does not read the
    // model when the reply comes. A null list is allowed here, because ReportAvatarChange then
    // logs no event.
    change->OnSuccess = [adapter = _dataAdapter, index](std::int32_t previous) {
        const std::shared_ptr<DataContainers::AvatarList> list = adapter ? adapter->AvatarList() : nullptr;
        Controller::ChangeAvatarWindowClasses::ReportAvatarChange(list.get(), previous, index);
    };
    change->Execute();
}

} // namespace VT::MainMenuClasses::ChangeAvatar::Model

namespace VT::MainMenuClasses::ChangeAvatar::Presenter {

// Both are kept as plain pointers without ownership, so they must outlive the presenter.
void AvatarSelectionPresenter::Construct(Model::IAvatarSelectionModel& model, View::IAvatarSelectionView& view) {
    _model = &model;
    _view = &view;
}

// A null item clears the memory, after which ConfirmSelection does nothing.
void AvatarSelectionPresenter::OnItemSelected(std::shared_ptr<IAvatarItemPresenter> item) {
    _currentSelectedItem = std::move(item);
    if (_currentSelectedItem) {
        _currentSelectedItem->Select();
    }
}

void AvatarSelectionPresenter::ConfirmSelection() {
    if (!_model || !_currentSelectedItem) {
        return;
    }
    if (const std::shared_ptr<Shell::IAvatarData> data = _currentSelectedItem->GetData()) {
        _model->SelectAvatar(data->Id());
    }
}

} // namespace VT::MainMenuClasses::ChangeAvatar::Presenter

namespace VT::MainMenuClasses::ChangeAvatar::Installer {

void ChangeAvatarInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<Model::IAvatarSelectionModel>().To<Model::AvatarSelectionModel>().AsSingle();
    c.Bind<IRegistryDataAdapter>().FromMethod([] { return RegistryDataAdapter::Instance().get(); });
    if (auto* presenter = gameObject().GetComponent<Presenter::AvatarSelectionPresenter>()) {
        c.Bind<Presenter::IAvatarSelectionPresenter>().FromInstance(*presenter);
    }
    if (auto* view = gameObject().GetComponent<View::AvatarSelectionView>()) {
        c.Bind<View::IAvatarSelectionView>().FromInstance(*view);
    }
}

// The view and the presenter go on before the installer, because InstallBindings finds them with
// GetComponent and leaves an interface unbound when its component is absent.
void AddChangeAvatarUnit(Engine::GameObject& object) {
    object.AddComponent<View::AvatarSelectionView>();
    object.AddComponent<Presenter::AvatarSelectionPresenter>();
    object.AddComponent<Engine::UnitContext>()->AddInstaller(*object.AddComponent<ChangeAvatarInstaller>());
}

} // namespace VT::MainMenuClasses::ChangeAvatar::Installer
