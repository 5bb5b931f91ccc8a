/*
 * Declares the parts of a podium stage and the interfaces between them, so the presenter depends
 * on abstract model, view and operator types and not on the components behind them. Commands go
 * down from presenter to view and operator; two events come back up, one for a replaced texture
 * and one for an angle that was set. The presenter holds its partners by plain pointer and owns
 * none of them. The view's state is the current figure, one pending content task and a lock that a
 * found match closes.
 */
#pragma once

// A hero stage: its camera renders the figures into a texture the menu's windows show. The presenter is what
// callers drive; the model owns the texture, the view holds the figures, the operator moves the camera to zoom.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/render/Texture.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"
#include "menu/customization/podium/Mannekens.h"
#include "menu/league/leagues/LeadersWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Camera;
class GameObject;
class Transform;
} // namespace Engine

namespace VT {
class UISoundPlayer;
}

namespace VT::Shell {
class IHomeScreenAccess;
}

namespace VT::MainMenu::Podium::Presenter {

// The numbers matter: the leaders' window has its own enum, whose values are cast to these. The
// first three modes make the first character the current view, the last one the weapon.
enum class ContentMode : std::int32_t {
    CHARACTER_SQUAD = 0,
    CHARACTER_SOLO = 1,
    CHARACTER_IN_PREVIEW = 2,
    WEAPON_IN_PREVIEW = 3
};

} // namespace VT::MainMenu::Podium::Presenter

namespace VT::MainMenu::Podium::Model {

class IPodiumModel {
public:
    virtual ~IPodiumModel() = default;
    // PodiumModel raises this at the end of each Resize, also when the size is the same as before.
    virtual Engine::Event<void()>& OnTextureResizedEvent() = 0;
    virtual void Resize(int width, int height, Engine::RenderTextureFormat format) = 0;
    // With PodiumModel the pointer is null before the first Resize and after destruction. The
    // reference follows later resizes; a copied pointer does not and has to be fetched again on
    // the event.
    virtual const std::shared_ptr<Engine::RenderTexture>& GetRenderTexture() const = 0;
};

class PodiumModel : public Engine::MonoBehaviour, public IPodiumModel {
public:
    Engine::Event<void()>& OnTextureResizedEvent() override { return _onTextureResized; }
    // A weak device gets 0.7 of each side (truncated) with 8-bit channels; others the size with half floats.
    void Resize(int width, int height, Engine::RenderTextureFormat format) override;
    const std::shared_ptr<Engine::RenderTexture>& GetRenderTexture() const override { return _renderTexture; }

protected:
    void OnDestroy() override;

private:
    // Others may share this pointer, but Resize and OnDestroy call Release on the texture without
    // regard to them.
    std::shared_ptr<Engine::RenderTexture> _renderTexture;
    Engine::Event<void()> _onTextureResized;
};

} // namespace VT::MainMenu::Podium::Model

namespace VT::MainMenu::Podium::View {

class IPodiumOperator {
public:
    virtual ~IPodiumOperator() = default;
    virtual void SetZoom(float zoom) = 0;
    virtual void SetContentMode(Presenter::ContentMode mode) = 0;
};

// Zoom z in [0, 1] puts the camera at its start position less the curves' values at z times the distance.
class PodiumOperator : public Engine::MonoBehaviour, public IPodiumOperator {
public:
    Engine::Ref<Engine::Transform> _cameraTransform;
    // One curve per axis, read at the zoom clamped to [0, 1]. The values are fractions of
    // _distance, which is subtracted from the rest position, so a positive value moves the camera
    // towards the negative side of that axis.
    Engine::AnimationCurve _x;
    Engine::AnimationCurve _y;
    Engine::AnimationCurve _z;
    // Scales the curves: at 10, a curve value of 0.5 shifts the camera by 5 units.
    float _distance = 10.0F;

