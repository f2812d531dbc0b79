#pragma once
// The program's name and version as the user sees them: the About box, the
// update check's address, the page shown when no update service is set, and
// the User-Agent the program's requests carry.

#include "state/version.h"

#include <string>
#include <string_view>

namespace duskwheel {

// The version as text, with the user's decimal separator.
std::string VersionText();

// The About box's text (Latin-1, "\n" line breaks): name and version, the
// description, a request for prayers, a credit line ending with "V" and the
// version.
std::string AboutText();

// The update check's page: base + "checkversion.php?pcversion=" + the
// version text ("/" added after the base when it lacks one). Empty when no
// base is set.
std::string VersionCheckAddress(std::string_view base);

// What the browser window says instead when no update service is set
// (Latin-1 plain text). It names the settings file the user must edit, given
// as the UTF-8 path the program reads it from.
std::string NoUpdateServiceText(const std::string& iniPath);

// Why the update service set in Duskwheel.ini was not asked: one Latin-1
// sentence naming it (`base` as read from the file).
std::string BadUpdateServiceText(std::string_view base);

// "Duskwheel/1.4 (...)": how the program names itself to web services (always
// a point: a header is no place for the user's separator).
std::string UserAgent();

} // namespace duskwheel
