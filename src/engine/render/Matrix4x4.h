#pragma once

// Matrix4x4 lives in engine/math; this path stays for existing includes.
#include "engine/math/Matrix4x4.h"
