/*
 * Runs the program's reports and delivers their pages. The constructor binds the named user
 * datasets of frReport1 and frReport2 to the Dataset cursors and to the include flags, section by
 * section. run() loads a layout and sets the page limit question; runLoaded() wires the variable
 * resolver and lays out the pages; showPages() writes a PDF file or shows the preview. Shared
 * state: pageCounter feeds [STRONA], and the running sums are filled by amount(). setPdfTarget()
 * must come before a run so that it goes to a file and so that data errors during that run can be
 * detected.
 */
#include "uDMRaporty.h"

#include "ui/uMessageBoxes.h"
#include "data/AppPaths.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "reports/uPreview.h"

#include <QDir>

using ReportEngine::UserDataset;

TDMRaporty::TDMRaporty(TmyDataBase &database, QWidget *previewParent, QObject *parent)
    : QObject(parent), db(database), m_previewParent(previewParent)
{
    // The master dataset's first() also sets the page counter to 1 and clears the sums. With no
    // master dataset the report has no rows.
    frReport1.setDataset("frUserDataset1", UserDataset{[this] {
                                                           pageCounter = 1;
                                                           resetSums();
                                                           if (masterDataset)
                                                               masterDataset->first();
                                                       },
                                                       [this] {
                                                           if (masterDataset)
                                                               masterDataset->next();
                                                       },
                                                       [this] { return !masterDataset || masterDataset->eof(); }});
    frReport1.onBeginPage = [this] { ++pageCounter; };
    // The summary numbers its pages as well; without the count its footer
    // would read "Strona 0" on every page.
    frReport2.onBeginPage = [this] { ++pageCounter; };

    // The section datasets yield one row when their include flag is set and none otherwise:
    // first() sets the flag, next() clears it, and eof() is its negation.
    frReport2.setDataset("USSzczegoly", UserDataset{[this] { sectionPending = includeDetails; },
                                                    [this] { sectionPending = false; },
                                                    [this] { return !sectionPending; }});
    frReport2.setDataset("USSprawdzenie", UserDataset{[this] { sectionPending = includeCheck; },
                                                      [this] { sectionPending = false; },
                                                      [this] { return !sectionPending; }});
    // The participants and attachments sections move the same cursor; each first() rewinds it, so
    // the second section starts from the top again.
    frReport2.setDataset("USUczestnicy", UserDataset{[this] {
                                                         resetSums();
                                                         if (summaryParticipants)
                                                             summaryParticipants->first();
                                                     },
                                                     [this] {
                                                         if (summaryParticipants)
                                                             summaryParticipants->next();
                                                     },
                                                     [this] {
                                                         return !includeParticipants || !summaryParticipants
                                                                || summaryParticipants->eof();
                                                     }});
    // The participants again, only those holding attachments, each with the
    // names of his files.
    const auto skipWithoutFiles = [this] {
        // Stops on the first row with attachments, or at the end. For example, rows holding 0, 2,
        // 0 and 1 files give the second and fourth rows.
        while (summaryParticipants && !summaryParticipants->eof() && summaryParticipants->integer("ZALACZNIKI") == 0)
            summaryParticipants->next();
    };
    frReport2.setDataset("USZalaczniki", UserDataset{[this, skipWithoutFiles] {
                                                         if (summaryParticipants)
                                                             summaryParticipants->first();
                                                         skipWithoutFiles();
                                                     },
                                                     [this, skipWithoutFiles] {
                                                         if (summaryParticipants)
                                                             summaryParticipants->next();
                                                         skipWithoutFiles();
                                                     },
                                                     [this] {
                                                         return !includeParticipants || !summaryParticipants
                                                                || summaryParticipants->eof();
                                                     }});
}

TDMRaporty::~TDMRaporty() = default;

// The layout is read from the "raporty" directory next to the program.
QString TDMRaporty::layoutPath(const QString &layoutName)
{
    return AppPaths::programDirectory() + QDir::separator() + QStringLiteral("raporty") + QDir::separator()
           + layoutName;
}

// An empty string when there is no dataset, it is past its last row, or the column is unknown.
QString TDMRaporty::column(const Dataset *ds, const QString &name)
{
    if (!ds || ds->eof())
        return {};
    const int col = ds->columnIndex(name);
    return col < 0 ? QString() : ds->displayText(ds->currentRow(), col).trimmed();
}

// `sum` from 1 to 4 adds the rounded value to sums[sum - 1], rounding again. Any other value only
// formats. At the end of the dataset the value is 0.
QString TDMRaporty::amount(const Dataset *ds, const QString &name, int sum)
{
    const double value = ds && !ds->eof() ? Money::round(ds->value(name).toFloat()) : 0.0;
    if (sum >= 1 && sum <= 4)
        sums[size_t(sum - 1)] = Money::round(sums[size_t(sum - 1)] + value);
    return Money::format(value);
}

