#pragma once

#include <QDialog>

class QCheckBox;
class QTableWidget;
class QToolButton;
struct BrowseModule;
class TmyDataBase;

// "Sumy wybranych kolumn dla tabeli": the number of rows of the list on
// screen and the total of its money column, over the rows its filters
// select. A small window beside the main window, refreshed in place each
// time the command is given.
class TfSumy : public QDialog {
    Q_OBJECT
public:
    static const QString kDefaultCaption;
    static const QString kNoTableCaption;

    TfSumy(TmyDataBase &db, QWidget *parent = nullptr);

    // Computes for the module (none: the page on screen has no list to sum)
    // and shows the window without making it modal.
    void showSums(const BrowseModule *module);

    // The title and value of each column, as the window shows them.
    QStringList titles() const;
    QStringList values() const;

    QTableWidget *SumyGrid;
    QToolButton *SpeedButton1;
    QCheckBox *cbTop;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setColumns(const QStringList &titles);
    void setValue(int column, const QString &value);

    TmyDataBase &m_db;
};
