#pragma once

// Badges of the current player: the avatar and the nickname, following the profile object that was current when
// the badge started (a later switch of the current profile is not followed).

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Image;
class InputField;
class Text;
} // namespace Engine

namespace VT {
class ProfileModel;
}

namespace VT::View {

class AvatarIcon : public Engine::MonoBehaviour {
public:
    std::shared_ptr<ProfileModel> _profile;
    Engine::Ref<Engine::Image> _avatarImage;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void AvatarChanged(std::int32_t oldValue, std::int32_t newValue);
};

class NicknameIcon : public Engine::MonoBehaviour {
public:
    std::shared_ptr<ProfileModel> _profile;
    Engine::Ref<Engine::Text> _nicknameText;
    Engine::Ref<Engine::InputField> _inputField;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void NicknameChanged(std::string oldValue, std::string newValue);
    void Write(const std::string& nickname);
};

} // namespace VT::View
