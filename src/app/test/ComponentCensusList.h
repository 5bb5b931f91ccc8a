#pragma once

// The census's lists: the components no running role of the census shows, each with what makes it, and those
// whose maker, a class of a screen or flow the program does not have yet, is still to come.

#include <map>
#include <set>
#include <string>

namespace VT::Census {

struct Made {
    // A function (qualified or not) or a class of the program's sources that makes the component, or a data
    // file of the build's resources ("resources/...") that names it.
    std::string Creator;
    // Made by a screen that the census's run reaches or not, as the backend's answers fall (the chest opening's
    // pages): the census may see it or not.
    bool MaybeSeen = false;
};

// By class name: what makes each component that the census's running roles do not show.
const std::map<std::string, Made>& MadeElsewhere();

struct Awaiting {
    // The class that is to make the component. The census fails the entry once the program has a class of that
    // name: its entry then moves to MadeElsewhere, with where that class makes it.
    std::string Maker;
    std::string Why;
};

// By class name: components made by nothing yet, each with the class to make it.
const std::map<std::string, Awaiting>& AwaitingItsMaker();

// By class name: components that no screen, scene or flow of the design uses (library helpers no screen takes up,
// editor-only set-ups, markers nothing looks for), each with why no built object needs it. An entry that gains a
// maker, or is seen, fails the census.
const std::map<std::string, std::string>& WithoutAUser();

// Simple names that component classes of two namespaces share; the census tells them apart as
// "Namespace::Name" (the innermost namespace), in the lists too.
const std::set<std::string>& SharedNames();

} // namespace VT::Census
