// Precompiled once for every library above the engine (cmake/VtPrecompiled.cmake): the standard headers and
// the engine headers that most of their files include. A file still includes what it uses; this only saves
// parsing the same headers in every file. Add a header only when most libraries' files include it.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/json/DataAsset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/tasks/Task.h"
