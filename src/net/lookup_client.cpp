/*
 * Fetches one web page with a single-shot timer that aborts the reply at the time limit, sorts the
 * finished reply into an outcome, and turns that outcome into a lookup result read as Nominatim
 * JSON or as a one-line answer. LookupClient sits on top: it reports empty requests and unusable
 * addresses at once, marks itself busy, and for Nominatim reserves a pace slot per host, shared
 * through a locked stamp file, before the fetch is scheduled. The busy flag is cleared only in the
 * finish callback, so a second Send before the first result returns false. The waiting variants
 * run a local event loop until the callback quits it.
 */
#include "lookup_client.h"

#include "text.h"

#include "astro/primitives.h"
#include "state/about.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace duskwheel::net {

namespace {

// Milliseconds ReserveRequestSlot waits for another process's lock on a pace file before keeping
// only the in-process pace.
constexpr int kPaceLockWaitMs = 200;

// Splits the Content-Type value at semicolons and returns what follows a case-insensitive
// charset=, with one pair of surrounding quotes removed: text/html; charset="UTF-8" gives UTF-8.
// Empty when no part names a charset.
QByteArray CharsetOf(const QByteArray& contentType) {
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset=")) {
            QByteArray name = p.mid(8).trimmed();
            // A lone quote mark is no pair and is returned as it stands.
            if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) {
                name = name.mid(1, name.size() - 2);
            }
            return name;
        }
    }
    return {};
}

// Where this user's Duskwheel processes note their next request slots: the
// runtime folder (private to the user, emptied at logout, by the XDG
// base-directory rules), else the user's cache. Never the machine's shared
// temporary folder, where another user could hold the lock or plant a slot
// far ahead. Empty when neither can be made.
QString PaceFolder() {
    QString base;
    // Without the variable Qt makes a folder of its own in /tmp, and warns.
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    }
    if (base.isEmpty()) {
        return {};
    }
    // One name for the desktop program and the command line alike.
    const QString folder = QDir(base).filePath(QStringLiteral("duskwheel"));
    // mkpath also succeeds for a folder that already exists, so every call gives the same path.
    return QDir().mkpath(folder) ? folder : QString();
}

// When the next request to `host` may leave, in milliseconds from now, and
// that slot taken. The slots live in a small file beside the user's other
// processes' (a script running the command line in a loop stays within the
// pace too); where it cannot be used, this process still keeps the pace.
qint64 ReserveRequestSlot(const QString& host, int spacingMs) {
    // A spacing of zero or less turns the pace off: no wait, no file touched, nothing noted in
    // process.
    if (spacingMs <= 0) {
        return 0;
    }
    // Per-host next free time, in milliseconds since the epoch, kept for the process's life; it
    // alone keeps the pace when the file cannot be used.
    static QHash<QString, qint64> nextFree;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // With spacing 1000, a request at now = 10000 after one reserved at 9500 finds 10500 here,
    // waits 500 ms and notes 11500.
    qint64 slot = std::max(now, nextFree.value(host));

    const QString folder = PaceFolder();
    QString name = host;
    // Anything but letters, digits, dot and hyphen becomes an underscore, so example.org:8080
    // gives the file pace-example.org_8080.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")), QStringLiteral("_"));
    const QString path = QDir(folder).filePath(QStringLiteral("pace-") + name);
    QLockFile lock(path + QStringLiteral(".lock"));
    // A lock file older than five seconds counts as stale and can be taken over. The lock is
    // released when `lock` leaves scope at the end of the function.
    lock.setStaleLockTime(5000);
    QFile stamp(path);
    // The lock is only ever held for a read and a write: a short wait on the
    // GUI thread, and the in-process pace should it still be held.
    if (!folder.isEmpty() && lock.tryLock(kPaceLockWaitMs) && stamp.open(QIODevice::ReadWrite)) {
        bool ok = false;
        const qint64 stored = stamp.readAll().trimmed().toLongLong(&ok);
        // A slot far ahead is no queue but a clock set back: ignore it.
        if (ok && stored > slot && stored - now <= 60 * static_cast<qint64>(spacingMs)) {
            slot = stored;
        }
        // Truncating first keeps a shorter number from leaving digits of the old one behind.
        stamp.resize(0);
        stamp.write(QByteArray::number(slot + spacingMs));
    }
    nextFree.insert(host, slot + spacingMs);
    // The wait from now; zero when the slot is already due.
    return slot - now;
}

// Milliseconds as seconds for the time-out text: 2500 gives FormatReal(2.5).
std::string SecondsText(int ms) {
    return FormatReal(ms / 1000.0);
}

