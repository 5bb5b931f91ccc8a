/*
 * Shows the local player's profile through three components: a model that supplies the values, a
 * view that draws them and a presenter between the two. The model holds observables for nickname,
 * avatar, experience and level, and its private handlers re-raise a change as an event with the
 * old and the new value. The presenter is constructed from the model and view interfaces, has one
 * handler per event, and runs Init from Start. The pointers between the parts are null until
 * Construct supplies them.
 */
#pragma once

// The local player's own panel: nickname, avatar, experience bar and level, following their changes.

#include "core/observables/ReadOnlyObservable.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace VT {
// Declaring the name is enough here: a std::shared_ptr member may point to a type that is still
// incomplete at this place.
class ProfileModel;
}

namespace VT::MainMenu::Friend {

// The change events pass the old value first and the new one second. None of them reports a new
// maximum, so a listener has to ask GetMaxExperience when it needs the current one.
class IProfileInfoPanelModel {
public:
    virtual ~IProfileInfoPanelModel() = default;
    virtual Engine::Event<void(std::string, std::string)>& OnNicknameChanged() = 0;
    virtual Engine::Event<void(std::int32_t, std::int32_t)>& OnAvatarChanged() = 0;
    virtual Engine::Event<void(std::int32_t, std::int32_t)>& OnExperienceChanged() = 0;
    virtual Engine::Event<void(std::int32_t, std::int32_t)>& OnLevelChanged() = 0;
    virtual std::string GetNickname() const = 0;
    virtual std::int32_t GetAvatarId() const = 0;
    virtual std::int32_t GetExperience() const = 0;
    virtual std::int32_t GetLevel() const = 0;
    virtual std::int32_t GetMaxExperience() const = 0;
};

class IProfileInfoPanelView {
public:
    virtual ~IProfileInfoPanelView() = default;
    virtual void ShowNickname(const std::string& nickname) = 0;
    virtual void ShowAvatar(std::int32_t avatarId) = 0;
    // Both numbers come with each call because the bar shows their ratio: 30 of 120 fills a
    // quarter of it.
    virtual void ShowExperience(std::int32_t experience, std::int32_t maxExperience) = 0;
    // level: counted from 0.
    virtual void ShowLevel(std::int32_t level) = 0;
};

class IProfileInfoPanelPresenter {
public:
    virtual ~IProfileInfoPanelPresenter() = default;
    virtual void Init() = 0;
};

class ProfileInfoPanelModel : public Engine::MonoBehaviour, public IProfileInfoPanelModel, public Engine::IInjectable {
    VT_INJECTABLE(ProfileInfoPanelModel);

public:
    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter, IRegistryDataAdapter& registryDataAdapter);

    // The accessors hand out references to this component's own event objects, so they are valid
    // only while the component exists.
    Engine::Event<void(std::string, std::string)>& OnNicknameChanged() override { return _onNicknameChanged; }
    Engine::Event<void(std::int32_t, std::int32_t)>& OnAvatarChanged() override { return _onAvatarChanged; }
    Engine::Event<void(std::int32_t, std::int32_t)>& OnExperienceChanged() override { return _onExperienceChanged; }
    Engine::Event<void(std::int32_t, std::int32_t)>& OnLevelChanged() override { return _onLevelChanged; }
    std::string GetNickname() const override;
    std::int32_t GetAvatarId() const override;
    std::int32_t GetExperience() const override;
    std::int32_t GetLevel() const override;
    // The experience the current level needs to level up; the last entry past the table's end, 0 without one.
    std::int32_t GetMaxExperience() const override;

protected:
    // Follows the player's values from here, before the presenter's first show.
    void Start() override;
    void OnDestroy() override;

private:
    // These four handlers pass the pair on unchanged. Listeners subscribe to the model's own
    // events and need not know which observable, or which ProfileModel, stands behind them.
    void NicknameChanged(std::string oldValue, std::string newValue) { _onNicknameChanged.Invoke(oldValue, newValue); }
    void AvatarChanged(std::int32_t oldValue, std::int32_t newValue) { _onAvatarChanged.Invoke(oldValue, newValue); }
    void ExperienceChanged(std::int32_t oldValue, std::int32_t newValue) {
        _onExperienceChanged.Invoke(oldValue, newValue);
    }
    void LevelChanged(std::int32_t oldValue, std::int32_t newValue) { _onLevelChanged.Invoke(oldValue, newValue); }

    // Plain pointers that own nothing: both adapters have to outlive this component.
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    // Shared ownership: the profile object stays alive for as long as it is held here, whoever
    // else lets go of it.
    std::shared_ptr<ProfileModel> _followed;
    // Unlike _followed, these four keep nothing alive, and they start out null.
    ReadOnlyObservable<std::string>* _nickname = nullptr;
    ReadOnlyObservable<std::int32_t>* _avatarId = nullptr;
    ReadOnlyObservable<std::int32_t>* _experience = nullptr;
    ReadOnlyObservable<std::int32_t>* _level = nullptr;
    Engine::Event<void(std::string, std::string)> _onNicknameChanged;
    Engine::Event<void(std::int32_t, std::int32_t)> _onAvatarChanged;
    Engine::Event<void(std::int32_t, std::int32_t)> _onExperienceChanged;
    Engine::Event<void(std::int32_t, std::int32_t)> _onLevelChanged;
};

class ProfileInfoPanelPresenter : public Engine::MonoBehaviour,
                                  public IProfileInfoPanelPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(ProfileInfoPanelPresenter);

public:
    void Construct(IProfileInfoPanelModel& model, IProfileInfoPanelView& view);
    void Init() override;

protected:
    // Init is also public through the interface, so a call from outside comes in addition to this
    // one.
    void Start() override { Init(); }
    void OnDestroy() override;

private:
    void NicknameChanged(std::string oldValue, std::string newValue);
    void AvatarChanged(std::int32_t oldValue, std::int32_t newValue);
    void ExperienceChanged(std::int32_t oldValue, std::int32_t newValue);
    // The bar keeps its maximum until the experience changes.
    void LevelChanged(std::int32_t oldValue, std::int32_t newValue);

    IProfileInfoPanelModel* _model = nullptr;
    IProfileInfoPanelView* _view = nullptr;
};

class ProfileInfoPanelView : public Engine::MonoBehaviour, public IProfileInfoPanelView, public Engine::IInjectable {
    VT_INJECTABLE(ProfileInfoPanelView);

public:
    Engine::Ref<Engine::Text> _nicknameText;
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Text> _experienceText;
    Engine::Ref<Engine::Image> _experienceProgressImage;
    Engine::Ref<Engine::Text> _levelText;

    // Keeps only the address, so the adapter has to outlive the view.
    void Construct(IRegistryDataAdapter& registryDataAdapter) { _registryDataAdapter = &registryDataAdapter; }
    void ShowNickname(const std::string& nickname) override;
    void ShowAvatar(std::int32_t avatarId) override;
    // "{0}/{1}", and the bar filled to their ratio (empty without a maximum).
    void ShowExperience(std::int32_t experience, std::int32_t maxExperience) override;
    void ShowLevel(std::int32_t level) override;

private:
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
};

} // namespace VT::MainMenu::Friend
