/*
 * Keeps one list of window class names for the whole process, appended to in the order the windows
 * call NoteWindowCreated.
 */
#include "app/creation_log.h"

namespace duskwheel::ui {

std::vector<std::string>& WindowCreationLog() {
    static std::vector<std::string> log;
    return log;
}

void NoteWindowCreated(const char* className) {
    WindowCreationLog().emplace_back(className);
}

} // namespace duskwheel::ui
