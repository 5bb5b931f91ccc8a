/*
 * Fills the results hook so that a card id and level drawn on a result slot go to a
 * ProfileCardView built on that slot, whose clicks are handed to the slot's ResultCardView.
 */
#include "menu/cards/views/ResultCardHook.h"

#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/views/ResultDeckViews.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/ItemBinders.h"

#include <string>

namespace VT::MainMenuClasses::View::CardViewClasses {
namespace {

// The slot's small card, made on its first card: border, icon, mana, level and a button whose taps reach the
// slot.
ProfileCardView& CardOf(Engine::GameObject& slot) {
    // A slot drawn again keeps its card, so the children and the click handler are not added
    // twice.
    if (auto* made = slot.GetComponent<ProfileCardView>()) {
        return *made;
    }
    const bool active = slot.activeSelf();
    // The parts are in place before the card wakes, as a template has them.
    slot.SetActive(false);
    auto* card = slot.AddComponent<ProfileCardView>();
    card->_resources = BaseItemClasses::SharedCardViewResources();
    card->_button =
        slot.GetComponent<Engine::Button>() ? slot.GetComponent<Engine::Button>() : slot.AddComponent<Engine::Button>();
    card->_border = Engine::CreateUIChild(slot, "Border").AddComponent<Engine::Image>();
    card->_icon = Engine::CreateUIChild(slot, "Icon").AddComponent<Engine::Image>();
    card->_manaText = Engine::CreateUIChild(slot, "Mana").AddComponent<Engine::Text>();
    card->_levelText = Engine::CreateUIChild(slot, "Level").AddComponent<Engine::Text>();
    card->_showName = false;
    // The handler keeps a Ref and resolves it at tap time: a slot without a ResultCardView, or one
    // whose view is gone by then, ignores the tap.
    Engine::Ref<ResultCardView> result = slot.GetComponent<ResultCardView>();
    card->OnCardClick += [result](ProfileCardView*, const ProfileCardView::Card&) {
        if (ResultCardView* tapped = result.Get()) {
            tapped->Click();
        }
    };
    // Puts back the state found on entry, so a hidden slot stays hidden.
    slot.SetActive(active);
    return *card;
}

} // namespace

void InstallResultCardHook() {
    // An assignment, so a repeated install replaces the handler instead of adding a second one.
    ResultsMenuHooks::Current().DrawResultCard = [](Engine::GameObject& slot, const std::string& cardId,
                                                    std::int32_t level) {
        CardOf(slot).SetData(RegistryData::GetDataById<DataContainers::CardServerData>(cardId), level);
    };
}

} // namespace VT::MainMenuClasses::View::CardViewClasses
