#pragma once

// A card's buff labels in its information cell: tapping one dims the others and opens its explanation; lifting a
// finger anywhere, a moment after the press, closes it.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sequence;
class Text;
class Transform;
} // namespace Engine

namespace VT::MainMenu {

// One buff label.
class CardInfoBuff : public Engine::MonoBehaviour {
public:
    Engine::Event<void(CardInfoBuff*, Engine::Vector3, const std::string&)> OnBuffPressedEvent;
    Engine::Ref<Engine::Image> _backgroundImage;
    Engine::Color _red{1, 1, 1, 1};
    Engine::Color _green{1, 1, 1, 1};
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::GameObject> _unselectBack;

    void SetData(int color, const std::string& nameId, const std::string& infoId);
    void SetSelection(bool enabled);
    // The label's button.
    void OnBuffPressed();
    bool Dimmed() const;

private:
    std::string _infoId;
};

// The explanation of a pressed buff, shown at the label: the panel fades in and out, and switching to another buff
// cross-fades the text.
class BuffInfoPanelView : public Engine::MonoBehaviour {
public:
    static constexpr float TextFadeSeconds = 0.1F;

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _panelRectTransform;
    Engine::Ref<Engine::Text> _infoText;
    float _appearanceTime = 0.2F;

    bool PanelOpened() const;
    bool TextDisappearing() const;
    void ShowInfo(const Engine::Vector3& position, const std::string& buffInfoId);
    void Hide();
    const std::optional<std::string>& CurrentBuffId() const { return _currentBuffId; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> ShowText(std::string key);
    void StopText();
    void LanguageChanged();

    std::shared_ptr<Engine::Sequence> _textAppearance, _textDisappear;
    std::optional<Engine::TaskHandle> _textTask;
    std::optional<std::string> _currentBuffId;
};

// The pooled buff labels of a cell.
class CardBuffsViewController : public Engine::MonoBehaviour {
public:
    static constexpr const char* LabelTemplate = "Prefabs/UI/CardInfo/CardInfoBuff";
    static constexpr std::size_t PoolSize = 8;
    // A lift this soon after the press is the press's own and leaves the explanation open.
    static constexpr float TipCloseDelay = 0.1F;

    Engine::Ref<Engine::Transform> _statsContainer;
    Engine::Ref<BuffInfoPanelView> _infoPanel;

    void Init(const std::shared_ptr<DataContainers::WeaponCardServerData>& card);
    void Clear();
    void SelectAll();
    void OnBuffPressed(CardInfoBuff* label, Engine::Vector3 position, const std::string& key);
    const std::vector<CardInfoBuff*>& Buffs() const { return _buffsList; }
    std::size_t PooledCount() const { return _buffsPool.size(); }

protected:
    void Start() override;
    void OnEnable() override { SelectAll(); }
    void Update() override;
    void OnDestroy() override;

private:
    CardInfoBuff* Take();
    void Return(CardInfoBuff* label);

    std::shared_ptr<DataContainers::WeaponCardServerData> _cardServerData;
    std::vector<CardInfoBuff*> _buffsList;
    std::vector<CardInfoBuff*> _buffsPool;
    bool _triggerCloseBuffInfo = false;
    float _lastTimeTipAppear = -1;
};

} // namespace VT::MainMenu
