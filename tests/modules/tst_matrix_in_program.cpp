// The training matrix inside the whole program: a double click on a cell
// leads where the program's own wiring takes it, to the run of the
// participation or to the runs of a missing training.

#include "data/ConnectionStore.h"
#include "data/IniFile.h"
#include "data/TrainingMatrix.h"
#include "data/TmyDataBase.h"
#include "modules/OrganisedModule.h"
#include "modules/TrainingMatrixModel.h"
#include "modules/TrainingMatrixPage.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QLabel>
#include <QStackedWidget>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// The first cell of the matrix in the state asked for.
QModelIndex firstCell(const TrainingMatrixModel &model, TrainingMatrix::CellState state)
{
    const TrainingMatrix::Matrix &m = model.matrix();
    for (int r = 0; r < m.employees.size(); ++r)
        for (int c = 0; c < m.trainings.size(); ++c)
            if (m.cell(r, c).state == state && !m.cell(r, c).planned)
                return model.index(r, c);
    return {};
}

void doubleClick(QTableView *grid, const QModelIndex &cell)
{
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class TestMatrixInProgram : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    void openMatrix(ProgramStart &s)
    {
        QTest::mouseClick(child<QToolButton>(&s.main, "SBWymagania"), Qt::LeftButton);
        openPage(&s.main, 1, "wymaganiaZakladki");
        click(&s.main, "macierzPokaz");
        QVERIFY(s.windows.trainingMatrix->model().rowCount() > 0);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        ProgramStart::resetProgramState();
        QVERIFY(env->createDatabase(env->path("demo.fdb"), true));
        QVERIFY(ConnectionStore::write({env->path("demo.fdb"), "SYSDBA", "x"}));
        IniFile ini(TSettings::fileName());
        ini.writeBool("OPTIONS", "PokazujPoradeDnia", false);
        QVERIFY(ini.save());
        // A training required of the production cost group that nobody has
        // attended yet.
        OtherWorkstation other(env->path("demo.fdb"));
        QCOMPARE(other.run("INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, MINOSOB, MAXOSOB, RWAZNOSC, "
                           "CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, STATUS) "
                           "VALUES (900, 'Pierwsza pomoc', 'PP', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'T')"),
                 qint64(1));
        QCOMPARE(other.run("INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA) "
                           "VALUES (900, 900, 5, 0, 0)"),
                 qint64(1));
    }

    void cleanup()
    {
        QCOMPARE(UserSteps::cancelPending(), 0);
        MessageBoxTestHook::disable();
        env.reset();
    }

    void doubleClickLeadsToTheParticipationOrTheRuns()
    {
        ProgramStart s;
        QVERIFY(s.logIn());
        openMatrix(s);
        TrainingMatrixPage &page = *s.windows.trainingMatrix;
        const TrainingMatrix::Matrix &m = page.model().matrix();

        // An expired cell opens the run of its participation, standing on it.
        const QModelIndex expired = firstCell(page.model(), TrainingMatrix::CellState::Expired);
        QVERIFY(expired.isValid());
        const qint64 expected = TrainingMatrix::participantOf(*s.windows.db, m.employees[expired.row()].nrew,
                                                              m.trainings[expired.column()].id, nullptr);
        QVERIFY(expected > 0);
        qint64 shown = 0;
        onModalWindowNamed("fHarmonogram", [&](QWidget *form) {
            shown = s.windows.db->DBFUczestnicy->integer("IDUCZESTNICY");
            form->close();
        });
        doubleClick(page.macierzGrid, expired);
        QCOMPARE(shown, expected);
        QCOMPARE(s.main.zakladki->currentWidget(), child<QWidget>(&s.main, "organizacjaTab"));

        // A missing cell lists the runs of its training, and only those.
        openMatrix(s);
        const QModelIndex missing = firstCell(page.model(), TrainingMatrix::CellState::Missing);
        QVERIFY(missing.isValid());
        const qint64 training = m.trainings[missing.column()].id;
        doubleClick(page.macierzGrid, missing);
        QCOMPARE(s.main.zakladki->currentWidget(), child<QWidget>(&s.main, "organizacjaTab"));
        const Dataset *runs = s.windows.db->DBFHarmonogram;
        const int col = runs->columnIndex("IDSZKOLENIA");
        for (int r = 0; r < runs->rowCount(); ++r)
            QCOMPARE(runs->rows().integer(r, col), training);
        QVERIFY(s.windows.organised->filtrHarmonogramSzkolenie->isVisible());
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }
};

QTEST_MAIN(TestMatrixInProgram)
#include "tst_matrix_in_program.moc"
