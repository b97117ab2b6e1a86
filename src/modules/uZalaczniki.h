#pragma once

#include <QDialog>
#include <QTemporaryDir>
#include <memory>

class Dataset;
class GridBinder;
class QLabel;
class QTableView;
class QToolButton;
class TmyDataBase;

// The attachments of one participant ("Załączniki uczestnika"): files kept
// in the database with the participation (a scanned certificate, a
// licence, a signed commitment). They are added from a file, opened with
// the system's viewer, saved as a file and deleted; adding and deleting
// need the right to change organised trainings.
class TfZalaczniki : public QDialog {
    Q_OBJECT
public:
    explicit TfZalaczniki(TmyDataBase &db, QWidget *parent = nullptr);
    ~TfZalaczniki() override;

    // Shows the attachments of the participant (IDUCZESTNICY); `who` is
    // the heading. Returns whether anything was added or deleted.
    bool showFor(qint64 participant, const QString &who, bool canChange);

    QLabel *tytul;
    QTableView *zalacznikiGrid;
    QToolButton *SBZalDodaj, *SBZalOtworz, *SBZalZapiszJako, *SBZalUsun, *SBZalZamknij;

    void SBZalDodajClick();
    void SBZalOtworzClick();
    void SBZalZapiszJakoClick();
    void SBZalUsunClick();

private:
    void readList(qint64 goTo = 0);
    bool hasCurrent() const;
    // Writes the current attachment to the file through a replacement, so
    // a failure leaves an earlier file as it was; the reason in `error`.
    bool writeCurrentTo(const QString &path, unsigned mode, bool forced, QString *error);

    TmyDataBase &m_db;
    Dataset *m_list;
    GridBinder *m_binder;
    qint64 m_participant = 0;
    bool m_canChange = false;
    bool m_changed = false;
    // Copies handed to the viewer live as long as the program: the viewer
    // may read them long after the window closed.
    std::unique_ptr<QTemporaryDir> m_viewed;
};

// At login: a database made before attachments existed gets their table
// (SchemaUpgrade::ensureParticipantFiles). A failure is logged and told,
// and tried again at the next login.
void ensureParticipantFiles(TmyDataBase &db);
