#pragma once

#include "engine/reflect/Delegate.h"

#include <span>
#include <string>

namespace VT::Detail {

// "Method: {0}; Target: {1}\n" for each handler: the full name of the class declaring its function and
// the text of the object it is bound to (empty when none).
std::string SubscriberLines(std::span<const Engine::HandlerInfo> handlers);

} // namespace VT::Detail
