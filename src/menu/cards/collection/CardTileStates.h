/*
 * Declares two components for a card tile: one settles on a single look for the card, the other
 * keeps a count of days. Each holds the tile's ItemDataView and the card taken from it, and each
 * has an ItemChanged handler that receives both the old and the new item, so the tile can pass
 * from one card to another. The rest of their private handlers react to changes of language,
 * tutorial, league, owned cards or server time.
 */
#pragma once

// How a collection tile looks for the player (owned, not found, locked until a league, coming soon), and the
// countdown of a coming-soon card's days.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Image;
class Text;
} // namespace Engine

class CardUpgradableTitleView;

namespace VT {
class DateTime;
class Identified;
class LeagueModel;
class ProfileModel;
namespace DataContainers {
class CardServerData;
class CardViewResources;
} // namespace DataContainers
namespace Models {
class CardModel;
}
} // namespace VT

namespace VT::MainMenuClasses::View::BaseItemClasses {

class ItemDataView;

class CardModeView : public Engine::MonoBehaviour {
public:
    enum class Look : std::int32_t { None, Owned, NotFound, Locked, ComingSoon };

    Engine::Ref<Engine::Image> _icon, _manaIcon, _background, _fill, _typeBackground, _typeIcon, _chain;
    Engine::Ref<Engine::Text> _manaCount, _level, _count, _league, _unlockIn, _locked;
    std::shared_ptr<const DataContainers::CardViewResources> _resources;
    // When set, it shows or hides the count text in place of the look.
    Engine::Ref<CardUpgradableTitleView> _upgradableTitleView;
    Engine::Event<void()> OnCardUnblocked;

    Look CurrentLook() const { return _look; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ItemChanged(ItemDataView* view, std::shared_ptr<Identified> oldItem, std::shared_ptr<Identified> newItem);
    void Show();
    void Refresh();
    // Goes through the same Refresh as the other redraws, so the texts follow the new language.
    void LanguageChanged() { Refresh(); }
    void TutorialChanged(std::int32_t oldValue, std::int32_t newValue);
    void LeagueChanged(std::shared_ptr<LeagueModel> oldValue, std::shared_ptr<LeagueModel> newValue);
    void LeagueNumberChanged(std::int32_t oldValue, std::int32_t newValue);
    void CardAdded(std::shared_ptr<Models::CardModel> card);
    void Unblock();
    void Block(ProfileModel* profile);
    void NotFound();
    void LockedUntilLeague();
    void ComingSoon();
    void SetColorValue(float v);

    Engine::Ref<ItemDataView> _view;
    std::shared_ptr<DataContainers::CardServerData> _card;
    std::shared_ptr<ProfileModel> _profile;
    std::shared_ptr<ProfileModel> _watchedCards;
    std::shared_ptr<LeagueModel> _leagueModel;
    // None stands until a look has been chosen; CurrentLook() returns this value as it is.
    Look _look = Look::None;
};

class CardComingSoonHandler : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _daysText;
    float _deltaTime = 60;

    // Whole days from now to the unlock moment, rounded up.
    static std::int32_t DaysLeft(const DateTime& now, const DateTime& unlock);
    std::int32_t Days() const { return _days; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ItemChanged(ItemDataView* view, std::shared_ptr<Identified> oldItem, std::shared_ptr<Identified> newItem);
    void ServerTimeUpdated();
    // Draws the title again from the stored _days; the running countdown is not restarted for a
    // new language.
    void LanguageChanged() { DrawTitle(); }
    void Restart();
    void DrawTitle();
    // The card comes by value, so the task holds its own share of it and keeps it alive even when
    // _card is replaced in the meantime.
    Engine::Task<> Countdown(std::shared_ptr<DataContainers::CardServerData> card);

    Engine::Ref<ItemDataView> _view;
    std::shared_ptr<DataContainers::CardServerData> _card;
    Engine::TaskHandle _routine;
    std::int32_t _days = 0;
    bool _subscribedTime = false;
};

} // namespace VT::MainMenuClasses::View::BaseItemClasses
