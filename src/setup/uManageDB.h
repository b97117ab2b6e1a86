#pragma once

#include "data/DatabaseCreator.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class TmyDataBase;

// The database setup window: creates a new database from the built-in
// script (empty or with demonstration data) or points the program at an
// existing one. On success the data module is connected and the connection
// is stored; the caller then judges success by connecting from the store.
class TfManageDB : public QDialog {
    Q_OBJECT
public:
    explicit TfManageDB(TmyDataBase &db, QWidget *parent = nullptr);
    ~TfManageDB() override;

    QTabWidget *PageControl1;

    // Quick creation page.
    QWidget *SzybkieZakladanie;
    QLabel *dbSource;
    QPushButton *SpeedButton3;
    QCheckBox *cbAddDemoData1;
    QPushButton *SpeedButton4;

    // Advanced page.
    QWidget *TabSheet2;
    QGroupBox *GroupBox1;
    QLineEdit *crUser;
    QLineEdit *crPassword;
    QLineEdit *crName;
    QPushButton *OpenSlowniki1;
    QPushButton *SpeedButton1;
    QCheckBox *cbAddDemoData2;
    QGroupBox *GroupBox2;
    QLineEdit *opUser;
    QLineEdit *opPassword;
    QLineEdit *opName;
    QPushButton *SpeedButton5;
    QPushButton *SpeedButton2;
    QTextEdit *RichEdit1;
    QPushButton *SpeedButton6;

    // The creation scripts: schema only, and schema with demonstration data.
    QString Memo;
    QString MemoDemo;

    static const QString kFileDialogTitle;

    void FormShow();
    void SpeedButton3Click();    // quick creation
    void SpeedButton1Click();    // create
    void SpeedButton2Click();    // open existing
    void OpenSlowniki1Click();   // choose the new file
    void SpeedButton5Click();    // choose an existing file

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildQuickPage();
    void buildAdvancedPage();
    // The checks shared by creating and opening; false after the message,
    // with the focus on the first field that failed.
    bool validate(QLineEdit *name, QLineEdit *user, QLineEdit *password);
    void showError(const QString &message);
    // Before a creation: what an earlier creation cut off left at the
    // location is named and, when the user agrees, removed; a complete
    // database or an unreadable file is named and stays. True when the
    // creation may go on.
    bool clearLeftover(const QString &location, const QString &user, const QString &password);
    // Stores the connection; on failure the data module keeps its old texts.
    bool storeConnection(const QString &location, const QString &user, const QString &password);

    TmyDataBase &m_db;
    // A connection of its own: creation never touches the data module's.
    DatabaseCreator m_creator;
    QString m_createDir;
    QString m_createFile;
};
