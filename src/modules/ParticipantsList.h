#pragma once

#include <QList>
#include <QObject>

class GridBinder;
class TfHarmonogram;
class TfUczestnik;
class TfZalaczniki;
class TmyDataBase;
struct ParticipantCard;
struct WriteStep;

// The participants of one organised training on the "Uczestnicy" tab of its
// form: the grid of DBFUczestnicy and the add, copy, edit, preview and
// delete of participants. Every change is written and committed at once,
// whatever becomes of the form's own details.
class ParticipantsList {
public:
    ParticipantsList(TmyDataBase &db, TfHarmonogram &form, TfUczestnik &card);

    // Reads the participants of the training (its IDHARMONOGRAM).
    void read(qint64 training);
    qint64 training() const { return m_training; }

    void add();
    void copy();
    void edit();
    void preview();
    void remove();
    // The attachments of the current participant; changing them needs the
    // list to be editable.
    void attachments();
    void sortBy(int column, const QString &field);

    // The values a new participant starts with: present, no cost, and the
    // commitment amount and dates the catalogue training proposes from the
    // training's last day.
    ParticipantCard defaults();

    // One write of a participant of the training: the insert or update,
    // then the check that the employee is listed once in it.
    static QList<WriteStep> insertSteps(const TmyDataBase &db, const ParticipantCard &card, qint64 key, qint64 training);
    static QList<WriteStep> updateSteps(const TmyDataBase &db, const ParticipantCard &card, qint64 key, qint64 training);

private:
    ParticipantCard cardOfCurrentRow() const;
    void fillCard(const ParticipantCard &card);
    void readAndGoTo(qint64 participant);

    // Ends the connections of the form's controls with the list.
    QObject m_guard;
    TmyDataBase &m_db;
    TfHarmonogram &m_form;
    TfUczestnik &m_card;
    TfZalaczniki *m_files;
    GridBinder *m_binder;
    qint64 m_training = 0;
};
