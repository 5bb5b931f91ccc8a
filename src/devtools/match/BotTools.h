#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace VT {

class Player;

// A picker of six spell cards for bots: a deck button selects a slot, a card button fills it.
class BotAbilitiesSelector : public Engine::MonoBehaviour {
public:
    static constexpr std::size_t DeckSize = 6;
    static constexpr std::array<std::string_view, DeckSize> DefaultIds = {"200002", "200003", "200005",
                                                                          "200026", "200007", "200004"};
    static constexpr std::array<std::string_view, 44> OfferedIds = {
        "200002", "200003", "200005", "200026", "200007", "200004", "200037", "200039", "200036", "200014", "200031",
        "200006", "200029", "200008", "200009", "200035", "200010", "200016", "200033", "200021", "200028", "200015",
        "200041", "200025", "200018", "200013", "200019", "200012", "200017", "200011", "200022", "200023", "200038",
        "200040", "200030", "200024", "200042", "200043", "200052", "200051", "200053", "200056", "200060", "200058"};

    std::vector<std::string> SelectedIds;
    // One per slot; each object carries a button.
    std::vector<Engine::Ref<Engine::Image>> DeckButtons;
    Engine::Ref<Engine::Transform> CardsRoot;
    // A card button: a button with a picture.
    Engine::Ref<Engine::GameObject> CardTemplate;

    // No slot selected; shown over the whole of its root canvas.
    void Open();
    // Hidden unless some but not all slots are empty.
    void Close();
    void Assign(const std::string& id);
    void SelectSlot(int index) { _selectedIndex = index; }
    int SelectedIndex() const { return _selectedIndex; }
    // No spell card has the id, or its card is hidden.
    static bool NotAvaible(std::string_view id);

protected:
    void Start() override;

private:
    int _selectedIndex = -1;
};

// Fills the arena with idle bots at the scene's places, for performance runs.
class BenchmarkBotSpawner : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::Transform>> Places;

protected:
    void Start() override;

private:
    Engine::Task<> SpawnWhenReady();
};

// Shells the scene keeps: a bot to watch, and a points label that hides itself.
class BotStatMonitor : public Engine::MonoBehaviour {
public:
    Engine::Ref<Player> Target;
};

class DisplayBotPointsCheat : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> PointsLabel;
    Engine::Ref<Player> Avatar;

protected:
    void Start() override;
};

} // namespace VT
