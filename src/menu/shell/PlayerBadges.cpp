/*
 * Keeps the current player's avatar picture and nickname on screen in step with the profile. Each
 * badge takes the current profile in Start, subscribes to one of its fields and flushes that field
 * to the same handler. Later changes arrive through the handler until OnDestroy unsubscribes it.
 */
#include "menu/shell/PlayerBadges.h"

#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT::View {

namespace {

// Gives null both when there is no profile holder and when the holder has no current profile; the
// badge then stays unsubscribed, and Start does not try again.
std::shared_ptr<ProfileModel> CurrentProfile() {
    const Profile* profile = Profile::Instance();
    return profile ? profile->CurrentProfile() : nullptr;
}

} // namespace

void AvatarIcon::Start() {
    _profile = CurrentProfile();
    if (_profile) {
        _profile->AvatarId().OnChanged().Subscribe({this, &AvatarIcon::AvatarChanged});
        _profile->AvatarId().Flush({this, &AvatarIcon::AvatarChanged});
    }
}

void AvatarIcon::OnDestroy() {
    // The shared pointer taken in Start keeps that profile alive, so the handler is removed from
    // the very object it was added to, even if another profile is current by now.
    if (_profile) {
        _profile->AvatarId().OnChanged().Unsubscribe({this, &AvatarIcon::AvatarChanged});
    }
}

void AvatarIcon::AvatarChanged(std::int32_t /*oldValue*/, std::int32_t newValue) {
    Engine::Image* image = _avatarImage.Get();
    const auto avatars = RecordsRegistryData::AvatarList();
    if (image && avatars) {
        image->setSprite(avatars->GetAvatar(newValue));
    }
}

void NicknameIcon::Start() {
    _profile = CurrentProfile();
    if (_profile) {
        _profile->Nickname().OnChanged().Subscribe({this, &NicknameIcon::NicknameChanged});
        _profile->Nickname().Flush({this, &NicknameIcon::NicknameChanged});
    }
}

void NicknameIcon::OnDestroy() {
    if (_profile) {
        _profile->Nickname().OnChanged().Unsubscribe({this, &NicknameIcon::NicknameChanged});
    }
    // Blanks the label and the field, with or without a profile, since both may sit on objects
    // that outlive the badge.
    Write({});
}

void NicknameIcon::NicknameChanged(std::string /*oldValue*/, std::string newValue) {
    Write(newValue);
}

void NicknameIcon::Write(const std::string& nickname) {
    // A player's own text: the label never reads it as markup, the field holds it as typed.
    if (Engine::Text* text = _nicknameText.Get()) {
        text->setText(Engine::TextMarkup::Escape(nickname));
    }
    if (Engine::InputField* input = _inputField.Get()) {
        input->setText(nickname);
    }
}

} // namespace VT::View
