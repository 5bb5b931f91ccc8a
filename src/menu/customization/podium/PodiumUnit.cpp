#include "menu/customization/podium/PodiumUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "menu/customization/podium/Mannekens.h"

#include <string>

namespace VT::MainMenu::Podium {

namespace {

Engine::GameObject& Child(Engine::GameObject& parent, std::string name) {
    Engine::GameObject& object = Engine::GameObject::Create(std::move(name));
    object.transform().SetParent(&parent.transform(), false);
    return object;
}

View::CharacterManneken& AddHero(Engine::GameObject& content, std::string name) {
    Engine::GameObject& hero = Child(content, std::move(name));
    auto* figure = hero.AddComponent<View::CharacterManneken>();
    figure->_contentRoot = &Child(hero, "ContentRoot").transform();
    figure->_characterHolder = figure->_contentRoot;
    figure->_rigHolder = figure->_contentRoot;
    return *figure;
}

// A stage and its content root, inactive until the stage renders.
Engine::GameObject& AddContent(Engine::GameObject& root, std::string id) {
    Engine::GameObject& content = Child(Child(root, std::move(id)), "Content");
    content.SetActive(false);
    return content;
}

} // namespace

Engine::GameObject& AddPodiums(Engine::GameObject& menuCanvas) {
    Engine::GameObject& root = Child(menuCanvas, "Podiums");
    Engine::GameObject& squad = AddContent(root, "Squad");
    for (int i = 0; i < 3; ++i) {
        AddHero(squad, "Character" + std::to_string(i));
    }
    Engine::GameObject& preview = AddContent(root, "Preview");
    AddHero(preview, "Character");
    Engine::GameObject& weapon = Child(preview, "Weapon");
    auto* figure = weapon.AddComponent<View::WeaponManneken>();
    figure->_contentRoot = &Child(weapon, "ContentRoot").transform();
    figure->_weaponRoot = figure->_contentRoot;
    return root;
}

} // namespace VT::MainMenu::Podium
