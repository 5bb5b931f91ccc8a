/*
 * Pins down when two delegates are equal, what a call reaches and what counts as null. The small
 * classes supply methods to bind: plain, const, virtual, and one inherited through a second base.
 * Delegates to methods and functions compare by what they are bound to, so they can be rebuilt
 * later to find an earlier one, while a delegate made from a callable equals only its own copies.
 */
#include "engine/reflect/Delegate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Engine {
namespace {

struct Counter {
    int value = 0;
    void Add(int amount) { value += amount; }
    void Sub(int amount) { value -= amount; }
    int Peek(int offset) const { return value + offset; }
    virtual void Virtual(int amount) { value += amount; }
    virtual ~Counter() = default;
};

struct LoudCounter : Counter {
    // The factor shows which body ran: an amount of 2 gives 20 here and would give 2 in the base.
    void Virtual(int amount) override { value += 10 * amount; }
};

struct Other {
    virtual ~Other() = default;
    int seen = 0;
    void See(int amount) { seen += amount; }
};

// Other is the second base, so its subobject lies at another address than the Both object, and
// binding See has to adjust the pointer.
struct Both : Counter, Other {};

int freeCalls = 0;
void FreeAdd(int amount) {
    freeCalls += amount;
}
void FreeOther(int) {}

using Handler = Delegate<void(int)>;

TEST(DelegateTest, MemberDelegatesAreEqualForTheSameMethodAndObject) {
    Counter a;
    Counter b;
    EXPECT_EQ(Handler(&a, &Counter::Add), Handler(&a, &Counter::Add)); // made anew
    EXPECT_NE(Handler(&a, &Counter::Add), Handler(&b, &Counter::Add));
    EXPECT_NE(Handler(&a, &Counter::Add), Handler(&a, &Counter::Sub));
    EXPECT_EQ(Handler(&a, &Counter::Virtual), Handler(&a, &Counter::Virtual));
    EXPECT_NE(Handler(&a, &Counter::Add), Handler(&FreeAdd));

    // Bound through the second base of a derived object: the same as binding the base subobject.
    Both both;
    EXPECT_EQ(Handler(&both, &Other::See), Handler(static_cast<Other*>(&both), &Other::See));
    Handler(&both, &Other::See)(3);
    EXPECT_EQ(both.seen, 3);
    EXPECT_EQ(Handler(&both, &Other::See).Target(), static_cast<Other*>(&both));
}

TEST(DelegateTest, CallsReachTheirTarget) {
    LoudCounter loud;
    Handler(&loud, &Counter::Virtual)(2); // virtual dispatch
    EXPECT_EQ(loud.value, 20);

    const Counter constant;
    // The signature int(int) is deduced from the const method, as the comparison below confirms.
    Delegate peek(&constant, &Counter::Peek);
    EXPECT_EQ(peek(5), 5);
    EXPECT_EQ(peek, Delegate<int(int)>(&constant, &Counter::Peek));

    freeCalls = 0;
    Delegate free(&FreeAdd);
    free(4);
    EXPECT_EQ(freeCalls, 4);
    EXPECT_EQ(free, Handler(&FreeAdd));
    EXPECT_NE(free, Handler(&FreeOther));
    EXPECT_EQ(free.GetKind(), Handler::Kind::Function);
    EXPECT_EQ(free.MethodClass(), nullptr);
}

TEST(DelegateTest, CallablesAreEqualOnlyToCopiesOfThemselves) {
    int total = 0;
    auto lambda = [&total](int amount) { total += amount; };
    Handler first = lambda;
    Handler copy = first;
    Handler again = lambda;
    EXPECT_EQ(first, copy);
    // Each conversion from the lambda makes a new identity, even with the same captures; copying
    // the delegate keeps it.
    EXPECT_NE(first, again);
    copy(2);
    first(3);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(first.Target(), nullptr);

    Handler wrapped = std::function<void(int)>([&total](int amount) { total -= amount; });
    wrapped(1);
    EXPECT_EQ(total, 4);
}

TEST(DelegateTest, NullDelegates) {
    Counter counter;
    Counter* none = nullptr;
    void (*noFunction)(int) = nullptr;
    EXPECT_TRUE(Handler().IsNull());
    EXPECT_TRUE(Handler(nullptr).IsNull());
    // A null object makes the whole delegate null although the method pointer is valid, and it
    // then equals a default-made one.
    EXPECT_TRUE(Handler(none, &Counter::Add).IsNull());
    EXPECT_TRUE(Handler(noFunction).IsNull());
    EXPECT_EQ(Handler(), Handler(none, &Counter::Add));
    EXPECT_NE(Handler(), Handler(&counter, &Counter::Add));
    EXPECT_FALSE(static_cast<bool>(Handler()));
    EXPECT_THROW(Handler()(1), std::bad_function_call);
}

TEST(DelegateTest, InfoNamesTheClassAndTarget) {
    Counter counter;
    HandlerInfo info = Handler(&counter, &Counter::Add).Info();
    EXPECT_EQ(*info.MethodClass, typeid(Counter));
    EXPECT_EQ(info.Target, &counter);
}

} // namespace
} // namespace Engine
