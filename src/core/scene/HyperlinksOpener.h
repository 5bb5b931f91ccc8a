#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"

#include <string>
#include <string_view>

namespace VT {

// Opens the links of a rich text label. Whoever finds the link tag under a pointer (the label's click, or
// another surface that forwards its presses) hands its identifier to OnLinkClicked: web and mail links
// are opened with the URL opener, and LinkClicked is raised for every link, so that in-game references
// (a profile number) reach the view.
class HyperlinksOpener : public Engine::MonoBehaviour {
public:
    Engine::Event<void(std::string linkId)> LinkClicked;

    // The platform's URL opener; without one an openable link is logged and not opened.
    void SetUrlOpener(Engine::Delegate<void(const std::string& url)> opener) { _urlOpener = std::move(opener); }

    void OnLinkClicked(std::string_view linkId);

    // Only the exact schemes "http://", "https://" and "mailto:" are opened; anything else (other
    // schemes, "httpfoo", in-game ids) is only reported.
    static bool IsOpenableLink(std::string_view linkId);

private:
    Engine::Delegate<void(const std::string&)> _urlOpener;
};

} // namespace VT
