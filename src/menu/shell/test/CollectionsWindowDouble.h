/*
 * Stands in for the collections window: each show, hide or highlight request is written as text to
 * the list of unbuilt windows, where tests read it back. Add puts it on the menu canvas as both
 * the view and the view's content.
 */
#pragma once

#include "menu/shell/home/CollectionsAndGuild.h"
#include "menu/shell/home/MenuUnits.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace VT::Shell::Testing {

// The collection's registered window without the cards unit: what it is asked goes to the stand-ins'
// request list.
class CollectionsWindowDouble final : public CollectionsWindowView, public ICollectionsWindowContent {
public:
    void ShowWindow() override { Record("Collections.ShowWindow"); }
    void ShowWindowImmediately() override { Record("Collections.ShowWindowImmediately"); }
    void HideWindow() override { Record("Collections.HideWindow"); }
    // Deliberately records nothing, so this notice does not appear among the expected requests.
    void Opened(bool) override {}
    void HighlightUpgradeableCard(const std::string& cardId) override {
        Record("Collections.HighlightUpgradeableCard " + cardId);
    }

    static void Add(Engine::GameObject& menuCanvas) {
        auto* view = Engine::CreateUIObject("CollectionsWindow", &menuCanvas.transform())
                         .AddComponent<CollectionsWindowDouble>();
        // The object is its own content, so calls made through the view end in the recording
        // overrides above.
        view->_window = view;
    }

private:
    static void Record(const std::string& request) {
        // Without the list, the request is dropped and the call still returns normally.
        if (UnbuiltMenuWindows* windows = UnbuiltMenuWindows::Instance()) {
            windows->Record(request);
        }
    }
};

} // namespace VT::Shell::Testing
