#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class NoteBook;

// The notebook window: one slot at a time, browsed with "&<<" and "&>>".
// Edits go to the slots in memory as the user leaves a note; the table is
// written once, after the window closes. There is no cancel: every way of
// closing keeps what was typed.
class TfNotatki : public QDialog {
    Q_OBJECT
public:
    explicit TfNotatki(NoteBook &notes, QWidget *parent = nullptr);

    // Menu "Notatnik": shows the window modally, then writes the notebook
    // to the database of the run.
    void editNotes();

    int shownSlot() const { return m_shown; }

    QLabel *title;
    QLineEdit *ilosc_n;
    QLineEdit *termin;
    QDateEdit *DateTimePicker1;
    QPlainTextEdit *notatka;
    QPushButton *prev;
    QPushButton *next;
    QPushButton *usun;
    QPushButton *SpeedButton1;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void prevClick();
    void nextClick();
    void usunClick();
    void DateTimePicker1Change();
    void DateTimePicker1Click(QDate date);
    void notatkaChange();
    // Keeps the shown note in the notebook; false when the database could
    // not store it: the reason is told and the note left on screen, or, in a
    // closing nobody can answer, the note is written to the error log.
    enum class Refusal { Told, Logged };
    bool storeShown(Refusal refusal = Refusal::Told);
    void showSlot(int number);

    NoteBook &m_notes;
    int m_shown = 1;
    bool m_filling = false;
};
