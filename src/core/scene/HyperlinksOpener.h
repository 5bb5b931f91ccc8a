#pragma once

#include "core/scene/IPointerDownHandlerSource.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace VT {

// Opens the links of the rich text label on its object. A click on the label (or a press on a surface it
// subscribed to) looks up the link under the pointer and hands its identifier to OnLinkClicked: web and
// mail links are opened with the URL opener, and LinkClicked is raised for every link, so that in-game
// references (a profile number) reach the view. A pointer over no link does nothing.
class HyperlinksOpener : public Engine::MonoBehaviour, public Engine::IPointerClickHandler {
public:
    Engine::Event<void(std::string linkId)> LinkClicked;

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // Presses on the source open links too; the source is left when this component is destroyed.
    void SubscribeTo(IPointerDownHandlerSource& source);

    // The platform's URL opener; without one an openable link is logged and not opened.
    void SetUrlOpener(Engine::Delegate<void(const std::string& url)> opener) { _urlOpener = std::move(opener); }

    void OnLinkClicked(std::string_view linkId);

    // Only the exact schemes "http://", "https://" and "mailto:" are opened; anything else (other
    // schemes, "httpfoo", in-game ids) is only reported.
    static bool IsOpenableLink(std::string_view linkId);

private:
    void Unsubscribe();

    Engine::Delegate<void(const std::string&)> _urlOpener;
    // A source that is a component may be destroyed first, and is then not touched.
    Engine::InterfaceRef<IPointerDownHandlerSource> _eventSource;
    Engine::Ref<Engine::Text> _text;
};

} // namespace VT
