/*
 * Builds the tome text from the registry and shows it in a scrolling dialog when the view's button
 * is pressed. The model writes a heading for each tome it finds and below it one line for each
 * league, with the card count and the rarities. A tome or league the registry lacks is logged and
 * the rest of the text still appears. The presenter has the text built anew at each press, so it
 * follows the registry and language of that moment.
 */
#include "menu/shop/store/StoreTomesInfo.h"

#include "app/DialogWindowSystem.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/LocalizationEnumTexts.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "menu/shell/DialogWindowSystem.h"

#include <cmath>

namespace VT::Shop {

namespace {

// A format that cannot be filled is returned as it stands, so its line is not lost.
std::string Fill(const std::string& format, const auto&... args) {
    return TryFormatValues(format, args...).value_or(format);
}

} // namespace

std::string StoreTomesInfoModel::GetInfo() {
    std::string text;
    // Before Construct the text is simply empty.
    if (!_registryDataAdapter) {
        return text;
    }
    for (const char* id : TomeIds) {
        const auto chest = _registryDataAdapter->GetDataById<DataContainers::ChestServerData>(id);
        if (!chest) {
            KLogger::LogError(std::string("StoreTomesInfoModel: the game data has no tome ") + id);
            continue;
        }
        text += "\n<b>" + Localization::GetText(chest->FriendlyName) + "</b>\n";
        // The heading is already written, so a tome without card data shows its name alone.
        if (!chest->CardsAquiringParametersPerLevel) {
            continue;
        }
        const auto& perLevel = *chest->CardsAquiringParametersPerLevel;
        // Three consecutive entries belong to one league; the first of each three stands for it.
        for (std::size_t index = 0; index < perLevel.size(); index += 3) {
            const DataContainers::CardsAcquiringParameters& parameters = perLevel[index];
            std::string leagueName;
            // Entries 0, 3 and 6 give leagues 0, 1 and 2.
            const auto league = _registryDataAdapter->GetLeagueServerData(static_cast<std::int32_t>(index / 3));
            const auto meta = league ? _registryDataAdapter->GetLeagueMetaDataById(league->GUID) : nullptr;
            if (meta) {
                leagueName = meta->GetLocalizedName();
            } else {
                // The line is still written, with nothing before its colon.
                KLogger::LogError("StoreTomesInfoModel: no league " + std::to_string(index / 3) + " for tome " + id);
            }
            text += Fill("<b>{0}:</b> {1} {2}. ", leagueName, Localization::GetText("UI_CHEST_DETAILS_TXT_TOTAL_CARDS"),
                         parameters.Count);
            if (parameters.PackedRarityProbabilityDistibution) {
                const auto& distribution = *parameters.PackedRarityProbabilityDistibution;
                for (std::size_t rarity = 0; rarity < distribution.size(); ++rarity) {
                    // The position in the distribution is the rarity's enum value, so the order of
                    // the two has to agree.
                    const float value = distribution[rarity];
                    const std::string name = LocalizationEnumTexts::GetCardRarityStringValue(
                        static_cast<DataContainers::CardRarity>(rarity));
                    // A whole part is the cards of the rarity the tome guarantees; below one card, the chance.
                    if (const auto guaranteed = static_cast<std::int64_t>(std::floor(value)); guaranteed != 0) {
                        // A value of 2.25 is written as 2; its fraction is not shown.
                        text += Fill("{0}: {1}; ", name, guaranteed);
                    } else {
                        // A value of 0.25 is written as 25, and a rarity with 0 is listed too,
                        // with a chance of 0.
                        text += Fill(Localization::GetText("UI_CHEST_DETAILS_TXT_CHANCE_FOR"), name, value * 100.0F);
                    }
                }
            }
            text += "\n";
        }
    }
    return text;
}

void StoreTomesInfoPresenter::Construct(IStoreTomesInfoModel& model, IStoreTomesInfoView& view) {
    // A second Construct first leaves the old view; otherwise one press could open the dialog
    // twice.
    if (_view) {
        _view->OnTomesInfoButtonPressed() -= {this, &StoreTomesInfoPresenter::TomesInfoButtonPressedHandler};
    }
    _model = &model;
    _view = &view;
    _view->OnTomesInfoButtonPressed() += {this, &StoreTomesInfoPresenter::TomesInfoButtonPressedHandler};
}

void StoreTomesInfoPresenter::OnDestroy() {
    if (_view) {
        _view->OnTomesInfoButtonPressed() -= {this, &StoreTomesInfoPresenter::TomesInfoButtonPressedHandler};
        _view = nullptr;
    }
}

void StoreTomesInfoPresenter::TomesInfoButtonPressedHandler() {
    // Looked up at each press and not stored, so a dialog system replaced in the meantime is no
    // concern here.
    Shell::DialogWindowSystem* dialogs = Shell::DialogWindowSystem::Current();
    if (!dialogs || !_model) {
        KLogger::LogError("StoreTomesInfoPresenter: no dialog system for the tome information");
        return;
    }
    dialogs->Builder()
        .SetType("ChestDetails")
        .SetCaption(Localization::GetText("UI_CHEST_DETAILS_TXT_HEADER"))
        .SetContent(ScrollingText{.Text = _model->GetInfo()})
        .SetHasClose(true)
        .SetButton(Localization::GetText("UI_BATTLE_BTN_OK"), DialogWindowButtonType::Green, nullptr, true)
        .Show();
}

} // namespace VT::Shop
