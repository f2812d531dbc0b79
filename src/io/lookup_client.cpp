#include "lookup_client.h"

#include "astro/formatters.h"
#include "location/html_text.h"
#include "text.h"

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

namespace duskwheel::io {

namespace {

constexpr int kMaxRedirects = 10;
constexpr qint64 kReadChunkBytes = 64 * 1024;

QByteArray CharsetOf(const QByteArray& contentType) {
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset=")) {
            QByteArray name = p.mid(8).trimmed();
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
    return QDir().mkpath(folder) ? folder : QString();
}

// How often a lookup tries again for the pace's lock while another process
// holds it (only ever for a read and a write).
constexpr int kPaceLockRetryMs = 20;

// Where the pace of `host` is noted among the user's processes; empty when
// there is no folder for it.
QString PacePath(const QString& host) {
    const QString folder = PaceFolder();
    if (folder.isEmpty()) {
        return {};
    }
    QString name = host;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")), QStringLiteral("_"));
    return QDir(folder).filePath(QStringLiteral("pace-") + name);
}

// The slots already handed out in this process, per host.
QHash<QString, qint64>& NextFreeInProcess() {
    static QHash<QString, qint64> nextFree;
    return nextFree;
}

enum class SlotAttempt { Taken, Busy };

// One try for the next request slot to `host`: Taken, with the wait in
// milliseconds from now in `waitMs`, or Busy while another process holds the
// lock. A pace file that cannot be used at all (no folder, no permission)
// leaves this process keeping the pace on its own.
SlotAttempt TryReserveRequestSlot(const QString& host, int spacingMs, qint64& waitMs) {
    QHash<QString, qint64>& nextFree = NextFreeInProcess();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 slot = std::max(now, nextFree.value(host));
    const QString path = PacePath(host);
    if (!path.isEmpty()) {
        QLockFile lock(path + QStringLiteral(".lock"));
        lock.setStaleLockTime(5000);
        if (!lock.tryLock(0)) {
            if (lock.error() == QLockFile::LockFailedError) {
                return SlotAttempt::Busy;
            }
        } else if (QFile stamp(path); stamp.open(QIODevice::ReadWrite)) {
            bool ok = false;
            const qint64 stored = stamp.readAll().trimmed().toLongLong(&ok);
            // A slot far ahead is no queue but a clock set back: ignore it.
            if (ok && stored > slot && stored - now <= 60 * static_cast<qint64>(spacingMs)) {
                slot = stored;
            }
            stamp.resize(0);
            stamp.write(QByteArray::number(slot + spacingMs));
        }
    }
    nextFree.insert(host, slot + spacingMs);
    waitMs = slot - now;
    return SlotAttempt::Taken;
}

// Takes the next request slot to `host` without holding up the thread: tries
// the lock, and again every few milliseconds while another process holds it,
// until `deadline`. `taken` gets the wait before the request may leave, or
// -1 when the lock could not be had in time.
void ReserveRequestSlot(QObject* context, const QString& host, int spacingMs, qint64 deadline,
                        std::function<void(qint64)> taken) {
    if (spacingMs <= 0) {
        taken(0);
        return;
    }
    qint64 waitMs = 0;
    if (TryReserveRequestSlot(host, spacingMs, waitMs) == SlotAttempt::Taken) {
        taken(waitMs);
        return;
    }
    if (QDateTime::currentMSecsSinceEpoch() >= deadline) {
        taken(-1);
        return;
    }
    QTimer::singleShot(kPaceLockRetryMs, context,
                       [context, host, spacingMs, deadline, taken = std::move(taken)]() mutable {
                           ReserveRequestSlot(context, host, spacingMs, deadline, std::move(taken));
                       });
}

std::string SecondsText(int ms) {
    return FormatReal(ms / 1000.0);
}

std::string FailureOf(const FetchedPage& page) {
    switch (page.outcome) {
    case FetchedPage::Outcome::Page:
        return "";
    case FetchedPage::Outcome::NoNetwork:
        return LookupFailureText(LookupFailure::NoNetwork, ToLatin1(page.reason));
    case FetchedPage::Outcome::TimedOut:
        return LookupFailureText(LookupFailure::TimedOut, SecondsText(page.timeoutMs));
    case FetchedPage::Outcome::TooLarge:
        return LookupFailureText(LookupFailure::TooLarge, std::to_string(kMaxPageBytes));
    case FetchedPage::Outcome::TooManyRedirects:
        return LookupFailureText(LookupFailure::TooManyRedirects);
    case FetchedPage::Outcome::HttpError:
        return LookupFailureText(
            LookupFailure::HttpError,
            ToLatin1(QString::number(page.httpStatus) +
                     (page.reason.isEmpty() ? QString() : QStringLiteral(" ") + page.reason)));
    }
    return "";
}

QString JsonText(const QJsonValue& value) {
    if (value.isDouble()) {
        return QString::number(value.toDouble(), 'g', 17);
    }
    return value.toString();
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// JSON is UTF-8 on the wire, but a server may declare another charset (a
// PHP proxy in Latin-1): the text is then read in the charset it names.
QByteArray JsonUtf8(const FetchedPage& page) {
    const QByteArray charset = CharsetOf(page.contentType).toLower();
    if (charset.isEmpty() || charset == "utf-8" || charset == "utf8") {
        return page.body;
    }
    return page.Text().toUtf8();
}

// Nominatim answers a list of places, best first; an object with "error"
// when it cannot serve the request. Anything else is not an answer.
ParsedLookupAnswer ReadNominatimJson(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    ParsedLookupAnswer unreadable;
    unreadable.error = LookupAnswerError::NotANumber;
    if (error.error != QJsonParseError::NoError) {
        return unreadable;
    }
    NominatimReply reply;
    if (doc.isObject() && doc.object().contains(QStringLiteral("error"))) {
        reply.serverError = true;
        return MapNominatimReply(reply);
    }
    if (!doc.isArray()) {
        return unreadable;
    }
    const QJsonArray places = doc.array();
    if (places.isEmpty()) {
        return MapNominatimReply(reply);
    }
    if (!places.first().isObject()) {
        return unreadable;
    }
    const QJsonObject place = places.first().toObject();
    reply.found = true;
    reply.addressType = Utf8(place.value(QStringLiteral("addresstype")).toString());
    reply.type = Utf8(place.value(QStringLiteral("type")).toString());
    reply.category = Utf8(place.contains(QStringLiteral("category"))
                              ? place.value(QStringLiteral("category")).toString()
                              : place.value(QStringLiteral("class")).toString());
    reply.lat = Utf8(JsonText(place.value(QStringLiteral("lat"))));
    reply.lon = Utf8(JsonText(place.value(QStringLiteral("lon"))));
    reply.countryCode = Utf8(place.value(QStringLiteral("address"))
                                 .toObject()
                                 .value(QStringLiteral("country_code"))
                                 .toString());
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

bool FetchedPage::IsHtml() const {
    return contentType.trimmed().toLower().startsWith("text/html");
}

void FetchPage(QNetworkAccessManager& manager, const QUrl& url, int timeoutMs, QObject* context,
               std::function<void(const FetchedPage&)> done) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(UserAgent()));
    // A few hops are normal (http to https, a moved service); a loop is not.
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    QNetworkReply* reply = manager.get(request);
    // Qt would otherwise keep in memory whatever the server sends; the body
    // is taken out as it comes and counted.
    reply->setReadBufferSize(kReadChunkBytes);
    struct Progress {
        QByteArray body;
        bool timedOut = false;
        bool tooLarge = false;
    };
    auto progress = std::make_shared<Progress>();
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, progress] {
        progress->timedOut = true;
        reply->abort();
    });
    timer->start(timeoutMs);
    const auto refuse = [reply, progress] {
        progress->tooLarge = true;
        progress->body.clear();
        reply->abort();
    };
    // A declared length past the limit is refused before a byte of the body.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        bool known = false;
        const qint64 length =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > kMaxPageBytes &&
            !reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()) {
            refuse();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, progress, refuse] {
        if (progress->tooLarge) {
            return;
        }
        progress->body += reply->read(kMaxPageBytes + 1 - progress->body.size());
        if (progress->body.size() > kMaxPageBytes) {
            refuse();
        }
    });
    QObject::connect(
        reply, &QNetworkReply::finished, context,
        [reply, progress, url, timeoutMs, done = std::move(done)] {
            reply->deleteLater();
            FetchedPage page;
            page.url = url;
            page.timeoutMs = timeoutMs;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            page.httpStatus = status.isValid() ? status.toInt() : 0;
            if (progress->timedOut) {
                page.outcome = FetchedPage::Outcome::TimedOut;
            } else if (progress->tooLarge) {
                page.outcome = FetchedPage::Outcome::TooLarge;
            } else if (reply->error() == QNetworkReply::TooManyRedirectsError) {
                page.outcome = FetchedPage::Outcome::TooManyRedirects;
            } else if (page.httpStatus != 0 && (page.httpStatus < 200 || page.httpStatus > 299)) {
                page.outcome = FetchedPage::Outcome::HttpError;
                page.reason =
                    reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            } else if (reply->error() != QNetworkReply::NoError) {
                page.outcome = FetchedPage::Outcome::NoNetwork;
                page.reason = reply->errorString();
            } else {
                progress->body += reply->read(kMaxPageBytes + 1 - progress->body.size());
                if (progress->body.size() > kMaxPageBytes) {
                    page.outcome = FetchedPage::Outcome::TooLarge;
                } else {
                    page.outcome = FetchedPage::Outcome::Page;
                    page.body = std::move(progress->body);
                    page.contentType = reply->rawHeader("Content-Type");
                }
            }
            done(page);
        });
}

