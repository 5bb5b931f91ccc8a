#pragma once

// The common base a social service's scene object would carry; no service derives from it yet.

#include "engine/core/MonoBehaviour.h"

namespace VT::Social {

class SocialServiceBase : public Engine::MonoBehaviour {};

} // namespace VT::Social
