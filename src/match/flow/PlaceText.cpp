/*
 * Builds the end-of-battle place text from localized strings.
 */
#include "match/flow/PlaceText.h"

#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "match/flow/HudText.h"

namespace VT::PlaceText {

std::string Long(std::int32_t place) {
    if (place <= 0) {
        // Places count from zero here.
        return StringExtensions::ToUpper(Localization::GetText("HUD_ENDGAME_TXT_VICTORY"));
    }
    // Turns the zero-based place into a shown number: 1 becomes 2.
    return Placed(place + 1);
}

std::string Placed(std::int32_t number) {
    const std::string shown = std::to_string(number);
    const std::string suffixKey = HudText::Format("HUD_ENDGAME_TXT_YOUPLACED_PLURAL_{0}", shown);
    // For 2 the key ends in _2; if it is missing, the bare number is used.
    const std::string argument =
        Localization::GetKeyExists(suffixKey) ? shown + Localization::GetText(suffixKey) : shown;
    return StringExtensions::ToUpper(HudText::Format(Localization::GetText("HUD_ENDGAME_TXT_PLACED"), argument));
}

} // namespace VT::PlaceText
