/*
 * Builds the start page inside the main window's start tab and fills it from one combined database
 * read. The constructor lays out three sections, all hidden, and wires every figure button to a
 * callback. refresh() checks the login's rights, works out this month, next month, the warning
 * range and the year, and sets parameters only on the queries those rights allow. It reads them
 * together and shows only the sections it filled. Budget rows are built anew on each refresh and
 * kept in m_budgetRowWidgets so that the next refresh can delete them. The read is queued from the
 * host's startPageShown signal, never run inside it.
 */
#include "StartPage.h"

#include "access/LoginState.h"
#include "access/Rights.h"
#include "app/uMain.h"
#include "data/Dataset.h"
#include "data/ErrorLog.h"
#include "data/Money.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Code carried by the log line of a failed read.
constexpr qint64 kReadCode = 151202;
// Shown in startStan in place of any figures when the read fails.
const QString kUnreadable = QStringLiteral("(nie udało się odczytać)");

// Money::round first, then whole hundredths as an integer, so that sums and comparisons are exact:
// an amount Money::round makes 12.35 becomes 1235.
qint64 grosze(double amount) { return std::llround(Money::round(amount) * 100.0); }
// The reverse of grosze() for display: 1235 is formatted as 12.35.
QString money(qint64 grosze) { return Money::format(double(grosze) / 100.0); }

// A bold label at 1.15 times its default point size, with the object name set.
QLabel *heading(QWidget *parent, const QString &text, const QString &name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    label->setFont(bold);
    return label;
}

// Figures look like links; one that shows an overrun is red.
QString linkStyle(bool over)
{
    return QStringLiteral("QToolButton { color: %1; border: none; text-align: left; }"
                          "QToolButton:hover { text-decoration: underline; }")
        .arg(over ? StartPage::overColour().name() : QStringLiteral("#1a4f8b"));
}

// The lower-cased month name followed by the year of a date number, used in the two month lines.
QString monthTitle(int dateNumber)
{
    return TVtUtilities::monthName(TVtUtilities::monthOf(dateNumber)).toLower() + QLatin1Char(' ')
           + QString::number(TVtUtilities::yearOf(dateNumber));
}

}  // namespace

