/*
 * Provides one shared information box and one shared question box. Each is created on first use by
 * instance() and remembered in a global until it is destroyed. The show and ask calls set the
 * title and text and run the box modally. They do nothing once the program is quitting. With the
 * test hook on, they record each call and take answers from a queue instead. The data module's
 * messages are routed into the information box.
 */
#include "uMessageBoxes.h"

#include "data/TmyDataBase.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QQueue>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The first box of each kind to be built becomes the shared one; its destructor gives up the
// place, so the next instance() builds a new one.
TinfoForm *g_info = nullptr;
TquestionForm *g_question = nullptr;
// Set by setQuitting or by the application's aboutToQuit; isQuitting also counts Qt's own closing
// down.
bool g_quitting = false;

// Records keep every box in the order shown; answers are consumed first in, first out by
// TquestionForm::ask.
struct HookState {
    bool enabled = false;
    QList<MessageBoxTestHook::Record> records;
    QQueue<bool> answers;
    MessageBoxTestHook::FailureHandler onFailure;
};

HookState &hook()
{
    static HookState state;
    return state;
}

// The end of the main event loop also counts as quitting, so that reports
// made while windows are torn down do not pop up boxes nobody will see.
void watchQuit()
{
    // Connects at most once, and only once an application object exists; since each box
    // constructor calls this, the first box built after the application does the connecting.
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { g_quitting = true; });
}

// The message text wraps at this width, so a long message grows the box
// downwards instead of across the screen.
constexpr int kTextWidth = 360;

void buildBox(QDialog *box, QLabel *&image, QLabel *&text, const QList<QPushButton *> &buttons)
{
    // A tool window with only a title and a close button: no minimise or maximise.
    box->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    image = new QLabel(box);
    image->setObjectName("Image1");
    const int iconSize = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    image->setPixmap(box->style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, box).pixmap(iconSize));
    image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    text = new QLabel(box);
    text->setObjectName("napis1");
    text->setWordWrap(true);
    text->setFixedWidth(kTextWidth);
    // The message is shown as given; any markup in it is not interpreted.
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QPushButton *button : buttons) {
        // Like the original speed buttons these never take the focus and
        // never act as the default, so Enter cannot press them.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(image);
    top->addWidget(text, 1);

    auto *layout = new QVBoxLayout(box);
    // The box takes its layout's size, and with the text width fixed a longer message only makes
    // it taller.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addLayout(buttonRow);
}

void centreOnScreen(QWidget *box)
{
    // The size is settled first so that the frame being centred is the final one.
    box->adjustSize();
    // Without any screen the box is left where the window system puts it.
    QScreen *screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = box->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    box->move(frame.topLeft());
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

// --- information box -----------------------------------------------------------

TinfoForm::TinfoForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("infoForm");
    setWindowTitle("Informacja");
    // The padding widens the caption; the ampersand makes Alt+O a shortcut.
    SpeedButton1 = new QPushButton("  &OK    ", this);
    SpeedButton1->setObjectName("SpeedButton1");
    buildBox(this, Image1, napis1, {SpeedButton1});
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
    if (!g_info)
        g_info = this;
    watchQuit();
}

TinfoForm::~TinfoForm()
{
    if (g_info == this)
        g_info = nullptr;
}

TinfoForm *TinfoForm::instance()
{
    // Built without a parent; the constructor stores it in g_info, and nothing here deletes it.
    if (!g_info)
        new TinfoForm;
    return g_info;
}

void TinfoForm::setQuitting(bool quitting) { g_quitting = quitting; }

bool TinfoForm::isQuitting() { return g_quitting || QCoreApplication::closingDown(); }

void TinfoForm::showInformation(const QString &title, const QString &message)
{
    TinfoForm *box = instance();
    box->setWindowTitle(title);
    box->napis1->setText(message);
    // Pending events are handled before the quitting check, so the check sees what they changed; a
    // box refused during quitting is not recorded by the hook either.
    QCoreApplication::processEvents();
    if (isQuitting())
        return;
    if (hook().enabled) {
        hook().records.append({MessageBoxTestHook::Kind::Information, title, message});
        return;
    }
    box->exec();
}

