#pragma once
// What the town window's two coordinate panels show and keep for the whole
// run: the GPS panel's labels and last valid fix, the web lookup's answer, and
// the pending answer both of them fill and "Use Answer" copies into the
// town's latitude and longitude fields. The window maps these texts to its
// controls; the report lines go to the sink it passes, whatever the verbose
// switch says.

#include "location/coordinates.h"
#include "location/lookup_answer.h"
#include "location/nmea.h"
#include "state/host.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace duskwheel {

struct UseAnswerTexts {
    std::string latitude;
    std::string longitude;
    // The country the web lookup found the place in (lower-case ISO code);
    // empty for a GPS fix or a service that does not name it.
    std::string countryCode;
};

class LocationPanels {
  public:
    static constexpr const char* kInitialGpsLabel = "Not Valid";
    static constexpr const char* kClosedGpsLabel = "Not valid";
    static constexpr const char* kInitialLookupLabel = "Invalide";
    static constexpr const char* kLookupReportHeading = "________ HTML recuperation ________";

    // One packet from the receiver: its report lines, the answer label (the
    // packet without its stop string), the status label; a valid fix becomes
    // the last valid fix and its label. Anything else leaves the fix alone.
    RmcOutcome HandleGpsPacket(std::string_view packet, ReportSink& report);
    // "Read": the last valid fix becomes the pending answer. Before any valid
    // fix there is nothing to take: the label says so and the pending answer
    // stays as it was (a receiver without a fix is no place at 0 N, 0 E).
    // True when the pending answer was set.
    bool ReadGps();
    // The town window closed: its three packet labels say "Not valid"; the
    // last valid fix and the "Read" label stay.
    void GpsWindowClosed();

    // A read answer: the label explains it (status, accuracy, coordinates);
    // the pending answer takes its coordinates and country only when the
    // place was found (status 200). An unreadable answer only puts its reason in the label.
    // True when the pending answer changed.
    bool ApplyLookupAnswer(const ParsedLookupAnswer& parsed);
    // A failure before any answer (no network, time-out, HTTP error): the label only.
    void LookupFailed(std::string message) { lookupLabel_ = std::move(message); }

    // Whether there is an answer to use: a GPS fix taken by "Read" or a place
    // the web lookup found. Until then "Use Answer" has nothing to write.
    bool HasPendingAnswer() const { return hasPending_; }
    // The texts "Use Answer" writes into the latitude and longitude fields,
    // and the country whose time zones it offers; meaningful only with a
    // pending answer.
    UseAnswerTexts UseAnswer() const;
    // Runs `watcher` whenever the pending answer changes, so that both panels'
    // "Use Answer" buttons follow it whichever panel changed it.
    void WatchPendingAnswer(std::function<void()> watcher) {
        pendingWatchers_.push_back(std::move(watcher));
    }

    const std::string& GpsAnswerLabel() const { return gpsAnswer_; }
    const std::string& GpsStatusLabel() const { return gpsStatus_; }
    const std::string& GpsLastValidLabel() const { return gpsLastValid_; }
    const std::string& GpsReadLabel() const { return gpsRead_; }
    const std::string& LookupLabel() const { return lookupLabel_; }
    const GeoPoint& LastValidFix() const { return lastValidFix_; }
    bool HasValidFix() const { return hasFix_; }
    const GeoPoint& Pending() const { return pending_; }

  private:
    void SetPending(GeoPoint point, std::string countryCode);

    std::string gpsAnswer_ = kInitialGpsLabel;
    std::string gpsStatus_ = kInitialGpsLabel;
    std::string gpsLastValid_ = kInitialGpsLabel;
    std::string gpsRead_ = kInitialGpsLabel;
    std::string lookupLabel_ = kInitialLookupLabel;
    GeoPoint lastValidFix_;
    bool hasFix_ = false;
    GeoPoint pending_;
    std::string pendingCountry_;
    bool hasPending_ = false;
    std::vector<std::function<void()>> pendingWatchers_;
};

// The page of a lookup in the report: the heading, then the page's lines.
void ReportLookupPage(std::string_view page, ReportSink& report);

} // namespace duskwheel
