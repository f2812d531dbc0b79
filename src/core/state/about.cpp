/*
 * Builds the texts that name the program and its version to the user: the About box, the update
 * check's address, and the messages shown when no update service is set or the set one is
 * unusable. VersionText, which formats kProgramVersion with FormatReal, feeds the first three.
 * UserAgent instead uses FormatRealPoint, so the request header does not follow the user's number
 * format.
 */
#include "state/about.h"

#include "astro/formatters.h"
#include "calendar/html_calendar.h"
#include "location/lookup_request.h"

namespace duskwheel {

std::string VersionText() {
    return FormatReal(kProgramVersion);
}

std::string AboutText() {
    const std::string version = VersionText();
    return "Duskwheel v" + version +
           "\n"
           "\n"
           "Logiciel de calcul de la position du soleil\n"
           "et des heures de pri\xE8res muslumanes\n"
           "\n"
           "Si vous \xEAtes musulman, n'oubliez pas les auteurs de ce logiciel\n"
           "et leurs familles dans vos pri\xE8res et vos invocations.\n"
           "\n"
           "\xA9 2026 les auteurs de Duskwheel, logiciel libre - V" +
           version;
}

std::string VersionCheckAddress(std::string_view base) {
    // An empty base means no update service is set, and the empty result lets callers tell that
    // case apart. Otherwise ServiceAddress joins the base with the page and the version query.
    if (base.empty()) {
        return "";
    }
    return ServiceAddress(base, "checkversion.php?pcversion=" + VersionText());
}

// The path goes through Utf8ToLatin1 before it joins the other sentences. The version text appears
// twice: in the opening line and in the query the check would send.
std::string NoUpdateServiceText(const std::string& iniPath) {
    // One line per paragraph: the window wraps them to its width.
    return "Duskwheel v" + VersionText() +
           " is running.\n"
           "\n"
           "No update service is configured, so no newer version was looked for.\n"
           "\n"
           "To use one, write its address under the key \"Version Service\" of the section "
           "[Internet] of " +
           Utf8ToLatin1(iniPath) +
           ", while the program is closed. "
           "The check then asks that address for checkversion.php?pcversion=" +
           VersionText() + "\n";
}

std::string BadUpdateServiceText(std::string_view base) {
    // The base is quoted exactly as read, so the user sees the very value to correct.
    return "The update service \"" + std::string(base) +
           "\" set in Duskwheel.ini (section [Internet], key \"Version Service\") is not a web "
           "address, so it was not asked.";
}

std::string UserAgent() {
    return "Duskwheel/" + FormatRealPoint(kProgramVersion) + " (prayer times desktop program)";
}

} // namespace duskwheel
