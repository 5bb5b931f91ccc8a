#include "core/scene/HyperlinksOpener.h"

#include "core/util/KLogger.h"

namespace VT {

bool HyperlinksOpener::IsOpenableLink(std::string_view linkId) {
    return linkId.starts_with("http://") || linkId.starts_with("https://") || linkId.starts_with("mailto:");
}

void HyperlinksOpener::OnLinkClicked(std::string_view linkId) {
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
