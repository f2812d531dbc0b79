// gps PORT: the $GPRMC sentences of a GPS receiver on a serial port, decoded
// and reported as the town window's GPS panel does, then the last valid fix.
// The way to try a receiver from a terminal, and the way tests drive a real
// serial line.

#include "commands.h"

#include "astro/formatters.h"
#include "config/town_input.h"
#include "context.h"
#include "location/coordinate_search.h"
#include "location/nmea.h"
#include "serial_receiver.h"

#include <CLI/CLI.hpp>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace duskwheel::cli {

namespace {

constexpr int kMaxSpeed = 4000000;
constexpr int kMaxCount = 1000000;
// 1000000 s is 1000000000 ms, which still fits in the int a timer's interval takes.
constexpr double kMaxTimeout = 1000000; // seconds; keeps the milliseconds within a timer's range

// Filled by the parser; the defaults are the values the help text promises when an option is not
// given.
struct GpsOptions {
    std::string port;
    int baud = 38400;
    int count = 1;
    double timeout = 10;
};

// The local 8-bit encoding, the same one the port name is read with through fromLocal8Bit.
std::string FromQt(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string Seconds(double s) {
    return FormatRealPoint(s) + " s";
}

// Seconds with a point whatever the locale, as every number of the command line.
std::string TimeoutCheck(const std::string& text) {
    const std::optional<double> v = ReadPointNumber(text);
    // !(*v > 0) also refuses NaN, for which every comparison is false.
    if (!v || !(*v > 0) || *v > kMaxTimeout) {
        return "needs a number of seconds above 0, not '" + text + "'";
    }
    return {};
}

int ReadReceiver(Context& ctx, const GpsOptions& o) {
    // The Qt application has to exist before the receiver and the loop below are made and run.
    ctx.StartEventLoop();

    io::SerialLine line; // 8N1, no flow control
    line.portName = QString::fromLocal8Bit(o.port.data(), static_cast<qsizetype>(o.port.size()));
    line.baudRate = o.baud;
    io::SerialReceiver receiver;
    if (!receiver.Open(line)) {
        return ctx.Failure("cannot open the serial port " + o.port + ": " +
                           FromQt(receiver.ErrorString()));
    }

    LocationPanels panels;
    ReportSink& report = ctx.Sink();
    // handled counts the sentences taken, good or bad; bad counts only the corrupt ones; fix stays
    // true once any sentence was valid; stopped gets the reason when the line goes away.
    int handled = 0;
    int bad = 0;
    bool fix = false;
    std::string stopped;

    QEventLoop loop;
    QTimer quiet; // time without a sentence
    quiet.setSingleShot(true);
    // The quiet time in milliseconds, at least 1: a timeout of 0.0004 s rounds to 0 and becomes 1,
    // while 10 s gives 10000.
    const int quietMs = static_cast<int>(std::max(1.0, std::round(o.timeout * 1000)));
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&receiver, &io::SerialReceiver::Received, &loop,
                     [&](const std::vector<std::string>& sentences) {
                         for (const std::string& packet : sentences) {
                             // Sentences of a batch beyond --count are dropped: with --count 2 and
                             // three sentences in one batch, the third is not handled.
                             if (handled == o.count) {
                                 break;
                             }
                             const RmcOutcome outcome = panels.HandleGpsPacket(packet, report);
                             fix = outcome == RmcOutcome::Valid || fix;
                             ++handled;
                             // A sentence that is corrupt rather than without a fix is told
                             // apart, with the field at fault.
                             if (outcome != RmcOutcome::Valid && outcome != RmcOutcome::NoFix) {
                                 ++bad;
                                 ctx.err << "duskwheel-cli: bad sentence " << handled << ": "
                                         << panels.GpsStatusLabel() << '\n';
                             }
                             // Restarted after each sentence, so the timeout measures the silence
                             // since the last one, not the whole run.
                             quiet.start(quietMs);
                         }
                         if (handled == o.count) {
                             loop.quit();
                         }
                     });
    // An unplugged adapter or a hung-up line: nothing more will come.
    QObject::connect(&receiver, &io::SerialReceiver::LineGone, &loop, [&](const QString& reason) {
        stopped = FromQt(reason);
        loop.quit();
    });
    // Armed before exec, so a receiver that never sends anything still ends the loop.
    quiet.start(quietMs);
    loop.exec();
    receiver.Close();

    int status = kDone;
    // One status, by precedence: a lost line, then nothing at all, then fewer sentences than
    // --count; a full count leaves kDone.
    if (!stopped.empty()) {
        status = ctx.Failure("the serial port " + o.port + " stopped: " + stopped);
    } else if (handled == 0) {
        status = ctx.Failure("nothing from " + o.port + ": no $GPRMC sentence within " +
                             Seconds(o.timeout));
    } else if (handled < o.count) {
        status = ctx.Failure("only " + std::to_string(handled) + " of " + std::to_string(o.count) +
                             " sentences from " + o.port + ", then none for " + Seconds(o.timeout));
    }
    if (bad > 0) {
        ctx.err << "duskwheel-cli: " << bad << " of " << handled << " sentences were bad\n";
    }
    // The fix has the last word: 'no fix' makes the status kCouldNot even when every sentence
    // arrived, while a fix followed by a lost line keeps the failure status already set.
    if (fix) {
        const GeoPoint& p = panels.LastValidFix();
        ctx.out << "fix " << FormatRealPoint(p.latitude) << ' ' << FormatRealPoint(p.longitude)
                << '\n';
    } else {
        ctx.out << "no fix\n";
        status = kCouldNot;
    }
    ctx.out << std::flush;
    return status;
}

} // namespace

void AddGpsCommands(CLI::App& app, Context& ctx) {
    auto o = std::make_shared<GpsOptions>();
    CLI::App* gps =
        ctx.AddCommand(app, "gps", "PORT [--baud SPEED] [--count N] [--timeout SECONDS]",
                       "read a GPS receiver on a serial port (8N1, no flow\n"
                       "control): the report of each $GPRMC sentence, then\n"
                       "'fix LATITUDE LONGITUDE' of the last valid one or 'no fix'");
    gps->add_option("PORT", o->port,
                    "the serial port: /dev/ttyUSB0, ttyS0, COM3, a pseudo-terminal")
        ->required()
        ->type_name("DEVICE");
    gps->add_option("--baud", o->baud, "the speed in bit/s (default 38400)")
        ->type_name("SPEED")
        ->transform(WholeNumberCheck(1, kMaxSpeed));
    gps->add_option("--count", o->count, "how many sentences to handle (default 1)")
        ->type_name("N")
        ->transform(WholeNumberCheck(1, kMaxCount));
    // The check runs before this function, so ReadPointNumber has already read the text once and
    // the dereference holds a value.
    gps->add_option_function<std::string>(
           "--timeout", [o](const std::string& text) { o->timeout = *ReadPointNumber(text); },
           "give up when no sentence comes for that long (default 10)")
        ->type_name("SECONDS")
        ->check(Check(TimeoutCheck));
    ctx.OnRun(gps, [&ctx, o] { return ReadReceiver(ctx, *o); });
}

} // namespace duskwheel::cli
