/*
 * Lets a tester choose the bots' cards, and fills a benchmark scene with bots. The selector's
 * Start builds one button per available card and wires the deck buttons; from then on a deck click
 * stores a slot index and a card click writes its id into that slot of SelectedIds. The spawner
 * works on its own: it waits for the match session and its game mode, then places one bot at each
 * set place.
 */
#include "devtools/match/BotTools.h"

#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "match/session/GameSession.h"

#include <algorithm>

namespace VT {

namespace {

// Null when the id has no battle metadata; callers hand that straight to setSprite.
std::shared_ptr<Engine::Sprite> ButtonPicture(std::string_view id) {
    auto meta = RecordsRegistryData::GetCardBattleMetaDataById(id);
    return meta ? meta->ButtonSprite : nullptr;
}

} // namespace

bool BotAbilitiesSelector::NotAvaible(std::string_view id) {
    auto card = RegistryData::GetDataById<DataContainers::CardServerData>(id);
    return !card || card->Hide();
}

void BotAbilitiesSelector::Start() {
    SelectedIds.assign(DefaultIds.begin(), DefaultIds.end());
    Engine::GameObject* templ = CardTemplate.Get();
    // The template is switched on before it is copied and off again at the end, so only its copies
    // remain as cards.
    if (templ) {
        templ->SetActive(true);
        for (const std::string_view id : OfferedIds) {
            if (NotAvaible(id)) {
                continue;
            }
            Engine::GameObject* card = Engine::Object::Instantiate(*templ, CardsRoot.Get());
            if (!card) {
                break;
            }
            if (auto* picture = card->GetComponent<Engine::Image>()) {
                picture->setSprite(ButtonPicture(id));
            }
            if (auto* button = card->GetComponent<Engine::Button>()) {
                // The listener keeps its own copy of the id and a Ref to the selector, which it
                // checks on each click, so a click does nothing once the Ref is empty.
                button->onClick().AddListener([self = Engine::Ref<BotAbilitiesSelector>(this), id = std::string(id)] {
                    if (BotAbilitiesSelector* selector = self.Get()) {
                        selector->Assign(id);
                    }
                });
            }
        }
    }
    for (std::size_t slot = 0; slot < DeckButtons.size(); ++slot) {
        Engine::Image* deck = DeckButtons[slot].Get();
        if (auto* button = deck ? deck->GetComponent<Engine::Button>() : nullptr) {
            button->onClick().AddListener([self = Engine::Ref<BotAbilitiesSelector>(this), slot] {
                if (BotAbilitiesSelector* selector = self.Get()) {
                    selector->SelectSlot(static_cast<int>(slot));
                }
            });
        }
    }
    if (templ) {
        templ->SetActive(false);
    }
}

void BotAbilitiesSelector::Open() {
    // Until a deck button is pressed, Assign refuses the -1 and card clicks change nothing.
    _selectedIndex = -1;
    gameObject().SetActive(true);
    auto* rect = GetComponent<Engine::RectTransform>();
    auto* canvas = GetComponentInParent<Engine::Canvas>(true);
    if (rect && canvas) {
        if (auto* root = canvas->rootCanvas().GetComponent<Engine::RectTransform>()) {
            rect->setSizeDelta(root->sizeDelta());
        }
    }
}

void BotAbilitiesSelector::Close() {
    const auto empty =
        std::count_if(SelectedIds.begin(), SelectedIds.end(), [](const std::string& id) { return id.empty(); });
    // With 0 or 6 empty slots the picker hides; with 2, say, it stays open until the deck is
    // filled or cleared. The 5 is DeckSize - 1 and must follow it.
    if (empty < 1 || empty > 5) {
        gameObject().SetActive(false);
    }
}

// The slot stays selected afterwards, so another card click replaces the card just placed. The id
// is stored even where the slot has no deck button to show it.
void BotAbilitiesSelector::Assign(const std::string& id) {
    if (_selectedIndex < 0 || static_cast<std::size_t>(_selectedIndex) >= SelectedIds.size()) {
        return;
    }
    const auto slot = static_cast<std::size_t>(_selectedIndex);
    SelectedIds[slot] = id;
    if (Engine::Image* deck = slot < DeckButtons.size() ? DeckButtons[slot].Get() : nullptr) {
        deck->setSprite(ButtonPicture(id));
    }
}

void BenchmarkBotSpawner::Start() {
    StartCoroutine(SpawnWhenReady());
}

Engine::Task<> BenchmarkBotSpawner::SpawnWhenReady() {
    // Both are needed before spawning: the session can exist for some frames before its game mode
    // does.
    while (!GameSession::Instance() || !GameSession::Instance()->GetGameMode()) {
        co_await Engine::NextFrame();
    }
    GameSession* session = GameSession::Instance();
    for (const auto& place : Places) {
        if (const Engine::Transform* at = place.Get()) {
            session->SpawnBot(true, at->position(), at->rotation(), true);
        }
    }
}

void DisplayBotPointsCheat::Start() {
    // Switches off the whole object, not just PointsLabel.
    gameObject().SetActive(false);
}

} // namespace VT
