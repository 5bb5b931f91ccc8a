/*
 * Runs the client's start-up in the test process and checks what outside settings do to
 * process-wide state: the default root store, the log file and the address a match connection
 * uses. The first two tests set environment variables, call ApplyClientFileSettings and then look
 * at the store and the log; the variables must be set before that call, and the call must come
 * before the first scene. The third test brings the client to its main menu, swaps the transport
 * factory and the name lookup for its own, and starts a client once per host name.
 */
#include "app/Application.h"
#include "app/NetworkManager.h"
#include "engine/transport/LoopbackTransport.h"
#include "match/scene/MatchScene.h"
#include "platform/device/DnsResolver.h"
#include "platform/device/Logging.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Testing::ReadFile;

// The client as its executable starts it, with the file settings its run applies before the first scene.
struct ClientFileSettingsStartupTest : Testing::ClientStartupFixture {
    ClientFileSettingsStartupTest() : ClientStartupFixture("player-1") {}

    void TearDown() override {
        // Environment variables belong to the process and would outlast this test, so the next
        // test would start with a path into a data folder of this one.
        unsetenv("VT_ROOT_STORE");
        unsetenv("VT_LOG_FILE");
        ClientStartupFixture::TearDown();
    }
    // The backend's own roots, as DER certificates.
    std::vector<std::vector<std::uint8_t>> BackendRoots() const {
        std::vector<std::vector<std::uint8_t>> roots;
        for (const Engine::Certificate& certificate : Engine::CertificateStore(backend.CaStore()).Certificates()) {
            roots.push_back(Engine::ToDer(certificate));
        }
        return roots;
    }
    // Serializes the roots into the fixture's data folder and returns the path, in the form
    // VT_ROOT_STORE takes. An empty list still writes a valid store, which differs from a file
    // that cannot be read.
    std::string WriteStore(const std::string& name, const std::vector<std::vector<std::uint8_t>>& roots) {
        const std::vector<std::uint8_t> bytes = Engine::CertificateStore::Serialize(roots);
        data.Write(name, std::string(bytes.begin(), bytes.end()));
        return (data / name).string();
    }
};

TEST_F(ClientFileSettingsStartupTest, TheRootStoreFileReplacesTheBuiltInRootsAndTheLogFileHoldsWhatTheStartUpLogged) {
    Install();
    Consent();
    // Built-in roots that trust no backend: the run reaches its backend only through the file's.
    DefaultRootStore()->LoadFromFile(Engine::CertificateStore::Serialize({}));
    ASSERT_EQ(DefaultRootStore()->Count(), 0U);
    std::vector<std::vector<std::uint8_t>> roots = BackendRoots();
    ASSERT_FALSE(roots.empty());
    // The empty entry goes first, so the warning searched for below names index 0. With one
    // backend root the file holds two entries and the store must end with 2 - 1 = 1.
    roots.insert(roots.begin(), std::vector<std::uint8_t>());
    setenv("VT_ROOT_STORE", WriteStore("roots", roots).c_str(), 1);
    const std::string logFile = (data / "client.log").string();
    setenv("VT_LOG_FILE", logFile.c_str(), 1);

    // The store is empty at this point, so the settings have to be applied before the first scene
    // starts to talk to the backend.
    ASSERT_TRUE(ApplyClientFileSettings(Platform::OpenLogFile));
    EXPECT_EQ(DefaultRootStore()->Count(), roots.size() - 1) << "the empty entry is skipped";
    EXPECT_EQ(Logging::Path(), logFile);
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu)) << "the file's roots trust the backend";

    // Flushed before reading, so the check does not depend on lines still waiting in memory.
    Logging::GetOrCreate()->Flush();
    const std::string written = ReadFile(logFile).value_or("");
    // The log opens first, so the roots' own warning is in it, stamped and typed.
    EXPECT_TRUE(std::regex_search(written, std::regex(R"(\[\d\d\.\d\d\.\d{4} \d{1,2}:\d\d:\d\d\] Warning - [A-Za-z]+: )"
                                                      R"(Root certificate with index \[0\] is empty\n)")))
        << written;
    // A captured warning must follow the separator directly, so its text is expected to carry its
    // own type name, as the pattern above shows for the file.
    for (const std::string& warning : log.Messages(Engine::LogLevel::Warning)) {
        EXPECT_NE(written.find(" - " + warning), std::string::npos) << "every warning of the run: " << warning;
    }
}