    // Ignored until the operator has started and recorded the camera's position.
    void SetZoom(float zoom) override;
    void SetContentMode(Presenter::ContentMode mode) override { _contentMode = mode; }
    // Returns straight to the rest position without reading the curves, unlike SetZoom(0), which
    // gives whatever offset they have at 0.
    void Unzoom();

protected:
    void Start() override;

private:
    Presenter::ContentMode _contentMode = Presenter::ContentMode::CHARACTER_IN_PREVIEW;
    Engine::Vector3 _defaultPos;
    // Guards _defaultPos, which holds no recorded position until Start has found a camera.
    bool _initialized = false;
};

// Calls without an index mean the current view or the stage as a whole; those with an index mean
// one figure or its hook and leave the current view unchanged.
class IPodiumView {
public:
    virtual ~IPodiumView() = default;
    virtual void SetContent(std::string_view id, bool delay) = 0;
    virtual void SetContent(int index, std::string_view id) = 0;
    virtual void PlayContentChangeSound() = 0;
    virtual void SetContentMode(Presenter::ContentMode mode) = 0;
    virtual void PlayAnimation(std::string_view animation) = 0;
    virtual void PlayAnimation(int index, std::string_view animation) = 0;
    virtual void PlayMatchSearchStarted() = 0;
    virtual void PlayMatchSearchStarted(int index) = 0;
    virtual void PlayMatchFoundParticle() = 0;
    virtual void PlayMatchFoundParticle(int index) = 0;
    virtual void Rotate(const Engine::Vector3& angle) = 0;
    virtual void SetAngle(const Engine::Vector3& angle) = 0;
    virtual void RotateCharacter(const Engine::Vector3& angle, int index) = 0;
    virtual void ShowContent() = 0;
    virtual void HideContent() = 0;
    virtual void HideContent(int index) = 0;
    virtual void ResetTransform() = 0;
};

// An index outside the figures or the per-index hooks throws std::out_of_range.
class PodiumView : public Engine::MonoBehaviour, public IPodiumView {
public:
    // May stay unset on a stage without a weapon. Weapon mode then leaves no current view, and
    // turns, animations and unindexed content have no figure to act on.
    Engine::Ref<WeaponManneken> _weaponView;
    // The position in this list is the index callers pass, and the first entry is the current view
    // in the character modes, so the order matters.
    std::vector<Engine::Ref<CharacterManneken>> _charactersViewList;
    // Each of the three hook lists needs an entry for every figure: an index is checked against
    // the list it is used on, so a shorter one throws even if the figure exists.
    std::vector<Engine::UIEvent<>> _onSetContentList;
    std::vector<Engine::UIEvent<>> _onSearchStartedContentList;
    std::vector<Engine::UIEvent<>> _onMatchFoundContentList;
    // Raised as soon as unindexed content is accepted, before the delay and not after it.
    Engine::UIEvent<> _onSetContent;
    Engine::UIEvent<> _onSearchStartedContent;
    Engine::UIEvent<> _onMatchFoundContent;
    // ShowContent() and HideContent() do nothing but raise this with true or false, so the visible
    // effect is up to its listeners. HideContent(int) calls the figure directly.
    Engine::UIEvent<bool> _onSetContentVisibility;
    Engine::UIEvent<> _onSetCharacterSquadMode;
    Engine::UIEvent<> _onSetCharacterSoloMode;
    Engine::UIEvent<> _onSetCharacterPreviewMode;
    Engine::UIEvent<> _onSetWeaponPreviewMode;
    // Seconds a delayed SetContent waits. This alone sets the length of the wait, since callers
    // only choose whether to wait.
    float _contentSetdelay = 0.2F;
    Engine::Ref<UISoundPlayer> _uiSoundPlayer;

    // Seconds the figures stay after a match is found, which leaves the hook's effects time to
    // play over them.
    static constexpr float HideCharactersDelay = 0.6F;

    void SetContent(std::string_view id, bool delay) override;
    void SetContent(int index, std::string_view id) override;
    void PlayContentChangeSound() override;
    void SetContentMode(Presenter::ContentMode mode) override;
    void PlayAnimation(std::string_view animation) override;
    void PlayAnimation(int index, std::string_view animation) override;
    void PlayMatchSearchStarted() override { _onSearchStartedContent.Invoke(); }
    void PlayMatchSearchStarted(int index) override;
    void PlayMatchFoundParticle() override;
    void PlayMatchFoundParticle(int index) override;
    void Rotate(const Engine::Vector3& angle) override;
    void SetAngle(const Engine::Vector3& angle) override;
    void RotateCharacter(const Engine::Vector3& angle, int index) override;
    void ShowContent() override { _onSetContentVisibility.Invoke(true); }
    void HideContent() override { _onSetContentVisibility.Invoke(false); }
    void HideContent(int index) override;
    void ResetTransform() override;

    // Null until SetContentMode has run, and after it if the chosen mode has no figure.
    IPodiumViewContent* CurrentView() const { return _currentView; }
    bool CanChangeContent() const { return _canChangeContent; }

private:
    CharacterManneken& Character(int index) const;
    void ApplyContent(const std::string& id);
    // The id is a copy kept by the coroutine, so it outlasts the caller's string.
    Engine::Task<> ApplyContentLater(std::string id);
    Engine::Task<> HideCharactersLater();
    void HideCharacters();

    // The last delayed content; kept so that the next unindexed SetContent can stop it.
    Engine::TaskHandle _contentSetTask;
    // Not owned: it points at the weapon or the first character, and SetContentMode is the only
    // place that sets it.
    IPodiumViewContent* _currentView = nullptr;
    // Checked when content is requested, not when a delay ends, so a content already waiting as a
    // match is found is still applied.
    bool _canChangeContent = true;
};

} // namespace VT::MainMenu::Podium::View

