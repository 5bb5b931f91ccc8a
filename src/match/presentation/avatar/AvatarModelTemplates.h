#pragma once

// The avatar's model templates in this world: one rig template per rig entry of the customization data,
// and the in-match and menu part templates of every body and weapon skin (a skinned body bound to its own copy
// of the skeleton, a weapon mesh), each carrying its component link. Also the avatar's in-match animation controller,
// with the parameter names the avatar's presentation sets.

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class AnimatorController;
}

namespace VT::DataContainers {
class ComponentMetaHolder;
}

namespace VT::Customization::AvatarModelTemplates {

// The bone names of every rig, in the rig's bone order.
const std::vector<std::string_view>& BoneNames();
// Registers what is not registered yet in this world, the parts as the metas describe them. The holder is
// passed, not looked up: a scene build wakes it (and makes it the instance) only once the build ends.
void Register(DataContainers::ComponentMetaHolder& metas);
// The one-shot that the melee swing's clip asks the rig's sound player to play, attached to the rig.
inline constexpr std::string_view StaffSwingEvent = "event:/PLAYER/avatar/staff_swing";
// The controller the rigs play when their data names none (one per world).
std::shared_ptr<const Engine::AnimatorController> InGameController();

} // namespace VT::Customization::AvatarModelTemplates
