#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>

// A small web server on 127.0.0.1 for the tests of the update check: it
// answers GET requests for the files it was given (404 for any other) and
// records the requests; in silent mode it accepts connections and never
// answers.
class TestHttpServer : public QTcpServer {
public:
    TestHttpServer();

    // Folder address ending with "/".
    QString baseUrl() const;
    void setFile(const QString &name, const QByteArray &content) { m_files[name] = content; }
    void removeFile(const QString &name) { m_files.remove(name); }
    void setSilent(bool silent) { m_silent = silent; }

    // Request lines ("GET /path HTTP/1.x") and the User-Agent of each request.
    QStringList requests;
    QStringList userAgents;

    // An address where nothing listens.
    static QString refusingUrl();

private:
    void answer(class QTcpSocket *socket);
    QMap<QString, QByteArray> m_files;
    bool m_silent = false;
};
