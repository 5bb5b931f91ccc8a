#pragma once

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

namespace Engine {

// Waits until the first of two started tasks has ended (finished, failed or been stopped) and gives which:
// 0 for the first, 1 for the second; 0 when both have (or either handle never ran). Checked when awaited
// and then once per frame with the other waits. The other task is left running.
//
//   TaskHandle timeout = StartCoroutine(Delay(3.0));
//   TaskHandle probe = StartCoroutine(Probe());
//   if (co_await WhenAny(timeout, probe) == 0) { ... timed out; the probe runs on ... }
Task<int> WhenAny(TaskHandle first, TaskHandle second);

} // namespace Engine
