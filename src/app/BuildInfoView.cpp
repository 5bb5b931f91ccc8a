/*
 * Fills a text once with the build version, the user id or both, then fades it in. Start launches
 * the Show coroutine, which waits for the profile holder and then its profile, and lets Format
 * build the line. Later profile changes are not followed.
 */
#include "app/BuildInfoView.h"

#include "backend/client/BackendSettings.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/util/TextFormat.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT {

std::string BuildInfoView::Format(BuildInfoViewMode mode, const std::string& format, const std::string& version,
                                  const std::string& userId) {
    std::optional<std::string> text;
    switch (mode) {
    case BuildInfoViewMode::Full:
        text = TryFormatValues(format, version, userId);
        break;
    case BuildInfoViewMode::BuildOnly:
        text = TryFormatValues(format, version);
        break;
    case BuildInfoViewMode::ProfileOnly:
        text = TryFormatValues(format, userId);
        break;
    }
    return text.value_or(std::string());
}

void BuildInfoView::Start() {
    StartCoroutine(Show());
}

Engine::Task<> BuildInfoView::Show() {
    Engine::WaitUntil holderMade([] { return Profile::Instance() != nullptr; });
    co_await holderMade;
    // A holder that goes away also ends this wait, which would otherwise never finish; the holder
    // is therefore fetched and tested again below.
    Engine::WaitUntil profileThere([] {
        const Profile* holder = Profile::Instance();
        return !holder || holder->CurrentProfile() != nullptr;
    });
    co_await profileThere;
    const Profile* holder = Profile::Instance();
    Engine::Text* text = BuildInfoText.Get();
    if (!holder || !text) {
        co_return;
    }
    const RequestManager* requests = ServiceManager::GetRequestManager();
    const std::string version =
        requests ? requests->Settings().ApplicationVersion : BackendSettings{}.ApplicationVersion;
    // Only the alpha is changed, so the text keeps its colour and the fade starts from invisible.
    Engine::Color color = text->color();
    color.a = 0.0F;
    text->setColor(color);
    text->setText(Format(Mode, BuildInfoTextFormat, version, holder->CurrentProfile()->UserId));
    Engine::Tweens::FadeTo(*text, FadeTo, FadeDuration);
}

} // namespace VT
