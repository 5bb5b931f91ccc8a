/*
 * Fills the content blocks of a dialog from the data each one is given. The window instantiates a
 * block and calls Initialize, which writes into whichever views the template has wired up and
 * skips the missing ones. Two blocks go on working afterwards: the scrolling text switches its
 * inertia on by a delayed Invoke, and the maintenance notice runs a coroutine that redraws its
 * timer. The maintenance block reads its source only from Start on, so Initialize has to come
 * before that.
 */
#include "menu/shell/DialogWindowContent.h"

#include "core/util/TimeUtils.h"
#include "data/localization/Localization.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "profile/model/DailyQuestModels.h"

namespace VT::Shell {

// Invoke names TurnOnInertia by a string, so the method, this entry and the string in Initialize
// have to be renamed together.
VT_DESCRIBE(DialogWindowContent_ScrollingText) {
    VT_METHOD(TurnOnInertia);
}

namespace {
// The scroll view settles after the block has been laid out.
constexpr float InertiaDelay = 0.2F;
} // namespace

std::string UnescapeLineBreaks(std::string text) {
    // The pair shrinks to one character, so the search goes on just past the new break: in the
    // four characters a, backslash, n, b the match is at 1, the text becomes three characters and
    // the next search starts at 2.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

void DialogWindowContent_Text::Initialize(const std::string& contentValue) {
    if (Engine::Text* text = _text.Get()) {
        text->setText(UnescapeLineBreaks(contentValue));
    }
}

namespace {

// The parts between separators, empty ones dropped.
std::vector<std::string> Split(const std::string& text, const std::vector<std::string>& separators) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Equality is allowed because a separator at the very end leaves start equal to the size;
    // substr then gives an empty part, which is dropped. With one separator of two line breaks,
    // "a", four breaks, "b" is cut at 1 and 3, giving "a" and "b".
    while (start <= text.size()) {
        std::size_t next = std::string::npos;
        std::size_t length = 0;
        for (const std::string& separator : separators) {
            // An empty separator would match at start without moving it on, and the loop would
            // never end.
            if (separator.empty()) {
                continue;
            }
            const std::size_t at = text.find(separator, start);
            // The nearest separator wins, and the earlier listed one on a tie. npos is the largest
            // size_t, so a separator that isn't found never passes this test.
            if (at < next) {
                next = at;
                length = separator.size();
            }
        }
        std::string part = text.substr(start, next == std::string::npos ? std::string::npos : next - start);
        if (!part.empty()) {
            parts.push_back(std::move(part));
        }
        if (next == std::string::npos) {
            break;
        }
        start = next + length;
    }
    return parts;
}

} // namespace

void DialogWindowContent_ScrollingText::Initialize(const ScrollingText& contentValue) {
    _scrollRect = gameObject().GetComponent<Engine::ScrollRect>();
    _transform = dynamic_cast<Engine::RectTransform*>(&transform());
    if (Engine::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->setInertia(false);
        scroll->setVerticalNormalizedPosition(1.0F);
    }
    // Scheduled whatever the text: the view must not stay without inertia. Invokes run on the dialog's
    // closed object too.
    Invoke("TurnOnInertia", InertiaDelay);
    Engine::Text* text = _text.Get();
    if (!text) {
        return;
    }
    _texts = {_text};
    const std::string whole = UnescapeLineBreaks(contentValue.Text);
    if (contentValue.SplitTextToSeveralTextObjects) {
        const std::vector<std::string> parts = Split(whole, _blockSeparators);
        // Text that is empty or made only of separators yields no parts, and front() on an empty
        // vector is undefined.
        text->setText(parts.empty() ? std::string() : parts.front());
        const std::string separator = _blockSeparators.empty() ? std::string() : _blockSeparators.front();
        for (std::size_t i = 1; i < parts.size(); ++i) {
            // A rect of its own, placed as the original, so the copy wraps and stacks like it.
            Engine::GameObject& copy = Engine::CreateUIObject(text->gameObject().name(), text->transform().parent());
            if (const Engine::RectTransform* original = text->rectTransform()) {
                // The cast is unchecked: it relies on CreateUIObject giving the copy a
                // RectTransform.
                auto& rect = static_cast<Engine::RectTransform&>(copy.transform());
                rect.setAnchorMin(original->anchorMin());
                rect.setAnchorMax(original->anchorMax());
                rect.setPivot(original->pivot());
                rect.setSizeDelta(original->sizeDelta());
            }
            auto* copied = copy.AddComponent<Engine::Text>();
            copied->setFontSize(text->fontSize());
            copied->setRichText(text->richText());
            copied->setAlignment(text->alignment());
            copied->setText(parts[i] + separator);
            _texts.emplace_back(copied);
        }
    } else {
        text->setText(whole);
    }
    if (contentValue.TextAlignment) {
        text->setAlignment(static_cast<Engine::TextAlignment>(*contentValue.TextAlignment));
    }
    if (Engine::RectTransform* content = _content.Get(); content && contentValue.ContentPivot) {
        content->setPivot({contentValue.ContentPivot->first, contentValue.ContentPivot->second});
    }
}

void DialogWindowContent_ScrollingText::TurnOnInertia() {
    Engine::ScrollRect* scroll = _scrollRect.Get();
    if (!scroll) {
        return;
    }
    scroll->setInertia(true);
    const Engine::Text* text = _text.Get();
    const Engine::RectTransform* own = _transform.Get();
    // Equal heights count as fitting, so a text of 300 in a block of 300 is clamped, as is a block
    // whose text or rect is gone.
    if (text && own && text->preferredHeight() > own->rect().height) {
        scroll->setMovementType(Engine::ScrollRect::MovementType::Elastic);
        scroll->setVerticalNormalizedPosition(1.0F);
    } else {
        scroll->setMovementType(Engine::ScrollRect::MovementType::Clamped);
    }
}

void DialogWindowContent_Quest::Initialize(const Models::DailyQuestModel& contentValue) {
    // Without a record the icon and name stay as the template has them; the description comes from
    // the model and is still set.
    const auto record = RegistryData::GetDataById<DataContainers::DailyQuestServerData>(contentValue.Id);
    if (Engine::Image* icon = _iconImage.Get(); icon && record) {
        icon->setSprite(record->Icon);
    }
    if (Engine::Text* name = _nameText.Get(); name && record) {
        name->setText(Localization::GetText(record->Name));
    }
    if (Engine::Text* description = _descText.Get()) {
        description->setText(contentValue.GetLocalizedDescription());
    }
}

void DialogWindowContent_Player::Initialize(const ShortProfileModel& contentValue) {
    if (Engine::Image* avatar = _avatarImage.Get()) {
        if (const auto avatars = RecordsRegistryData::AvatarList()) {
            avatar->setSprite(avatars->GetAvatar(contentValue.AvatarId));
        }
    }
    // A nickname is the player's own text: it never becomes markup.
    if (Engine::Text* name = _playerNameText.Get()) {
        name->setText(Engine::TextMarkup::Escape(contentValue.Nickname));
    }
    if (Engine::Text* level = _playerLevelText.Get()) {
        level->setText(std::to_string(contentValue.Level + 1));
    }
    if (Engine::Text* rating = _playerRatingText.Get()) {
        // The tag has to reach the text unescaped; what follows is only a number, so it can't add
        // markup of its own.
        rating->setText("<sprite=0>" + std::to_string(contentValue.RealRating));
    }
}

void DialogWindowContent_Player::HideRatingVisibility() {
    if (Engine::Text* rating = _playerRatingText.Get()) {
        rating->gameObject().SetActive(false);
    }
    if (Engine::GameObject* background = _playerRatingBackground.Get()) {
        background->SetActive(false);
    }
}

// The reason matters only during Maintenance and is compared exactly, case included; anything but
// "update" and "balance", an empty reason too, gets the key ending in ONE.
std::string DialogWindowContent_Maintenance::DescriptionKey(ServicesStatus status, std::string_view reason) {
    switch (status) {
    case ServicesStatus::Maintenance:
        if (reason == "update") {
            return "ID_TECHWIN_BREAK_TXT_INFO_TWO";
        }
        return reason == "balance" ? "ID_TECHWIN_BREAK_TXT_INFO_THREE" : "ID_TECHWIN_BREAK_TXT_INFO_ONE";
    case ServicesStatus::Broken:
        return "ID_TECHWIN_BREAK_TXT_INFO";
    default:
        return {};
    }
}

// A start that can't be parsed gives zero. For a start of 12:00 and 3600 seconds the end is 13:00:
// at 12:40 the result is 20 minutes, at 13:05 zero rather than a negative span. Before the start
// it also includes the wait, so 11:50 gives 70 minutes.
TimeSpan DialogWindowContent_Maintenance::Remaining(std::string_view start, std::int64_t durationSeconds,
                                                    const DateTime& now) {
    const std::optional<DateTime> begins = TimeUtils::TryInnerTimeToUtc(start);
    if (!begins) {
        return TimeSpan();
    }
    const DateTime end = begins->AddSeconds(static_cast<double>(durationSeconds));
    return end < now ? TimeSpan() : end - now;
}

void DialogWindowContent_Maintenance::Start() {
    if (_content) {
        const std::string key =
            DescriptionKey(_content->ServicesStatus().Value(), _content->MaintenanceReason().Value());
        if (Engine::Text* description = _descriptionText.Get()) {
            description->setText(key.empty() ? std::string() : Localization::GetText(key));
        }
    }
    StartCoroutine(Timer());
}

Engine::Task<> DialogWindowContent_Maintenance::Timer() {
    while (true) {
        ShowTimer();
        co_await Engine::WaitForSecondsRealtime(1.0);
    }
}

void DialogWindowContent_Maintenance::ShowTimer() {
    Engine::Text* timer = _timerText.Get();
    if (_content && _content->ServicesStatus().Value() == ServicesStatus::Maintenance) {
        const TimeSpan left = Remaining(_content->MaintenanceStartTime().Value(),
                                        _content->MaintenanceDurationSeconds().Value(), DateTime::UtcNow());
        std::string text = Localization::GetText("ID_TECHWIN_BREAK_TXT_TIME");
        for (const auto& [placeholder, value] :
             {std::pair{std::string("{0}"), left.Hours()}, std::pair{std::string("{1}"), left.Minutes()}}) {
            // Digits can't contain a placeholder, so searching from the beginning each time still
            // ends. With 1 hour 5 minutes left, {0} becomes 1 and {1} becomes 5, unpadded.
            for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder)) {
                text.replace(at, placeholder.size(), std::to_string(value));
            }
        }
        if (timer) {
            timer->setText(text);
        }
        return;
    }
    if (timer) {
        timer->setText({});
    }
    // Tested because this branch can run every second and the background needs hiding only once.
    if (Engine::GameObject* background = _timerBackground.Get(); background && background->activeSelf()) {
        background->SetActive(false);
    }
}

} // namespace VT::Shell
