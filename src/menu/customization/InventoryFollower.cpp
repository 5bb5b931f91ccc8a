#include "menu/customization/InventoryFollower.h"

#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <utility>

namespace VT::MainMenuClasses::Customization {

void InventoryFollower::Follow(IPlayerClientDataAdapter& player, Handler handler) {
    Leave();
    // The adapter reads the current profile; holding it keeps the list alive until it is left.
    _profile = Profile::Current();
    _inventory = &player.Inventory();
    _handler = std::move(handler);
    _inventory->OnElementAdded() += _handler;
}

void InventoryFollower::Leave() {
    if (_inventory) {
        _inventory->OnElementAdded() -= _handler;
        _inventory = nullptr;
    }
    _handler = {};
    _profile.reset();
}

} // namespace VT::MainMenuClasses::Customization
