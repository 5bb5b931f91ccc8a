#pragma once

// Screen components that keep interface texts and language-specific decorations in step with the
// selected language: each refreshes when it comes alive and on every language change, and stops
// listening when destroyed (a disabled or inactive one still refreshes).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace VT {

// Fills the label on its own object with the text of one key (the key itself when it has none).
class LocalizedText : public Engine::Component {
public:
    explicit LocalizedText(std::string key) : Key(std::move(key)) {}

    std::string Key;

    // The label's current text.
    std::string Text() const;
    void SetText(std::string text);

    void OnSetLanguage();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Text> _label;
};

// Fills several labels, each from its key.
class Localizator : public Engine::Component {
public:
    struct TextLoc {
        std::string Key;
        Engine::Ref<Engine::Text> Text;
    };

    explicit Localizator(std::vector<TextLoc> textList) : TextList(std::move(textList)) {}

    std::vector<TextLoc> TextList;

    // Entries whose label is gone are skipped.
    void OnSetLanguage();

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Shows only the objects of the selected language.
class LocalizatorDisplay : public Engine::MonoBehaviour {
public:
    using Objects = std::vector<Engine::Ref<Engine::GameObject>>;

    LocalizatorDisplay(Objects engObjects, Objects rusObjects, Objects thaiObjects)
        : _engObjects(std::move(engObjects)), _rusObjects(std::move(rusObjects)), _thaiObjects(std::move(thaiObjects)) {
    }

    void CheckDisplay();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Objects _engObjects;
    Objects _rusObjects;
    Objects _thaiObjects;
};

} // namespace VT
