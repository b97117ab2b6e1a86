#pragma once

#include "UpdateInfo.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class HttpFetch;
class TmyDataBase;

// "Co nowego ...": fetches the news file named in the settings and shows it
// line by line. The work starts once the window is on screen; while a file
// is on its way the window shows the progress and offers to stop it, and
// "&OK" waits until the work is over.
class TfNews : public QDialog {
    Q_OBJECT
public:
    explicit TfNews(TmyDataBase &db, QWidget *parent = nullptr);
    ~TfNews() override;

    // The news shown, one entry per line.
    QStringList lines() const;
    bool isWorking() const { return m_working; }

    // Said in uwagi when no news file is named in the settings.
    static const QString kNoNewsFile;

    QLabel *tytul;
    QLabel *uwagi;
    QPlainTextEdit *news;
    QProgressBar *postep;
    QPushButton *przerwij;
    QPushButton *ok1;

public slots:
    void reject() override;

signals:
    void workFinished();

protected:
    TfNews(TmyDataBase &db, QWidget *parent, const QString &caption, const QString &title);

    // The window's own work between "proszę czekać..." and "&OK" enabled.
    virtual void work();
    // Fetches the file into the download folder; a failure is shown in
    // uwagi, logged with its code and shown in a box titled after what
    // failed (the network or the disk); a stop by the user only in uwagi.
    bool fetch(const QString &fileName);
    void addLine(const QString &line);
    void clearLines();

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    TmyDataBase &m_db;
    HttpFetch *m_fetch;

private:
    void runWork();
    bool m_started = false;
    bool m_working = false;
};

// "Sprawdzenie aktualizacji ...": compares the server's update information
// with this workstation's settings, reports newer program and add-on
// versions, takes a new set of tips and applies configuration changes once.
class TfAktualizacja : public TfNews {
    Q_OBJECT
public:
    explicit TfAktualizacja(TmyDataBase &db, QWidget *parent = nullptr);

    static const QString kUpdateInfoFile;  // "upgradeinfo.ini"
    static const QString kNoUpdates;
    // Said when the fetched update information is not a readable file.
    static const QString kUnreadableUpdateInfo;

signals:
    // A configuration change was applied; the program's settings of this
    // run have taken what it wrote.
    void settingsChanged();

protected:
    void work() override;

private:
    void checkProgram(const UpdateInfo::Information &server, const class IniFile &local);
    void checkTips(const UpdateInfo::Information &server);
    void checkTools(const UpdateInfo::Information &server, const IniFile &local);
    void checkConfiguration(const UpdateInfo::Information &server);
    bool applyConfigurationChanges(const QString &changesFile);

    bool m_found = false;
};
