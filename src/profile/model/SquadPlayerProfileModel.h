#pragma once

#include "profile/model/ProfileModel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VT {

// What the squad screens show of a member: the identity values as they were when it was made, and the card
// sets and customization of the profile itself (shared, so they follow the profile's later changes).
class SquadPlayerProfileModel {
public:
    // Null for a null profile.
    static std::shared_ptr<SquadPlayerProfileModel> FromProfileModel(std::shared_ptr<ProfileModel> profile);

    std::string UserId;
    std::string Nickname;
    std::int32_t AvatarId = 0;
    std::int32_t ActiveSetIndex = 0;

    const ProfileModel::ModelList<Models::CardSetModel>& ActiveCardsSet() const { return _profile->ActiveCardsSet(); }
    ProfileModel::ModelValue<Models::ProfileCustomizationModel>& Customization() const {
        return _profile->Customization();
    }

private:
    explicit SquadPlayerProfileModel(std::shared_ptr<ProfileModel> profile) : _profile(std::move(profile)) {}

    std::shared_ptr<ProfileModel> _profile;
};

} // namespace VT