void TinfoForm::keyPressEvent(QKeyEvent *event)
{
    // The OK button is never default, so Enter is handled here: it closes the information box as
    // OK would.
    if (isEnter(event)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TinfoForm::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}

// --- question box ----------------------------------------------------------------

TquestionForm::TquestionForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("questionForm");
    setWindowTitle("Zdecyduj");
    SpeedButton1 = new QPushButton("  &Tak   ", this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton2 = new QPushButton("  &Nie   ", this);
    SpeedButton2->setObjectName("SpeedButton2");
    buildBox(this, Image1, napis1, {SpeedButton1, SpeedButton2});
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        m_answer = true;
        accept();
    });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        m_answer = false;
        reject();
    });
    if (!g_question)
        g_question = this;
    watchQuit();
}

TquestionForm::~TquestionForm()
{
    if (g_question == this)
        g_question = nullptr;
}

TquestionForm *TquestionForm::instance()
{
    if (!g_question)
        new TquestionForm;
    return g_question;
}

bool TquestionForm::ask(const QString &title, const QString &message)
{
    TquestionForm *box = instance();
    box->setWindowTitle(title);
    box->napis1->setText(message);
    // Reset so that closing the box from its title bar counts as No.
    box->m_answer = false;
    if (hook().enabled) {
        HookState &state = hook();
        // A question with no queued answer is still recorded, as No, and then fails the test
        // through the handler or qFatal; when a handler returns, the answer is No.
        if (state.answers.isEmpty()) {
            state.records.append({MessageBoxTestHook::Kind::Question, title, message, false});
            const QString reason =
                QStringLiteral("Question without a queued answer: \"%1\": %2").arg(title, message);
            if (state.onFailure)
                state.onFailure(reason);
            else
                qFatal("%s", qPrintable(reason));
            return false;
        }
        box->m_answer = state.answers.dequeue();
        state.records.append({MessageBoxTestHook::Kind::Question, title, message, box->m_answer});
        return box->m_answer;
    }
    box->exec();
    return box->m_answer;
}

void TquestionForm::keyPressEvent(QKeyEvent *event)
{
    // Enter is swallowed and gives neither answer; only the buttons or Escape decide.
    if (isEnter(event)) {
        event->accept();
        return;
    }
    // QDialog handles Escape by rejecting, which here means No.
    if (event->key() == Qt::Key_Escape)
        m_answer = false;
    QDialog::keyPressEvent(event);
}

void TquestionForm::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}

// --- the data module's error box -----------------------------------------------

void installDatabaseMessageSink(TmyDataBase &db)
{
    // Every message the data module reports goes through the information box, so it too is
    // silenced while quitting and recorded under the test hook.
    db.setMessageSink([](const QString &title, const QString &message) { TinfoForm::showInformation(title, message); });
}

// --- test hook ---------------------------------------------------------------------

namespace MessageBoxTestHook {

void enable()
{
    HookState &state = hook();
    // Each enabled run starts with no records and no queued answers left from an earlier one.
    state.enabled = true;
    state.records.clear();
    state.answers.clear();
}

void disable()
{
    HookState &state = hook();
    state.enabled = false;
    state.records.clear();
    state.answers.clear();
}

bool isEnabled() { return hook().enabled; }

// Answers are used in the order queued, one for each question asked.
void queueAnswer(bool yes) { hook().answers.enqueue(yes); }

int pendingAnswers() { return int(hook().answers.size()); }

QList<Record> records() { return hook().records; }

QList<Record> takeRecords()
{
    // Hands over the records and leaves the list empty, in one swap.
    QList<Record> taken;
    taken.swap(hook().records);
    return taken;
}

void clearRecords() { hook().records.clear(); }

// An empty string when nothing has been recorded.
QString lastTitle() { return hook().records.isEmpty() ? QString() : hook().records.constLast().title; }

QString lastText() { return hook().records.isEmpty() ? QString() : hook().records.constLast().text; }

// A set handler is called in place of qFatal when a question finds no queued answer.
void setFailureHandler(FailureHandler handler) { hook().onFailure = std::move(handler); }

}  // namespace MessageBoxTestHook
