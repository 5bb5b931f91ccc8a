#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::MainMenu::Podium::View {
class CharacterManneken;
}

namespace VT::DevTools {

// Dresses the menu's hero mannequin by hand: two drop-down lists drawn by the immediate-mode GUI, one of
// every body skin and one of every weapon, each choice put on the mannequin at once.
class CharacterMannekenTesting : public Engine::MonoBehaviour {
public:
    class DropDownList {
    public:
        Engine::Vector2 scrollViewVector{0.0F, 0.0F};
        // Only its size is used: the open list's viewport.
        Engine::Rect dropDownRect{125.0F, 50.0F, 125.0F, 300.0F};
        // The header's top-right corner.
        Engine::Vector2 pivot;
        std::vector<std::string> list{"empty"};
        float width = 200.0F;
        float height = 35.0F;
        int indexNumber = 0;
        bool show = false;

        // No items keeps the single "empty" item.
        DropDownList(Engine::Vector2 pivot_, std::vector<std::string> items, float width_, float height_,
                     std::function<void(const std::string&)> action);
        // Nothing with no items.
        void Draw();

    private:
        std::function<void(const std::string&)> _action;
    };

    // The mannequin dressed; the first in the scene when unset.
    Engine::Ref<MainMenu::Podium::View::CharacterManneken> Manneken;
    bool _enableGUI = false;
    std::string selectedBody;
    std::string selectedStuff;

    static constexpr const char* Rig = "Male";
    static constexpr const char* BuyTrigger = "Buy";

    void SetManeken();
    // A random id of the freshly built list on the figure; nothing with an empty list.
    void RandomBody();
    void RandomStuff();
    void SetSelectedBody();
    void SetSelectedStuff();
    void PlayAnimation();

    // Every body skin of the registry in its order; every weapon of the customization content's stuff list.
    static std::vector<std::string> BodyIds();
    static std::vector<std::string> StuffIds();

    const std::optional<DropDownList>& BodyList() const { return _bodyList; }
    const std::optional<DropDownList>& StuffList() const { return _stuffList; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    MainMenu::Podium::View::CharacterManneken* Figure();

    std::optional<DropDownList> _bodyList;
    std::optional<DropDownList> _stuffList;
};

} // namespace VT::DevTools
