/*
 * Drives one podium stage from command to picture. Calls enter through PodiumPresenter, which
 * passes content, turns and animations to PodiumView and zoom to PodiumOperator, while PodiumModel
 * keeps the render texture. Construct has to run before the presenter's forwarding methods, since
 * they use the pointers it stores. SetContentMode picks the view's current figure, and calls
 * without an index act on that one, whereas calls with an index look up a figure or hook in a
 * list. A new texture travels the other way: the model raises its event, the presenter points the
 * camera at the texture and then tells its own listeners.
 */
#include "menu/customization/podium/Podium.h"

#include "app/audio/UISound.h"
#include "app/settings/GlobalGraphicsSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/tasks/YieldInstruction.h"
#include "menu/shell/home/HomeScreenAnimation.h"

#include <stdexcept>

namespace VT::MainMenu::Podium::Model {

void PodiumModel::Resize(int width, int height, Engine::RenderTextureFormat format) {
    if (_renderTexture) {
        _renderTexture->Release();
    }
    const bool weak = GlobalGraphicsSettings::IsWeakDevice();
    if (weak) {
        width = static_cast<int>(static_cast<float>(width) * 0.7F);
        height = static_cast<int>(static_cast<float>(height) * 0.7F);
    }
    _renderTexture = std::make_shared<Engine::RenderTexture>(width, height, 16, format);
    _renderTexture->setGraphicsFormat(weak ? Engine::GraphicsFormat::B8G8R8A8_UNorm
                                           : Engine::GraphicsFormat::R16G16B16A16_SFloat);
    _renderTexture->Create();
    // Raised last, so that a listener calling GetRenderTexture gets the new, already created
    // texture.
    _onTextureResized.Invoke();
}

void PodiumModel::OnDestroy() {
    if (_renderTexture) {
        _renderTexture->Release();
        _renderTexture.reset();
    }
}

} // namespace VT::MainMenu::Podium::Model

namespace VT::MainMenu::Podium::View {

using Presenter::ContentMode;

namespace {

// Turns a caller's index into a subscript or throws. With three figures, 0 to 2 pass, while -1 and
// 3 throw, the latter with "PodiumView: no figure at index 3". An empty list refuses every index.
std::size_t Checked(int index, std::size_t size, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        throw std::out_of_range(std::string("PodiumView: no ") + what + " at index " + std::to_string(index));
    }
    return static_cast<std::size_t>(index);
}

} // namespace

// Records the camera's rest position, from which every zoom is measured. Without a camera
// _initialized stays false, and SetZoom and Unzoom do nothing.
void PodiumOperator::Start() {
    if (Engine::Transform* camera = _cameraTransform.Get()) {
        _defaultPos = camera->localPosition();
        _initialized = true;
    }
}

void PodiumOperator::SetZoom(float zoom) {
    Engine::Transform* camera = _cameraTransform.Get();
    if (!_initialized || !camera) {
        return;
    }
    zoom = Engine::Mathf::Clamp01(zoom);
    const Engine::Vector3 step{_x.Evaluate(zoom), _y.Evaluate(zoom), _z.Evaluate(zoom)};
    // Measured from the rest position and not from the current one, so repeated calls don't add
    // up. With rest (0, 1, -4), distance 10 and curves giving (0, 0, -0.2), the step is (0, 0, -2)
    // and the camera lands at (0, 1, -2).
    camera->setLocalPosition(_defaultPos - step * _distance);
}

void PodiumOperator::Unzoom() {
    if (Engine::Transform* camera = _cameraTransform.Get(); camera && _initialized) {
        camera->setLocalPosition(_defaultPos);
    }
}

// Looks up a figure for the indexed calls. A bad index and a figure that no longer exists both end
// in std::out_of_range, so callers get a usable reference or an exception.
CharacterManneken& PodiumView::Character(int index) const {
    CharacterManneken* figure = _charactersViewList[Checked(index, _charactersViewList.size(), "figure")].Get();
    if (!figure) {
        throw std::out_of_range("PodiumView: the figure at index " + std::to_string(index) + " is gone");
    }
    return *figure;
}

