/*
 * Modal preview dialog that shows a PreparedReport drawn by PageView. showReport binds the report
 * to the view, fits the window to the screen, runs exec, and unbinds the report when the dialog
 * closes. m_report is therefore set only while the dialog is open, and find, print and PDF saving
 * each check it first. Buttons and shortcuts turn pages through goToPage, which clamps the page
 * and refreshes the label. findNext keeps the last match in m_matchPage and m_matchText, so each
 * search continues after it.
 */
#include "uPreview.h"

#include "PageView.h"
#include "SaveFolder.h"
#include "ui/FileChooser.h"
#include "ui/uMessageBoxes.h"

#include <QDir>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kTitle = QStringLiteral("Wydruk z programu Trenova");
// The size the preview asks for where the screen has room for it.
constexpr QSize kPreferredSize(900, 1000);
// Room left for the frame and title bar the window manager adds.
constexpr QSize kFrameAllowance(16, 48);
}

// The two toolbar groups go into m_bars, whose direction fitToScreen chooses before each showing.
TfPreview::TfPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName("fPreview");
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(kPreferredSize);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    // Two groups: pages and zoom, then find and output. Side by side where
    // the screen is wide enough, one above the other where it is not.
    m_bars = new QBoxLayout(QBoxLayout::LeftToRight);
    column->addLayout(m_bars);
    auto *bar = new QHBoxLayout;
    m_bars->addLayout(bar);
    // `bar` is captured by reference, so each button goes into whichever group `bar` points to at
    // the time; reassigning it further down starts the second group. SP_CustomBase means no icon.
    auto button = [this, &bar](const char *name, const QString &text, const QString &hint, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        if (icon != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(b);
        return b;
    };
    btnZoomIn = button("btnZoomIn", "Powiększ", "Powiększ", QStyle::SP_CustomBase);
    btnZoomOut = button("btnZoomOut", "Pomniejsz", "Pomniejsz", QStyle::SP_CustomBase);
    btnWholePage = button("btnWholePage", "Cała strona", "Pokaż całą stronę", QStyle::SP_CustomBase);
    btnPageWidth = button("btnPageWidth", "Szerokość strony", "Dopasuj do szerokości strony", QStyle::SP_CustomBase);
    bar->addSpacing(8);
    btnFirst = button("btnFirst", QString(), "Pierwsza strona", QStyle::SP_MediaSkipBackward);
    btnPrior = button("btnPrior", QString(), "Poprzednia strona (PgUp)", QStyle::SP_MediaSeekBackward);
    pageLabel = new QLabel(this);
    pageLabel->setObjectName("pageLabel");
    pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel);
    btnNext = button("btnNext", QString(), "Następna strona (PgDn)", QStyle::SP_MediaSeekForward);
    btnLast = button("btnLast", QString(), "Ostatnia strona", QStyle::SP_MediaSkipForward);
    bar = new QHBoxLayout;
    // Stretch 1 lets the find and output group take the spare width.
    m_bars->addLayout(bar, 1);
    findEdit = new QLineEdit(this);
    findEdit->setObjectName("findEdit");
    findEdit->setPlaceholderText("Szukany tekst");
    findEdit->setToolTip("Tekst do wyszukania (Ctrl+F)");
    // Wide enough to read what is sought, however crowded the bar is.
    findEdit->setMinimumWidth(findEdit->fontMetrics().horizontalAdvance(QString(18, QLatin1Char('x'))));
    // The find field ranges from 18 to 32 'x' characters wide.
    findEdit->setMaximumWidth(findEdit->fontMetrics().horizontalAdvance(QString(32, QLatin1Char('x'))));
    bar->addWidget(findEdit);
    btnFind = button("btnFind", "Znajdź", "Znajdź następne wystąpienie", QStyle::SP_FileDialogContentsView);
    bar->addStretch(1);
    btnPrint = button("btnPrint", "Drukuj", "Drukuj (Ctrl+P)", QStyle::SP_DialogSaveButton);
    btnPrint->setIcon(QIcon());
    btnSavePdf = button("btnSavePdf", "Zapisz jako PDF", "Zapisz wydruk w pliku PDF", QStyle::SP_DialogSaveButton);
    btnClose = button("btnClose", "Zamknij", "Zamknij podgląd (Esc)", QStyle::SP_DialogCloseButton);

    view = new PageView(this);
    view->setObjectName("previewView");
    column->addWidget(view, 1);

    connect(view, &PageView::currentPageChanged, this, &TfPreview::updatePageLabel);
    // Each click changes the zoom by a factor of 1.25.
    connect(btnZoomIn, &QToolButton::clicked, view, [this] { view->zoomIn(1.25); });
    connect(btnZoomOut, &QToolButton::clicked, view, [this] { view->zoomOut(1.25); });
    connect(btnWholePage, &QToolButton::clicked, view, [this] {
        view->setZoomMode(PageView::FitInView);
        // Going to the current page again re-places it after the zoom mode changes.
        goToPage(currentPage());
    });
    connect(btnPageWidth, &QToolButton::clicked, view, [this] { view->setZoomMode(PageView::FitToWidth); });
    connect(btnFirst, &QToolButton::clicked, this, [this] { goToPage(1); });
    // goToPage clamps the page, so Prior on page 1 and Next on the last page stay where they are.
    connect(btnPrior, &QToolButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { goToPage(pageCount()); });
    connect(btnFind, &QToolButton::clicked, this, &TfPreview::findNext);
    connect(findEdit, &QLineEdit::returnPressed, this, &TfPreview::findNext);
    connect(btnPrint, &QToolButton::clicked, this, &TfPreview::printReport);
    connect(btnSavePdf, &QToolButton::clicked, this, &TfPreview::savePdfAs);
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);

    // Shortcuts come before the view's own keys, so PgUp/PgDn turn pages
    // instead of scrolling.
    auto shortcut = [this](const QKeySequence &keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_PageUp), [this] { goToPage(currentPage() - 1); });
    shortcut(QKeySequence(Qt::Key_PageDown), [this] { goToPage(currentPage() + 1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        findEdit->setFocus();
        findEdit->selectAll();
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printReport(); });
    shortcut(QKeySequence(Qt::Key_F3), [this] { findNext(); });
}

