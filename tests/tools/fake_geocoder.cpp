#include "fake_geocoder.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace duskwheel::test {

QByteArray NominatimPlace(const char* addressType, const char* lat, const char* lon) {
    return QByteArray(R"([{"place_id":1,"licence":"Data (c) OpenStreetMap contributors",)") +
           R"("lat":")" + lat + R"(","lon":")" + lon +
           R"(","category":"place","type":"test","place_rank":16,"importance":0.8,)" +
           R"("addresstype":")" + addressType +
           R"(","name":"Test","display_name":"Test, France","boundingbox":["1","2","3","4"]}])";
}

FakeGeocoder::FakeGeocoder() {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            Serve(socket);
        }
    });
}

FakeGeocoder::~FakeGeocoder() = default;

bool FakeGeocoder::Listen() {
    return server_.listen(QHostAddress::LocalHost, 0);
}

QString FakeGeocoder::Base() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(Port());
}

void FakeGeocoder::Serve(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        // One request per connection: whatever comes after is ignored.
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        ReceivedRequest r;
        r.method = first.value(0);
        r.target = first.value(1);
        const QUrl url = QUrl::fromEncoded("http://127.0.0.1" + r.target);
        r.path = url.path();
        r.query = QUrlQuery(url);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            if (line.toLower().startsWith("user-agent:")) {
                r.userAgent = line.mid(11).trimmed();
            }
        }
        requests.append(r);
        if (onRequest) {
            onRequest(r);
        }
        if (reply.silent) {
            return; // the client gives up on its own
        }
        const FakeReply answer = reply;
        QPointer<QTcpSocket> target(socket);
        QTimer::singleShot(answer.delayMs, socket, [target, answer] {
            if (target.isNull()) {
                return;
            }
            QByteArray response =
                "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason + "\r\n";
            response += "Content-Type: " + answer.contentType + "\r\n";
            response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            response += "Connection: close\r\n\r\n";
            response += answer.body;
            target->write(response);
            target->disconnectFromHost();
        });
    });
}

} // namespace duskwheel::test
