#pragma once

// What an information cell asks of the row of an item's tints: build it for the item, choose a tint, mark
// the one in use, and say which tint is chosen.

#include "engine/reflect/HandlerList.h"
#include "menu/customization/SkinCardParts.h"

#include <vector>

namespace VT::MainMenuClasses::Customization::Presenter {

class ISkinTintSelector {
public:
    virtual ~ISkinTintSelector() = default;
    virtual const SkinItem& SelectedTint() const = 0;
    virtual Engine::Event<void(const SkinItem&)>& OnTintSelected() = 0;
    // Reorders the list into the row's order.
    virtual void CreateTints(std::vector<SkinItem>& items) = 0;
    virtual void SelectTint(const SkinItem& item) = 0;
    virtual void SetUsedTint(const SkinItem& item) = 0;
    virtual void Dispose() = 0;
    virtual void RaiseTintSelected() = 0;
};

} // namespace VT::MainMenuClasses::Customization::Presenter