LookupResult ReadLookupPage(const FetchedPage& page, LookupFormat format) {
    LookupResult result;
    result.sent = true;
    result.address = QString::fromLatin1(page.url.toEncoded());
    if (page.outcome != FetchedPage::Outcome::Page) {
        result.failure = FailureOf(page);
        return result;
    }
    result.answered = true;
    const QString text = page.Text();
    if (format == LookupFormat::Nominatim) {
        result.page = ToLatin1(text);
        result.parsed = ReadNominatimJson(JsonUtf8(page));
    } else {
        result.page = page.IsHtml() ? HtmlPageText(ToLatin1(text)) : ToLatin1(text);
        result.parsed = ParseLookupAnswer(result.page);
    }
    return result;
}

LookupClient::LookupClient(QObject* context, QNetworkAccessManager* manager)
    : context_(context),
      manager_(manager != nullptr ? manager : new QNetworkAccessManager(context)) {}

LookupClient::~LookupClient() = default;

bool LookupClient::Send(const std::string& base, LookupFormat format, const LookupQuery& query,
                        std::function<void(const LookupResult&)> done) {
    if (busy_ || context_.isNull()) {
        return false;
    }
    auto fail = [&done](const std::string& address, std::string failure) {
        LookupResult result;
        result.address =
            QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size()));
        result.failure = std::move(failure);
        done(result);
        return true;
    };
    if (query.IsEmpty()) {
        return fail("", LookupFailureText(LookupFailure::EmptyRequest));
    }
    const std::string address = LookupAddress(base, format, query);
    const QUrl url = WebAddress(address);
    if (url.isEmpty()) {
        return fail(address, LookupFailureText(LookupFailure::BadService, base));
    }
    busy_ = true;
    const int timeoutMs = timing_.timeoutMs;
    auto finish = [this, format, done](const FetchedPage& page) {
        busy_ = false;
        done(ReadLookupPage(page, format));
    };
    auto fetch = [this, url, timeoutMs, finish](qint64 waitMs) {
        QTimer::singleShot(static_cast<int>(waitMs), context_.data(),
                           [this, url, timeoutMs, finish] {
                               FetchPage(*manager_, url, timeoutMs, context_.data(), finish);
                           });
    };
    if (format != LookupFormat::Nominatim) {
        fetch(0);
        return true;
    }
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + timeoutMs;
    ReserveRequestSlot(context_.data(), url.authority(), timing_.spacingMs, deadline,
                       [this, fetch, timeoutMs, address, done](qint64 waitMs) {
                           if (waitMs >= 0) {
                               fetch(waitMs);
                               return;
                           }
                           busy_ = false;
                           LookupResult result;
                           result.address = QString::fromLatin1(
                               address.data(), static_cast<qsizetype>(address.size()));
                           result.failure =
                               LookupFailureText(LookupFailure::PaceLocked, SecondsText(timeoutMs));
                           done(result);
                       });
    return true;
}

namespace {

QNetworkAccessManager& ProcessNetwork() {
    // Reachable for the whole run, so not a leak to the sanitizers either.
    static auto* manager = new QNetworkAccessManager;
    return *manager;
}

} // namespace

LookupResult LookupAndWait(const std::string& base, LookupFormat format, const LookupQuery& query,
                           LookupTiming timing) {
    QObject context;
    LookupClient client(&context, &ProcessNetwork());
    client.SetTiming(timing);
    QEventLoop loop;
    LookupResult result;
    bool finished = false;
    client.Send(base, format, query, [&](const LookupResult& r) {
        result = r;
        finished = true;
        loop.quit();
    });
    if (!finished) {
        loop.exec();
    }
    return result;
}

FetchedPage FetchPageAndWait(const QUrl& url, int timeoutMs) {
    QObject context;
    QEventLoop loop;
    FetchedPage result;
    FetchPage(ProcessNetwork(), url, timeoutMs, &context, [&](const FetchedPage& page) {
        result = page;
        loop.quit();
    });
    loop.exec();
    return result;
}

} // namespace duskwheel::io