TEST_F(ClientFileSettingsStartupTest, ARootStoreFileThatCannotBeReadFailsTheRunAndKeepsTheRoots) {
    Install();
    const std::size_t builtIn = DefaultRootStore()->Count();
    ASSERT_GT(builtIn, 0U);
    // Failure and emptiness are kept apart: a missing file or a folder fails and leaves the roots
    // as they were, while a readable file of no roots succeeds and leaves 0.
    const struct {
        const char* Name;
        std::string Path; // empty: the setting is not given
        bool Applied;
        std::size_t Roots;
    } cases[] = {
        {"no setting", "", true, builtIn},
        {"a missing file", (data / "none").string(), false, builtIn},
        {"a folder", data.Path().string(), false, builtIn},
        {"a file of no roots", WriteStore("empty", {}), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reloaded for each case, so no case depends on what the one before it left in the store.
        DefaultRootStore()->LoadFromFile(backend.CaStore());
        if (c.Path.empty()) {
            unsetenv("VT_ROOT_STORE");
        } else {
            setenv("VT_ROOT_STORE", c.Path.c_str(), 1);
        }
        EXPECT_EQ(ApplyClientFileSettings(Platform::OpenLogFile), c.Applied);
        EXPECT_EQ(DefaultRootStore()->Count(), c.Roots);
    }
    EXPECT_EQ(Logging::Path(), "") << "no log file without its setting";
}

TEST_F(ClientFileSettingsStartupTest, TheMatchServersHostNameIsLookedUpOffTheFrameBeforeTheClientConnects) {
    // The client's match transport, as its executable gives it.
    Install(MatchScene::AddApplicationComponents);
    // Past the tutorial's first battle, which a local host would play.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3})", 3);
    Consent();
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu));
    Application* application = Application::Instance();
    ASSERT_NE(application, nullptr);
    VT::NetworkManager* manager = application->NetworkManager.Get();
    ASSERT_NE(manager, nullptr);
    // No socket and no name server: the connection goes to the loopback, where nothing listens, and the names
    // to a lookup of the test's. The address a connection starts with is the manager's as it makes its transport.
    Engine::LoopbackNetwork network;
    std::vector<std::string> connected;
    // The factory captures locals by reference, so it must be taken off the manager before this
    // test body ends.
    manager->transportFactory = [&](const Engine::ConnectionConfig& config) {
        connected.push_back(manager->networkAddress);
        return network.CreateTransport(config);
    };
    // Shared and atomic because the lookup runs off the frame: it may count on another thread, and
    // its copy of the pointer keeps the counter alive as long as the lookup is.
    auto lookups = std::make_shared<std::atomic<int>>(0);
    DnsResolver::Instance()->SetLookup([lookups](const std::string& host) {
        ++*lookups;
        if (host == "match.test") {
            return DnsResolver::Answer{true, "127.0.0.1"};
        }
        if (host == "bare.test") {
            return DnsResolver::Answer{true, ""};
        }
        return DnsResolver::Answer{false, "Name or service not known"};
    });
    // A numeric address needs no lookup and connects as it is. The other names take one lookup
    // each, and one that yields no address, by failure or by an empty answer, logs an error and
    // still connects with the name itself.
    const struct {
        const char* Host;
        const char* Connected;
        int Lookups;
        const char* Error; // logged, or null
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", 0, nullptr},
        {"match.test", "127.0.0.1", 1, nullptr},
        {"bare.test", "bare.test", 1, "none found"},
        {"nowhere.test", "nowhere.test", 1, "Name or service not known"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Host);
        *lookups = 0;
        connected.clear();
        log.Clear();
        manager->networkAddress = c.Host;
        application->StartClient(false);
        // The factory runs only after the lookup has answered, so the test waits for its record
        // instead of checking right after StartClient.
        ASSERT_TRUE(Until([&] { return !connected.empty(); }, 10)) << "the client connects in the end";
        EXPECT_EQ(connected, std::vector<std::string>{c.Connected});
        EXPECT_EQ(lookups->load(), c.Lookups);
        const bool logged = log.Contains(Engine::LogLevel::Error, "has no address");
        if (c.Error) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, std::string("The match server's host \"") + c.Host +
                                                                  "\" has no address: " + c.Error));
        } else {
            EXPECT_FALSE(logged);
        }
        application->StopClient();
    }
    manager->transportFactory = nullptr;
}

} // namespace
} // namespace VT
