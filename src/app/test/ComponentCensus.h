#pragma once

// The census of the running program's components: every component class of the program's sources must be on some
// object of a running role (the battle scene on every role, the client up to its loaded main menu), or be listed
// with the definition that makes it (a function, a class or a data file that the census checks creates it), or be a
// base of one that is.

#include "app/test/ComponentCensusList.h"

#include <map>
#include <set>
#include <string>

namespace VT::Census {

// The classes of the components on the objects of the world running now, inactive ones too.
void Collect(std::set<std::string>& seen);

// The battle scene on every role: a dedicated server with a playing client and a watcher on each of the server's
// modes and maps, and a local host on each mode of the scene data, each playing a short fight with bots.
std::set<std::string> SeenInBattleScenes();

// Whether a creator named "<file under src/>: <definition>" makes the component `name`; or, for a data file of the
// build's resources ("resources/..."), whether the file names it as a whole name.
bool Makes(const std::string& creator, const std::string& name);

// Whether the program reaches a creator named "<file under src/>: <definition>": the definition is used (called,
// passed or named) somewhere that sees it, other than where it is declared or defined.
bool Reached(const std::string& creator);

// The lists the census checks a run against.
struct Lists {
    const std::map<std::string, Made>& MadeElsewhere;
    const std::map<std::string, Awaiting>& AwaitingItsMaker;
    const std::map<std::string, std::string>* WithoutAUser = nullptr;
};

// What the census finds wrong with the components seen and the lists, by class name (or listed name).
std::map<std::string, std::string> FaultsOf(const std::set<std::string>& seen, const Lists& lists);

// The faults of the program's own lists, a line each; empty when every component class is covered.
std::string Faults(const std::set<std::string>& seen);

} // namespace VT::Census