namespace VT::MainMenu::Podium::Presenter {

// Not to be confused with MainMenu::IPodiumPresenter, the smaller face for the leaders' window.
// PodiumPresenter implements both, and the enum or argument types decide which overload is called.
class IPodiumPresenter {
public:
    virtual ~IPodiumPresenter() = default;
    virtual Engine::Event<void()>& OnTextureResizedEvent() = 0;
    // Raised by SetAngle alone, before the view turns. Rotate and RotateCharacter don't raise it.
    virtual Engine::Event<void(const Engine::Vector3&)>& OnAngleSet() = 0;
    virtual void SetContent(std::string_view id, bool delay) = 0;
    virtual void SetContent(int index, std::string_view id) = 0;
    virtual void SetContentMode(ContentMode mode) = 0;
    virtual void PlayAnimation(std::string_view animation) = 0;
    virtual void PlayAnimation(int index, std::string_view animation) = 0;
    virtual void PlayMatchSearchStarted() = 0;
    virtual void PlayMatchSearchStarted(int index) = 0;
    virtual void PlayMatchFoundParticle() = 0;
    virtual void PlayMatchFoundParticle(int index) = 0;
    virtual void Rotate(const Engine::Vector3& angle) = 0;
    virtual void SetAngle(const Engine::Vector3& angle) = 0;
    virtual void RotateCharacter(const Engine::Vector3& angle, int index) = 0;
    virtual void Zoom(float zoom) = 0;
    virtual void ShowContent() = 0;
    virtual void HideContent() = 0;
    virtual void HideContent(int index) = 0;
    virtual void ResetTransform() = 0;
    virtual void SetFieldOfView(float degrees) = 0;
    virtual const std::shared_ptr<Engine::RenderTexture>& GetRenderTexture() const = 0;
    virtual bool DontRender() const = 0;
    virtual void DontRender(bool value) = 0;
};

// Also the stage the leaders' window puts its leader on.
class PodiumPresenter : public Engine::MonoBehaviour, public IPodiumPresenter, public MainMenu::IPodiumPresenter {
public:
    Engine::Ref<Engine::Camera> _camera;
    // Width and height asked of the model, read once in Construct, so a change has to come before
    // that. The real texture is smaller on a weak device: 1024 gives 716.
    std::pair<int, int> _textureSize{1024, 1024};
    // The object DontRender switches on and off.
    Engine::Ref<Engine::GameObject> _content;

    // What the container injects; the stage then sizes its texture, goes solo, and waits for the home screen's
    // show animation before it plays sounds.
    void Construct(View::IPodiumView& view, Model::IPodiumModel& model, View::IPodiumOperator& podiumOperator,
                   Shell::IHomeScreenAccess* homeScreenAccess);

    Engine::Event<void()>& OnTextureResizedEvent() override { return _onTextureResized; }
    Engine::Event<void(const Engine::Vector3&)>& OnAngleSet() override { return _onAngleSet; }
    void SetContent(std::string_view id, bool delay) override;
    void SetContent(int index, std::string_view id) override;
    void SetContentMode(Presenter::ContentMode mode) override;
    void PlayAnimation(std::string_view animation) override;
    void PlayAnimation(int index, std::string_view animation) override;
    void PlayMatchSearchStarted() override;
    void PlayMatchSearchStarted(int index) override;
    void PlayMatchFoundParticle() override;
    void PlayMatchFoundParticle(int index) override;
    void Rotate(const Engine::Vector3& angle) override;
    void SetAngle(const Engine::Vector3& angle) override;
    void RotateCharacter(const Engine::Vector3& angle, int index) override;
    void Zoom(float zoom) override;
    void ShowContent() override;
    void HideContent() override;
    void HideContent(int index) override;
    void ResetTransform() override;
    void SetFieldOfView(float degrees) override;
    const std::shared_ptr<Engine::RenderTexture>& GetRenderTexture() const override;
    bool DontRender() const override;
    void DontRender(bool value) override;

    // The leaders' window's face: a delay other than zero delays the content.
    void SetContentMode(MainMenu::IPodiumPresenter::ContentMode mode) override;
    void SetContent(const std::string& id, float delay) override;

    // False until the home screen's show animation completes, and it stays false if Construct was
    // given no home screen.
    bool CanPlaySound() const { return _canPlaySound; }

protected:
    void OnDestroy() override;

private:
    void TextureResized();
    // Nothing turns the sound off again, so later show animations make no difference.
    void ShowAnimationComplete() { _canPlaySound = true; }

    View::IPodiumView* _view = nullptr;
    Model::IPodiumModel* _model = nullptr;
    View::IPodiumOperator* _operator = nullptr;
    Shell::IHomeScreenAccess* _homeScreenAccess = nullptr;
    // References to the same objects as the plain pointers, if those are components. They become
    // null when the component is destroyed, which a plain pointer can't show.
    Engine::Ref<Engine::Component> _modelComponent;
    Engine::Ref<Engine::Component> _homeScreenComponent;
    // Recorded at Construct, because a null reference at destruction alone wouldn't tell
    // "destroyed" from "never a component".
    bool _modelIsComponent = false;
    bool _homeScreenIsComponent = false;
    bool _canPlaySound = false;
    Engine::Event<void()> _onTextureResized;
    Engine::Event<void(const Engine::Vector3&)> _onAngleSet;
};

} // namespace VT::MainMenu::Podium::Presenter
