// Going from a figure to the page that lists its rows, through the pages'
// own filter controls, so the page shows the filter it lists by.

#include "uMain.h"

#include "ui/FormFields.h"
#include "ui/LookupCombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

void TfMain::showOrganisedBetween(int from, int to)
{
    FormFields::setDateNumber(filtrOd, from);
    FormFields::setDateNumber(filtrDo, to);
    // As leaving the field does: the filter takes both dates.
    emit filtrDo->editingFinished();
    showModulePage(SBOrganizacja, organizacjaTab);
}

void TfMain::showPlanOf(int year, qint64 costGroup)
{
    // The sheet first: showing it re-reads the cost-group list the filter
    // is then chosen from.
    showBudzetPage(pbPlanSzkolen);
    filtrPlanSzkolenRok->setText(QString::number(year));
    if (auto *group = pbPlanSzkolen->findChild<QComboBox *>(QStringLiteral("filtrPlanSzkolenCK"))) {
        if (costGroup != 0)
            LookupCombo::setKey(group, costGroup);
        else
            LookupCombo::clear(group);
    }
    if (auto *apply = pbPlanSzkolen->findChild<QToolButton *>(QStringLiteral("SBPlanSzkolenFiltr")))
        apply->click();
}