TfPreview::~TfPreview() = default;

void TfPreview::showReport(const ReportEngine::PreparedReport &report, const QString &documentName)
{
    // Only a pointer is kept: `report` must outlive the exec below. Both pointers are cleared
    // again when the dialog closes.
    m_report = &report;
    m_documentName = documentName.isEmpty() ? QStringLiteral("Raport") : documentName;
    // The match from an earlier report is dropped, so the first search starts from the current
    // page.
    m_matchPage = m_matchText = -1;
    findEdit->clear();
    view->setReport(&report);
    // Room for the longest page number: the bar does not shift, nor the
    // window widen, as the pages turn.
    pageLabel->setMinimumWidth(
        pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Strona %1 z %1").arg(pageCount())));
    view->setZoomMode(PageView::FitToWidth);
    fitToScreen();
    // Placed once before showing; showEvent places it again after the final size is known.
    toFirstPageTop();
    view->setFocus();
    exec();
    view->setReport(nullptr);
    m_report = nullptr;
}

void TfPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once the window has its final size the view has fitted the page to
    // it; only then is the top of the first page where it will stay.
    QTimer::singleShot(0, this, &TfPreview::toFirstPageTop);
}

void TfPreview::fitToScreen()
{
    // Screen choice: the owner window's screen when it is visible, else the screen under the
    // cursor, else the primary screen. With no screen at all, the size is left as it is.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *screen = owner && owner->isVisible() ? owner->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The direction is reset first, so a stacked layout from an earlier, narrower screen does not
    // stay. The bars are stacked only when even their minimum width leaves no room for the frame.
    m_bars->setDirection(QBoxLayout::LeftToRight);
    if (layout()->totalMinimumSize().width() > room.width() - kFrameAllowance.width())
        m_bars->setDirection(QBoxLayout::TopToBottom);
    // Activating the layout makes minimumSizeHint reflect the chosen direction.
    layout()->activate();
    // For example, with room of 1366×728 the size becomes 900×680. Centring then gives an x offset
    // of (1366−900−16)/2 = 225 and a y offset of max(0, −0) = 0.
    const QSize size = kPreferredSize.boundedTo(room.size() - kFrameAllowance).expandedTo(minimumSizeHint());
    resize(size);
    move(room.x() + std::max(0, (room.width() - size.width() - kFrameAllowance.width()) / 2),
         room.y() + std::max(0, (room.height() - size.height() - kFrameAllowance.height()) / 2));
}

