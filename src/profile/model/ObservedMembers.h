#pragma once

// How a model lets the type registry read its observables: as properties that give the observable's
// current value, so that readers of the registry (the profile converter) see plain values under the
// model's member names.
//
//   class LeagueModel : public ACachedModel<ILeagueData>, public ObservedMembers<LeagueModel> { ... };
//   VT_DESCRIBE(LeagueModel) { VT_OBSERVED(Number, _number); }

namespace VT {

template <class Derived> class ObservedMembers {
public:
    // The current value of the observable member (a copy).
    template <auto Member> auto ObservedValueOf() const { return (static_cast<const Derived&>(*this).*Member).Value(); }
};

} // namespace VT

// In a VT_DESCRIBE body: the observable `member` registered as the read-only property `Name`.
#define VT_OBSERVED(Name, member) t.Property<&VT_SELF::template ObservedValueOf<&VT_SELF::member>>(#Name)
