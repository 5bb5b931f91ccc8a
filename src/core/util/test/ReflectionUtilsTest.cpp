#include "core/util/ReflectionUtils.h"
#include "core/util/EventUtils.h"

#include "engine/log/Log.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT::ReflectionUtilsTest {

struct Base {
    VT_REFLECTABLE(Base);
    virtual ~Base() = default;
    int baseField = 0;
};
struct Middle : Base {
    VT_REFLECTABLE(Middle);
    int middleField = 0;
    int GetMiddle() const { return middleField; }

private:
    int _middleSecret = 0;
};
struct Leaf : Middle {
    VT_REFLECTABLE(Leaf);
    int leafField = 0;
    static inline int leafCount = 0;
    int GetLeaf() const { return leafField; }
};
struct Other {
    VT_REFLECTABLE(Other);
};

VT_DESCRIBE(Base) {
    VT_FIELD(baseField);
}
VT_DESCRIBE(Middle) {
    VT_BASE(Base);
    VT_FIELD(middleField);
    VT_FIELD(_middleSecret).Private();
    VT_PROPERTY(Middle, GetMiddle);
}
VT_DESCRIBE(Leaf) {
    VT_BASE(Middle);
    VT_FIELD(leafField);
    VT_FIELD(leafCount);
    VT_PROPERTY(Leaf, GetLeaf);
}
VT_DESCRIBE(Other) {}

std::vector<std::string> Names(const std::vector<const Engine::MemberInfo*>& members) {
    std::vector<std::string> names;
    for (const Engine::MemberInfo* member : members) {
        names.push_back(member->Name());
    }
    return names;
}

constexpr BindingFlags AllInstance = BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;

TEST(ReflectionUtilsTest, GathersLevelByLevelBelowTheTopType) {
    const auto& leaf = Engine::TypeOf<Leaf>();
    const auto& base = Engine::TypeOf<Base>();
    EXPECT_EQ(Names(ReflectionUtils::GetAllFieldsRecursively(leaf, &base, AllInstance)),
              (std::vector<std::string>{"middleField", "_middleSecret", "leafField"}));
    EXPECT_EQ(Names(ReflectionUtils::GetAllPropertiesRecursively(leaf, &base, AllInstance)),
              (std::vector<std::string>{"Middle", "Leaf"}));
    // Without a top type only the type's own members.
    EXPECT_EQ(Names(ReflectionUtils::GetAllFieldsRecursively(leaf, nullptr, AllInstance)),
              (std::vector<std::string>{"leafField"}));

    struct Case {
        BindingFlags filter;
        std::vector<std::string> fields;
    };
    const std::vector<Case> filters = {
        {BindingFlags::Instance | BindingFlags::Public, {"middleField", "leafField"}},
        {BindingFlags::Instance | BindingFlags::NonPublic, {"_middleSecret"}},
        {BindingFlags::Static | BindingFlags::Public, {"leafCount"}},
        {BindingFlags::Public, {}}, // neither instance nor static
    };
    for (const Case& c : filters) {
        EXPECT_EQ(Names(ReflectionUtils::GetAllFieldsRecursively(leaf, &base, c.filter)), c.fields);
    }
}

TEST(ReflectionUtilsTest, TheTypeMustBeAProperSubclassOfTheTop) {
    const auto& leaf = Engine::TypeOf<Leaf>();
    try {
        (void)ReflectionUtils::GetAllFieldsRecursively(leaf, &leaf, AllInstance);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "VT::ReflectionUtilsTest::Leaf must be a subclass of VT::ReflectionUtilsTest::Leaf");
    }
    EXPECT_THROW((void)ReflectionUtils::GetAllPropertiesRecursively(leaf, &Engine::TypeOf<Other>(), AllInstance),
                 std::invalid_argument);
}

// Stand-ins for the observables: the diagnostics find them by type name and list them through VtHandlers().
struct TestObservableField {
    Engine::Event<void(int)> changed;
    std::vector<Engine::HandlerInfo> VtHandlers() const { return changed.VtHandlers(); }
};
struct TestReadOnlyObservable {
    Engine::Event<void(int, int)> changed;
    std::vector<Engine::HandlerInfo> VtHandlers() const { return changed.VtHandlers(); }
};

struct Listener {
    VT_REFLECTABLE(Listener);
    std::string label;
    void OnScore(int) {}
    void OnChange(int, int) {}
    std::string ToString() const { return "listener " + label; }
};
VT_DESCRIBE(Listener) {
    VT_FIELD(label);
}

struct Service {
    VT_REFLECTABLE(Service);
    Engine::Event<void(int)> OnScored;
    Engine::Event<void(int)> OnIdle;
    std::shared_ptr<TestReadOnlyObservable> Rating() const { return _rating; }
    std::shared_ptr<TestReadOnlyObservable> Missing() const { return nullptr; }
    static std::shared_ptr<TestObservableField> Current() { return current; }

    std::shared_ptr<TestObservableField> _level = std::make_shared<TestObservableField>();
    std::shared_ptr<TestObservableField> _absent;
    std::shared_ptr<TestReadOnlyObservable> _rating = std::make_shared<TestReadOnlyObservable>();
    static inline std::shared_ptr<TestObservableField> current = std::make_shared<TestObservableField>();
};
VT_DESCRIBE(Service) {
    VT_FIELD(OnScored);
    VT_FIELD(OnIdle);
    VT_FIELD(_level).Private();
    VT_FIELD(_absent).Private();
    VT_PROPERTY(Rating, Rating);
    VT_PROPERTY(Missing, Missing);
    VT_PROPERTY(Current, Current);
}

TEST(EventUtilsTest, ListsEachEventAndObservableWithItsSubscribersDeclaringClassAndTarget) {
    Service service;
    Listener first{"a"};
    Listener second{"b"};
    service.OnScored += Engine::Delegate<void(int)>(&first, &Listener::OnScore);
    service._level->changed += Engine::Delegate<void(int)>(&second, &Listener::OnScore);
    Service::current->changed += Engine::Delegate<void(int)>(&first, &Listener::OnScore);

    Engine::LogCapture capture;
    EventUtils::PrintSubscribersOfObject(service);
    const std::string line = "Subscriber: VT::ReflectionUtilsTest::Listener From: listener ";
    EXPECT_EQ(capture.Messages(Engine::LogLevel::Error), (std::vector<std::string>{
                                                             "Event: OnScored\n" + line + "a\n",
                                                             "Event: OnIdle\n-",
                                                             "ObservableField: _level\n" + line + "b\n",
                                                             "ObservableField: _absent\n-",
                                                             "Static ObservableField: Current\n" + line + "a\n",
                                                         }));
    Service::current->changed.Clear();
}

TEST(EventUtilsTest, ObservablePropertiesUseTheirOwnListing) {
    Service service;
    Listener listener{"c"};
    Engine::LogCapture capture;
    EventUtils::CheckObservableSubscriptions(Engine::ObjectRef::Of(service));
    service._rating->changed += Engine::Delegate<void(int, int)>(&listener, &Listener::OnChange);
    EventUtils::CheckObservableSubscriptions(Engine::ObjectRef::Of(service));
    EXPECT_EQ(capture.Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{
                  "Property: Rating\nnot have subscribers",
                  "Property: Missing\n-",
                  "Property: Rating\nMethod: VT::ReflectionUtilsTest::Listener; Target: "
                  "listener c\nCount: 1",
                  "Property: Missing\n-",
              }));
}

} // namespace VT::ReflectionUtilsTest
