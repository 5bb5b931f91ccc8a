/*
 * Turns a pointer position into a link identifier and reports it. Clicks on the label and presses
 * from a subscribed source both arrive at OnPointerClick, which finds the link and passes its id
 * to OnLinkClicked.
 */
#include "core/scene/HyperlinksOpener.h"

#include "core/util/KLogger.h"

namespace VT {

void HyperlinksOpener::Start() {
    _text = GetComponent<Engine::Text>();
}

void HyperlinksOpener::OnDestroy() {
    Unsubscribe();
}

void HyperlinksOpener::OnPointerClick(Engine::PointerEventData& eventData) {
    Engine::Text* text = _text.Get();
    if (!text) {
        return;
    }
    const int link = text->FindIntersectingLink(eventData.position, eventData.pressEventCamera());
    if (link >= 0) {
        OnLinkClicked(text->links()[static_cast<std::size_t>(link)].id);
    }
}

void HyperlinksOpener::SubscribeTo(IPointerDownHandlerSource& source) {
    // One source at a time: the old one is left first, and subscribing to the same source twice
    // still gives one call per press.
    Unsubscribe();
    _eventSource = &source;
    source.OnPointerDownAction().Subscribe({this, &HyperlinksOpener::OnPointerClick});
}

void HyperlinksOpener::Unsubscribe() {
    if (IPointerDownHandlerSource* source = _eventSource.Get()) {
        source->OnPointerDownAction().Unsubscribe({this, &HyperlinksOpener::OnPointerClick});
    }
    _eventSource = nullptr;
}

bool HyperlinksOpener::IsOpenableLink(std::string_view linkId) {
    return linkId.starts_with("http://") || linkId.starts_with("https://") || linkId.starts_with("mailto:");
}

void HyperlinksOpener::OnLinkClicked(std::string_view linkId) {
    // The owned copy stays valid even if the opener changes the text that the view points into.
    const std::string link(linkId);
    if (IsOpenableLink(link)) {
        if (_urlOpener) {
            _urlOpener(link);
        } else {
            KLogger::LogWarningFormat("[HyperlinksOpener] No URL opener to open {0}", link);
        }
    }
    LinkClicked.Invoke(link);
}

} // namespace VT
