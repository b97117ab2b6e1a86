#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches one file of the maker's server into the download folder of the
// data directory ("download/" plus the file's own name). The request runs
// while the caller's window keeps handling its events; it ends with the
// answer, a cancel() or the time-out, whichever comes first. A file is only
// replaced by a complete answer: a failed or cancelled fetch leaves the
// earlier copy as it was.
class HttpFetch : public QObject {
    Q_OBJECT
public:
    // Cancelled: the user stopped the transfer (cancel()), which is no
    // failure of the network or the disk.
    enum class Outcome { Done, FileError, DownloadError, Cancelled };
    struct Result {
        Outcome outcome = Outcome::Done;
        // For the status line: one of the two failure texts, with the cause
        // of a failed download on a second line.
        QString message;
        bool ok() const { return outcome == Outcome::Done; }
    };

    static const QString kFileErrorText;      // "... zapisywania pliku na dysku (1)"
    static const QString kDownloadErrorText;  // "... pobierania pliku z Internetu (0)"
    static const QString kCancelledText;      // "Pobieranie zostało przerwane."
    // Larger answers are refused rather than allowed to fill the disk.
    static constexpr qint64 MaxBytes = qint64(16) << 20;

    explicit HttpFetch(QObject *parent = nullptr);
    ~HttpFetch() override;

    static QString downloadFolder();  // with a trailing separator
    static QString downloadPath(const QString &fileName);

    // Base address (a folder ending with "/") followed directly by the name.
    Result fetch(const QString &baseUrl, const QString &fileName);
    bool isRunning() const { return m_reply != nullptr; }

    // Seconds without any answer after which a fetch gives up.
    static int timeoutMs();
    static void setTimeoutMs(int ms);

public slots:
    void cancel();

signals:
    // total is -1 while the server has not said how much it sends.
    void progress(qint64 received, qint64 total);

private:
    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    bool m_cancelled = false;
    bool m_timedOut = false;
};
