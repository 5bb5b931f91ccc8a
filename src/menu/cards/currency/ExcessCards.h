#pragma once

// Copies of a card above what its level can hold are taken away and paid out in gold, the coins flying into
// the temporary gold counter.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace VT {
class Profile;
class ProfileModel;
namespace Models {
class CardModel;
}
namespace DataContainers {
class CurrencyServerData;
}
} // namespace VT

namespace VT::MainMenu {

class CardsChecker : public Engine::MonoBehaviour {
public:
    // At most this many coins fly for one payment.
    static constexpr std::int32_t MaxFlyingCoins = 40;

    // The gold currency; the game data's gold currency when none is set.
    std::shared_ptr<DataContainers::CurrencyServerData> _currServerData;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    using CountChanged = Engine::Delegate<void(std::int32_t, std::int32_t)>;

    Engine::Task<> WaitForProfile();
    void CurrentProfileChanged(std::shared_ptr<ProfileModel> oldProfile, std::shared_ptr<ProfileModel> newProfile);
    void Observe(std::shared_ptr<ProfileModel> profile);
    void Release();
    void CardAdded(std::shared_ptr<Models::CardModel> card);
    void CardRemoved(std::shared_ptr<Models::CardModel> card);
    void CheckCount(const std::shared_ptr<Models::CardModel>& card, std::int32_t count);
    void AddGold(std::int32_t gold);

    // The holder whose profile changes are followed, once it exists.
    Engine::Ref<Profile> _holder;
    std::shared_ptr<ProfileModel> _profileObservation;
    std::map<std::shared_ptr<Models::CardModel>, CountChanged> _callbackDict;
    // Cards whose surplus is on its way out: nothing more is sent for them until it has gone.
    std::set<std::string> _pending;
};

} // namespace VT::MainMenu
