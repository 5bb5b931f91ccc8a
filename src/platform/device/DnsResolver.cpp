/*
 * Resolves host names on worker threads and reports the answers through an event. AddTask queues a
 * name, a worker running Work takes it and waits a limited time for the lookup, and Update later
 * raises the event for the finished results on its caller's thread. The queues live in a shared
 * state that workers hold by shared pointer, with separate locks for tasks, results and abandoned
 * lookups. Names stay queued until StartThread has started a worker.
 */
#include "platform/device/DnsResolver.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace VT {

namespace {
Engine::PerWorld<Engine::Ref<DnsResolver>> s_instance;
} // namespace

DnsResolver* DnsResolver::Instance() {
    if (DnsResolver* resolver = s_instance->Get()) {
        return resolver;
    }
    // No new object is created during shutdown, so callers must be ready for null.
    if (Engine::Application::isQuitting) {
        return nullptr;
    }
    Engine::GameObject& object = Engine::GameObject::Create("DnsResolver");
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(object);
    DnsResolver* resolver = object.AddComponent<DnsResolver>();
    *s_instance = resolver;
    return resolver;
}

// Returns the first address found, IPv4 or IPv6, as text. On failure the flag is false and the
// text is the resolver's error message.
DnsResolver::Answer DnsResolver::PlatformLookup(const std::string& hostName) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(hostName.c_str(), nullptr, &hints, &found); error != 0) {
        return {false, gai_strerror(error)};
    }
    std::string text;
    if (found) {
        char buffer[INET6_ADDRSTRLEN] = {};
        // The two socket address structures keep the address at different offsets, so the family
        // decides which one to read.
        const void* address =
            found->ai_family == AF_INET6
                ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(found->ai_addr)->sin6_addr)
                : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr);
        if (inet_ntop(found->ai_family, address, buffer, sizeof buffer)) {
            text = buffer;
        }
    }
    freeaddrinfo(found);
    return {true, text};
}

// Reaches only threads started afterwards, because StartThread gives each worker its own copies.
void DnsResolver::SetLookup(Lookup lookup, std::chrono::milliseconds timeout) {
    _lookup = std::move(lookup);
    _timeout = timeout;
}

void DnsResolver::StartThread() {
    _threads.emplace_back(Work, _shared, _lookup, _timeout);
}

void DnsResolver::AddTask(std::string hostName) {
    {
        std::lock_guard lock(_shared->TasksLock);
        _shared->Tasks.push_back(std::move(hostName));
    }
    _shared->TaskAdded.notify_one();
}

void DnsResolver::Work(std::shared_ptr<Shared> shared, Lookup lookup, std::chrono::milliseconds timeout) {
    while (!shared->Stopping) {
        std::string name;
        {
            std::unique_lock lock(shared->TasksLock);
            if (shared->Tasks.empty()) {
                shared->TaskAdded.wait_for(lock, IdleWait);
                // Goes back to test Stopping and the queue again, since the wait may end by
                // time-out, by a spurious wake-up or after another worker took the task.
                continue;
            }
            name = std::move(shared->Tasks.front());
            shared->Tasks.pop_front();
        }
        // The lookup runs apart so that the wait can give up on it; a late answer lands in a state that
        // nobody reads any more.
        struct Pending {
            std::mutex Lock;
            std::condition_variable Done;
            std::optional<DnsResolver::Answer> Found;
        };
        auto pending = std::make_shared<Pending>();
        std::thread lookupThread([pending, lookup, name] {
            // Runs without the lock; otherwise the waiting worker could not reacquire it to give
            // up on time.
            DnsResolver::Answer answer = lookup(name);
            std::lock_guard lock(pending->Lock);
            pending->Found = std::move(answer);
            pending->Done.notify_one();
        });
        Result result{name, {}};
        bool answered = false;
        {
            std::unique_lock lock(pending->Lock);
            // The predicate is tested before waiting, so an answer that arrived earlier is not
            // missed.
            answered = pending->Done.wait_for(lock, timeout, [&] { return pending->Found.has_value(); });
            result.Address = answered ? pending->Found->Text : "The operation has timed out.";
        }
        // A std::thread must be joined or moved away before its destructor runs, or the program
        // terminates.
        if (answered) {
            lookupThread.join();
        } else {
            // Joined when the resolver goes, so that no lookup outlives the process's teardown.
            std::lock_guard lock(shared->LookupsLock);
            shared->Abandoned.push_back(std::move(lookupThread));
        }
        std::lock_guard lock(shared->ResultsLock);
        shared->Results.push_back(std::move(result));
    }
}

void DnsResolver::Update() {
    std::deque<Result> results;
    {
        std::lock_guard lock(_shared->ResultsLock);
        // Taking the whole queue at once lets the handlers run without the lock, while workers go
        // on adding results.
        results.swap(_shared->Results);
    }
    for (Result& result : results) {
        _onDnsResolved.Invoke(result.HostName, result.Address);
    }
}

// Workers are joined before the abandoned lookups are collected, because a worker that is still
// running may add another. Names still queued are dropped, and the call lasts until the slowest
// lookup returns.
void DnsResolver::StopWorkers() {
    _shared->Stopping = true;
    _shared->TaskAdded.notify_all();
    for (std::thread& thread : _threads) {
        thread.join();
    }
    _threads.clear();
    std::vector<std::thread> abandoned;
    {
        std::lock_guard lock(_shared->LookupsLock);
        abandoned.swap(_shared->Abandoned);
    }
    for (std::thread& thread : abandoned) {
        thread.join();
    }
}

void DnsResolver::OnDestroy() {
    StopWorkers();
    // A resolver that is not the registered instance must not clear the entry of the one that is.
    if (s_instance->Get() == this) {
        *s_instance = nullptr;
    }
}

} // namespace VT
