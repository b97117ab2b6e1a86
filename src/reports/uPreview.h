#pragma once

#include "reports/engine/Report.h"

#include <QDialog>

class PageView;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

// The report preview: the prepared pages with zoom, page navigation, print,
// find, save as PDF and close. PgUp/PgDn turn pages, Home/End go to the
// first and last page, Ctrl+wheel zooms, Ctrl+F goes to the find field,
// Ctrl+P prints, Esc closes. The pages are drawn as they come into view:
// opening a report of thousands of pages costs what opening one page does.
class TfPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfPreview(QWidget *parent = nullptr);
    ~TfPreview() override;

    // Shows the pages modally; "Zapisz jako PDF" proposes `documentName`
    // (the report's caption) as the file's name.
    void showReport(const ReportEngine::PreparedReport &report, const QString &documentName = QString());

    // Page shown, from 1.
    int currentPage() const;
    int pageCount() const;
    void goToPage(int page);
    // Highlights the next text holding the find field's text; false (and a
    // message) when no text holds it.
    bool findNext();
    // The highlighted find match (page from 0, text index), or (-1, -1).
    std::pair<int, int> match() const { return {m_matchPage, m_matchText}; }
    bool savePdf(const QString &path);

    PageView *view;
    QLineEdit *findEdit;
    QLabel *pageLabel;
    QToolButton *btnZoomIn, *btnZoomOut, *btnWholePage, *btnPageWidth, *btnFirst, *btnPrior, *btnNext, *btnLast,
        *btnPrint, *btnFind, *btnSavePdf, *btnClose;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Sized and placed wholly on the screen it opens on.
    void fitToScreen();
    // The first page, its top in view.
    void toFirstPageTop();
    void printReport();
    void savePdfAs();
    void updatePageLabel();

    const ReportEngine::PreparedReport *m_report = nullptr;
    QString m_documentName;
    QBoxLayout *m_bars = nullptr;
    int m_matchPage = -1;
    int m_matchText = -1;
};
