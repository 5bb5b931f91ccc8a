/*
 * Shows a list of regions as clickable rows and passes the confirmed one to the host. SetRegions
 * builds the rows. Open copies the host's current region into `_region`, and a row's click
 * overwrites that copy. The marks aren't set by the click itself: OnOpen subscribes
 * OnSelectionChanged to the field's observable, and OnClose unsubscribes it. Open and HideWindow
 * reach those two through the `_onShown` and `_onHidden` hooks, which AddRegionSelectionWindow
 * fills in along with the window's objects.
 */
#include "menu/squads/clans/RegionSelectionWindow.h"

#include "app/audio/UISound.h"
#include "core/observables/NextObservableField.h"
#include "core/util/KLogger.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/squads/clans/ClanWindowParts.h"

#include <cctype>
#include <utility>

namespace VT::MainMenu::Clans {

// OnOpen and OnClose look the field up by the string "_region", so renaming the member means
// changing this entry and both lookups together.
VT_DESCRIBE(RegionSelectionWindow) {
    VT_FIELD(_region);
}

namespace {

using RegionField = DesignPatterns::NextObservables::ObservableField<RegionSelectionWindow, std::string>;

// The cast matters where char is signed: std::isupper is undefined for negative values other than
// EOF, and bytes of a UTF-8 name can be negative.
bool IsUpper(char c) {
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// ---- an item ----

Engine::UIEvent<>* RegionSelectionItem::OnClick() {
    Engine::Button* button = _button.Get();
    return button ? &button->onClick() : nullptr;
}

// Works word by word, split at single spaces: "north america" becomes "North America", and "USA
// west" becomes "USA West". Two spaces in a row give an empty word, which both inner loops skip.
std::string RegionSelectionItem::TitleCase(const std::string& text) {
    std::string result = text;
    std::size_t start = 0;
    while (start < result.size()) {
        // For the last word find returns npos, so the minimum falls back to the text's length.
        const std::size_t end = std::min(result.find(' ', start), result.size());
        bool capitals = false;
        bool lower = false;
        for (std::size_t i = start; i < end; ++i) {
            capitals = capitals || IsUpper(result[i]);
            lower = lower || (IsLetter(result[i]) && !IsUpper(result[i]));
        }
        // A word stays as it is if it has a capital and no lower-case letter, digits and signs not
        // counting. "EU1" is kept, while "eUROPE" becomes "Europe".
        if (!(capitals && !lower)) {
            for (std::size_t i = start; i < end; ++i) {
                const auto c = static_cast<unsigned char>(result[i]);
                result[i] = static_cast<char>(i == start ? std::toupper(c) : std::tolower(c));
            }
        }
        start = end + 1;
    }
    return result;
}

// The raw text is kept beside the title-cased label because selection and confirm compare and send
// the raw one.
void RegionSelectionItem::SetRegion(const std::string& region) {
    _regionRaw = region;
    if (Engine::Text* label = _regionNameText.Get()) {
        label->setText(TitleCase(region));
    }
}

void RegionSelectionItem::ToggleSelectionMarker(bool selected) {
    if (Engine::Image* image = _buttonImage.Get()) {
        image->setSprite(selected ? _selectedSprite : _commonSprite);
    }
    if (Engine::Text* label = _regionNameText.Get()) {
        label->setColor(selected ? _selectedFontColor : _commonFontColor);
    }
}

// ---- the window ----

RegionSelectionWindow* RegionSelectionWindow::Instance() {
    return _instance->Get();
}

// The first live window holds the slot. A later one destroys its own component and returns before
// it can replace the first.
void RegionSelectionWindow::Awake() {
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of RegionSelectionWindow singleton!");
        Engine::Object::Destroy(this);
        return;
    }
    _instance = this;
}

// A window destroyed while open still drops its subscription. The comparison keeps a destroyed
// duplicate from clearing the slot that the first window holds.
void RegionSelectionWindow::OnDestroy() {
    if (_following) {
        OnClose();
    }
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

// With several getter handlers the last in the snapshot answers, and the others aren't called.
std::optional<std::string> RegionSelectionWindow::SelectedRegionRaw() const {
    const auto handlers = RegionRawGetter.Snapshot();
    if (!handlers || handlers->empty()) {
        return std::nullopt;
    }
    return handlers->back()();
}

void RegionSelectionWindow::SelectedRegionRaw(const std::string& value) {
    RegionRawSetter.Invoke(value);
}

// The old rows go even when the root or the template is missing, which leaves the list empty. Rows
// the template fails to make are skipped, so Items() can be shorter than `regions`.
void RegionSelectionWindow::SetRegions(const std::vector<std::string>& regions) {
    for (const auto& item : _regionItems) {
        if (RegionSelectionItem* live = item.Get()) {
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    _regionItems.clear();
    Engine::RectTransform* root = _regionItemsListRoot.Get();
    if (!root || !_regionItemTemplate) {
        return;
    }
    for (const std::string& region : regions) {
        RegionSelectionItem* item = _regionItemTemplate(*root);
        if (!item) {
            continue;
        }
        item->SetRegion(region);
        if (Engine::UIEvent<>* click = item->OnClick()) {
            // The click holds the window through a Ref, so it does nothing once the window is
            // gone, and it holds its own copy of the raw region. It changes just the field; the
            // marks follow through the observable.
            click->AddListener([self = Engine::Ref<RegionSelectionWindow>(this), raw = item->RegionRaw()] {
                if (RegionSelectionWindow* live = self.Get()) {
                    live->_region = raw;
                }
            });
        }
        _regionItems.emplace_back(item);
    }
}

// `_region` is set before `_onShown` runs, because that hook subscribes to the field and the marks
// should start from the host's current region. Without a getter the selection starts as an empty
// string.
void RegionSelectionWindow::Open() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("ShowWindow");
    }
    _region = SelectedRegionRaw().value_or(std::string());
    if (_onShown) {
        _onShown();
    }
}

// Runs from `_onShown`. `_following` records the subscription so that OnDestroy knows whether
// there is one to undo.
void RegionSelectionWindow::OnOpen() {
    if (auto field = RegionField::Get(this, "_region")) {
        const RegionField::Changed handler(this, &RegionSelectionWindow::OnSelectionChanged);
        field->Subscribe(handler).Flush(handler);
        _following = true;
    }
}

void RegionSelectionWindow::OnClose() {
    if (auto field = RegionField::Get(this, "_region")) {
        // The handler from OnOpen was a local, so an equal one is built from the same object and
        // method to unsubscribe it.
        const RegionField::Changed handler(this, &RegionSelectionWindow::OnSelectionChanged);
        field->Unsubscribe(handler).Fake(handler, std::string());
    }
    _following = false;
}

// Goes over all rows, so the earlier choice loses its mark in the same pass. Raw texts are
// compared exactly: two rows with the same region are both marked.
void RegionSelectionWindow::OnSelectionChanged(RegionSelectionWindow*, const std::string&, std::string,
                                               std::string newValue) {
    for (const auto& item : _regionItems) {
        if (RegionSelectionItem* live = item.Get()) {
            live->ToggleSelectionMarker(live->RegionRaw() == newValue);
        }
    }
}

// Without a setter handler the choice is dropped and the window just closes. If no row was
// clicked, the region read at opening is sent back.
void RegionSelectionWindow::OnConfirmButtonPressed() {
    if (!RegionRawSetter.Empty()) {
        SelectedRegionRaw(_region);
    }
    HideWindow();
}

// Serves both the close button and confirm, so either way plays the click sound and ends the
// subscription through `_onHidden`.
void RegionSelectionWindow::HideWindow() {
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot("ui_click_button");
    }
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("HideWindow");
    }
    if (_onHidden) {
        _onHidden();
    }
}

// ---- the window on the menu's canvas ----

namespace {

// No sprites are set on the row, so its mark shows in the label's color: the selected color here
// against the default white.
RegionSelectionItem* RegionItem(Engine::RectTransform& root) {
    Engine::GameObject& row = Engine::CreateUIChild(root.gameObject(), "Region");
    auto* item = row.AddComponent<RegionSelectionItem>();
    item->_buttonImage = row.AddComponent<Engine::Image>();
    item->_button = row.AddComponent<Engine::Button>();
    item->_regionNameText = Engine::CreateUIChild(row, "Name").AddComponent<Engine::Text>();
    item->_selectedFontColor = Engine::Color(1.0F, 0.85F, 0.3F);
    return item;
}

} // namespace

RegionSelectionWindow& AddRegionSelectionWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "RegionSelectionWindow"));
    auto* view = window.AddComponent<RegionSelectionWindow>();
    view->_animator = &AddWindowTriggers(window);

    Engine::GameObject& content = AddPopupContent(window);
    Engine::GameObject& list = Engine::CreateUIChild(content, "Regions");
    list.AddComponent<Engine::VerticalLayoutGroup>();
    view->_regionItemsListRoot = &Engine::RectOf(list);
    view->_regionItemTemplate = RegionItem;
    const Engine::Ref<RegionSelectionWindow> live(view);
    Engine::GameObject& confirm = Engine::CreateUIChild(content, "Confirm");
    confirm.AddComponent<Engine::Image>();
    confirm.AddComponent<Engine::Button>()->onClick().AddListener([live] {
        if (RegionSelectionWindow* shown = live.Get()) {
            shown->OnConfirmButtonPressed();
        }
    });
    Engine::GameObject& close = Engine::CreateUIChild(content, "Close");
    close.AddComponent<Engine::Image>();
    close.AddComponent<Engine::Button>()->onClick().AddListener([live] {
        if (RegionSelectionWindow* shown = live.Get()) {
            shown->HideWindow();
        }
    });

    const Engine::Ref<Engine::GameObject> shownContent(&content);
    // The content is activated before OnOpen, so the rows are already showing when the marks are
    // set. The Refs let the hook run harmlessly after either object is destroyed.
    view->_onShown = [live, shownContent] {
        if (Engine::GameObject* object = shownContent.Get()) {
            object->SetActive(true);
        }
        if (RegionSelectionWindow* shown = live.Get()) {
            shown->OnOpen();
            shown->FinishOpening();
        }
    };
    // Mirrors the opening in reverse: the subscription ends first, then the content is hidden.
    view->_onHidden = [live, shownContent] {
        if (RegionSelectionWindow* shown = live.Get()) {
            shown->OnClose();
            shown->FinishClosing();
        }
        if (Engine::GameObject* object = shownContent.Get()) {
            object->SetActive(false);
        }
    };
    return *view;
}

} // namespace VT::MainMenu::Clans
