/*
 * Downloads one named file over HTTP into the download folder, running a local event loop so the
 * caller's window keeps working. fetch writes each received chunk into a SafeFile::Replacement,
 * which takes the final name only on commit; every failure and cancel returns before commit. A
 * single-shot timer measures silence rather than total time, because each chunk and each progress
 * report restarts it. m_reply marks a fetch in progress: it lets cancel() abort that fetch and
 * makes a nested fetch fail at once. All instances share one time-out.
 */
#include "HttpFetch.h"

#include "data/AppPaths.h"
#include "data/SafeFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

const QString HttpFetch::kFileErrorText = QStringLiteral("Nastąpił błąd podczas zapisywania pliku na dysku (1)");
const QString HttpFetch::kDownloadErrorText = QStringLiteral("Nastąpił błąd podczas pobierania pliku z Internetu (0)");
const QString HttpFetch::kCancelledText = QStringLiteral("Pobieranie zostało przerwane.");

namespace {

// Milliseconds, shared by every HttpFetch; each fetch reads it when it arms its timer.
int g_timeoutMs = 30000;

// A name from the settings or from the server names a file of the download
// folder, never a path that leads elsewhere.
bool isPlainFileName(const QString &name)
{
    // "porady.dat" passes; "../porady.dat", "a\b", ".", ".." and an empty name fail.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString failureCause(QNetworkReply *reply, const QString &fileName)
{
    // The status is 0 when no HTTP answer came. The three named errors get their own texts first.
    // Otherwise a status of 400 or more, such as 500, is reported by number, and anything else by
    // Qt's error text.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Serwer %1 odmówił połączenia.").arg(reply->url().host());
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Nie znaleziono serwera %1. Sprawdź połączenie z Internetem.").arg(reply->url().host());
    case QNetworkReply::ContentNotFoundError:
        return QStringLiteral("Na serwerze nie ma pliku %1 (błąd 404).").arg(fileName);
    default:
        break;
    }
    if (status >= 400)
        return QStringLiteral("Serwer odpowiedział błędem %1.").arg(status);
    return QStringLiteral("Połączenie z serwerem nie powiodło się (%1).").arg(reply->errorString());
}

}  // namespace

HttpFetch::HttpFetch(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // No proxy is used, not even one set in the system.
    m_manager->setProxy(QNetworkProxy::NoProxy);
}

HttpFetch::~HttpFetch() { cancel(); }

int HttpFetch::timeoutMs() { return g_timeoutMs; }
void HttpFetch::setTimeoutMs(int ms) { g_timeoutMs = ms; }

QString HttpFetch::downloadFolder()
{
    return AppPaths::dataDirectory() + QDir::separator() + QStringLiteral("download") + QDir::separator();
}

QString HttpFetch::downloadPath(const QString &fileName) { return downloadFolder() + fileName; }

void HttpFetch::cancel()
{
    // With no fetch running there is nothing to abort, and the flag is left alone.
    if (m_reply) {
        m_cancelled = true;
        m_reply->abort();
    }
}

HttpFetch::Result HttpFetch::fetch(const QString &baseUrl, const QString &fileName)
{
    Result result;
    // A fetch that is already running, for example one started again from inside its own event
    // loop, makes this call fail before anything is touched.
    if (m_reply)
        return {Outcome::DownloadError, kDownloadErrorText};

    // 1. The local file. It is written beside its final place and replaces
    // it only once the whole answer is in. The download folder is shared by
    // the group: a name another member made a link, a FIFO or a folder is
    // refused, and the refusal is said on the second line.
    if (!isPlainFileName(fileName))
        return {Outcome::FileError, kFileErrorText};
    QString refused;
    if (!SafeFile::plainFoldersBelow(AppPaths::dataDirectory(), downloadPath(fileName), &refused))
        return {Outcome::FileError, kFileErrorText + QLatin1Char('\n') + refused};
    // The replacement is written beside the final file; discard drops it and commit puts it in
    // place of the earlier copy.
    SafeFile::Replacement file(downloadPath(fileName));
    if (!file.open())
        return {Outcome::FileError, kFileErrorText + QLatin1Char('\n') + file.errorString()};

    // 2. The request.
    QNetworkRequest request(QUrl(baseUrl + fileName));
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/4.0 (compatible; ICS)"));
    request.setRawHeader("Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    // Redirects are followed, except from HTTPS to HTTP. HTTP/2 is off and the cache is never
    // used, so the answer always comes fresh from the server.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    m_cancelled = false;
    m_timedOut = false;
    bool tooLarge = false;
    bool writeFailed = false;
    qint64 received = 0;

    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    silence.setInterval(g_timeoutMs);
    QNetworkReply *reply = m_manager->get(request);
    m_reply = reply;
    // The abort makes the reply finish, which quits the loop; m_timedOut tells this case apart
    // from a user's cancel.
    connect(&silence, &QTimer::timeout, reply, [this, reply] {
        m_timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        silence.start();
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        // The size is counted before writing, so the chunk that passes MaxBytes (16 MiB) is never
        // written; the reply is aborted and the copy is discarded below.
        if (received > MaxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        if (!file.write(chunk)) {
            writeFailed = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, &silence](qint64 got, qint64 total) {
        silence.start();
        emit progress(got, total);
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    silence.start();
    loop.exec();
    silence.stop();
    m_reply = nullptr;
    // Drops the progress connection, which has this as its context. deleteLater keeps reply usable
    // for the checks below.
    reply->disconnect(this);
    reply->deleteLater();

    if (writeFailed)
        return {Outcome::FileError, kFileErrorText + QLatin1Char('\n') + file.errorString()};
    // The checks run in this order: a disk write failure, then a cancel by the user (a time-out
    // does not count as one), then a download cause.
    if (m_cancelled && !m_timedOut) {
        file.discard();
        return {Outcome::Cancelled, kCancelledText};
    }
    QString cause;
    if (m_timedOut)
        cause = QStringLiteral("Serwer nie odpowiedział w ciągu %1 s. Spróbuj ponownie później.")
                    .arg(qMax(1, g_timeoutMs / 1000));
    else if (tooLarge)
        cause = QStringLiteral("Plik %1 na serwerze jest zbyt duży.").arg(fileName);
    else if (reply->error() != QNetworkReply::NoError)
        cause = failureCause(reply, fileName);
    if (!cause.isEmpty()) {
        file.discard();
        return {Outcome::DownloadError, kDownloadErrorText + QLatin1Char('\n') + cause};
    }
    // Bytes still buffered when finished fired never came through readyRead, so they are written
    // here before commit replaces the earlier copy.
    const QByteArray rest = reply->readAll();
    if ((!rest.isEmpty() && !file.write(rest)) || !file.commit())
        return {Outcome::FileError, kFileErrorText + QLatin1Char('\n') + file.errorString()};
    return result;
}
