/*
 * Three parts show the player's own nickname, avatar, experience and level. The model reads them
 * from the profile adapter and follows their changes between Start and OnDestroy. The presenter
 * listens to the model's change events and passes new values to the view, which writes them to
 * whichever widgets are set. Construct has to come before the presenter's Init, which draws all
 * four values once; after that each event redraws its own part.
 */
#include "menu/friends/ProfileInfoPanel.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/TextFormat.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/records/PlayerServerData.h"
#include "data/records/ViewRecords.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>

namespace VT::MainMenu::Friend {

void ProfileInfoPanelModel::Construct(IPlayerClientDataAdapter& playerClientDataAdapter,
                                      IRegistryDataAdapter& registryDataAdapter) {
    _playerClientDataAdapter = &playerClientDataAdapter;
    _registryDataAdapter = &registryDataAdapter;
}

void ProfileInfoPanelModel::Start() {
    // The adapter's observables are the current profile's, which is there by the time the panel first shows: it
    // is held so that they outlive the subscriptions, and without one there is nothing to follow.
    _followed = _playerClientDataAdapter ? Profile::Current() : nullptr;
    if (!_followed) {
        return;
    }
    // The observables are remembered so that OnDestroy takes the handlers off the same objects,
    // even if another profile has become current by then.
    _nickname = &_playerClientDataAdapter->Nickname();
    _avatarId = &_playerClientDataAdapter->AvatarId();
    _experience = &_playerClientDataAdapter->Experience();
    _level = &_playerClientDataAdapter->Level();
    _nickname->OnChanged() += {this, &ProfileInfoPanelModel::NicknameChanged};
    _avatarId->OnChanged() += {this, &ProfileInfoPanelModel::AvatarChanged};
    _experience->OnChanged() += {this, &ProfileInfoPanelModel::ExperienceChanged};
    _level->OnChanged() += {this, &ProfileInfoPanelModel::LevelChanged};
}

void ProfileInfoPanelModel::OnDestroy() {
    // _followed also tells whether Start attached anything; when it is empty, the four pointers
    // below were not set by Start and must not be used.
    if (!_followed) {
        return;
    }
    _nickname->OnChanged() -= {this, &ProfileInfoPanelModel::NicknameChanged};
    _avatarId->OnChanged() -= {this, &ProfileInfoPanelModel::AvatarChanged};
    _experience->OnChanged() -= {this, &ProfileInfoPanelModel::ExperienceChanged};
    _level->OnChanged() -= {this, &ProfileInfoPanelModel::LevelChanged};
    // The profile is let go last, because the observables used above belong to it.
    _followed.reset();
}

// This getter and the three after it read the adapter directly, so Construct must have run; they
// don't depend on Start.
std::string ProfileInfoPanelModel::GetNickname() const {
    return _playerClientDataAdapter->Nickname().Value();
}

std::int32_t ProfileInfoPanelModel::GetAvatarId() const {
    return _playerClientDataAdapter->AvatarId().Value();
}

std::int32_t ProfileInfoPanelModel::GetExperience() const {
    return _playerClientDataAdapter->Experience().Value();
}

std::int32_t ProfileInfoPanelModel::GetLevel() const {
    return _playerClientDataAdapter->Level().Value();
}

// The limit is the table entry one past the current level: level 0 reads entry 1, and level -3
// gives max(-2, 0), so entry 0. Without a balance or a table the result is 0, which the view draws
// as an empty bar.
std::int32_t ProfileInfoPanelModel::GetMaxExperience() const {
    const auto balance = _registryDataAdapter->PlayerServerData();
    if (!balance || !balance->LevelupExperience) {
        return 0;
    }
    // A level below 0 would ask for an entry before the table: the first is the nearest.
    return ListExtensions::TryGetElementById(*balance->LevelupExperience, std::max(GetLevel() + 1, 0));
}

void ProfileInfoPanelPresenter::Construct(IProfileInfoPanelModel& model, IProfileInfoPanelView& view) {
    _model = &model;
    // The view is set before the handlers are attached, so an event that comes at once already has
    // somewhere to draw.
    _view = &view;
    _model->OnAvatarChanged() += {this, &ProfileInfoPanelPresenter::AvatarChanged};
    _model->OnExperienceChanged() += {this, &ProfileInfoPanelPresenter::ExperienceChanged};
    _model->OnLevelChanged() += {this, &ProfileInfoPanelPresenter::LevelChanged};
    _model->OnNicknameChanged() += {this, &ProfileInfoPanelPresenter::NicknameChanged};
}

void ProfileInfoPanelPresenter::OnDestroy() {
    // A presenter that was never constructed has no model and nothing to detach.
    if (!_model) {
        return;
    }
    _model->OnAvatarChanged() -= {this, &ProfileInfoPanelPresenter::AvatarChanged};
    _model->OnExperienceChanged() -= {this, &ProfileInfoPanelPresenter::ExperienceChanged};
    _model->OnLevelChanged() -= {this, &ProfileInfoPanelPresenter::LevelChanged};
    _model->OnNicknameChanged() -= {this, &ProfileInfoPanelPresenter::NicknameChanged};
}

// The events report only later changes, so the values present at the start have to be drawn here.
void ProfileInfoPanelPresenter::Init() {
    _view->ShowNickname(_model->GetNickname());
    _view->ShowAvatar(_model->GetAvatarId());
    _view->ShowExperience(_model->GetExperience(), _model->GetMaxExperience());
    _view->ShowLevel(_model->GetLevel());
}

void ProfileInfoPanelPresenter::NicknameChanged(std::string, std::string newValue) {
    _view->ShowNickname(newValue);
}

void ProfileInfoPanelPresenter::AvatarChanged(std::int32_t, std::int32_t newValue) {
    _view->ShowAvatar(newValue);
}

// The event carries only the experience, so the limit, which depends on the level, is asked of the
// model each time.
void ProfileInfoPanelPresenter::ExperienceChanged(std::int32_t, std::int32_t newValue) {
    _view->ShowExperience(newValue, _model->GetMaxExperience());
}

void ProfileInfoPanelPresenter::LevelChanged(std::int32_t, std::int32_t newValue) {
    _view->ShowLevel(newValue);
}

void ProfileInfoPanelView::ShowNickname(const std::string& nickname) {
    if (Engine::Text* text = _nicknameText.Get()) {
        // What the player typed shows as typed, never as markup.
        text->setText(Engine::TextMarkup::Escape(nickname));
    }
}

void ProfileInfoPanelView::ShowAvatar(std::int32_t avatarId) {
    Engine::Image* image = _avatarImage.Get();
    // Without an image or a registry the picture is left alone; with a registry but no avatar list
    // the sprite is cleared instead.
    if (!image || !_registryDataAdapter) {
        return;
    }
    const auto avatars = _registryDataAdapter->AvatarList();
    image->setSprite(avatars ? avatars->GetAvatar(avatarId) : nullptr);
}

void ProfileInfoPanelView::ShowExperience(std::int32_t experience, std::int32_t maxExperience) {
    if (Engine::Text* text = _experienceText.Get()) {
        text->setText(ToDisplayText(experience) + "/" + ToDisplayText(maxExperience));
    }
    if (Engine::Image* bar = _experienceProgressImage.Get()) {
        // Both numbers become floats before the division, as integers would give 0 for any partly
        // filled bar: 50 of 200 fills 0.25. A limit of 0 gives an empty bar instead of a division
        // by zero.
        bar->setFillAmount(maxExperience != 0 ? static_cast<float>(experience) / static_cast<float>(maxExperience)
                                              : 0.0F);
    }
}

void ProfileInfoPanelView::ShowLevel(std::int32_t level) {
    if (Engine::Text* text = _levelText.Get()) {
        // Levels are stored from 0 and shown from 1, so a stored 4 reads as 5.
        text->setText(ToDisplayText(level + 1));
    }
}

} // namespace VT::MainMenu::Friend
