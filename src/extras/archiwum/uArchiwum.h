#pragma once

#include "Archiver.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Archiwizacja bazy danych": a backup of the database into a folder the
// user picks, the backups made there before, and a restore of one of them
// into a new database file.
class TfArchiwum : public QDialog {
    Q_OBJECT
public:
    TfArchiwum(const QString &location, const QString &user, const QString &password, QWidget *parent = nullptr);

    Archiver &archiver() { return m_archiver; }
    void setFolder(const QString &folder);
    QString folder() const;

    QLabel *baza;
    QLineEdit *folderKopii;
    QPushButton *wybierzFolder;
    QPushButton *utworzKopie;
    QTreeWidget *kopie;
    QPushButton *odtworz;
    QPushButton *zamknij;
    QLabel *stan;

    // Asks for the new database file of a restore; tests answer it.
    std::function<QString(QWidget *parent, const QString &suggestion)> askNewDatabase;

public slots:
    void utworzKopieClick();
    void odtworzClick();
    void refreshList();

private:
    void busy(bool on);
    void rememberFolder() const;

    Archiver m_archiver;
    QString m_location;
};