// A page has no failure text. An HTTP error reads as the status, then the reason phrase when there
// is one, as in 404 Not Found.
std::string FailureOf(const FetchedPage& page) {
    switch (page.outcome) {
    case FetchedPage::Outcome::Page:
        return "";
    case FetchedPage::Outcome::NoNetwork:
        return LookupFailureText(LookupFailure::NoNetwork, ToLatin1(page.reason));
    case FetchedPage::Outcome::TimedOut:
        return LookupFailureText(LookupFailure::TimedOut, SecondsText(page.timeoutMs));
    case FetchedPage::Outcome::HttpError:
        return LookupFailureText(
            LookupFailure::HttpError,
            ToLatin1(QString::number(page.httpStatus) +
                     (page.reason.isEmpty() ? QString() : QStringLiteral(" ") + page.reason)));
    }
    return "";
}

// A JSON number is written with 17 significant digits, enough to keep a double exactly; a string
// is taken as it is; any other value gives an empty string.
QString JsonText(const QJsonValue& value) {
    if (value.isDouble()) {
        return QString::number(value.toDouble(), 'g', 17);
    }
    return value.toString();
}

// The Nominatim reply fields are filled as UTF-8, not Latin-1 like the rest of the result.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

// Nominatim answers a list of places, best first; an object with "error"
// when it cannot serve the request. Anything else is not an answer.
ParsedLookupAnswer ReadNominatimJson(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    ParsedLookupAnswer unreadable;
    // A body that is not JSON, not a list, or whose first entry is not an object reads as this
    // NotANumber answer.
    unreadable.error = LookupAnswerError::NotANumber;
    if (error.error != QJsonParseError::NoError) {
        return unreadable;
    }
    NominatimReply reply;
    // The error object is tested before the list: it is a refusal by the server, not an unreadable
    // page.
    if (doc.isObject() && doc.object().contains(QStringLiteral("error"))) {
        reply.serverError = true;
        return MapNominatimReply(reply);
    }
    if (!doc.isArray()) {
        return unreadable;
    }
    const QJsonArray places = doc.array();
    // An empty list is a reply with found left false: nothing matched.
    if (places.isEmpty()) {
        return MapNominatimReply(reply);
    }
    if (!places.first().isObject()) {
        return unreadable;
    }
    // Only the first, best place is read; the others are ignored.
    const QJsonObject place = places.first().toObject();
    reply.found = true;
    reply.addressType = Utf8(place.value(QStringLiteral("addresstype")).toString());
    reply.type = Utf8(place.value(QStringLiteral("type")).toString());
    // The category key is preferred; class is read only when category is absent.
    reply.category = Utf8(place.contains(QStringLiteral("category"))
                              ? place.value(QStringLiteral("category")).toString()
                              : place.value(QStringLiteral("class")).toString());
    reply.lat = Utf8(JsonText(place.value(QStringLiteral("lat"))));
    reply.lon = Utf8(JsonText(place.value(QStringLiteral("lon"))));
    return MapNominatimReply(reply);
}

} // namespace

QUrl WebAddress(const std::string& address) {
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        return {};
    }
    return url;
}

// An unknown charset name also falls back to UTF-8, because the decoder's validity is checked
// first.
QString FetchedPage::Text() const {
    const QByteArray charset = CharsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            return decoder.decode(body);
        }
    }
    return QString::fromUtf8(body);
}

// Only the media type's start counts, ignoring case and leading spaces: text/html;charset=UTF-8 is
// HTML, text/plain is not.
bool FetchedPage::IsHtml() const {
    return contentType.trimmed().toLower().startsWith("text/html");
}

void FetchPage(QNetworkAccessManager& manager, const QUrl& url, int timeoutMs, QObject* context,
               std::function<void(const FetchedPage&)> done) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(UserAgent()));
    QNetworkReply* reply = manager.get(request);
    // Shared by the timer and the finished handler so the handler can tell its own abort from a
    // network failure, since both leave an error on the reply.
    auto timedOut = std::make_shared<bool>(false);
    // The timer is the reply's child, so it is deleted with the reply and cannot fire after it.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    // abort makes the reply finish, which runs the handler below with the flag already set.
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(timeoutMs);
    QObject::connect(
        reply, &QNetworkReply::finished, context,
        [reply, timedOut, url, timeoutMs, done = std::move(done)] {
            // deleteLater waits for the event loop, so the reply stays readable for the rest of
            // this handler.
            reply->deleteLater();
            FetchedPage page;
            page.url = url;
            page.timeoutMs = timeoutMs;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            page.httpStatus = status.isValid() ? status.toInt() : 0;
            // The order decides: a time-out wins, then a status outside 200-299, then any other
            // reply error. A 404 also carries a reply error, but reads as HttpError with its
            // reason phrase; status 0 means no HTTP answer came, so the reply's error decides.
            if (*timedOut) {
                page.outcome = FetchedPage::Outcome::TimedOut;
            } else if (page.httpStatus != 0 && (page.httpStatus < 200 || page.httpStatus > 299)) {
                page.outcome = FetchedPage::Outcome::HttpError;
                page.reason =
                    reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            } else if (reply->error() != QNetworkReply::NoError) {
                page.outcome = FetchedPage::Outcome::NoNetwork;
                page.reason = reply->errorString();
            } else {
                page.outcome = FetchedPage::Outcome::Page;
                page.body = reply->readAll();
                page.contentType = reply->rawHeader("Content-Type");
            }
            done(page);
        });
}

