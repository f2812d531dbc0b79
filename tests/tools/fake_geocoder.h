#pragma once
// A web service on the loopback interface for the tests of the location
// lookup and the update check: it records every request it receives and
// answers each with the reply it was given, at once, late, with an HTTP
// error, with garbage, or not at all. No test reaches the internet.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>

#include <functional>

namespace duskwheel::test {

struct FakeReply {
    int status = 200;
    QByteArray reason = "OK";
    QByteArray contentType = "text/plain; charset=UTF-8";
    QByteArray body;
    int delayMs = 0;     // wait this long before answering
    bool silent = false; // read the request, never answer
    // A hostile or broken service: after the body, this many more bytes
    // ('x'), or bytes without end; a header line of this many bytes before
    // the body; sent as the client takes them, so the service itself holds
    // little. A Content-Length is sent only for a body of known size.
    qint64 paddingBytes = 0;
    bool endless = false;
    bool declareLength = true;
    qint64 headerBytes = 0;
    // Answers every request with a redirection to the same address.
    bool redirectLoop = false;
};

struct ReceivedRequest {
    QByteArray method;
    QByteArray target; // path and query as sent, still encoded
    QString path;      // decoded
    QUrlQuery query;
    QByteArray userAgent;
    // The value of a query key, percent-decoded (UTF-8).
    QString Value(const QString& key) const {
        return query.queryItemValue(key, QUrl::FullyDecoded);
    }
};

// Nominatim-shaped answers: one place, or the empty list of "not found".
QByteArray NominatimPlace(const char* addressType, const char* lat, const char* lon);
inline QByteArray NominatimNothing() {
    return "[]";
}

class FakeGeocoder {
  public:
    FakeGeocoder();
    ~FakeGeocoder();
    FakeGeocoder(const FakeGeocoder&) = delete;
    FakeGeocoder& operator=(const FakeGeocoder&) = delete;

    // Listens on 127.0.0.1, on a port the system chooses.
    bool Listen();
    quint16 Port() const { return server_.serverPort(); }
    // "http://127.0.0.1:PORT/"
    QString Base() const;

    FakeReply reply; // what every request is answered with
    QList<ReceivedRequest> requests;
    std::function<void(const ReceivedRequest&)> onRequest;

  private:
    void Serve(QTcpSocket* socket);

    QTcpServer server_;
};

} // namespace duskwheel::test
