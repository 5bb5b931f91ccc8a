/*
 * Makes a squad member's view of a profile by copying the identity values once and keeping the
 * profile itself shared.
 */
#include "profile/model/SquadPlayerProfileModel.h"

namespace VT {

std::shared_ptr<SquadPlayerProfileModel> SquadPlayerProfileModel::FromProfileModel(std::shared_ptr<ProfileModel> profile) {
    if (!profile) {
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<SquadPlayerProfileModel> model(new SquadPlayerProfileModel(profile));
    model->UserId = profile->UserId;
    model->Nickname = profile->Nickname().Value();
    model->AvatarId = profile->AvatarId().Value();
    model->ActiveSetIndex = profile->ActiveSetIndex().Value();
    return model;
}

} // namespace VT