// The page is a child of main.startTab and fills it through a new vertical layout. openEnding is
// kept for the two ending buttons.
StartPage::StartPage(TfMain &main, TmyDataBase &db, EndingOpener openEnding)
    : QWidget(main.startTab), m_main(main), m_db(db), m_openEnding(std::move(openEnding))
{
    setObjectName(QStringLiteral("startPage"));
    auto *outer = new QVBoxLayout(main.startTab);
    outer->addWidget(this);

    startTytul = new QLabel(QStringLiteral("Trenova"), this);
    startTytul->setObjectName(QStringLiteral("startTytul"));
    QFont big = startTytul->font();
    big.setPointSizeF(big.pointSizeF() * 2.0);
    big.setBold(true);
    startTytul->setFont(big);
    // Stays empty unless a refresh fails.
    startStan = new QLabel(this);
    startStan->setObjectName(QStringLiteral("startStan"));

    startSzkolenia = new QWidget(this);
    startSzkolenia->setObjectName(QStringLiteral("startSzkolenia"));
    auto *runs = new QVBoxLayout(startSzkolenia);
    runs->setContentsMargins(0, 0, 0, 0);
    runs->addWidget(heading(startSzkolenia, QStringLiteral("Organizowane szkolenia"), QStringLiteral("startSzkoleniaTytul")));
    startMiesiac = link(startSzkolenia, QStringLiteral("startMiesiac"));
    startNastepnyMiesiac = link(startSzkolenia, QStringLiteral("startNastepnyMiesiac"));
    runs->addWidget(startMiesiac);
    runs->addWidget(startNastepnyMiesiac);

    startKonczace = new QWidget(this);
    startKonczace->setObjectName(QStringLiteral("startKonczace"));
    auto *ending = new QVBoxLayout(startKonczace);
    ending->setContentsMargins(0, 0, 0, 0);
    ending->addWidget(heading(startKonczace, QStringLiteral("Kończące się ważności i zobowiązania"),
                              QStringLiteral("startKonczaceTytul")));
    startOkres = new QLabel(startKonczace);
    startOkres->setObjectName(QStringLiteral("startOkres"));
    startWaznosci = link(startKonczace, QStringLiteral("startWaznosci"));
    startZobowiazania = link(startKonczace, QStringLiteral("startZobowiazania"));
    ending->addWidget(startOkres);
    ending->addWidget(startWaznosci);
    ending->addWidget(startZobowiazania);

    startBudzet = new QWidget(this);
    startBudzet->setObjectName(QStringLiteral("startBudzet"));
    auto *budget = new QVBoxLayout(startBudzet);
    budget->setContentsMargins(0, 0, 0, 0);
    // Its text, with the year, is set by refresh().
    startBudzetTytul = heading(startBudzet, QString(), QStringLiteral("startBudzetTytul"));
    budget->addWidget(startBudzetTytul);
    // Column 1 holds the bars and takes the spare width. Rows are added on each refresh.
    m_budgetGrid = new QGridLayout;
    m_budgetGrid->setColumnStretch(1, 1);
    budget->addLayout(m_budgetGrid);
    startBilans = link(startBudzet, QStringLiteral("startBilans"));
    budget->addWidget(startBilans);
    startWydatki = new QLabel(startBudzet);
    startWydatki->setObjectName(QStringLiteral("startWydatki"));
    startWydatki->setToolTip(QStringLiteral("Koszty uczestników szkoleń zakończonych w tym roku"));
    budget->addWidget(startWydatki);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(startTytul);
    layout->addWidget(startStan);
    layout->addSpacing(8);
    layout->addWidget(startSzkolenia);
    layout->addSpacing(8);
    layout->addWidget(startKonczace);
    layout->addSpacing(8);
    layout->addWidget(startBudzet);
    layout->addStretch(1);
    // Each section stays hidden until refresh() has data for it and the rights allow it.
    for (QWidget *w : {startSzkolenia, startKonczace, startBudzet})
        w->hide();

    // The month buttons pass the ranges stored by the last refresh: index 0 is this month, index 1
    // is the next.
    connect(startMiesiac, &QToolButton::clicked, this,
            [this] { openOrganised(m_monthFrom[0], m_monthTo[0]); });
    connect(startNastepnyMiesiac, &QToolButton::clicked, this,
            [this] { openOrganised(m_monthFrom[1], m_monthTo[1]); });
    // Both ending buttons open the same stored range. The page reads again once the opener
    // returns, so counts changed there are shown.
    for (QToolButton *b : {startWaznosci, startZobowiazania})
        connect(b, &QToolButton::clicked, this, [this] {
            if (m_openEnding)
                m_openEnding(m_ending);
            refresh();
        });
    // 0 asks for the plan of every cost group of m_year.
    connect(startBilans, &QToolButton::clicked, this, [this] { openPlan(0); });

    // Read once the page is on screen: the login and the window never wait
    // for the figures, and a page shown twice in a row reads once.
    connect(&main.host(), &ModuleHost::startPageShown, this, [this] {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            // The read runs only if the start tab is still current when the queued call comes, so
            // switching away first skips it.
            if (m_main.zakladki->currentWidget() == m_main.startTab)
                refresh();
        });
    });
}

// Does nothing while the owner has not set showOrganisedBetween, and likewise below for
// showPlanOf.
void StartPage::openOrganised(int from, int to)
{
    if (showOrganisedBetween)
        showOrganisedBetween(from, to);
}

void StartPage::openPlan(qint64 costGroup)
{
    if (showPlanOf)
        showPlanOf(m_year, costGroup);
}

// A flat, auto-raised button with a hand cursor in the within-budget style. Its text is set by
// refresh().
QToolButton *StartPage::link(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(linkStyle(false));
    return b;
}

void StartPage::clearBudgetRows()
{
    // Deleting a widget also takes it out of m_budgetGrid, so the grid starts empty again.
    qDeleteAll(m_budgetRowWidgets);
    m_budgetRowWidgets.clear();
}

