#pragma once

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <memory>

namespace VT::Models {
class CardModel;
}
namespace VT::MainMenuClasses::View::BaseItemClasses {
class CardBinder;
}

namespace VT::View {

// A card item's button that opens the card information window, with buttons and swiping, for the owned card the
// item's binder resolves; a click without an owned card does nothing.
class CardUpgradeButtonPresenter : public Engine::MonoBehaviour {
public:
    void ClickHandler();
    const std::shared_ptr<DataContainers::CardServerData>& Card() const { return _card; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CardChanged(std::shared_ptr<Models::CardModel> oldCard, std::shared_ptr<Models::CardModel> newCard);

    Engine::Ref<MainMenuClasses::View::BaseItemClasses::CardBinder> _binder;
    std::shared_ptr<DataContainers::CardServerData> _card;
};

} // namespace VT::View
