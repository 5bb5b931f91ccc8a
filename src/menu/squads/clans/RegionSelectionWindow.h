#pragma once

// The menu's one window for picking a clan region from a list. It keeps no region of its own between uses:
// its host hands it the list, a getter of the current region and a setter for the chosen one; the window reads
// the current region when it opens and hands the chosen one back on confirm. Its marks follow the selection
// through the polled observable of `_region`.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UIEvent.h"
#include "menu/shell/RegisteringPanelController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
} // namespace Engine

namespace VT::MainMenu::Clans {

class RegionSelectionItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _regionNameText;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Image> _buttonImage;
    std::shared_ptr<Engine::Sprite> _selectedSprite;
    std::shared_ptr<Engine::Sprite> _commonSprite;
    Engine::Color _selectedFontColor = Engine::Color::white;
    Engine::Color _commonFontColor = Engine::Color::white;

    const std::string& RegionRaw() const { return _regionRaw; }
    // The button's clicks; none without a button.
    Engine::UIEvent<>* OnClick();
    void SetRegion(const std::string& region);
    void ToggleSelectionMarker(bool selected);

    // Each word's first letter upper-case and the others lower-case; a word all in capitals stays.
    static std::string TitleCase(const std::string& text);

private:
    std::string _regionRaw;
};

class RegionSelectionWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
    VT_REFLECTABLE(RegionSelectionWindow);

public:
    static RegionSelectionWindow* Instance();

    // Set by the host: every setter handler gets the confirmed region; the getter answers with its last handler.
    Engine::Event<void(const std::string&)> RegionRawSetter;
    Engine::Event<std::string()> RegionRawGetter;

    Engine::Ref<Engine::Animator> _animator;
    // Makes one item under the root.
    std::function<RegionSelectionItem*(Engine::RectTransform& root)> _regionItemTemplate;
    Engine::Ref<Engine::RectTransform> _regionItemsListRoot;
    // The scene's steps behind the animator's show and hide: they call OnOpen and OnClose.
    std::function<void()> _onShown;
    std::function<void()> _onHidden;

    // The selection in the window; polled while the window is open.
    std::string _region;

    // None without a getter.
    std::optional<std::string> SelectedRegionRaw() const;
    void SelectedRegionRaw(const std::string& value);

    void SetRegions(const std::vector<std::string>& regions);
    void Open();
    void OnOpen();
    void OnClose();
    void FinishOpening() {}
    void FinishClosing() {}
    void OnConfirmButtonPressed();

    bool CanBeHided() const override { return true; }
    void HideWindow() override;

    const std::vector<Engine::Ref<RegionSelectionItem>>& Items() const { return _regionItems; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSelectionChanged(RegionSelectionWindow* sender, const std::string& field, std::string oldValue,
                            std::string newValue);

    std::vector<Engine::Ref<RegionSelectionItem>> _regionItems;
    bool _following = false;
    static inline Engine::PerWorld<Engine::Ref<RegionSelectionWindow>> _instance;
};

// The window on the menu's canvas, hidden until a host opens it.
RegionSelectionWindow& AddRegionSelectionWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Clans
