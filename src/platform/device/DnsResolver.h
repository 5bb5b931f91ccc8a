#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace VT {

using DnsResolvedDelegate = void(std::string hostName, std::string address);

class IDnsResolver {
public:
    virtual ~IDnsResolver() = default;
    virtual Engine::Event<DnsResolvedDelegate>& OnDnsResolved() = 0;
    virtual void StartThread() = 0;
    virtual void AddTask(std::string hostName) = 0;
};

// Resolves host names on worker threads, one name at a time per worker, and raises the results on the main
// thread in the order they finished, every frame. A lookup that takes longer than the time-out reports the
// time-out's text in place of the address. Every worker, and every lookup still running past its time-out,
// is joined when the resolver goes (at shutdown and at a soft reset), so none outlives the queues it reads.
class DnsResolver : public Engine::MonoBehaviour, public IDnsResolver {
public:
    struct Result {
        std::string HostName;
        std::string Address;
    };
    // The platform's lookup: the first address in its text form, empty when the name has none, or an error
    // text. Runs on a thread of its own, so a slow one can be abandoned.
    struct Answer {
        bool Ok = false;
        std::string Text;
    };
    using Lookup = std::function<Answer(const std::string& hostName)>;

    static constexpr std::chrono::milliseconds Timeout{1000};
    static constexpr std::chrono::milliseconds IdleWait{100};

    // The "DnsResolver" object, kept across scene loads; made on first use.
    static DnsResolver* Instance();
    static Answer PlatformLookup(const std::string& hostName);

    Engine::Event<DnsResolvedDelegate>& OnDnsResolved() override { return _onDnsResolved; }
    // Each call starts one more worker.
    void StartThread() override;
    void AddTask(std::string hostName) override;

    // For tests: another lookup and time-out, set before the first StartThread.
    void SetLookup(Lookup lookup, std::chrono::milliseconds timeout = Timeout);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Shared {
        std::mutex TasksLock;
        std::deque<std::string> Tasks;
        std::condition_variable TaskAdded;
        std::mutex ResultsLock;
        std::deque<Result> Results;
        std::atomic<bool> Stopping{false};
        // The lookups that outlasted their time-out, still running.
        std::mutex LookupsLock;
        std::vector<std::thread> Abandoned;
    };
    static void Work(std::shared_ptr<Shared> shared, Lookup lookup, std::chrono::milliseconds timeout);
    void StopWorkers();

    Engine::Event<DnsResolvedDelegate> _onDnsResolved;
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
    std::vector<std::thread> _threads;
    Lookup _lookup = PlatformLookup;
    std::chrono::milliseconds _timeout = Timeout;
};

} // namespace VT
