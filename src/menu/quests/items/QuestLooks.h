#pragma once

// The looks the quest screens share: a quest row's background by quest type, the dimming overlay of a row,
// and the text bubble that shows a quest's beginner tip and the info texts of the chest and the gift.

#include "data/meta/DailyQuestServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sequence;
class Sprite;
class Text;
} // namespace Engine

namespace VT::DataContainers {

struct QuestViewResourcesData {
    Engine::Color QuestBgColor{1.0F, 1.0F, 1.0F, 1.0F};
    std::shared_ptr<Engine::Sprite> FrameBg;
    std::shared_ptr<Engine::Sprite> TitleBgTop;
    std::shared_ptr<Engine::Sprite> TitleBgTopLeft;
    std::shared_ptr<Engine::Sprite> ProgressBgBottom;
    Engine::Color ProgressBgBottomRight{1.0F, 1.0F, 1.0F, 1.0F};
};

// The pictures and colours of a quest row by quest type.
class QuestViewResources {
public:
    QuestViewResourcesData BeginnerQuestResources;
    QuestViewResourcesData StandartQuestResources;
    QuestViewResourcesData SpecialQuestResources;

    // Beginner and Special have their own sets; any other value is a standard quest.
    const QuestViewResourcesData& GetData(DailyQuestType type) const;
};

} // namespace VT::DataContainers

class QuestBackgroundView : public Engine::MonoBehaviour {
public:
    std::shared_ptr<VT::DataContainers::QuestViewResources> _resources;
    std::vector<Engine::Ref<Engine::Image>> _frameImages;
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::Image> _titleBgTop;
    Engine::Ref<Engine::Image> _titleBgTopLeft;
    Engine::Ref<Engine::Image> _progressBgBottom;
    Engine::Ref<Engine::Image> _progressBgBotRight;

    void UpdateView(VT::DataContainers::DailyQuestType questType);
    void SetBeginnersBg() { UpdateView(VT::DataContainers::DailyQuestType::Beginner); }
    void SetStandartBg() { UpdateView(VT::DataContainers::DailyQuestType::Standart); }
    void SetSpecialBg() { UpdateView(VT::DataContainers::DailyQuestType::Special); }
};

// Dims a row while a tip about it is open.
class QuestTipOverlayView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _overlayImage;
    float _fadeAlpha = 0.6F;
    float _fadeDuration = 0.2F;
    float _appearDuration = 0.1F;

    void PlayFade();
    void PlayAppear();

private:
    void FadeTo(float alpha, float duration);
};

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

class QuestTipTextBox : public Engine::MonoBehaviour {
public:
    static constexpr float FadeInDuration = 0.1F;

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::GameObject> _leftArrow;
    Engine::Ref<Engine::GameObject> _rightArrow;
    Engine::Ref<Engine::Text> _text;
    Engine::Event<void()> OnTipClosed;

    // A quest's beginner tip.
    void Show(const Engine::Vector3& position, const DataContainers::DailyQuestServerData& data);
    void Show(const Engine::Vector3& position, std::string_view tipsKey);
    // Fades in only; the position is not used.
    void Show(const Engine::Vector3& position);
    // Opens to the left of a point on the right half of the screen, else to its right.
    void SetPosition(const Engine::Vector3& position);
    void SetText(std::string_view textKey);
    void Hide();

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Sequence> _fadeIn;
};

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
