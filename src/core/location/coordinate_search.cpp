/*
 * LocationPanels keeps the texts of the GPS and lookup panels and one pending point that either
 * source can set. HandleGpsPacket turns each RMC packet into report lines and a status, and on a
 * valid packet into the last fix. ReadGps and ApplyLookupAnswer then move a fix or a found place
 * into the pending point through SetPending, which notifies every watcher. UseAnswer formats that
 * point for the editor. ReadGps fails until some packet has been valid.
 */
#include "location/coordinate_search.h"
#include "astro/formatters.h"

#include <utility>

namespace duskwheel {

namespace {

std::string FixText(const char* heading, const GeoPoint& p) {
    return heading + FormatReal(p.latitude) + "  Longitude:" + FormatReal(p.longitude);
}

} // namespace

RmcOutcome LocationPanels::HandleGpsPacket(std::string_view packet, ReportSink& report) {
    const RmcPacket decoded = DecodeRmcPacket(packet);
    for (const std::string& line : RmcReportLines(decoded)) {
        report.AppendLine(line);
    }
    // The shown answer drops the last two characters when the packet ends with kRmcStop.
    gpsAnswer_.assign(packet.ends_with(kRmcStop) ? packet.substr(0, packet.size() - 2) : packet);
    gpsStatus_ = RmcStatusText(decoded);
    // Only a Valid packet replaces the fix, so an invalid one leaves the previous fix for ReadGps.
    if (decoded.outcome == RmcOutcome::Valid) {
        lastValidFix_ = decoded.fix;
        hasFix_ = true;
        gpsLastValid_ = FixText("Last valid : Latitude:", lastValidFix_);
    }
    return decoded.outcome;
}

bool LocationPanels::ReadGps() {
    if (!hasFix_) {
        gpsRead_ = "Read : no valid fix yet";
        return false;
    }
    // A GPS fix carries no country, so the pending country is emptied rather than left over from
    // an earlier lookup.
    SetPending(lastValidFix_, {});
    gpsRead_ = FixText("Read :  Latitude:", pending_);
    return true;
}

void LocationPanels::SetPending(GeoPoint point, std::string countryCode) {
    pending_ = point;
    pendingCountry_ = std::move(countryCode);
    hasPending_ = true;
    // Watchers run after every pending field is set, so each one sees the new point and country
    // together.
    for (const auto& watcher : pendingWatchers_) {
        watcher();
    }
}

void LocationPanels::GpsWindowClosed() {
    // Only the texts change: lastValidFix_ and hasFix_ stay, so ReadGps still works after the
    // window closes.
    gpsAnswer_ = kClosedGpsLabel;
    gpsStatus_ = kClosedGpsLabel;
    gpsLastValid_ = kClosedGpsLabel;
}

void ReportLookupPage(std::string_view page, ReportSink& report) {
    report.AppendLine(LocationPanels::kLookupReportHeading);
    // The page is one entry of the report: its own lines, its last line break
    // closing the entry rather than opening an empty line.
    if (page.ends_with('\n')) {
        page.remove_suffix(1);
        if (page.ends_with('\r')) {
            page.remove_suffix(1);
        }
    }
    // For example, "a\r\nb\r\n" is cut to "a\r\nb" and gives the lines "a" and "b"; an empty page
    // gives one empty line.
    std::size_t pos = 0;
    while (true) {
        const std::size_t nl = page.find('\n', pos);
        // With npos the substring runs to the end, which takes the last line.
        std::string_view line = page.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        report.AppendLine(std::string(line));
        if (nl == std::string_view::npos) {
            break;
        }
        pos = nl + 1;
    }
}

bool LocationPanels::ApplyLookupAnswer(const ParsedLookupAnswer& parsed) {
    if (parsed.error != LookupAnswerError::None) {
        lookupLabel_ = LookupAnswerErrorText(parsed.error);
        return false;
    }
    lookupLabel_ = ExplainLookupAnswer(parsed.answer);
    // Only a found place carries coordinates: the zeros of "not found" or of
    // a server error would let "Use Answer" put the town at 0 N, 0 E.
    if (parsed.answer.status != kLookupFound) {
        return false;
    }
    SetPending({parsed.answer.latitude, parsed.answer.longitude}, parsed.countryCode);
    return true;
}

// Reads pending_ without looking at hasPending_, so the caller decides whether an answer exists.
UseAnswerTexts LocationPanels::UseAnswer() const {
    return {FormatUseAnswer(pending_.latitude), FormatUseAnswer(pending_.longitude),
            pendingCountry_};
}

} // namespace duskwheel
