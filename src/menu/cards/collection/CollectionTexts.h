#pragma once

#include <string>
#include <vector>

namespace VT::MainMenu::Detail {

// The format with "{0}", "{1}", ... replaced by the arguments.
std::string FormatArgs(std::string format, const std::vector<std::string>& args);

// A toast of the collection screens (type MESSAGE, icon NONE), at the origin.
void ShowToast(const std::string& text, const std::string& source, bool notoSans = false);

} // namespace VT::MainMenu::Detail
