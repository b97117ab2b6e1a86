#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class TmyDataBase;

// The information box. One instance serves the whole run: the program
// creates it at start, and instance() creates it on first use otherwise.
class TinfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TinfoForm(QWidget *parent = nullptr);
    ~TinfoForm() override;

    static TinfoForm *instance();

    // Shows the message modally and returns when the box is closed. While
    // the program is ending nothing is shown.
    static void showInformation(const QString &title, const QString &message);

    // The shell calls this when it ends the program; the end of the main
    // event loop sets it as well.
    static void setQuitting(bool quitting = true);
    static bool isQuitting();

    QLabel *Image1;
    QLabel *napis1;
    QPushButton *SpeedButton1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

// The yes/no question box; one instance, like the information box.
class TquestionForm : public QDialog {
    Q_OBJECT
public:
    explicit TquestionForm(QWidget *parent = nullptr);
    ~TquestionForm() override;

    static TquestionForm *instance();

    // True only for "Tak"; "Nie", Escape and closing by the frame answer no.
    // Enter answers nothing, so a message read in a hurry is not confirmed
    // by accident.
    static bool ask(const QString &title, const QString &message);

    bool answer() const { return m_answer; }

    QLabel *Image1;
    QLabel *napis1;
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton2;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_answer = false;
};

// The data module's standard error report shows its box through the
// information box.
void installDatabaseMessageSink(TmyDataBase &db);

// Lets tests run code that shows messages without a blocking box: while
// enabled every box is recorded instead of shown, and questions take their
// answers from a queue. A question with nothing queued is a test defect and
// goes to the failure handler rather than waiting for a click that never
// comes.
namespace MessageBoxTestHook {

enum class Kind { Information, Question };

struct Record {
    Kind kind;
    QString title;
    QString text;
    bool answer = false;  // the answer given to a question
};

using FailureHandler = std::function<void(const QString &reason)>;

// Both start from an empty record list and answer queue.
void enable();
void disable();
bool isEnabled();

void queueAnswer(bool yes);
int pendingAnswers();

QList<Record> records();
QList<Record> takeRecords();
void clearRecords();
QString lastTitle();  // empty when nothing was recorded
QString lastText();

// An empty handler restores the default, which stops the test process with
// the title and text of the unanswered question.
void setFailureHandler(FailureHandler handler);

}  // namespace MessageBoxTestHook