void PodiumView::ApplyContent(const std::string& id) {
    // The turn is cleared before the new content goes in, so it starts at angle zero and not at
    // the angle the last one was left at. A null current view makes the cast null too, and nothing
    // happens.
    if (auto* rotable = dynamic_cast<IRotable*>(_currentView)) {
        rotable->SetAngle(Engine::Vector3::zero);
    }
    if (_currentView) {
        _currentView->SetContent(id);
        _currentView->ShowContent();
    }
}

// Takes the id by value because the coroutine goes on after its caller has returned, when the
// characters behind a string_view may be gone.
Engine::Task<> PodiumView::ApplyContentLater(std::string id) {
    co_await Engine::WaitForSeconds(_contentSetdelay);
    ApplyContent(id);
}

void PodiumView::SetContent(std::string_view id, bool delay) {
    if (!_canChangeContent) {
        return;
    }
    _onSetContent.Invoke();
    // A delayed content still waiting is dropped, so the latest request wins. If A is asked for
    // with a delay and B follows at once, A is not applied after B.
    if (_contentSetTask.IsRunning()) {
        StopCoroutine(_contentSetTask);
    }
    if (delay) {
        _contentSetTask = StartCoroutine(ApplyContentLater(std::string(id)));
    } else {
        ApplyContent(std::string(id));
    }
}

// Works on the figure itself: there is no delay, the current view is left as it is, and a pending
// delayed content keeps running.
void PodiumView::SetContent(int index, std::string_view id) {
    if (!_canChangeContent) {
        return;
    }
    _onSetContentList[Checked(index, _onSetContentList.size(), "content hook")].Invoke();
    CharacterManneken& figure = Character(index);
    figure.SetContent(id);
    figure.ShowContent();
}

void PodiumView::PlayContentChangeSound() {
    if (UISoundPlayer* player = _uiSoundPlayer.Get()) {
        player->Play("ui_item_change");
    }
}

void PodiumView::SetContentMode(ContentMode mode) {
    switch (mode) {
    case ContentMode::CHARACTER_SQUAD:
        _onSetCharacterSquadMode.Invoke();
        break;
    case ContentMode::CHARACTER_SOLO:
        _onSetCharacterSoloMode.Invoke();
        break;
    case ContentMode::CHARACTER_IN_PREVIEW:
        _onSetCharacterPreviewMode.Invoke();
        break;
    case ContentMode::WEAPON_IN_PREVIEW:
        _onSetWeaponPreviewMode.Invoke();
        // The early return keeps the weapon as the current view; the assignment after the switch
        // would replace it with the first figure.
        _currentView = _weaponView.Get();
        return;
    default:
        return;
    }
    // The three character modes share the first figure as current view. The others in the list are
    // reached by index only. A mode outside the enum has returned above and changes nothing.
    _currentView = _charactersViewList.empty() ? nullptr : _charactersViewList.front().Get();
}

void PodiumView::PlayAnimation(std::string_view animation) {
    if (auto* animable = dynamic_cast<IAnimable*>(_currentView)) {
        animable->PlayAnimation(animation);
    }
}

void PodiumView::PlayAnimation(int index, std::string_view animation) {
    // A negative index means no animation here and is passed over, while one past the end still
    // throws from Character.
    if (index < 0) {
        return;
    }
    Character(index).PlayAnimation(animation);
}

void PodiumView::PlayMatchSearchStarted(int index) {
    _onSearchStartedContentList[Checked(index, _onSearchStartedContentList.size(), "search hook")].Invoke();
}

Engine::Task<> PodiumView::HideCharactersLater() {
    co_await Engine::WaitForSeconds(HideCharactersDelay);
    HideCharacters();
}

