/*
 * Once a profile exists, each update compares its three chest counters with the last ones seen
 * and, on a difference, replays the seeded draws and writes the results to the overlay. SetData
 * works the other way: it turns the typed text into a request, and the overlay follows only when
 * the profile's counters change.
 */
#include "devtools/menu/ChestStatistics.h"

#include "data/meta/ChestServerData.h"
#include "devtools/menu/IntegerInput.h"
#include "engine/math/Random.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ProfileFlagOperations.h"

#include <memory>
#include <optional>
#include <string>

namespace VT::View {

using DataContainers::ChestServerData;

void ChestStatistics::Start() {
    StartCoroutine(WaitForProfile());
}

Engine::Task<> ChestStatistics::WaitForProfile() {
    Engine::WaitUntil profile([] { return Profile::Instance() && Profile::Instance()->CurrentProfile(); });
    co_await profile;
    active = true;
    Check();
}

void ChestStatistics::Update() {
    if (active) {
        Check();
    }
}

void ChestStatistics::Check() {
    Profile* holder = Profile::Instance();
    const std::shared_ptr<ProfileModel> profile = holder ? holder->CurrentProfile() : nullptr;
    // With no profile the values last shown stay as they are.
    if (!profile) {
        return;
    }
    commonOffset = profile->RandomChestOffset;
    rareOffset = profile->RandomRankedChestOffset;
    legendaryOffset = profile->RandomLegendaryChestOffset;
    // The last offsets start at -1, so the first check replays even when all three counters are 0.
    if (commonOffset == lastCommonOffset && rareOffset == lastRareOffset && legendaryOffset == lastLegendaryOffset) {
        return;
    }
    UpdateData(profile->RandomSeed);
    lastCommonOffset = commonOffset;
    lastRareOffset = rareOffset;
    lastLegendaryOffset = legendaryOffset;
}

void ChestStatistics::UpdateData(std::int32_t seed) {
    // The replay reseeds the global generator; what the world draws next stays as it was.
    const Engine::KeepRandomState keep;
    const auto legendaryCycle = ChestServerData::DrawLegendaryCycle(seed, legendaryOffset);
    legendary = legendaryCycle.Position;
    const auto rare = ChestServerData::DrawEpicMysticalCycle(seed, rareOffset);
    rareStart = rare.Start;
    superMystical = rare.Mystical;
    epic = rare.Epic;
    commonStart = ChestServerData::DrawBattleCycleStart(seed, commonOffset);
    if (Engine::Text* text = Overlay.Get()) {
        using std::to_string;
        // Each start is paired with its counter, then come the three positions: starts 10, 20, 30
        // with counters 1, 2, 3, epic 4, legendary 5 and super mystical 6 read
        // "c10+1,r20+2,l30+3,e4,L5,s6".
        text->setText("c" + to_string(commonStart) + "+" + to_string(commonOffset) + ",r" + to_string(rareStart) + "+" +
                      to_string(rareOffset) + ",l" + to_string(legendaryCycle.Start) + "+" +
                      to_string(legendaryOffset) + ",e" + to_string(epic) + ",L" + to_string(legendary) + ",s" +
                      to_string(superMystical));
    }
}

void ChestStatistics::SetData() {
    const std::optional<std::int32_t> offset =
        DevTools::ParseIntegerInput(Input.Get() ? Input->text() : std::string(), "ChestStatistics");
    // An unset input field is read as empty text; without a parsed number no request is made.
    if (!offset) {
        return;
    }
    auto request = std::make_shared<Requests::SetRandomOffsetRequest>();
    request->Offset = *offset;
    request->Execute();
}

} // namespace VT::View
