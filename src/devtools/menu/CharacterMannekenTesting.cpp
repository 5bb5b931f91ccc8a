/*
 * Dresses a menu figure for testing, at random on start and then by hand from two drop-down lists
 * drawn with the immediate GUI. Awake builds the lists from the skin data and has to run before
 * LateUpdate, which draws both in one pass. A row picked in a list calls back into this object,
 * which passes the id to the figure. Every path reaches the figure through one cached lookup and
 * does nothing while the scene has none.
 */
#include "devtools/menu/CharacterMannekenTesting.h"

#include "data/meta/CustomizationContentProvider.h"
#include "data/meta/SkinServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "menu/customization/podium/Mannekens.h"

#include <algorithm>
#include <utility>

namespace VT::DevTools {

namespace {

using Engine::GUI;

// An empty list gives an empty string, which the callers take as nothing to put on. The index
// relies on Range leaving out its upper bound: with three ids it is 0, 1 or 2.
std::string RandomOf(const std::vector<std::string>& ids) {
    if (ids.empty()) {
        return {};
    }
    return ids[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(ids.size())))];
}

} // namespace

// An empty set of items is not taken over, so the list keeps what its declaration gives it.
CharacterMannekenTesting::DropDownList::DropDownList(Engine::Vector2 pivot_, std::vector<std::string> items,
                                                     float width_, float height_,
                                                     std::function<void(const std::string&)> action)
    : pivot(pivot_), width(width_), height(height_), _action(std::move(action)) {
    if (!items.empty()) {
        list = std::move(items);
    }
}

// Draws and handles taps in the same calls, since each Button also reports its press. What lasts
// between passes is whether the list is open, the chosen index and the scroll position.
void CharacterMannekenTesting::DropDownList::Draw() {
    if (list.empty()) {
        return;
    }
    // The pivot marks the right edge of the header. On a screen 1280 wide the body list has its
    // pivot at 980 and covers 780 to 980, and the stuff list follows from 980 to 1180.
    if (GUI::Button({pivot.x - width, pivot.y, width, height}, "")) {
        show = !show;
    }
    if (!show) {
        GUI::Label({pivot.x - width + 20.0F, pivot.y, width, height}, list[static_cast<std::size_t>(indexNumber)]);
        return;
    }
    const float bar = static_cast<float>(Engine::Screen::width()) * 0.04F;
    // The skin is shared, so this width stays in force for scroll views drawn afterwards too. On a
    // screen 1280 wide it comes to about 51.
    GUI::skin().verticalScrollbar.fixedWidth = bar;
    GUI::skin().verticalScrollbarThumb.fixedWidth = bar;
    // Ten rows of 50 need a height of 500; a short list is stretched to the height of the visible
    // window instead.
    const float contentHeight = std::max(dropDownRect.height, height * static_cast<float>(list.size()));
    scrollViewVector = GUI::BeginScrollView({pivot.x - width, pivot.y + height, width, dropDownRect.height},
                                            scrollViewVector, {0.0F, 0.0F, dropDownRect.width, contentHeight});
    GUI::Box({pivot.x, pivot.y, width, contentHeight}, "");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Rows are placed in the scrolled content, counted from its top and not from the screen:
        // with a height of 50, row 3 starts at 150.
        const float top = height * static_cast<float>(i);
        if (GUI::Button({0.0F, top, width, height}, "")) {
            // The loop goes on after a pick, so the remaining rows and the end of the scroll view
            // are still drawn in this pass, and the list appears closed from the next one.
            show = false;
            indexNumber = static_cast<int>(i);
            if (_action) {
                _action(list[i]);
            }
        }
        GUI::Label({5.0F, top, width, height}, list[i]);
    }
    GUI::EndScrollView();
}

std::vector<std::string> CharacterMannekenTesting::BodyIds() {
    std::vector<std::string> ids;
    for (const auto& skin : RegistryData::GetDataList<DataContainers::Customization::SkinServerData>()) {
        if (skin && skin->Slot == DataContainers::Customization::SlotType::Body) {
            ids.push_back(skin->Id);
        }
    }
    return ids;
}

// Read anew on each call, like the body ids. The drop-down lists keep the ids they were given in
// Awake, while the random picks follow the current data.
std::vector<std::string> CharacterMannekenTesting::StuffIds() {
    std::vector<std::string> ids;
    for (const auto& skin : Customization::CustomizationContentProvider::GetSkinList(
             Customization::CustomizationContentProvider::StuffType)) {
        if (skin) {
            ids.push_back(skin->Id);
        }
    }
    return ids;
}

void CharacterMannekenTesting::Awake() {
    const float screenWidth = static_cast<float>(Engine::Screen::width());
    _bodyList.emplace(Engine::Vector2{screenWidth - 300.0F, 50.0F}, BodyIds(), 200.0F, 50.0F,
                      [this](const std::string& id) {
                          if (auto* figure = Figure()) {
                              figure->SetBody(id);
                          }
                      });
    _stuffList.emplace(Engine::Vector2{screenWidth - 100.0F, 50.0F}, StuffIds(), 200.0F, 50.0F,
                       [this](const std::string& id) {
                           if (auto* figure = Figure()) {
                               figure->SetStuff(id);
                           }
                       });
}

void CharacterMannekenTesting::Start() {
    SetManeken();
}

void CharacterMannekenTesting::LateUpdate() {
    if (!_enableGUI) {
        return;
    }
    GUI::BeginPass();
    _bodyList->Draw();
    _stuffList->Draw();
    GUI::EndPass();
}

// Searches the scene only while the cached reference is empty, so a figure that appears later is
// still found. Callers must expect null.
MainMenu::Podium::View::CharacterManneken* CharacterMannekenTesting::Figure() {
    if (!Manneken.Get()) {
        Manneken = Engine::Object::FindObjectOfType<MainMenu::Podium::View::CharacterManneken>(true);
    }
    return Manneken.Get();
}

void CharacterMannekenTesting::SetManeken() {
    auto* figure = Figure();
    if (!figure) {
        return;
    }
    // Our data's male heroes wear the universal rig; asking a pool without the named one would only log it.
    const auto content = Customization::CustomizationContentProvider::Asset();
    // Each link is checked before the next is used, and a missing rig leaves the figure with the
    // one it has. The skins are put on in either case.
    if (content && content->RigsAsset && content->RigsAsset->Get(Rig)) {
        figure->SetRig(Rig);
    }
    RandomBody();
    RandomStuff();
}

void CharacterMannekenTesting::RandomBody() {
    auto* figure = Figure();
    // The id is drawn before the figure is checked, so a random number is used up even when there
    // is no figure to dress. Without ids the figure keeps its present body.
    if (const std::string body = RandomOf(BodyIds()); figure && !body.empty()) {
        figure->SetBody(body);
    }
}

void CharacterMannekenTesting::RandomStuff() {
    auto* figure = Figure();
    if (const std::string stuff = RandomOf(StuffIds()); figure && !stuff.empty()) {
        figure->SetStuff(stuff);
    }
}

void CharacterMannekenTesting::SetSelectedBody() {
    if (auto* figure = Figure()) {
        // The field is passed on as it stands, with no check that it is filled or known, unlike
        // the random choice, which skips an empty id.
        figure->SetBody(selectedBody);
    }
}

void CharacterMannekenTesting::SetSelectedStuff() {
    if (auto* figure = Figure()) {
        figure->SetStuff(selectedStuff);
    }
}

void CharacterMannekenTesting::PlayAnimation() {
    if (auto* figure = Figure()) {
        figure->PlayAnimation(BuyTrigger);
    }
}

} // namespace VT::DevTools
