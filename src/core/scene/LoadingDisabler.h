#pragma once

#include "engine/core/MonoBehaviour.h"

namespace VT {

// A marker component without behaviour of its own.
class LoadingDisabler : public Engine::MonoBehaviour {};

} // namespace VT
