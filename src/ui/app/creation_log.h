#pragma once
// The class names of the windows in the order they were built during this
// run: start-up builds them in a fixed order, and the tests check it here.

#include <string>
#include <vector>

namespace duskwheel::ui {

std::vector<std::string>& WindowCreationLog();
void NoteWindowCreated(const char* className);

} // namespace duskwheel::ui
