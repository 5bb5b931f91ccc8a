/*
 * Ties screen components to the language-change event. A component subscribes its own refresh
 * method when it comes alive, runs it once itself, and unsubscribes when destroyed. The refresh
 * reads Localization anew, so a switch needs nothing passed along with the event.
 */
#include "data/localization/LocalizedText.h"

#include "data/localization/Localization.h"
#include "engine/reflect/Delegate.h"

namespace VT {

namespace {

using Handler = Engine::Delegate<void()>;

} // namespace

std::string LocalizedText::Text() const {
    return _label ? _label->text() : std::string();
}

void LocalizedText::SetText(std::string text) {
    if (_label) {
        _label->setText(std::move(text));
    }
}

void LocalizedText::Awake() {
    _label = GetComponent<Engine::Text>();
    Localization::OnLanguageChange() += Handler(this, &LocalizedText::OnSetLanguage);
    // The event reports later changes alone, so the first text is set here, once the label has
    // been found.
    OnSetLanguage();
}

void LocalizedText::OnDestroy() {
    // The delegate is built anew, so removal relies on an equal target and method, not on a kept
    // handle.
    Localization::OnLanguageChange() -= Handler(this, &LocalizedText::OnSetLanguage);
}

void LocalizedText::OnSetLanguage() {
    SetText(Localization::Text[Key]);
}

void Localizator::Awake() {
    Localization::OnLanguageChange() += Handler(this, &Localizator::OnSetLanguage);
    OnSetLanguage();
}

void Localizator::OnDestroy() {
    Localization::OnLanguageChange() -= Handler(this, &Localizator::OnSetLanguage);
}

void Localizator::OnSetLanguage() {
    for (TextLoc& entry : TextList) {
        if (Engine::Text* label = entry.Text.Get()) {
            label->setText(Localization::GetKeyExists(entry.Key) ? Localization::GetText(entry.Key) : entry.Key);
        }
    }
}

void LocalizatorDisplay::Start() {
    CheckDisplay();
    Localization::OnLanguageChange() += Handler(this, &LocalizatorDisplay::CheckDisplay);
}

void LocalizatorDisplay::OnDestroy() {
    Localization::OnLanguageChange() -= Handler(this, &LocalizatorDisplay::CheckDisplay);
}

void LocalizatorDisplay::CheckDisplay() {
    const std::string& selected = Localization::SelectedLanguage();
    for (const auto& [language, objects] : {std::pair<const char*, const Objects*>{"English", &_engObjects},
                                            {"Russian", &_rusObjects},
                                            {"Thai", &_thaiObjects}}) {
        // An object belongs in one list only: were it in two, the later list would decide. A
        // selected language that is none of the three hides all the objects.
        for (const auto& object : *objects) {
            if (Engine::GameObject* gameObject = object.Get()) {
                gameObject->SetActive(selected == language);
            }
        }
    }
}

} // namespace VT
