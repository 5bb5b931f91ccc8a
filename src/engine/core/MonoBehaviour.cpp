#include "engine/core/MonoBehaviour.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace Engine {

TaskHandle MonoBehaviour::StartCoroutine(Task<> task) {
    return Detail::World::Of(*this).StartCoroutine(*this, std::move(task));
}

void MonoBehaviour::StopCoroutine(const TaskHandle& handle) {
    if (TaskScheduler* scheduler = Detail::World::Of(*this).Scheduler()) {
        scheduler->Stop(handle);
    }
}

void MonoBehaviour::StopAllCoroutines() {
    if (TaskScheduler* scheduler = Detail::World::Of(*this).Scheduler()) {
        scheduler->StopOwner(static_cast<TaskOwner>(GetInstanceID()));
    }
}

void MonoBehaviour::Invoke(std::string_view methodName, float time) {
    Detail::World::Of(*this).AddInvoke(*this, methodName, time, -1.0F);
}

void MonoBehaviour::InvokeRepeating(std::string_view methodName, float time, float repeatRate) {
    if (!(repeatRate > 0.0F)) {
        Log::Error("InvokeRepeating: the repeat rate of " + std::string(methodName) + " must be positive, got " +
                   std::to_string(repeatRate));
        return;
    }
    Detail::World::Of(*this).AddInvoke(*this, methodName, time, repeatRate);
}

void MonoBehaviour::CancelInvoke() {
    Detail::World::Of(*this).CancelInvoke(*this, {}, true);
}

void MonoBehaviour::CancelInvoke(std::string_view methodName) {
    Detail::World::Of(*this).CancelInvoke(*this, methodName, false);
}

bool MonoBehaviour::IsInvoking() const {
    return Detail::World::Of(*this).IsInvoking(*this, {}, true);
}

bool MonoBehaviour::IsInvoking(std::string_view methodName) const {
    return Detail::World::Of(*this).IsInvoking(*this, methodName, false);
}

} // namespace Engine
