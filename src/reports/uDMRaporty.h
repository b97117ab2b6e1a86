#pragma once

#include "reports/engine/Report.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class Dataset;
class TfPreview;
class TmyDataBase;

// The report data module: the two report objects, the user datasets whose
// rows it walks itself, the page counter, the running sums, the summary's
// flags and check texts, and the common variable resolver. Each report sets
// its rows and handler, then calls run().
class TDMRaporty : public QObject {
    Q_OBJECT
public:
    explicit TDMRaporty(TmyDataBase &db, QWidget *previewParent = nullptr, QObject *parent = nullptr);
    ~TDMRaporty() override;

    // A report's own variables; nothing for names it does not know, which
    // then fall through to the common resolver.
    using VariableHandler = std::function<std::optional<QString>(const QString &name)>;

    TmyDataBase &db;
    ReportEngine::Report frReport1;  // every report of the "Raporty" tab
    ReportEngine::Report frReport2;  // the training summary

    Dataset *masterDataset = nullptr;
    Dataset *summaryTraining = nullptr;
    Dataset *summaryCatalogue = nullptr;
    Dataset *summaryParticipants = nullptr;
    bool includeDetails = false, includeParticipants = false, includeCheck = false;
    bool sectionPending = false;
    std::array<QString, 4> checkTexts;
    QString additionalText;
    // The filters of the report being run, in words ("FILTRY").
    QString filterDescription;
    // The report's name for the user, proposed as the file name when the
    // preview saves it; the caller sets it before each run().
    QString documentName;
    int pageCounter = 0;
    std::array<double, 4> sums{};

    // Where run() sends the pages: the preview window (empty path), or a PDF
    // file, as the command line asks. The file is not written when a
    // database error was reported after the target was named (the report's
    // rows are read before run() begins).
    void setPdfTarget(const QString &path);
    const QString &pdfTarget() const { return m_pdfTarget; }

    // Loads the layout from the program's raporty folder, lays out the pages
    // with the handler and shows or writes them. A failure is told (a box,
    // or lastError() when writing a PDF) and false is returned.
    bool run(ReportEngine::Report &report, const QString &layoutName, VariableHandler handler);
    // The same for a report whose layout was set in code.
    bool runLoaded(ReportEngine::Report &report, VariableHandler handler);
    const QString &lastError() const { return m_lastError; }
    // A report that cannot run says why: in a box titled `title` before the
    // preview, as lastError() for a PDF. Returns false.
    bool refuse(const QString &title, const QString &message);
    // The pages of the last run.
    const ReportEngine::PreparedReport &lastPages() const { return m_lastPages; }
    // Pages laid out by their caller (a chart's print) shown as a report's:
    // in the preview, or written to the PDF target when one is set.
    bool showPages(const ReportEngine::PreparedReport &pages, const QString &name = QString());

    // Thousands of pages are rarely meant (the filters were forgotten), and
    // they take minutes and much memory: above this many pages the user is
    // asked first.
    static constexpr int kAskAbovePages = 50;
    // "<what> zajmie około <pages> stron. Czy mimo to przygotować wydruk?";
    // true when the user wants it.
    static bool askBeforeManyPages(const QString &what, qint64 pages);

    // The program folder, "raporty" and the layout name.
    static QString layoutPath(const QString &layoutName);

    // Values for the handlers: a column of the current row as the grids show
    // it; an amount formatted "0.00", added first to running sum `sum` (1..4).
    static QString column(const Dataset *ds, const QString &name);
    QString amount(const Dataset *ds, const QString &name, int sum);
    static QString dateRange(const Dataset *ds, const QString &from, const QString &to);
    QString commonValue(const QString &name) const;

    TfPreview *preview() const { return m_preview.get(); }

private:
    void resetSums() { sums.fill(0); }

    QString m_pdfTarget;
    int m_errorsAtTarget = 0;
    QString m_lastError;
    ReportEngine::PreparedReport m_lastPages;
    QWidget *m_previewParent;
    std::unique_ptr<TfPreview> m_preview;
};
