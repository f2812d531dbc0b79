#pragma once
// The web location lookup and the update check over HTTP: one page fetched
// without blocking, with a time limit, classified as a page, no network, a
// time-out or an HTTP error; and the lookup on top of it, which builds the
// address, keeps to the public geocoder's pace and reads the answer in either
// service format. Qt Core and Network only: the command line uses it too.

#include "location/lookup_answer.h"
#include "location/lookup_request.h"
#include "location/nominatim.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>

class QNetworkAccessManager;
class QObject;

namespace duskwheel::io {

// An http or https address with a host: the only kind the program fetches.
// Empty when `address` is none.
QUrl WebAddress(const std::string& address);

// The most a page may hold. A geocoder's answer or a version page is a few
// kilobytes; anything past this is a broken or hostile server, and reading
// on would only fill the memory.
inline constexpr qint64 kMaxPageBytes = 1024 * 1024;

struct FetchedPage {
    enum class Outcome {
        Page,             // a 2xx answer; body and content type are set
        NoNetwork,        // the server could not be reached
        TimedOut,         // no complete answer within the time allowed
        HttpError,        // the server answered with a status outside 2xx
        TooLarge,         // the answer went past kMaxPageBytes: reading stopped there
        TooManyRedirects, // the server kept sending the request elsewhere
    };
    Outcome outcome = Outcome::NoNetwork;
    QUrl url;
    int httpStatus = 0;
    QString reason; // the network's reason, or the HTTP reason phrase
    QByteArray body;
    QByteArray contentType; // "text/html; charset=UTF-8", as sent
    int timeoutMs = 0;      // the time it was allowed

    // The body as text, in the charset the answer names (UTF-8 otherwise).
    QString Text() const;
    bool IsHtml() const;
};

// Fetches `url` with a GET carrying the program's User-Agent. `done` runs
// once, on this thread, unless `context` is destroyed first (then the
// request is abandoned). The time allowed runs from the request to the last
// byte, headers included; at most kMaxPageBytes are read.
void FetchPage(QNetworkAccessManager& manager, const QUrl& url, int timeoutMs, QObject* context,
               std::function<void(const FetchedPage&)> done);

// How long a lookup may take, and how far apart two requests to the same
// Nominatim server are kept (its usage policy asks for one a second at most,
// counted across every Duskwheel process of the user). Tests shorten both.
struct LookupTiming {
    int timeoutMs = kLookupTimeoutMs;
    int spacingMs = kNominatimSpacingMs;
};

struct LookupResult {
    // A page came (`parsed` tells whether it read as an answer); otherwise
    // `failure` holds what the answer label says instead.
    bool answered = false;
    bool sent = false; // a request went out (not so for an empty request or a bad address)
    QString address;   // the address asked, encoded as sent
    std::string page;  // the page's text, Latin-1, as the report shows it
    ParsedLookupAnswer parsed;
    std::string failure; // Latin-1, ending with a line break
};

// What a page of a lookup service answers, read in the service's format: the
// one-line answer from the page's text (an HTML page's text as a browser
// shows it), or Nominatim's JSON list.
LookupResult ReadLookupPage(const FetchedPage& page, LookupFormat format);

// Sends lookup requests one at a time.
class LookupClient {
  public:
    // `context` bounds the callbacks' life; it owns the network manager
    // unless one is given, which must outlive the client.
    explicit LookupClient(QObject* context, QNetworkAccessManager* manager = nullptr);
    ~LookupClient();
    LookupClient(const LookupClient&) = delete;
    LookupClient& operator=(const LookupClient&) = delete;

    void SetTiming(LookupTiming timing) { timing_ = timing; }

    // Sends the query to the service at `base`; `done` runs once with the
    // result (at once for an empty query or an unusable base address). False,
    // and nothing sent, while a request is still pending. For Nominatim the
    // request first waits for its turn among the user's processes; the wait
    // for the pace's lock is bounded by the time-out.
    bool Send(const std::string& base, LookupFormat format, const LookupQuery& query,
              std::function<void(const LookupResult&)> done);
    bool Busy() const { return busy_; }

  private:
    QPointer<QObject> context_;
    QNetworkAccessManager* manager_ = nullptr;
    LookupTiming timing_;
    bool busy_ = false;
};

// The lookup, waited for in a local event loop (the command line). Needs a
// QCoreApplication. Both waits use one network manager for the whole
// process, never destroyed: a server still sending its headers at the
// time-out holds Qt's network thread, and destroying the manager would wait
// for it, stretching the time-out for as long as the server goes on.
LookupResult LookupAndWait(const std::string& base, LookupFormat format, const LookupQuery& query,
                           LookupTiming timing = {});

// Fetches one page and waits for it (the command line's update check).
FetchedPage FetchPageAndWait(const QUrl& url, int timeoutMs);

} // namespace duskwheel::io
