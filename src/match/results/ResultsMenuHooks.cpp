/*
 * Localizes the key and passes the toast to the current world's hook, if one is set.
 */
#include "match/results/ResultsMenuHooks.h"

#include "data/localization/Localization.h"

namespace VT {

void ResultsMenuHooks::Toast(const std::string& key, ToastType type, const std::string& source) {
    if (const auto& show = Current().ShowToast) {
        show(Localization::GetText(key), type, source);
    }
}

} // namespace VT
