/*
 * Builds fixed-size records by linear inheritance: the specialization for n items derives from the
 * one for n - 1, stores one further item and hands the others up the constructor chain. ToString
 * is virtual at the root, and each length passes its full item list to the shared Join, so a call
 * through a reference to a shorter tuple still prints all the items. Items are set at construction
 * and read through const accessors.
 */
#pragma once

#include "engine/reflect/TypeInfo.h"

#include <string>
#include <typeinfo>
#include <utility>

// Small immutable records of one to eight items. Each adds one item to the one before it, so a tuple of n
// items is also a tuple of its first n - 1. Equality stays that of objects: two tuples with equal items are
// two different tuples (hold them by pointer to use them as keys).

namespace VT {

// Declared but not defined, so naming nine or more types compiles only until a complete type is
// needed.
template <class... T> class OurTuple;

// Common root of all the lengths, holding no items. Its constructors are protected, so it exists
// only as the base part of a longer tuple.
template <> class OurTuple<> {
public:
    // Virtual so that deleting a long tuple through a pointer to a shorter one also destroys the
    // added items.
    virtual ~OurTuple() = default;
    // The general object text: the type's name.
    virtual std::string ToString() const { return Engine::TypeRegistry::NameOf(typeid(*this)); }

protected:
    OurTuple() = default;
    OurTuple(const OurTuple&) = default;
    // Deleting assignment here removes it, copy and move alike, from the derived tuples too, since
    // their implicit assignment would need this one. Copy construction stays possible where the
    // item types allow it.
    OurTuple& operator=(const OurTuple&) = delete;
    // "({0}, {1}, ...)" of the item texts (absent items give empty text).
    template <class... A> static std::string Join(const A&... items) {
        std::string text = "(";
        // The fold below runs left to right and `first` leaves out the leading separator: texts a
        // and b grow as "(", "(a", "(a, b", and the return closes the parenthesis. An empty text
        // keeps its place, as in "(a, , b)".
        bool first = true;
        ((text += (first ? "" : ", "), text += Engine::ToText(items), first = false), ...);
        return text + ")";
    }
};

template <class T1> class OurTuple<T1> : public OurTuple<> {
public:
    // Explicit, so a lone item does not silently convert into a tuple.
    explicit OurTuple(T1 item1) : _item1(std::move(item1)) {}
    const T1& Item1() const { return _item1; }
    std::string ToString() const override { return Join(_item1); }

private:
    // Private even to the longer tuples, which read it through Item1().
    T1 _item1;
};

template <class T1, class T2> class OurTuple<T1, T2> : public OurTuple<T1> {
public:
    OurTuple(T1 item1, T2 item2) : OurTuple<T1>(std::move(item1)), _item2(std::move(item2)) {}
    const T2& Item2() const { return _item2; }
    // From two items on, the base class depends on the template parameters, so inherited names are
    // not found unqualified: hence `this->` and `OurTuple<>::`.
    std::string ToString() const override { return OurTuple<>::Join(this->Item1(), _item2); }

private:
    T2 _item2;
};

template <class T1, class T2, class T3> class OurTuple<T1, T2, T3> : public OurTuple<T1, T2> {
public:
    OurTuple(T1 item1, T2 item2, T3 item3)
        : OurTuple<T1, T2>(std::move(item1), std::move(item2)), _item3(std::move(item3)) {}
    const T3& Item3() const { return _item3; }
    std::string ToString() const override { return OurTuple<>::Join(this->Item1(), this->Item2(), _item3); }

private:
    T3 _item3;
};

template <class T1, class T2, class T3, class T4> class OurTuple<T1, T2, T3, T4> : public OurTuple<T1, T2, T3> {
public:
    OurTuple(T1 item1, T2 item2, T3 item3, T4 item4)
        : OurTuple<T1, T2, T3>(std::move(item1), std::move(item2), std::move(item3)), _item4(std::move(item4)) {}
    const T4& Item4() const { return _item4; }
    std::string ToString() const override {
        return OurTuple<>::Join(this->Item1(), this->Item2(), this->Item3(), _item4);
    }

private:
    T4 _item4;
};

template <class T1, class T2, class T3, class T4, class T5>
class OurTuple<T1, T2, T3, T4, T5> : public OurTuple<T1, T2, T3, T4> {
public:
    OurTuple(T1 item1, T2 item2, T3 item3, T4 item4, T5 item5)
        : OurTuple<T1, T2, T3, T4>(std::move(item1), std::move(item2), std::move(item3), std::move(item4)),
          _item5(std::move(item5)) {}
    const T5& Item5() const { return _item5; }
    std::string ToString() const override {
        return OurTuple<>::Join(this->Item1(), this->Item2(), this->Item3(), this->Item4(), _item5);
    }

private:
    T5 _item5;
};

template <class T1, class T2, class T3, class T4, class T5, class T6>
class OurTuple<T1, T2, T3, T4, T5, T6> : public OurTuple<T1, T2, T3, T4, T5> {
public:
    OurTuple(T1 item1, T2 item2, T3 item3, T4 item4, T5 item5, T6 item6)
        : OurTuple<T1, T2, T3, T4, T5>(std::move(item1), std::move(item2), std::move(item3), std::move(item4),
                                       std::move(item5)),
          _item6(std::move(item6)) {}
    const T6& Item6() const { return _item6; }
    std::string ToString() const override {
        return OurTuple<>::Join(this->Item1(), this->Item2(), this->Item3(), this->Item4(), this->Item5(), _item6);
    }

private:
    T6 _item6;
};

template <class T1, class T2, class T3, class T4, class T5, class T6, class T7>
class OurTuple<T1, T2, T3, T4, T5, T6, T7> : public OurTuple<T1, T2, T3, T4, T5, T6> {
public:
    OurTuple(T1 item1, T2 item2, T3 item3, T4 item4, T5 item5, T6 item6, T7 item7)
        : OurTuple<T1, T2, T3, T4, T5, T6>(std::move(item1), std::move(item2), std::move(item3), std::move(item4),
                                           std::move(item5), std::move(item6)),
          _item7(std::move(item7)) {}
    const T7& Item7() const { return _item7; }
    std::string ToString() const override {
        return OurTuple<>::Join(this->Item1(), this->Item2(), this->Item3(), this->Item4(), this->Item5(),
                                this->Item6(), _item7);
    }

private:
    T7 _item7;
};

// The eighth item is an ordinary one under the name Rest. A tuple stored there is not unpacked:
// with a rest whose text is "(8, 9)", the output ends in ", (8, 9))".
template <class T1, class T2, class T3, class T4, class T5, class T6, class T7, class TRest>
class OurTuple<T1, T2, T3, T4, T5, T6, T7, TRest> : public OurTuple<T1, T2, T3, T4, T5, T6, T7> {
public:
    // Parameters are taken by value and moved once per level, so move-only items work. Here the
    // first item is moved eight times, the last of them into its field, and `rest` once.
    OurTuple(T1 item1, T2 item2, T3 item3, T4 item4, T5 item5, T6 item6, T7 item7, TRest rest)
        : OurTuple<T1, T2, T3, T4, T5, T6, T7>(std::move(item1), std::move(item2), std::move(item3), std::move(item4),
                                               std::move(item5), std::move(item6), std::move(item7)),
          _rest(std::move(rest)) {}
    const TRest& Rest() const { return _rest; }
    std::string ToString() const override {
        return OurTuple<>::Join(this->Item1(), this->Item2(), this->Item3(), this->Item4(), this->Item5(),
                                this->Item6(), this->Item7(), _rest);
    }

private:
    TRest _rest;
};

} // namespace VT