LookupResult ReadLookupPage(const FetchedPage& page, LookupFormat format) {
    LookupResult result;
    // A fetched page implies a request went out, whatever its outcome.
    result.sent = true;
    // The encoded URL is ASCII, so Latin-1 reads it unchanged.
    result.address = QString::fromLatin1(page.url.toEncoded());
    if (page.outcome != FetchedPage::Outcome::Page) {
        result.failure = FailureOf(page);
        return result;
    }
    result.answered = true;
    const QString text = page.Text();
    // Nominatim is parsed from the raw body, as QJsonDocument reads UTF-8 bytes; the decoded text
    // serves only the report. Other services are read from the text, an HTML page first reduced to
    // its visible text.
    if (format == LookupFormat::Nominatim) {
        result.page = ToLatin1(text);
        result.parsed = ReadNominatimJson(page.body);
    } else {
        result.page = page.IsHtml() ? HtmlPageText(ToLatin1(text)) : ToLatin1(text);
        result.parsed = ParseLookupAnswer(result.page);
    }
    return result;
}

// The network manager is a child of `context`, so it dies with it and not with the client.
LookupClient::LookupClient(QObject* context)
    : context_(context), manager_(new QNetworkAccessManager(context)) {}

LookupClient::~LookupClient() = default;

bool LookupClient::Send(const std::string& base, LookupFormat format,
                        const std::string& requestText,
                        std::function<void(const LookupResult&)> done) {
    // A destroyed context refuses too, as the timers and callbacks below need it as their
    // receiver.
    if (busy_ || context_.isNull()) {
        return false;
    }
    // Calls `done` before Send returns and leaves busy_ untouched; such a result is not marked
    // sent.
    auto fail = [&done](const std::string& address, std::string failure) {
        LookupResult result;
        result.address =
            QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size()));
        result.failure = std::move(failure);
        done(result);
        return true;
    };
    // A request of only spaces, tabs and line ends counts as empty.
    if (requestText.find_first_not_of(" \t\r\n") == std::string::npos) {
        return fail("", LookupFailureText(LookupFailure::EmptyRequest));
    }
    const std::string address = LookupAddress(base, format, requestText);
    const QUrl url = WebAddress(address);
    // The failure names the base as given, not the built address.
    if (url.isEmpty()) {
        return fail(address, LookupFailureText(LookupFailure::BadService, base));
    }
    // busy_ stays set through the pace wait and the fetch until finish clears it.
    busy_ = true;
    // Only Nominatim is paced, keyed by host and port, so two Nominatim servers keep separate
    // paces.
    const qint64 wait = format == LookupFormat::Nominatim
                            ? ReserveRequestSlot(url.authority(), timing_.spacingMs)
                            : 0;
    const int timeoutMs = timing_.timeoutMs;
    // busy_ is cleared before `done` runs, so `done` may send the next request at once.
    auto finish = [this, format, done = std::move(done)](const FetchedPage& page) {
        busy_ = false;
        done(ReadLookupPage(page, format));
    };
    // The fetch starts after the reserved wait; its time-out timer starts only then, so the pace
    // wait is not counted in it.
    QTimer::singleShot(static_cast<int>(wait), context_.data(),
                       [this, url, timeoutMs, finish = std::move(finish)]() mutable {
                           FetchPage(*manager_, url, timeoutMs, context_.data(), std::move(finish));
                       });
    return true;
}

LookupResult LookupAndWait(const std::string& base, LookupFormat format,
                           const std::string& requestText, LookupTiming timing) {
    // Parent of the client's manager and timers; all of it is destroyed on return.
    QObject context;
    LookupClient client(&context);
    client.SetTiming(timing);
    QEventLoop loop;
    LookupResult result;
    bool finished = false;
    client.Send(base, format, requestText, [&](const LookupResult& r) {
        result = r;
        finished = true;
        loop.quit();
    });
    // The early failures call back before Send returns, and a quit before exec would not stop a
    // later exec, hence the flag.
    if (!finished) {
        loop.exec();
    }
    return result;
}

FetchedPage FetchPageAndWait(const QUrl& url, int timeoutMs) {
    QObject context;
    QNetworkAccessManager manager;
    QEventLoop loop;
    FetchedPage result;
    // loop.exec returns once this callback quits it, at the latest after the time-out's abort
    // finishes the reply.
    FetchPage(manager, url, timeoutMs, &context, [&](const FetchedPage& page) {
        result = page;
        loop.quit();
    });
    loop.exec();
    return result;
}

} // namespace duskwheel::net
