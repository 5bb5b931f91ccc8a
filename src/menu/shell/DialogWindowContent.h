#pragma once

#include "app/DialogWindowSystem.h"
#include "app/Telemetry.h"
#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "profile/model/ShortProfileModel.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Text;
class RectTransform;
class ScrollRect;
} // namespace Engine

namespace VT::Models {
class DailyQuestModel;
}

namespace VT::Shell {

// "\n" written as the two characters backslash and n becomes a line break.
std::string UnescapeLineBreaks(std::string text);

// One block of a dialog's content, initialised with its element.
template <class T> class DialogWindowContent : public Engine::MonoBehaviour {
public:
    virtual void Initialize(const T& contentValue) = 0;
};

// A text block: the content text and the footer text.
class DialogWindowContent_Text : public DialogWindowContent<std::string> {
public:
    Engine::Ref<Engine::Text> _text;
    void Initialize(const std::string& contentValue) override;
};

// A long text, optionally split over several text objects at the block separators. Its scroll view starts
// at the top without inertia; 0.2 s later inertia comes on, and the view is elastic (and back at the top)
// only when the text is taller than the block, clamped otherwise.
class DialogWindowContent_ScrollingText : public DialogWindowContent<ScrollingText> {
    VT_REFLECTABLE(DialogWindowContent_ScrollingText);

public:
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::RectTransform> _content;
    std::vector<std::string> _blockSeparators{"\n\n"};

    void Initialize(const ScrollingText& contentValue) override;
    void TurnOnInertia();
    // The text objects in order: `_text`, then the copies made for the further parts.
    const std::vector<Engine::Ref<Engine::Text>>& Texts() const { return _texts; }

private:
    std::vector<Engine::Ref<Engine::Text>> _texts;
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    Engine::Ref<Engine::RectTransform> _transform;
};

// A player's short profile: avatar, name (shown as typed), level counted from one, and rating.
class DialogWindowContent_Player : public DialogWindowContent<ShortProfileModel> {
public:
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Text> _playerNameText;
    Engine::Ref<Engine::Text> _playerLevelText;
    Engine::Ref<Engine::Text> _playerRatingText;
    Engine::Ref<Engine::GameObject> _playerRatingBackground;

    void Initialize(const ShortProfileModel& contentValue) override;
    void HideRatingVisibility();
};

// The maintenance notice: why the services are down and, during maintenance, how long is left, counted
// down every real second.
class DialogWindowContent_Maintenance : public DialogWindowContent<ITelemetry*> {
public:
    Engine::Ref<Engine::Text> _descriptionText;
    Engine::Ref<Engine::Text> _timerText;
    Engine::Ref<Engine::GameObject> _timerBackground;

    void Initialize(ITelemetry* const& contentValue) override { _content = contentValue; }
    // The description's key for a status and reason; empty for Online.
    static std::string DescriptionKey(ServicesStatus status, std::string_view reason);
    // The time left of a maintenance that starts at `start` (inner time) and lasts `durationSeconds`; zero
    // once it has ended.
    static TimeSpan Remaining(std::string_view start, std::int64_t durationSeconds, const DateTime& now);

protected:
    void Start() override;

private:
    Engine::Task<> Timer();
    void ShowTimer();

    ITelemetry* _content = nullptr;
};

// A daily quest: its icon, name and description with its objective.
class DialogWindowContent_Quest : public DialogWindowContent<Models::DailyQuestModel> {
public:
    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _descText;

    void Initialize(const Models::DailyQuestModel& contentValue) override;
};

} // namespace VT::Shell
