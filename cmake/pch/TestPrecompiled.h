// Precompiled once for every test program (cmake/VtPrecompiled.cmake): GoogleTest and GoogleMock, the
// standard headers and the engine headers that most tests include. A test still includes what it uses.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LibraryPrecompiled.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/PlayerLoop.h"
