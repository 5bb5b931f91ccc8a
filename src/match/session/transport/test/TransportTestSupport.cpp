/*
 * Builds the world that the transport tests share: it registers the avatar and orb templates and
 * makes managers whose transports come from the simulated network. Avatars report their coming end
 * through a static pointer to the fixture's list, so one fixture can be active at a time.
 */
#include "TransportTestSupport.h"

#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::Transport::Testing {

VT_DESCRIBE(DestroyWatch) {
    VT_METHOD(OnWillBeDestroyed);
}

void DestroyWatch::OnWillBeDestroyed() {
    if (heard) {
        heard->push_back(gameObject().name());
    }
}

TransportFixture::TransportFixture() {
    Engine::RegisterNetworkTemplate(AvatarTemplate, [](Engine::GameObject& root) {
        root.AddComponent<DestroyWatch>();
        Engine::GameObject& child = Engine::GameObject::Create("AvatarChild");
        // The child lets a test see that the notice reaches the whole hierarchy, not just the
        // root.
        child.transform().SetParent(&root.transform());
        child.AddComponent<DestroyWatch>();
    });
    Engine::RegisterNetworkTemplate(OrbTemplate, [](Engine::GameObject&) {});
    DestroyWatch::heard = &heard;
}

TransportFixture::~TransportFixture() {
    // The list is destroyed before the runtime, so objects that go with the runtime must no longer
    // find it.
    DestroyWatch::heard = nullptr;
}

NetworkManager& TransportFixture::MakeManager(const std::string& name, std::shared_ptr<bool> paused) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    // Keeps the manager alive when the server changes its scene.
    Engine::Object::DontDestroyOnLoad(&object);
    auto* manager = object.AddComponent<NetworkManager>();
    manager->SetTemplates(TemplatePath{AvatarTemplate, {}}, {TemplatePath{OrbTemplate, {}}});
    manager->connectionConfig = config;
    manager->networkAddress = "server";
    // Runs later, when the manager needs a transport. The name and flag are therefore captured by
    // value, while the network is reached through the fixture.
    manager->transportFactory = [this, name, paused](const Engine::ConnectionConfig& c) {
        std::unique_ptr<Engine::ITransport> transport = network.CreateTransport(name, c);
        if (paused) {
            return std::unique_ptr<Engine::ITransport>(
                std::make_unique<PausableTransport>(std::move(transport), paused));
        }
        return transport;
    };
    return *manager;
}

} // namespace VT::Transport::Testing
