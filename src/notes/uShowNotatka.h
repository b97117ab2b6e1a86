#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class NoteBook;

// The reminder of one due note, shown modally at login. "Usuń" clears the
// note and writes the notebook at once, so a dealt-with deadline does not
// come back at the next login.
class TfShowNotatka : public QDialog {
    Q_OBJECT
public:
    explicit TfShowNotatka(NoteBook &notes, QWidget *parent = nullptr);

    // Shows the note of the slot modally.
    void showNote(int slotNumber, const QString &text);
    // Shows the given slots one after another, each when the previous
    // reminder has been closed.
    void showReminders(const QList<int> &slotNumbers);
    // The reminder check of the first paint after login, with the options
    // and rights of the run: finds the due notes and shows them. Returns
    // the slots that were due.
    QList<int> checkReminders(int today);

    int shownSlot() const { return m_slot; }

    QLabel *title;
    QPlainTextEdit *notatka;
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton3;

private:
    void SpeedButton3Click();

    NoteBook &m_notes;
    int m_slot = 0;
};
