/*
 * Turns the league of the current profile into a localization key, keeps that key and writes its
 * text into the label. An item change or a league move looks the key up again, while a language
 * change only redraws from the stored one. The league events come from a model registered per
 * world, which must be set before Start for this view to follow it.
 */
#include "menu/cards/views/ChestItemLeagueView.h"

#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "engine/perworld/PerWorld.h"
#include "engine/ui/Text.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT::MainMenuClasses::View::BaseItemClasses {

namespace {

// Returning a reference lets the getter and the setter share one slot, which starts as null.
ILeaguePromotionEvents*& CurrentPromotions() {
    static Engine::PerWorld<ILeaguePromotionEvents*> current{nullptr};
    return *current;
}

} // namespace

ILeaguePromotionEvents* ILeaguePromotionEvents::Current() {
    return CurrentPromotions();
}

void ILeaguePromotionEvents::Current(ILeaguePromotionEvents* model) {
    CurrentPromotions() = model;
}

void ChestItemLeagueView::Start() {
    ItemBinder::Start();
    Localization::OnLanguageChange() += {this, &ChestItemLeagueView::Redraw};
    if (ILeaguePromotionEvents* promotions = ILeaguePromotionEvents::Current()) {
        _promotions = promotions;
        promotions->LeaguePromotion() += {this, &ChestItemLeagueView::LeagueMoved};
        promotions->LeagueDemotion() += {this, &ChestItemLeagueView::LeagueMoved};
    }
}

void ChestItemLeagueView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &ChestItemLeagueView::Redraw};
    // The plain pointer is followed only while it is still the world's current model, so one
    // replaced or cleared since Start is not touched.
    if (_promotions && ILeaguePromotionEvents::Current() == _promotions) {
        _promotions->LeaguePromotion() -= {this, &ChestItemLeagueView::LeagueMoved};
        _promotions->LeagueDemotion() -= {this, &ChestItemLeagueView::LeagueMoved};
    }
    _promotions = nullptr;
    ItemBinder::OnDestroy();
}

void ChestItemLeagueView::ItemChanged(ItemDataView*, Item, Item newItem) {
    // With an empty item, no profile or no league, the earlier key and text stay.
    if (!newItem) {
        return;
    }
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    const std::shared_ptr<LeagueModel> league = profile ? profile->League().Value() : nullptr;
    if (!league) {
        return;
    }
    _key = DataContainers::ChestServerData::GetChestLeagueName(league->GetLeagueNameId());
    Redraw();
}

void ChestItemLeagueView::Redraw() {
    if (Engine::Text* text = _text.Get(); text && !_key.empty()) {
        text->setText(Localization::GetText(_key));
    }
}

// The event's league is ignored, because ItemChanged reads the league from the profile.
void ChestItemLeagueView::LeagueMoved(ILeaguePromotionEvents::League) {
    if (ItemDataView* view = View()) {
        const Item item = view->ItemData();
        ItemChanged(view, item, item);
    }
}

} // namespace VT::MainMenuClasses::View::BaseItemClasses
