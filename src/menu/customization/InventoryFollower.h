#pragma once

// One subscription to the current profile's inventory gains, left on the same list it was made on even once the
// profile has been replaced (the profile is held until then).

#include "core/observables/ObservableCollection.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CustomizationModels.h"

#include <memory>

namespace VT {
class ProfileModel;
}

namespace VT::MainMenuClasses::Customization {

class InventoryFollower {
public:
    using Entry = std::shared_ptr<Models::ProfileInventoryItemModel>;
    using Handler = ReadOnlyObservableCollection<Entry>::ElementHandler;

    InventoryFollower() = default;
    InventoryFollower(const InventoryFollower&) = delete;
    InventoryFollower& operator=(const InventoryFollower&) = delete;
    ~InventoryFollower() { Leave(); }

    // Leaves what was followed before.
    void Follow(IPlayerClientDataAdapter& player, Handler handler);
    void Leave();

private:
    std::shared_ptr<ProfileModel> _profile;
    ReadOnlyObservableCollection<Entry>* _inventory = nullptr;
    Handler _handler;
};

} // namespace VT::MainMenuClasses::Customization
