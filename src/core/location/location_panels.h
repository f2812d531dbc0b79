#pragma once
// What the town window's two coordinate panels show and keep for the whole
// run: the GPS panel's labels and last valid fix, the web lookup's answer, and
// the pending answer both of them fill and "Use Answer" copies into the
// town's latitude and longitude fields. The window maps these texts to its
// controls; the report lines go to the sink it passes, whatever the verbose
// switch says.

#include "location/coordinates.h"
#include "location/lookup.h"
#include "location/nmea.h"
#include "state/host.h"

#include <string>
#include <string_view>
#include <utility>

namespace duskwheel {

struct UseAnswerTexts {
    std::string latitude;
    std::string longitude;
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
    // "Read": the last valid fix (0, 0 before any) becomes the pending answer.
    void ReadGps();
    // The town window closed: its three packet labels say "Not valid"; the
    // last valid fix and the "Read" label stay.
    void GpsWindowClosed();

    // A read answer: the label explains it (status, accuracy, coordinates);
    // the pending answer takes its coordinates only when the place was found
    // (status 200). An unreadable answer only puts its reason in the label.
    // True when the pending answer changed.
    bool ApplyLookupAnswer(const ParsedLookupAnswer& parsed);
    // A failure before any answer (no network, time-out, HTTP error): the label only.
    void LookupFailed(std::string message) { lookupLabel_ = std::move(message); }

    // The texts "Use Answer" writes into the latitude and longitude fields.
    UseAnswerTexts UseAnswer() const;

    const std::string& GpsAnswerLabel() const { return gpsAnswer_; }
    const std::string& GpsStatusLabel() const { return gpsStatus_; }
    const std::string& GpsLastValidLabel() const { return gpsLastValid_; }
    const std::string& GpsReadLabel() const { return gpsRead_; }
    const std::string& LookupLabel() const { return lookupLabel_; }
    const GeoPoint& LastValidFix() const { return lastValidFix_; }
    const GeoPoint& Pending() const { return pending_; }

  private:
    std::string gpsAnswer_ = kInitialGpsLabel;
    std::string gpsStatus_ = kInitialGpsLabel;
    std::string gpsLastValid_ = kInitialGpsLabel;
    std::string gpsRead_ = kInitialGpsLabel;
    std::string lookupLabel_ = kInitialLookupLabel;
    GeoPoint lastValidFix_;
    GeoPoint pending_;
};

// The page of a lookup in the report: the heading, then the page's lines.
void ReportLookupPage(std::string_view page, ReportSink& report);

} // namespace duskwheel
