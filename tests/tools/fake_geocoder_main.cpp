// The loopback web service as a program, for the command line's tests:
//   duskwheel-fake-geocoder --body TEXT|--body-file FILE [--status N] [--reason TEXT]
//       [--content-type TYPE] [--delay-ms N] [--silent] [--record FILE]
//       [--port-file FILE] [--lifetime-ms N] [--padding-bytes N] [--endless]
//       [--no-length] [--header-bytes N] [--redirect-loop]
// Writes its port to the port file once it listens, appends each request's
// target, User-Agent and time of arrival (milliseconds since 1970) to the
// record file, and ends by itself after its
// lifetime (30 s unless told otherwise).

#include "fake_geocoder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption body(QStringLiteral("body"), "answer body", "TEXT");
    // Bytes as they are, whatever the locale makes of arguments (Latin-1).
    const QCommandLineOption bodyFile(QStringLiteral("body-file"), "answer body", "FILE");
    const QCommandLineOption status(QStringLiteral("status"), "HTTP status", "N", "200");
    const QCommandLineOption reason(QStringLiteral("reason"), "HTTP reason phrase", "TEXT", "OK");
    const QCommandLineOption type(QStringLiteral("content-type"), "content type", "TYPE",
                                  "text/plain; charset=UTF-8");
    const QCommandLineOption delay(QStringLiteral("delay-ms"), "answer after", "N", "0");
    const QCommandLineOption silent(QStringLiteral("silent"), "never answer");
    const QCommandLineOption record(QStringLiteral("record"), "requests received", "FILE");
    const QCommandLineOption portFile(QStringLiteral("port-file"), "where the port is written",
                                      "FILE");
    const QCommandLineOption lifetime(QStringLiteral("lifetime-ms"), "ends after", "N", "30000");
    const QCommandLineOption padding(QStringLiteral("padding-bytes"), "bytes after the body", "N",
                                     "0");
    const QCommandLineOption endless(QStringLiteral("endless"), "bytes without end after the body");
    const QCommandLineOption noLength(QStringLiteral("no-length"), "no Content-Length");
    const QCommandLineOption header(QStringLiteral("header-bytes"), "a header line this long", "N",
                                    "0");
    const QCommandLineOption redirectLoop(QStringLiteral("redirect-loop"),
                                          "redirect every request to itself");
    parser.addOptions({body, status, reason, type, delay, silent, record, portFile, lifetime,
                       padding, endless, noLength, header, redirectLoop, bodyFile});
    parser.process(app);

    duskwheel::test::FakeGeocoder service;
    service.reply.status = parser.value(status).toInt();
    service.reply.reason = parser.value(reason).toUtf8();
    service.reply.contentType = parser.value(type).toUtf8();
    service.reply.body = parser.value(body).toUtf8();
    if (parser.isSet(bodyFile)) {
        QFile f(parser.value(bodyFile));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "fake geocoder: cannot read the body file\n");
            return 1;
        }
        service.reply.body = f.readAll();
    }
    service.reply.delayMs = parser.value(delay).toInt();
    service.reply.silent = parser.isSet(silent);
    service.reply.paddingBytes = parser.value(padding).toLongLong();
    service.reply.endless = parser.isSet(endless);
    service.reply.declareLength = !parser.isSet(noLength);
    service.reply.headerBytes = parser.value(header).toLongLong();
    service.reply.redirectLoop = parser.isSet(redirectLoop);
    const QString recordPath = parser.value(record);
    service.onRequest = [recordPath](const duskwheel::test::ReceivedRequest& r) {
        QFile f(recordPath);
        if (!recordPath.isEmpty() && f.open(QIODevice::Append)) {
            f.write(r.method + ' ' + r.target + '\n' + "User-Agent: " + r.userAgent + '\n' +
                    "At: " + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n');
        }
    };
    if (!service.Listen()) {
        std::fprintf(stderr, "fake geocoder: cannot listen on 127.0.0.1\n");
        return 1;
    }
    if (parser.isSet(portFile)) {
        // Whole or not at all: the test polls for the file.
        QSaveFile f(parser.value(portFile));
        if (!f.open(QIODevice::WriteOnly)) {
            return 1;
        }
        f.write(QByteArray::number(service.Port()) + '\n');
        f.commit();
    }
    QTimer::singleShot(parser.value(lifetime).toInt(), &app, &QCoreApplication::quit);
    return app.exec();
}
