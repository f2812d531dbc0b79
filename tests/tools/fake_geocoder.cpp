/*
 * Serves canned HTTP answers on the loopback interface. Each accepted socket buffers bytes until
 * the blank line that ends the headers, parses the request into a ReceivedRequest, records it and
 * calls onRequest, then answers from a copy of reply after its delay. Simple replies go out in one
 * write. A long header, padding or endless bytes are fed in 64 KiB pieces driven by bytesWritten,
 * so the server never queues much more than one chunk. Each connection serves one request and is
 * deleted once it disconnects.
 */
#include "fake_geocoder.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace duskwheel::test {

// Builds a one-element JSON array shaped like a Nominatim search result; the three arguments are
// pasted in between quotes as they are.
QByteArray NominatimPlace(const char* addressType, const char* lat, const char* lon) {
    return QByteArray(R"([{"place_id":1,"licence":"Data (c) OpenStreetMap contributors",)") +
           R"("lat":")" + lat + R"(","lon":")" + lon +
           R"(","category":"place","type":"test","place_rank":16,"importance":0.8,)" +
           R"("addresstype":")" + addressType +
           R"(","name":"Test","display_name":"Test, France","boundingbox":["1","2","3","4"]}])";
}

// Drains every pending connection per signal, since several may be waiting when the slot runs.
FakeGeocoder::FakeGeocoder() {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            Serve(socket);
        }
    });
}

FakeGeocoder::~FakeGeocoder() = default;

// Port 0 lets the system pick a free port, which Port() and Base() read after a successful listen.
bool FakeGeocoder::Listen() {
    return server_.listen(QHostAddress::LocalHost, 0);
}

QString FakeGeocoder::Base() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(Port());
}

void FakeGeocoder::Serve(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    // The request may arrive in pieces, so bytes accumulate in the buffer until "\r\n\r\n"
    // appears; a request body is never read.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        // One request per connection: whatever comes after is ignored.
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        // Splitting on '\n' leaves '\r' at line ends for trimmed() to drop; "GET /search?q=a
        // HTTP/1.1" gives method GET and target /search?q=a, and a missing part becomes an empty
        // field.
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        ReceivedRequest r;
        r.method = first.value(0);
        r.target = first.value(1);
        // The target holds only path and query, so a fixed origin makes it a URL that QUrl can
        // split.
        const QUrl url = QUrl::fromEncoded("http://127.0.0.1" + r.target);
        r.path = url.path();
        r.query = QUrlQuery(url);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            if (line.toLower().startsWith("user-agent:")) {
                // mid(11) skips the 11 characters of "user-agent:", matched in any case.
                r.userAgent = line.mid(11).trimmed();
            }
        }
        // Recorded before any answer, so even a silent reply shows the request to the test.
        requests.append(r);
        if (onRequest) {
            onRequest(r);
        }
        if (reply.silent) {
            return; // the client gives up on its own
        }
        // A copy, so a test that changes reply later does not alter an answer already scheduled.
        const FakeReply answer = reply;
        // Turns null if the socket is deleted during the delay, for instance when the client hangs
        // up first.
        QPointer<QTcpSocket> target(socket);
        const QByteArray location = r.target;
        QTimer::singleShot(answer.delayMs, socket, [target, answer, location] {
            if (target.isNull()) {
                return;
            }
            if (answer.redirectLoop) {
                // Location is the request's own target, so a client that follows it asks the same
                // address again and again.
                target->write("HTTP/1.1 302 Found\r\nLocation: " + location +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                target->disconnectFromHost();
                return;
            }
            QByteArray response =
                "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason + "\r\n";
            response += "Content-Type: " + answer.contentType + "\r\n";
            // The declared length counts body and padding: a 10-byte body with 100 padding bytes
            // declares 110.
            if (answer.declareLength && !answer.endless) {
                response += "Content-Length: " +
                            QByteArray::number(answer.body.size() + answer.paddingBytes) + "\r\n";
            }
            response += "Connection: close\r\n";
            if (answer.headerBytes <= 0 && answer.paddingBytes <= 0 && !answer.endless) {
                target->write(response + "\r\n" + answer.body);
                target->disconnectFromHost();
                return;
            }
            // The rest in chunks, each when the client has taken the last.
            auto header = std::make_shared<qint64>(answer.headerBytes);
            auto padding = std::make_shared<qint64>(answer.paddingBytes);
            auto bodySent = std::make_shared<bool>(false);
            QTcpSocket* s = target.data();
            auto more = [s, header, padding, bodySent, answer] {
                constexpr qint64 kChunk = 64 * 1024;
                // Waits while more than a chunk is still queued; the next bytesWritten calls
                // again.
                if (s->bytesToWrite() > kChunk) {
                    return;
                }
                // The 'h' bytes fill the open X-Padding value, then the blank line ends the
                // headers, so the body comes only after them.
                if (*header > 0) {
                    const qint64 n = std::min(kChunk, *header);
                    s->write(QByteArray(n, 'h'));
                    *header -= n;
                    if (*header == 0) {
                        s->write("\r\n\r\n");
                    }
                    return;
                }
                if (!*bodySent) {
                    *bodySent = true;
                    s->write(answer.body);
                    return;
                }
                // Padding goes out as min(64 KiB, rest): 100000 bytes as 65536 then 34464; with
                // endless the counter goes negative and sending never stops.
                if (answer.endless || *padding > 0) {
                    const qint64 n = answer.endless ? kChunk : std::min(kChunk, *padding);
                    s->write(QByteArray(n, 'x'));
                    *padding -= n;
                    return;
                }
                s->disconnectFromHost();
            };
            // A long header leaves the headers open on an unfinished X-Padding line; otherwise the
            // blank line ends them here.
            if (answer.headerBytes > 0) {
                response += "X-Padding: ";
            } else {
                response += "\r\n";
            }
            s->write(response);
            // Each bytesWritten pulls the next piece; the direct call starts the flow.
            QObject::connect(s, &QTcpSocket::bytesWritten, s, more);
            more();
        });
    });
}

} // namespace duskwheel::test