void TfPreview::toFirstPageTop()
{
    goToPage(1);
    updatePageLabel();
}

int TfPreview::currentPage() const { return view->currentPage(); }
int TfPreview::pageCount() const { return view->pageCount(); }

void TfPreview::goToPage(int page)
{
    // With no pages, neither the view nor the label changes.
    if (pageCount() == 0)
        return;
    view->setCurrentPage(std::clamp(page, 1, pageCount()));
    updatePageLabel();
}

void TfPreview::updatePageLabel()
{
    pageLabel->setText(QStringLiteral("Strona %1 z %2").arg(currentPage()).arg(pageCount()));
}

bool TfPreview::findNext()
{
    const QString needle = findEdit->text().trimmed();
    if (!m_report || needle.isEmpty())
        return false;
    // Page indexes here count from 0. A search continues from the last match, or else starts at
    // the shown page (currentPage() − 1); a text index of −1 means the start of the page.
    const int from = m_matchPage >= 0 ? m_matchPage : currentPage() - 1;
    const auto found = m_report->find(needle, from, m_matchPage >= 0 ? m_matchText : -1);
    if (!found) {
        TinfoForm::showInformation("Informacja", QStringLiteral("Nie znaleziono tekstu \"%1\".").arg(needle));
        return false;
    }
    m_matchPage = found->first;
    m_matchText = found->second;
    view->setHighlight(m_matchPage, m_matchText);
    // goToPage counts from 1, hence the +1.
    goToPage(m_matchPage + 1);
    // A match low on a page zoomed to its width is scrolled into view.
    view->ensureVisible(m_matchPage, m_report->pages.at(m_matchPage).texts.value(m_matchText).rect);
    return true;
}

void TfPreview::printReport()
{
    if (!m_report)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName("printDialog");
    // The page range offered is limited to 1..pageCount.
    dialog.setMinMax(1, m_report->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!m_report->print(&printer, &error))
        TinfoForm::showInformation("Informacja", error.isEmpty() ? QStringLiteral("Nie udało się wydrukować raportu: "
                                                                                  "drukarka nie przyjęła wydruku.")
                                                                 : error);
}

bool TfPreview::savePdf(const QString &path)
{
    // Returns false without a message when no report is being shown. A write error is shown in a
    // box.
    if (!m_report)
        return false;
    QString error;
    if (!m_report->writePdf(path, &error)) {
        TinfoForm::showInformation("Informacja", error);
        return false;
    }
    return true;
}

void TfPreview::savePdfAs()
{
    QFileDialog chooser(this, QStringLiteral("Zapisz jako PDF"));
    chooser.setObjectName(QStringLiteral("PDFFileName"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setNameFilter(QStringLiteral("Pliki PDF (*.pdf)"));
    chooser.setDefaultSuffix(QStringLiteral("pdf"));
    chooser.selectFile(SaveFolder::proposal(m_documentName + QStringLiteral(".pdf")));
    if (execFileChooser(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    QString path = chooser.selectedFiles().constFirst();
    // Adds ".pdf" if it is missing (case-insensitive), so "raport" becomes "raport.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    // The folder is remembered before writing, so it is kept even when the write fails.
    SaveFolder::remember(path);
    savePdf(path);
}
