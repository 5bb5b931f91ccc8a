#pragma once

// A chest item's league line: the name of the player's current league, redrawn in a new language and when
// the player moves to another league.

#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "menu/cards/views/ItemDataView.h"

#include <string>

namespace Engine {
class Text;
}

namespace VT::MainMenuClasses::View::BaseItemClasses {

// The league promotion model as the item views see it: the leagues library, which stands on the item views,
// implements it and makes its model the world's current one.
class ILeaguePromotionEvents {
public:
    using League = DataContainers::TrophyRoad::League;

    virtual ~ILeaguePromotionEvents() = default;
    virtual Engine::Event<void(League newLeague)>& LeaguePromotion() = 0;
    virtual Engine::Event<void(League newLeague)>& LeagueDemotion() = 0;

    // This world's model, or none.
    static ILeaguePromotionEvents* Current();
    static void Current(ILeaguePromotionEvents* model);
};

class ChestItemLeagueView : public ItemBinder {
public:
    ChestItemLeagueView() : ItemBinder(true) {}

    Engine::Ref<Engine::Text> _text;
    const std::string& Key() const { return _key; }

protected:
    void Start() override;
    void OnDestroy() override;
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;

private:
    void Redraw();
    void LeagueMoved(ILeaguePromotionEvents::League);

    std::string _key;
    // The model whose events it follows, compared with the current one before letting go.
    ILeaguePromotionEvents* _promotions = nullptr;
};

} // namespace VT::MainMenuClasses::View::BaseItemClasses