QString TDMRaporty::dateRange(const Dataset *ds, const QString &from, const QString &to)
{
    return column(ds, from) + QStringLiteral(" - ") + column(ds, to);
}

// Returns false so that callers can return its result. The message is shown only when no PDF file
// is the target; it is always kept in m_lastError.
bool TDMRaporty::refuse(const QString &title, const QString &message)
{
    m_lastError = message;
    if (m_pdfTarget.isEmpty())
        TinfoForm::showInformation(title, message);
    return false;
}

// Names not handled here resolve to an empty string.
QString TDMRaporty::commonValue(const QString &name) const
{
    if (name == QLatin1String("STRONA"))
        return QString::number(pageCounter);
    // Beyond the report's own variables every layout may show its filters
    // and the day it was printed.
    if (name == QLatin1String("FILTRY"))
        return QStringLiteral("Filtry: ") + (filterDescription.isEmpty() ? QStringLiteral("brak") : filterDescription);
    if (name == QLatin1String("DATAWYDRUKU"))
        return TVtUtilities::dateTextOfNumber(TVtUtilities::todayNumber(), true);
    return {};
}

void TDMRaporty::setPdfTarget(const QString &path)
{
    m_pdfTarget = path;
    // The database's error count at this moment; showPages() refuses to write if it changes before
    // the pages are written.
    m_errorsAtTarget = db.reportedErrors();
}

bool TDMRaporty::run(ReportEngine::Report &report, const QString &layoutName, VariableHandler handler)
{
    m_lastError.clear();
    if (!report.loadFromFile(layoutPath(layoutName)))
        return refuse(QStringLiteral("Błąd"), report.errorString());
    // A report on screen asks before it grows long; the command line writes
    // what it was told to.
    report.pageLimit = m_pdfTarget.isEmpty() ? kAskAbovePages : 0;
    report.onPageLimit = [this](int pages, qint64 rows) {
        // The pages so far scaled to all the rows of the master dataset.
        const qint64 all = masterDataset && masterDataset->isActive() ? masterDataset->rowCount() : 0;
        // Rounds up pages × all rows ÷ rows done. For example, 500 pages after 1000 of 10000 rows
        // gives (5000000 + 999) / 1000 = 5000. With no rows done, or no more rows to come, it is
        // the page count so far.
        const qint64 estimate = rows > 0 && all > rows ? (qint64(pages) * all + rows - 1) / rows : pages;
        return askBeforeManyPages(QStringLiteral("Raport"), estimate);
    };
    return runLoaded(report, std::move(handler));
}

bool TDMRaporty::askBeforeManyPages(const QString &what, qint64 pages)
{
    // The user's answer becomes the engine's: no stops the run, and prepare() reports it as
    // cancelled.
    return TquestionForm::ask("Pytanie", QStringLiteral("%1 zajmie około %2 stron. Czy mimo to przygotować wydruk? "
                                                        "Mniej stron dadzą filtry.")
                                             .arg(what)
                                             .arg(pages));
}

bool TDMRaporty::runLoaded(ReportEngine::Report &report, VariableHandler handler)
{
    m_lastError.clear();
    // Each run names its own report; a run that names none is not given
    // the last one's name.
    const QString name = std::exchange(documentName, QString());
    auto fail = [this](const QString &message) { return refuse(QStringLiteral("Błąd"), message); };
    // The handler's value wins; a name it leaves empty falls back to commonValue().
    report.onGetValue = [this, handler](const QString &name) {
        if (handler)
            if (const auto v = handler(name))
                return *v;
        return commonValue(name);
    };
    // The counter starts afresh, so a header printed before the rows begin
    // does not show the last run's page.
    pageCounter = 0;
    if (!report.prepare())
        return report.cancelled() ? false : fail(report.errorString());
    return showPages(report.prepared(), name);
}

bool TDMRaporty::showPages(const ReportEngine::PreparedReport &pages, const QString &name)
{
    m_lastError.clear();
    auto fail = [this](const QString &message) { return refuse(QStringLiteral("Błąd"), message); };
    // Kept after the call returns, so the preview and any later writing can still use these pages.
    m_lastPages = pages;
    if (!m_pdfTarget.isEmpty()) {
        // Rows that could not be read would make an empty or partial report
        // look like the truth; the file named keeps what it held.
        if (db.reportedErrors() != m_errorsAtTarget)
            return fail(QStringLiteral("Raport nie został zapisany do pliku %1, bo nie udało się odczytać jego danych.")
                            .arg(m_pdfTarget));
        QString error;
        if (!m_lastPages.writePdf(m_pdfTarget, &error))
            return fail(error);
        return true;
    }
    // Made on first use: a report written to a file needs no window.
    if (!m_preview)
        m_preview = std::make_unique<TfPreview>(m_previewParent);
    // The preview window is made only on the first report shown and is reused after that.
    m_preview->showReport(m_lastPages, name);
    return true;
}
