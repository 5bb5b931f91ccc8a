#pragma once

#include "app/DialogWindowSystem.h"
#include "app/Telemetry.h"
#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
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
} // namespace Engine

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

// A long text, optionally split over several text objects at the block separators.
class DialogWindowContent_ScrollingText : public DialogWindowContent<ScrollingText> {
public:
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::RectTransform> _content;
    std::vector<std::string> _blockSeparators{"\n\n"};

    void Initialize(const ScrollingText& contentValue) override;
    // The text objects in order: `_text`, then the copies made for the further parts.
    const std::vector<Engine::Ref<Engine::Text>>& Texts() const { return _texts; }

private:
    std::vector<Engine::Ref<Engine::Text>> _texts;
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

} // namespace VT::Shell
