/*
 * Checks that UndescribedStorage reports the bytes of members left out of a type's registration,
 * and nothing else. Small types each pose a case, such as padding, vtable pointers, an omitted
 * member, an unnamed base or an internal mark. One test then compares the ranges found with spans
 * measured on real objects, in both directions.
 */
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Engine::UndescribedTest {

// Padding between members, which no constructor writes.
struct Padded {
    VT_REFLECTABLE(Padded);
    bool Flag = false;
    double Value = 0;
    char Letter = 'a';
    std::string Name;
};
VT_DESCRIBE_INLINE(Padded) {
    VT_FIELD(Flag);
    VT_FIELD(Value);
    VT_FIELD(Letter);
    VT_FIELD(Name);
}

// Note and Seen are absent from the registration below, so both must be found, without any padding
// that follows Seen.
struct Forgotten {
    VT_REFLECTABLE(Forgotten);
    int Count = 0;
    std::string Note;
    bool Seen = false;
};
VT_DESCRIBE_INLINE(Forgotten) {
    VT_FIELD(Count);
}

// Vtable pointers of a primary and a secondary base.
struct First {
    VT_REFLECTABLE(First);
    virtual ~First() = default;
    int A = 1;
};
VT_DESCRIBE_INLINE(First) {
    VT_FIELD(A);
}
struct Second {
    VT_REFLECTABLE(Second);
    virtual ~Second() = default;
    int B = 2;
};
VT_DESCRIBE_INLINE(Second) {
    VT_FIELD(B);
}
// Both bases are named, so the two vtable pointers and any padding are all that is left over, and
// no range is expected.
struct Both : First, Second {
    VT_REFLECTABLE(Both);
    int C = 3;
};
VT_DESCRIBE_INLINE(Both) {
    VT_BASE(First);
    VT_BASE(Second);
    VT_FIELD(C);
}

// An interface the registration does not name, with a vtable pointer of its own.
class IView {
public:
    virtual ~IView() = default;
    virtual int Get() const = 0;
};
struct Viewed : First, IView {
    VT_REFLECTABLE(Viewed);
    int Get() const override { return D; }
    int D = 4;
};
VT_DESCRIBE_INLINE(Viewed) {
    VT_BASE(First);
    VT_FIELD(D);
}

// A base the registration does not name: its member is described nowhere.
struct Plain {
    int Hidden = 7;
};
struct OnPlain : Plain {
    VT_REFLECTABLE(OnPlain);
    int Shown = 1;
};
VT_DESCRIBE_INLINE(OnPlain) {
    VT_FIELD(Shown);
}

// VT_INTERNAL is enough to account for Cache, so this type too must yield no range.
struct Cached {
    VT_REFLECTABLE(Cached);
    int Value = 0;
    std::vector<int> Cache;
};
VT_DESCRIBE_INLINE(Cached) {
    VT_FIELD(Value);
    VT_INTERNAL(Cache);
}

// Takes the byte distance on a live object, which also works for an inherited member such as
// Hidden in OnPlain. The member must lie inside the object, or the unsigned offset means nothing.
template <class T, class M> StorageRange SpanOf(const T& object, const M& member) {
    const auto offset =
        static_cast<std::size_t>(reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&object));
    return {offset, sizeof(M)};
}

TEST(UndescribedStorageTest, FindsExactlyTheMembersNoRegistrationDescribes) {
    const Forgotten forgotten;
    const OnPlain onPlain;
    struct Case {
        const TypeInfo& Type;
        std::vector<StorageRange> Undescribed; // the spans of the members left out
    };
    const Case cases[] = {
        {TypeOf<Padded>(), {}},
        {TypeOf<Both>(), {}},
        {TypeOf<Viewed>(), {}},
        {TypeOf<Cached>(), {}},
        {TypeOf<Forgotten>(), {SpanOf(forgotten, forgotten.Note), SpanOf(forgotten, forgotten.Seen)}},
        {TypeOf<OnPlain>(), {SpanOf(onPlain, onPlain.Hidden)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type.FullName());
        const std::vector<StorageRange> found = c.Type.UndescribedStorage();
        // Each range found lies in one left-out member, and each left-out member shows.
        for (const StorageRange& range : found) {
            // With no expected spans this stays false, so any range found fails the case.
            // Otherwise the range must fit wholly: for a member at 8 of size 32, a range at 16 of
            // size 8 passes because 24 <= 40.
            bool inside = false;
            for (const StorageRange& member : c.Undescribed) {
                inside = inside ||
                         (range.Offset >= member.Offset && range.Offset + range.Size <= member.Offset + member.Size);
            }
            EXPECT_TRUE(inside) << range.Size << " bytes at " << range.Offset;
        }
        for (const StorageRange& member : c.Undescribed) {
            // One range starting inside the member is enough, so a member reported in part or in
            // pieces still counts as seen.
            bool seen = false;
            for (const StorageRange& range : found) {
                seen = seen || (range.Offset >= member.Offset && range.Offset < member.Offset + member.Size);
            }
            EXPECT_TRUE(seen) << "the member at " << member.Offset;
        }
    }
}

} // namespace Engine::UndescribedTest