// Skips figures that no longer exist instead of throwing as Character does, so one missing figure
// doesn't stop the rest from being hidden.
void PodiumView::HideCharacters() {
    for (const auto& figure : _charactersViewList) {
        if (CharacterManneken* hero = figure.Get()) {
            hero->HideContent();
        }
    }
}

void PodiumView::PlayMatchFoundParticle() {
    // Locks the content before the hook runs, so a handler that calls SetContent is already
    // refused. The figures stay visible for HideCharactersDelay and are then hidden.
    _canChangeContent = false;
    _onMatchFoundContent.Invoke();
    StartCoroutine(HideCharactersLater());
}

void PodiumView::PlayMatchFoundParticle(int index) {
    _canChangeContent = false;
    _onMatchFoundContentList[Checked(index, _onMatchFoundContentList.size(), "match hook")].Invoke();
    // The index selects only the hook; all figures are hidden afterwards, not just this one.
    StartCoroutine(HideCharactersLater());
}

void PodiumView::Rotate(const Engine::Vector3& angle) {
    if (auto* rotable = dynamic_cast<IRotable*>(_currentView)) {
        rotable->Rotate(angle);
    }
}

void PodiumView::SetAngle(const Engine::Vector3& angle) {
    if (auto* rotable = dynamic_cast<IRotable*>(_currentView)) {
        rotable->SetAngle(angle);
    }
}

void PodiumView::RotateCharacter(const Engine::Vector3& angle, int index) {
    Character(index).Rotate(angle);
}

void PodiumView::HideContent(int index) {
    Character(index).HideContent();
}

void PodiumView::ResetTransform() {
    if (auto* rotable = dynamic_cast<IRotable*>(_currentView)) {
        rotable->ResetRotation();
    }
}

} // namespace VT::MainMenu::Podium::View