bool StartPage::refresh()
{
    const LoginState &login = LoginState::current();
    const bool runs = login.hasRight(Rights::OrganizacjaOdczyt);
    const bool budget = login.hasRight(Rights::BudzetOdczyt);
    // Everything from the last refresh is cleared first, so a failed read or a login without
    // rights leaves an empty page instead of stale figures.
    startStan->clear();
    for (QWidget *w : {startSzkolenia, startKonczace, startBudzet})
        w->hide();
    clearBudgetRows();
    // No login, no attached database, or neither right: there is nothing to read, and that does
    // not count as a failure.
    if (login.login.isEmpty() || !m_db.FBDataBase.isAttached() || (!runs && !budget))
        return true;

    const int today = TVtUtilities::todayNumber();
    m_year = TVtUtilities::yearOf(today);
    // The first of this month. Index 1 is the first of the month after, through addMonths.
    m_monthFrom[0] = TVtUtilities::composeDateNumber(1, TVtUtilities::monthOf(today), m_year);
    m_monthFrom[1] = TVtUtilities::addMonths(m_monthFrom[0], 1);
    // Each range ends on the month's last day: for April, daysInMonth gives 30, so the range runs
    // from the 1st to the 30th.
    for (int i = 0; i < 2; ++i)
        m_monthTo[i] = TVtUtilities::composeDateNumber(
            TVtUtilities::daysInMonth(TVtUtilities::monthOf(m_monthFrom[i]), TVtUtilities::yearOf(m_monthFrom[i])),
            TVtUtilities::monthOf(m_monthFrom[i]), TVtUtilities::yearOf(m_monthFrom[i]));
    const int days = TSettings::current().ostrzegajDni;
    // Negative settings count as 0. With 14 days, the range runs from today to fourteen days on.
    m_ending = TrainingState::Range{today, TVtUtilities::addDays(today, std::max(0, days)), today};

    // All three datasets are fetched, but only those added to reads are read, and only those get
    // parameters.
    Dataset *months = TrainingState::monthCounts(m_db);
    Dataset *ending = TrainingState::startEndingList(m_db);
    Dataset *plan = TrainingState::yearBudget(m_db);
    QList<Dataset *> reads;
    if (runs) {
        months->setParam(QStringLiteral("OD1"), m_monthFrom[0]);
        months->setParam(QStringLiteral("DO1"), m_monthTo[0]);
        months->setParam(QStringLiteral("OD2"), m_monthFrom[1]);
        months->setParam(QStringLiteral("DO2"), m_monthTo[1]);
        ending->setParam(QStringLiteral("OD"), m_ending.from);
        ending->setParam(QStringLiteral("DO"), m_ending.to);
        ending->setParam(QStringLiteral("DZIS"), today);
        reads << months;
        // With warnings off (days ≤ 0) the ending list is not read; that section then shows only
        // the notice.
        if (days > 0)
            reads << ending;
    }
    if (budget) {
        plan->setParam(QStringLiteral("ROK"), m_year);
        plan->setParam(QStringLiteral("OD"), TVtUtilities::composeDateNumber(1, 1, m_year));
        plan->setParam(QStringLiteral("DO"), TVtUtilities::composeDateNumber(31, 12, m_year));
        reads << plan;
    }
    // One failure discards the whole read.
    if (const auto failure = m_db.readTogether(reads)) {
        // Old figures would pass for today's; the cause goes to the log.
        startStan->setText(kUnreadable);
        TmyDataBase::appendLog(ErrorLog::codedLine(kReadCode, failure->message()));
        // Every section stays hidden after the clearing above.
        return false;
    }

    if (runs) {
        // The month counts come back as one row: column 0 is this month, column 1 is the next.
        startMiesiac->setText(QStringLiteral("W tym miesiącu (%1): %2")
                                  .arg(monthTitle(m_monthFrom[0]))
                                  .arg(months->rows().integer(0, 0)));
        startNastepnyMiesiac->setText(QStringLiteral("W przyszłym miesiącu (%1): %2")
                                          .arg(monthTitle(m_monthFrom[1]))
                                          .arg(months->rows().integer(0, 1)));
        startSzkolenia->show();
        startWaznosci->setVisible(days > 0);
        startZobowiazania->setVisible(days > 0);
        if (days > 0) {
            int validities = 0, commitments = 0;
            const int kind = ending->columnIndex(QStringLiteral("RODZAJ"));
            // Rows whose trimmed RODZAJ equals kValidity count as validities and every other kind
            // as commitments: the kinds V, X, V give 2 and 1.
            for (qsizetype r = 0; r < ending->rowCount(); ++r)
                (ending->rows().text(r, kind).trimmed() == TrainingState::kValidity ? validities : commitments)++;
            startOkres->setText(QStringLiteral("Do %1 (w ciągu %2 dni):")
                                    .arg(TVtUtilities::dateTextOfNumber(m_ending.to, true))
                                    .arg(days));
            startWaznosci->setText(QStringLiteral("Ważności szkoleń: %1").arg(validities));
            startZobowiazania->setText(QStringLiteral("Zobowiązania: %1").arg(commitments));
        } else {
            startOkres->setText(QStringLiteral("Ostrzeżenia wyłączono w opcjach programu."));
        }
        startKonczace->show();
    }

    if (budget) {
        startBudzetTytul->setText(QStringLiteral("Budżet szkoleń %1").arg(m_year));
        const fb::ResultSet &rows = plan->rows();
        // Totals in grosze across all cost groups, for the balance and spending lines.
        qint64 budgetSum = 0, planSum = 0, spentSum = 0;
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            // The columns are: 0 the cost group key (used in object names and the click), 1 its
            // name (null means no group), 2 allocated, 3 planned, 4 spent.
            const qint64 ck = rows.integer(r, 0);
            const QString name = rows.isNull(r, 1) ? QStringLiteral("(bez grupy kosztów)") : rows.text(r, 1).trimmed();
            const qint64 allocated = grosze(rows.floating(r, 2));
            const qint64 used = grosze(rows.floating(r, 3));
            const qint64 spent = grosze(rows.floating(r, 4));
            budgetSum += allocated;
            planSum += used;
            spentSum += spent;
            // A plan equal to its budget is still within it.
            const bool over = used > allocated;
            const int row = int(r);
            auto *label = new QLabel(name, startBudzet);
            label->setObjectName(QStringLiteral("startGrupaNazwa_%1").arg(ck));
            auto *bar = new QProgressBar(startBudzet);
            bar->setObjectName(QStringLiteral("startPasek_%1").arg(ck));
            bar->setRange(0, 1000);
            // Per mille, capped at 1000: allocated 20000 with used 5000 gives 250, and used 30000
            // gives 1000. With no allocation, any use fills the bar and none leaves it empty.
            bar->setValue(allocated > 0 ? int(std::min<qint64>(1000, used * 1000 / allocated)) : (used > 0 ? 1000 : 0));
            // The percentage is not capped (30000 of 20000 shows 150%). With no allocation there
            // is no text, since there is nothing to divide by.
            bar->setFormat(allocated > 0 ? QStringLiteral("%1%").arg(std::llround(double(used) * 100.0 / double(allocated)))
                                         : QString());
            bar->setProperty("przekroczono", over);
            QPalette palette = bar->palette();
            // Highlight is the palette role of the bar's filled part.
            palette.setColor(QPalette::Highlight, over ? overColour() : withinColour());
            bar->setPalette(palette);
            // Keeps the bar one text line high plus 4 pixels, in line with the labels.
            bar->setMaximumHeight(bar->fontMetrics().height() + 4);
            auto *figures = link(startBudzet, QStringLiteral("startGrupa_%1").arg(ck));
            // Budget 200.00 with 250.00 used reads as overrun by 50.00. With 150.00 used it reads
            // as 50.00 left.
            figures->setText(QStringLiteral("budżet %1, wykorzystano %2, %3 %4")
                                 .arg(money(allocated), money(used),
                                      over ? QStringLiteral("przekroczono o") : QStringLiteral("zostało"),
                                      money(over ? used - allocated : allocated - used)));
            figures->setStyleSheet(linkStyle(over));
            // ck is captured by value, so each row opens its own group's plan.
            connect(figures, &QToolButton::clicked, this, [this, ck] { openPlan(ck); });
            m_budgetGrid->addWidget(label, row, 0);
            m_budgetGrid->addWidget(bar, row, 1);
            m_budgetGrid->addWidget(figures, row, 2);
            auto *spentLabel = new QLabel(QStringLiteral("wydano %1").arg(money(spent)), startBudzet);
            spentLabel->setObjectName(QStringLiteral("startWydano_%1").arg(ck));
            m_budgetGrid->addWidget(spentLabel, row, 3);
            // All four are recorded so that the next refresh deletes them.
            m_budgetRowWidgets << label << bar << figures << spentLabel;
        }
        // With no rows, a single notice spans all four columns of row 0.
        if (rows.rowCount() == 0) {
            auto *none = new QLabel(QStringLiteral("Nie przydzielono budżetu ani nie zaplanowano szkoleń na ten rok."),
                                    startBudzet);
            none->setObjectName(QStringLiteral("startBrakBudzetu"));
            m_budgetGrid->addWidget(none, 0, 0, 1, 4);
            m_budgetRowWidgets << none;
        }
        // As per group, a plan equal to the budget counts as within it.
        const bool over = planSum > budgetSum;
        startBilans->setText(QStringLiteral("Bilans planu %1: budżet %2, plan %3, %4 %5")
                                 .arg(m_year)
                                 .arg(money(budgetSum), money(planSum),
                                      over ? QStringLiteral("przekroczono o") : QStringLiteral("pozostało"),
                                      money(over ? planSum - budgetSum : budgetSum - planSum)));
        startBilans->setProperty("przekroczono", over);
        startBilans->setStyleSheet(linkStyle(over));
        // Spending is weighed against the budget, while the text also shows the plan: spent 150,
        // plan 180 and budget 200 read as 50 left of the budget.
        const bool spentOver = spentSum > budgetSum;
        startWydatki->setText(QStringLiteral("Wydatki %1 (szkolenia zakończone): wydano %2 przy planie %3, %4 %5")
                                  .arg(m_year)
                                  .arg(money(spentSum), money(planSum),
                                       spentOver ? QStringLiteral("budżet przekroczono o")
                                                 : QStringLiteral("z budżetu zostało"),
                                       money(spentOver ? spentSum - budgetSum : budgetSum - spentSum)));
        startBudzet->show();
    }
    return true;
}
