/*
 * Checks what IAPSystem and ProductInformer tell their listeners when the Model::APData store
 * beside them changes. Two tests invoke the store's events by hand, after a frame has run, and
 * write what every handler hears into one list, so a single comparison covers both the messages
 * and their order across events. The other two let the store connect by itself over a few frames
 * and watch the answer change. Handlers capture local lists by reference, so each test destroys
 * its objects before those lists leave scope.
 */
#include "menu/shop/purchase/IAPSystem.h"
#include "menu/shop/test/ShopDoubles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "menu/services/APData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::Shop {
namespace {

using IAPSystemTest = Testing::WorldFixture;

// Two restores are open when "first" completes, so the failure, which names no product, can only
// be put down to "second".
TEST_F(IAPSystemTest, ARestoreThatCompletedIsNotEndedAgainByALaterFailureWithoutAProduct) {
    Engine::GameObject& object = Engine::GameObject::Create("Store");
    auto* store = object.AddComponent<Model::APData>();
    auto* iap = object.AddComponent<IAPSystem>();
    std::vector<std::string> heard;
    iap->OnCompleted() += [&](const std::string& id, IAPBuyState state) {
        heard.push_back(id + (state == IAPBuyState::Success ? " bought" : " failed"));
    };
    iap->OnActive() += [&](bool active) { heard.push_back(active ? "busy" : "idle"); };
    Frames(1);

    store->OnRestoreStarted.Invoke("first");
    store->OnRestoreStarted.Invoke("second");
    store->OnRestoreCompleted.Invoke("first");
    // The run of pending purchases ends and reports the restore it left open.
    Model::APData::Result unfinished;
    unfinished.state = Model::APData::State::Failed;
    store->OnPurchaseFailing.Invoke(unfinished);
    // Nothing is open by now, so this repeat adds neither a failure nor another "idle", and the
    // list stays at six entries.
    store->OnPurchaseFailing.Invoke(unfinished);
    EXPECT_EQ(heard, (std::vector<std::string>{"busy", "busy", "first bought", "idle", "second failed", "idle"}));
    Engine::Object::DestroyImmediate(&object);
}

TEST_F(IAPSystemTest, ARestoreTellsItsStartThenItsSuccessAndARunsEmptyEndTellsNothing) {
    Engine::GameObject& object = Engine::GameObject::Create("Store");
    auto* store = object.AddComponent<Model::APData>();
    auto* iap = object.AddComponent<IAPSystem>();
    std::vector<std::string> heard;
    iap->OnRestoreStarted() += [&](const std::string& id) { heard.push_back("restore " + id); };
    iap->OnCompleted() += [&](const std::string& id, IAPBuyState state) {
        heard.push_back(id + (state == IAPBuyState::Success ? " bought" : " failed"));
    };
    iap->OnActive() += [&](bool active) { heard.push_back(active ? "busy" : "idle"); };
    Frames(1);

    store->OnRestoreStarted.Invoke("pack");
    EXPECT_EQ(heard, (std::vector<std::string>{"restore pack", "busy"}));
    // An empty id closes nothing: "pack" stays open and no "idle" is heard until its own
    // completion arrives.
    store->OnRestoreCompleted.Invoke("");
    EXPECT_EQ(heard.size(), 2U) << "the run's end names no bundle";
    store->OnRestoreCompleted.Invoke("pack");
    EXPECT_EQ(heard, (std::vector<std::string>{"restore pack", "busy", "pack bought", "idle"}));
    Engine::Object::DestroyImmediate(&object);
}

TEST_F(IAPSystemTest, TheShopSeesTheStoreConnectedOnlyOnceTheStoreHasInitialized) {
    Engine::GameObject& object = Engine::GameObject::Create("Shop");
    auto* iap = object.AddComponent<IAPSystem>();
    EXPECT_FALSE(iap->IsConnected()) << "no store yet";
    // The store is created after the system and on another object, so a store looked up once at
    // creation would be missed.
    Engine::GameObject& storeObject = Engine::GameObject::Create("Store");
    auto* store = storeObject.AddComponent<Model::APData>();
    ASSERT_FALSE(store->IsConnected());
    EXPECT_FALSE(iap->IsConnected()) << "a store that has not initialized";
    Frames(4);
    ASSERT_TRUE(store->IsConnected());
    EXPECT_TRUE(iap->IsConnected());
    Engine::Object::DestroyImmediate(&storeObject);
    Engine::Object::DestroyImmediate(&object);
}

TEST_F(IAPSystemTest, TheProductInformerTellsTheFirstConnectionOnlyThoughTheStoreGoesAndComesBack) {
    Engine::GameObject& object = Engine::GameObject::Create("Shop");
    auto* informer = object.AddComponent<ProductInformer>();
    std::vector<bool> told;
    informer->OnConnected() += [&](bool connected) { told.push_back(connected); };
    Frames(2);
    EXPECT_TRUE(informer->APDataIsNull());
    EXPECT_TRUE(told.empty());
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Engine::GameObject& storeObject = Engine::GameObject::Create("Store");
        // The store connects as it starts.
        storeObject.AddComponent<Model::APData>();
        Frames(4);
        EXPECT_TRUE(informer->APDataIsConnected());
        // In the second round this still expects one entry; a repeated connection would make it
        // two.
        EXPECT_EQ(told, std::vector<bool>{true});
        Engine::Object::DestroyImmediate(&storeObject);
        // These frames run with no store present, so the next round is a real return after an
        // absence.
        Frames(2);
    }
    Engine::Object::DestroyImmediate(&object);
}

} // namespace
} // namespace VT::Shop
