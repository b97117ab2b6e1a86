#pragma once

#include "ui/EditWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TfBiblioteka;
class TmyDataBase;

// One row of BUDZET as the form shows and returns it; CK is a dictionary
// reference, 0 for none.
struct BudgetAllocation {
    qint64 rok = 0;
    qint64 ck = 0;
    double kwota = 0.0;
    QString inne;
};

// "Podział budżetu w danym roku": the amount allotted to a cost group for a
// year. It checks its fields and reports whether it was saved; the budget
// module fills it and writes.
class TfPodzialBudzetu : public EditWindow {
    Q_OBJECT
public:
    TfPodzialBudzetu(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent = nullptr);

    // Re-reads the cost groups; call before filling the form.
    void rereadLookups();
    void setAllocation(const BudgetAllocation &allocation);
    BudgetAllocation allocation() const;
    // Year and cost group of a saved allocation never change: editing locks
    // them and hides their list buttons.
    void setYearAndGroupLocked(bool locked);


    QLabel *tytul, *Label1;
    QLineEdit *fROK, *fKWOTA, *fINNE;
    QComboBox *fCK;
    QToolButton *OpenSlowniki1, *clearCK;
    QToolButton *SBZapisz, *SBAnuluj;

    void SBZapiszClick();

protected:
    void prepareShowing() override;

private:
    TmyDataBase &m_db;
};
