#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QToolButton;

// The filter row above a module's grid: dictionary lists, each with its
// clear button, check boxes and the "Filtruj" button. Choosing from a list
// (its close-up), leaving a list or a check box, Enter in a list whose
// popup is closed, a click on a check box, a clear button or "Filtruj" all
// ask for the filter to be applied. The controls keep their values for the
// whole run.
class FilterPanel : public QWidget {
    Q_OBJECT
public:
    FilterPanel(QWidget *parent, const QString &objectName);

    QComboBox *addLookup(const QString &name, const QString &label, const QString &hint, const QString &clearName,
                         const QString &clearHint);
    QCheckBox *addCheck(const QString &name, const QString &text, const QString &hint);
    QToolButton *addApplyButton(const QString &name, const QString &hint);
    // Empties every list and clears every check box, without applying.
    void clearChoices();
    // A control of the module's own at the end of the row.
    void addWidget(QWidget *widget);

signals:
    void applyRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *m_row;
};