namespace VT::MainMenu::Podium::Presenter {

void PodiumPresenter::OnDestroy() {
    // A face that is a scene component may have gone first; one that is none is taken to outlive the stage.
    if (_model && (!_modelIsComponent || _modelComponent.Get())) {
        _model->OnTextureResizedEvent().Unsubscribe({this, &PodiumPresenter::TextureResized});
    }
    if (_homeScreenAccess && (!_homeScreenIsComponent || _homeScreenComponent.Get())) {
        _homeScreenAccess->OnShowAnimationComplete().Unsubscribe({this, &PodiumPresenter::ShowAnimationComplete});
    }
    _model = nullptr;
    _homeScreenAccess = nullptr;
}

void PodiumPresenter::Construct(View::IPodiumView& view, Model::IPodiumModel& model,
                                View::IPodiumOperator& podiumOperator, Shell::IHomeScreenAccess* homeScreenAccess) {
    _view = &view;
    _model = &model;
    _operator = &podiumOperator;
    _homeScreenAccess = homeScreenAccess;
    _modelComponent = dynamic_cast<Engine::Component*>(&model);
    _modelIsComponent = _modelComponent.Get() != nullptr;
    _homeScreenComponent = dynamic_cast<Engine::Component*>(homeScreenAccess);
    _homeScreenIsComponent = _homeScreenComponent.Get() != nullptr;
    // Subscribed before the Resize below, whose event calls TextureResized and thereby gives the
    // camera its first target.
    _model->OnTextureResizedEvent().Subscribe({this, &PodiumPresenter::TextureResized});
    const auto& [width, height] = _textureSize;
    const auto& texture = _model->GetRenderTexture();
    if (!texture || texture->width() != width || texture->height() != height) {
        _model->Resize(width, height, Engine::RenderTextureFormat::ARGBHalf);
    }
    _view->SetContentMode(Presenter::ContentMode::CHARACTER_SOLO);
    if (_homeScreenAccess) {
        _homeScreenAccess->OnShowAnimationComplete().Subscribe({this, &PodiumPresenter::ShowAnimationComplete});
    }
}

// The camera is switched first, so outside listeners hear of the new texture when it is already
// being rendered to.
void PodiumPresenter::TextureResized() {
    if (Engine::Camera* camera = _camera.Get()) {
        camera->setTargetTexture(_model->GetRenderTexture());
    }
    _onTextureResized.Invoke();
}

void PodiumPresenter::SetContent(std::string_view id, bool delay) {
    _view->SetContent(id, delay);
    // The sound belongs to the call, so with a delay it is heard before the content changes.
    if (_canPlaySound) {
        _view->PlayContentChangeSound();
    }
}

void PodiumPresenter::SetContent(int index, std::string_view id) {
    _view->SetContent(index, id);
    if (_canPlaySound) {
        _view->PlayContentChangeSound();
    }
}

void PodiumPresenter::SetContent(const std::string& id, float delay) {
    // Only zero or not zero counts: 0.5 gives a delayed content that waits the view's
    // _contentSetdelay, not half a second. The explicit string_view selects the bool overload; a
    // std::string with a bool would be ambiguous between the two.
    SetContent(std::string_view(id), delay != 0.0F);
}

void PodiumPresenter::SetContentMode(Presenter::ContentMode mode) {
    _view->SetContentMode(mode);
    _operator->SetContentMode(mode);
}

void PodiumPresenter::SetContentMode(MainMenu::IPodiumPresenter::ContentMode mode) {
    // Converts by number, so both enums have to give the same value to the same mode.
    SetContentMode(static_cast<Presenter::ContentMode>(mode));
}

void PodiumPresenter::PlayAnimation(std::string_view animation) {
    _view->PlayAnimation(animation);
}

void PodiumPresenter::PlayAnimation(int index, std::string_view animation) {
    _view->PlayAnimation(index, animation);
}

void PodiumPresenter::PlayMatchSearchStarted() {
    PlayAnimation("Buy");
    _view->PlayMatchSearchStarted();
}

void PodiumPresenter::PlayMatchSearchStarted(int index) {
    PlayAnimation(index, "Buy");
    _view->PlayMatchSearchStarted(index);
}

void PodiumPresenter::PlayMatchFoundParticle() {
    _view->PlayMatchFoundParticle();
}

void PodiumPresenter::PlayMatchFoundParticle(int index) {
    _view->PlayMatchFoundParticle(index);
}

void PodiumPresenter::Rotate(const Engine::Vector3& angle) {
    _view->Rotate(angle);
}

void PodiumPresenter::SetAngle(const Engine::Vector3& angle) {
    _onAngleSet.Invoke(angle);
    _view->SetAngle(angle);
}

void PodiumPresenter::RotateCharacter(const Engine::Vector3& angle, int index) {
    _view->RotateCharacter(angle, index);
}

void PodiumPresenter::Zoom(float zoom) {
    _operator->SetZoom(zoom);
}

void PodiumPresenter::ShowContent() {
    _view->ShowContent();
}

void PodiumPresenter::HideContent() {
    _view->HideContent();
}

void PodiumPresenter::HideContent(int index) {
    _view->HideContent(index);
}

void PodiumPresenter::ResetTransform() {
    _view->ResetTransform();
    // Goes through the curves at 0, so the camera returns exactly to rest only if all three curves
    // are 0 there.
    _operator->SetZoom(0.0F);
}

void PodiumPresenter::SetFieldOfView(float degrees) {
    if (Engine::Camera* camera = _camera.Get()) {
        camera->setFieldOfView(degrees);
    }
}

const std::shared_ptr<Engine::RenderTexture>& PodiumPresenter::GetRenderTexture() const {
    return _model->GetRenderTexture();
}

// A missing content root counts as not rendering. Only the object's own active flag is read, not
// that of its parents.
bool PodiumPresenter::DontRender() const {
    const Engine::GameObject* content = _content.Get();
    return !content || !content->activeSelf();
}

void PodiumPresenter::DontRender(bool value) {
    if (Engine::GameObject* content = _content.Get(); content && content->activeSelf() != !value) {
        content->SetActive(!value);
    }
}

} // namespace VT::MainMenu::Podium::Presenter
