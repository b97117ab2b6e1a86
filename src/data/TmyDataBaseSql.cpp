// Statement texts of the data module: browse templates, lookup lists,
// access queries and the statement holders of every table.

#include "TmyDataBase.h"

#include "PlanningSql.h"

// Runs the GET_KEY procedure for the key kind given as :GENTYPE and reads its NEWKEY column.
const QString TmyDataBase::kGetKeySql = QStringLiteral("SELECT NEWKEY FROM GET_KEY(:GENTYPE);");
// %1 (table) and %2 (key column) are filled in with QString::arg before preparing, because table
// and column names cannot be bound as parameters. Only :KEY is bound, and any returned row means
// the key is taken.
const QString TmyDataBase::kRowExistsSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = :KEY");
// Moves every participation of the employee number :KEYNREW to :NREW, across all runs at once.
const QString TmyDataBase::kRenumberParticipantsSql =
    QStringLiteral("UPDATE UCZESTNICY SET NREW=:NREW WHERE NREW=:KEYNREW");
// QString::arg replaces both occurrences of %2. A row is found only when another row already holds
// :KEY. When :KEY equals :EXCEPT, the two conditions cannot both hold, so no row is ever returned.
const QString TmyDataBase::kRowExistsExceptSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = :KEY AND %2 <> :EXCEPT");
// Same condition as kRowExistsExceptSql, returned as one count row instead of the rows themselves.
const QString TmyDataBase::kCountExceptSql =
    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :KEY AND %2 <> :EXCEPT");
// %1 is used three times: as the table, as its key column ID%1 and as its generator G_%1.
// GEN_ID(..., 0) reads the generator without moving it. With a largest key of 120 and the
// generator at 100, the result is 20. With the generator at 130 or an empty table, MAXVALUE gives
// 0.
const QString TmyDataBase::kGeneratorLagSql = QStringLiteral(
    "SELECT MAXVALUE(0, COALESCE((SELECT MAX(ID%1) FROM %1), 0) - GEN_ID(G_%1, 0)) FROM RDB$DATABASE");
// Adds :STEP to the generator and returns the new value. A step of 0 only reads it. The cast gives
// the parameter its INTEGER type.
const QString TmyDataBase::kGeneratorStepSql = QStringLiteral("SELECT GEN_ID(G_%1, CAST(:STEP AS INTEGER)) FROM RDB$DATABASE");
// WHERE 1 = 1 lets filter fragments starting with "AND " be appended. On an empty selection COUNT
// gives 0 while SUM gives NULL.
const QString TmyDataBase::kCatalogueSumsSql = QStringLiteral("SELECT COUNT(*),SUM(CENA) FROM SZKOLENIA WHERE 1 = 1");
// Lives as long as the transaction: a later write transaction names its own
// writer, and one that does not is recorded under the database user.
const QString TmyDataBase::kNameWriterSql = QStringLiteral(
    "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'TRENOVA_LOGIN', CAST(:LOGIN AS VARCHAR(63))) FROM RDB$DATABASE");
// Touches only the dictionary entry with key 3. Where that row is absent, the update changes
// nothing and raises no error.
const QString TmyDataBase::kDictionaryUpkeepSql = QStringLiteral("UPDATE SLOWNIKI SET DODATKOWE=3 WHERE IDSLOWNIKI=3");
// Returns no row once the participation is gone.
const QString TmyDataBase::kParticipantRunSql =
    QStringLiteral("SELECT IDHARMONOGRAM FROM UCZESTNICY WHERE IDUCZESTNICY=:IDUCZESTNICY");
// SQL concatenation with NULL gives NULL, so the symbol is coalesced to ''. Name "Welding" with
// symbol "W1" gives "Welding (W1)", and without a symbol it gives "Welding ()". A NULL name still
// makes the whole title NULL.
const QString TmyDataBase::kTrainingTitleSql = QStringLiteral(
    "SELECT (NAZWA || ' (' || COALESCE(SYMBOL, '') || ')') FROM SZKOLENIA WHERE IDSZKOLENIA=:IDSZKOLENIA");
// The catalogue's key is renamed SID inside the join, so appended fragments can name IDSZKOLENIA
// and RODZAJ without ambiguity. The outer join keeps runs whose training is gone, with a NULL
// RODZAJ.
const QString TmyDataBase::kOrganisedSumsSql = QStringLiteral(
    "SELECT COUNT(*),SUM(H.CENA) FROM HARMONOGRAM H LEFT OUTER JOIN (SELECT IDSZKOLENIA AS SID, RODZAJ FROM "
    "SZKOLENIA) S ON S.SID=H.IDSZKOLENIA WHERE 1 = 1");
// Writers of one run's participants take this lock first (WriteStep::lock),
// so one employee is counted once per run also where the database has no
// unique index on the pair.
const QString TmyDataBase::kLockTrainingRunSql =
    QStringLiteral("SELECT IDHARMONOGRAM FROM HARMONOGRAM WHERE IDHARMONOGRAM=:IDHARMONOGRAM WITH LOCK");
// Meant to be read after kLockTrainingRunSql in the same transaction. A count of 0 means the
// employee is not yet a participant of that run; the embedded newline is only whitespace.
const QString TmyDataBase::kCountParticipantSql =
    QStringLiteral("SELECT COUNT(*) FROM UCZESTNICY WHERE \nIDHARMONOGRAM=:IDHARMONOGRAM AND NREW=:NREW");
// The periods are the number of months an OKRES entry carries as its
// additional text.
const QString TmyDataBase::kTrainingPeriodsSql = QStringLiteral(
    "SELECT S.KWOTAZOBOW, S2.DODATKOWE AS NRWAZNOSC, S4.DODATKOWE AS NRILEZOBOW FROM SZKOLENIA S "
    "LEFT OUTER JOIN SLOWNIKI S2 ON S2.IDSLOWNIKI=S.RWAZNOSC "
    "LEFT OUTER JOIN SLOWNIKI S4 ON S4.IDSLOWNIKI=S.RILEZOBOW "
    "WHERE S.IDSZKOLENIA=:IDSZKOLENIA");

namespace {

// Builds the list of one dictionary type, ordered by OPIS unless told otherwise. For example,
// lookupSql("OKRES", "IDSLOWNIKI") gives "... WHERE TYP='OKRES' ORDER BY IDSLOWNIKI". The type is
// spliced in as text, and here it is only ever given literals.
QString lookupSql(const char *type, const char *order = "OPIS")
{
    return QStringLiteral("SELECT IDSLOWNIKI,OPIS FROM SLOWNIKI WHERE TYP='%1' ORDER BY %2")
        .arg(QLatin1String(type), QLatin1String(order));
}

// Per BrowseTemplate::compose, these head lines are followed by five filter lines, then "ORDER
// BY", the sort column and the direction. The outer joins keep employees whose dictionary
// references are empty or deleted, with NULL O_ texts. PRACOWNIK becomes NULL when either name
// part is NULL.
const BrowseTemplate kEmployeesTemplate{
    {"SELECT P.NREW, P.IMIE, P.NAZWISKO, (NAZWISKO || ' ' || IMIE) AS PRACOWNIK,",
     "P.CK, S1.OPIS AS O_CK, P.STANOWISKO, S2.OPIS AS O_STANOWISKO, P.KATEGORIA, S3.OPIS AS O_KATEGORIA,",
     "P.LOGIN, P.HASLO, P.INNE, P.STATUS",
     "FROM PRACOWNICY AS P",
     "LEFT OUTER JOIN SLOWNIKI AS S1 ON P.CK=S1.IDSLOWNIKI",
     "LEFT OUTER JOIN SLOWNIKI AS S2 ON P.STANOWISKO=S2.IDSLOWNIKI",
     "LEFT OUTER JOIN SLOWNIKI AS S3 ON P.KATEGORIA=S3.IDSLOWNIKI",
     "WHERE 1=1"},
    5};

// LOKALIZACJA is a text column holding the key in decimal: it is compared as
// text, so a hand-written value that is not a number cannot break the list.
// The catalogue's key is renamed inside its join, so the filter fragment
// "AND IDSZKOLENIA=" names the organised training's column alone.
const BrowseTemplate kHarmonogramTemplate{
    {"SELECT H.IDHARMONOGRAM, H.IDSZKOLENIA, H.DATAOD, H.DATADO, H.LOKALIZACJA,",
     "(S.NAZWA || ' (' || S.SYMBOL || ')') AS O_IDSZKOLENIA,",
     "H.CENA AS HCENA, H.ORGANIZATOR AS HORGANIZATOR, H.TRENER AS HTRENER, H.OCENA AS HOCENA, H.INNE AS HINNE,",
     "H.STATUS AS HSTATUS, S1.OPIS AS O_ORGANIZATOR, S2.OPIS AS O_TRENER, S3.OPIS AS O_LOKALIZACJA,",
     "S4.OPIS AS O_OCENA, S5.OPIS AS O_RODZAJ",
     "FROM HARMONOGRAM H",
     "LEFT OUTER JOIN (SELECT IDSZKOLENIA AS SID, NAZWA, SYMBOL, RODZAJ FROM SZKOLENIA) S ON S.SID=H.IDSZKOLENIA",
     "LEFT OUTER JOIN SLOWNIKI S1 ON S1.IDSLOWNIKI=H.ORGANIZATOR",
     "LEFT OUTER JOIN SLOWNIKI S2 ON S2.IDSLOWNIKI=H.TRENER",
     "LEFT OUTER JOIN SLOWNIKI S3 ON CAST(S3.IDSLOWNIKI AS VARCHAR(11))=TRIM(H.LOKALIZACJA)",
     "LEFT OUTER JOIN SLOWNIKI S4 ON S4.IDSLOWNIKI=H.OCENA",
     "LEFT OUTER JOIN SLOWNIKI S5 ON S5.IDSLOWNIKI=S.RODZAJ",
     "WHERE 1=1"},
    6};

// A participant whose employee was deleted still shows his number.
const BrowseTemplate kUczestnicyTemplate{
    {"SELECT U.IDUCZESTNICY, U.NREW, U.KOSZT, U.WAZNEDO, U.ZOBOWIAZANIEDO, U.KWOTAZOBOWIAZANIA, U.OBECNY,",
     "COALESCE(S2.NAZWISKO || ' ' || S2.IMIE || ' (' || U.NREW || ')', '(' || U.NREW || ')') AS PRACOWNIK,",
     "U.CK AS UCK, S1.OPIS AS O_CK, U.INNE AS UINNE,",
     // The attachments (ParticipantFiles): how many, and their names for the
     // training summary. LIST gives a text blob, cut to what a printed row
     // can hold.
     "(SELECT COUNT(*) FROM ZALACZNIKI Z WHERE Z.IDUCZESTNICY=U.IDUCZESTNICY) AS ZALACZNIKI,",
     "(SELECT CAST(SUBSTRING(LIST(Z.NAZWA, ', ') FROM 1 FOR 1000) AS VARCHAR(1000)) FROM ZALACZNIKI Z",
     " WHERE Z.IDUCZESTNICY=U.IDUCZESTNICY) AS UZALACZNIKI",
     "FROM UCZESTNICY U",
     "LEFT OUTER JOIN PRACOWNICY S2 ON S2.NREW=U.NREW",
     "LEFT OUTER JOIN SLOWNIKI S1 ON S1.IDSLOWNIKI=U.CK",
     "WHERE IDHARMONOGRAM=:KEYIDHARMONOGRAM"},
    5};

// The catalogue: every column of SZKOLENIA with the texts of its six
// dictionary references.
const BrowseTemplate kCatalogueTemplate{
    {"SELECT S.IDSZKOLENIA, S.NAZWA AS SNAZWA, S.SYMBOL, S.RODZAJ, S1.OPIS AS O_RODZAJ, S.OPIS AS SOPIS,",
     "S.MINOSOB, S.MAXOSOB, (MINOSOB || '-' || MAXOSOB) AS OSOB, S.RWAZNOSC, S2.OPIS AS O_RWAZNOSC,",
     "S.CZASTRWANIA, S.CENA, S.ORGANIZATOR, S3.OPIS AS O_ORGANIZATOR, S.TRENER, S4.OPIS AS O_TRENER,",
     "S.RILEZOBOW, S5.OPIS AS O_RILEZOBOW, S.KWOTAZOBOW, S.OCENA, S6.OPIS AS O_OCENA, S.INNE AS SINNE, S.STATUS",
     "FROM SZKOLENIA AS S",
     "LEFT OUTER JOIN SLOWNIKI AS S1 ON S1.IDSLOWNIKI=S.RODZAJ",
     "LEFT OUTER JOIN SLOWNIKI AS S2 ON S2.IDSLOWNIKI=S.RWAZNOSC",
     "LEFT OUTER JOIN SLOWNIKI AS S3 ON S3.IDSLOWNIKI=S.ORGANIZATOR",
     "LEFT OUTER JOIN SLOWNIKI AS S4 ON S4.IDSLOWNIKI=S.TRENER",
     "LEFT OUTER JOIN SLOWNIKI AS S5 ON S5.IDSLOWNIKI=S.RILEZOBOW",
     "LEFT OUTER JOIN SLOWNIKI AS S6 ON S6.IDSLOWNIKI=S.OCENA",
     "WHERE 1=1"},
    5};

// The training picker: what its callers copy from the chosen row, with the
// months of the two periods (DODATKOWE of their entries).
const BrowseTemplate kTrainingPickerTemplate{
    {"SELECT S.IDSZKOLENIA, S.NAZWA, S.SYMBOL, S.CENA, S.MINOSOB, S.MAXOSOB, S.STATUS, S.KWOTAZOBOW,",
     "S.RODZAJ, S1.OPIS AS O_RODZAJ, S.RWAZNOSC, S2.DODATKOWE AS NRWAZNOSC,",
     "S.ORGANIZATOR, S3.OPIS AS O_ORGANIZATOR, S.RILEZOBOW, S4.DODATKOWE AS NRILEZOBOW,",
     "S.TRENER, S.OCENA, S5.OPIS AS O_OCENA",
     "FROM SZKOLENIA AS S",
     "LEFT OUTER JOIN SLOWNIKI AS S1 ON S1.IDSLOWNIKI=S.RODZAJ",
     "LEFT OUTER JOIN SLOWNIKI AS S2 ON S2.IDSLOWNIKI=S.RWAZNOSC",
     "LEFT OUTER JOIN SLOWNIKI AS S3 ON S3.IDSLOWNIKI=S.ORGANIZATOR",
     "LEFT OUTER JOIN SLOWNIKI AS S4 ON S4.IDSLOWNIKI=S.RILEZOBOW",
     "LEFT OUTER JOIN SLOWNIKI AS S5 ON S5.IDSLOWNIKI=S.OCENA",
     "WHERE 1=1"},
    5};

// Required trainings. A training without a symbol still shows its name; a
// deleted training shows an empty text.
const BrowseTemplate kRequirementsTemplate{
    {"SELECT W.IDWYMAGANIA, W.IDSZKOLENIA, (S.NAZWA || ' (' || COALESCE(S.SYMBOL, '') || ')') AS O_IDSZKOLENIA,",
     "W.CK, S1.OPIS AS O_CK, W.STANOWISKO, S2.OPIS AS O_STANOWISKO, W.KATEGORIA, S3.OPIS AS O_KATEGORIA,",
     "W.INNE AS WINNE",
     "FROM WYMAGANIA AS W",
     "LEFT OUTER JOIN SZKOLENIA AS S ON S.IDSZKOLENIA=W.IDSZKOLENIA",
     "LEFT OUTER JOIN SLOWNIKI AS S1 ON S1.IDSLOWNIKI=W.CK",
     "LEFT OUTER JOIN SLOWNIKI AS S2 ON S2.IDSLOWNIKI=W.STANOWISKO",
     "LEFT OUTER JOIN SLOWNIKI AS S3 ON S3.IDSLOWNIKI=W.KATEGORIA",
     "WHERE 1=1"},
    5};

}  // namespace

// Creates every dataset and statement holder of the module. makeBrowse takes a name, a template
// and the reset sort column, and makeDataset takes a name and a fixed statement. Each DBFU holder
// lists its name, then its insert, update and delete statements, with an empty QString where that
// action has none. Updates and deletes find the row by the old key in a KEY-prefixed parameter, so
// an update can also change the key itself.
void TmyDataBase::defineStatements()
{
    // Browse datasets with their reset sort columns. The modules of the
    // catalogue, plan, budget, requirements, organised trainings,
    // participants and the training picker bring their templates with them.
    DBFEmployees = makeBrowse("DBFEmployees", kEmployeesTemplate, "NAZWISKO");
    // An empty head with five slots; the reset sort column ROK is set here all the same.
    DBFPlanSzkolen = makeBrowse("DBFPlanSzkolen", BrowseTemplate{{}, 5}, "ROK");
    // The sort line follows ORDER BY, where the output alias SNAZWA is accepted.
    DBFKatalogSzkolen = makeBrowse("DBFKatalogSzkolen", kCatalogueTemplate, "SNAZWA");
    DBFSzkoleniaPrompt = makeBrowse("DBFSzkoleniaPrompt", kTrainingPickerTemplate, "NAZWA");
    // Sorting by the composed title keeps the requirements of one training together.
    DBFWymagania = makeBrowse("DBFWymagania", kRequirementsTemplate, "O_IDSZKOLENIA");
    DBFPodzialBudzetu = makeBrowse("DBFPodzialBudzetu", BrowseTemplate{{}, 5}, "ROK");
    DBFHarmonogram = makeBrowse("DBFHarmonogram", kHarmonogramTemplate, "DATAOD");
    // PRACOWNIK is the computed name column of the participants template.
    DBFUczestnicy = makeBrowse("DBFUczestnicy", kUczestnicyTemplate, "PRACOWNIK");

    // One dictionary type at a time through :TYP, and unlike the lookup lists below it also
    // carries DODATKOWE.
    DBFDictionary = makeDataset("DBFDictionary",
                                "SELECT IDSLOWNIKI, OPIS, DODATKOWE FROM SLOWNIKI WHERE TYP= :TYP ORDER BY OPIS");
    DBFUsers = makeDataset("DBFUsers", "SELECT NAZWA, HASLO, OPIS, SUPERVISOR FROM USERZY ORDER BY NAZWA");
    // Label "NAZWISKO IMIE (NREW)". The order is fixed inside the text rather than taken from a
    // sort state.
    DBFPracownicyPrompt = makeDataset(
        "DBFPracownicyPrompt",
        "SELECT NREW,(NAZWISKO || ' ' || IMIE || ' (' || NREW || ')') AS PRACOWNIK,STATUS,CK FROM PRACOWNICY "
        "WHERE 1=1 ORDER BY PRACOWNIK");
    DBFPracownicyPrompt->setMarksDismissed(true);

    // Each lookup list reads one dictionary type as key and text, sorted by text.
    DBFRodzajSzkolenia = makeDataset("DBFRodzajSzkolenia", lookupSql("RDSZK"));
    DBFCK = makeDataset("DBFCK", lookupSql("CKNUM"));
    DBFStanowiska = makeDataset("DBFStanowiska", lookupSql("STANO"));
    DBFKatZaszereg = makeDataset("DBFKatZaszereg", lookupSql("ZASZE"));
    DBFOrganizatorzy = makeDataset("DBFOrganizatorzy", lookupSql("ORGAN"));
    DBFTrenerzy = makeDataset("DBFTrenerzy", lookupSql("TRENE"));
    DBFLokalizacje = makeDataset("DBFLokalizacje", lookupSql("LOKAL"));
    DBFOcenaPrompt = makeDataset("DBFOcenaPrompt", lookupSql("OCENA"));
    // OKRES is listed by key rather than by text.
    DBFOkres = makeDataset("DBFOkres", lookupSql("OKRES", "IDSLOWNIKI"));

    // A row comes back only when both the name and the password match; no row means the login is
    // refused.
    DBFLogin = makeDataset("DBFLogin", "SELECT OPIS FROM USERZY WHERE NAZWA=:NAZWA AND HASLO=:HASLO");
    DBFUser = makeDataset("DBFUser", "SELECT OPIS, SUPERVISOR FROM USERZY WHERE NAZWA=:NAZWA");
    // One row per right of the user.
    DBFRights = makeDataset("DBFRights", "SELECT UPR FROM UPRAWNIENIA WHERE NAZWA=:NAZWA");
    // Returns a row only if the user holds that right.
    DBFFindRights = makeDataset("DBFFindRights", "SELECT * FROM UPRAWNIENIA WHERE NAZWA=:NAZWA AND UPR=:UPR");

    // The update can change TYP and OPIS, but the key stays as it was at insert.
    DBFUDictionary = {
        "DBFUDictionary",
        "INSERT INTO SLOWNIKI( IDSLOWNIKI, TYP, OPIS, DODATKOWE ) VALUES( :IDSLOWNIKI, :TYP, :OPIS, :DODATKOWE )",
        "UPDATE SLOWNIKI SET TYP=:TYP, OPIS=:OPIS, DODATKOWE=:DODATKOWE WHERE IDSLOWNIKI=:KEYIDSLOWNIKI",
        "DELETE FROM SLOWNIKI WHERE IDSLOWNIKI=:KEYIDSLOWNIKI"};
    // The update can change NREW itself, matching the old number through :KEYNREW.
    // kRenumberParticipantsSql moves UCZESTNICY rows between the same two numbers.
    DBFUEmployees = {
        "DBFUEmployees",
        "INSERT INTO PRACOWNICY( NREW, NAZWISKO, IMIE, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS ) "
        "VALUES( :NREW, :NAZWISKO, :IMIE, :CK, :STANOWISKO, :KATEGORIA, :LOGIN, :HASLO, :INNE, :STATUS )",
        "UPDATE PRACOWNICY SET NREW=:NREW, NAZWISKO=:NAZWISKO, IMIE=:IMIE, CK=:CK, STANOWISKO=:STANOWISKO, "
        "KATEGORIA=:KATEGORIA, LOGIN=:LOGIN, HASLO=:HASLO, INNE=:INNE, STATUS=:STATUS WHERE NREW=:KEYNREW",
        "DELETE FROM PRACOWNICY WHERE NREW=:KEYNREW"};
    // The key is supplied at insert; the update never changes IDSZKOLENIA.
    DBFUKatalogSzkolen = {
        "DBFUKatalogSzkolen",
        "INSERT INTO SZKOLENIA( IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, "
        "CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS ) VALUES( :IDSZKOLENIA, :NAZWA, "
        ":SYMBOL, :RODZAJ, :OPIS, :MINOSOB, :MAXOSOB, :RWAZNOSC, :CZASTRWANIA, :CENA, :ORGANIZATOR, :TRENER, "
        ":RILEZOBOW, :KWOTAZOBOW, :OCENA, :INNE, :STATUS )",
        "UPDATE SZKOLENIA SET NAZWA=:NAZWA, SYMBOL=:SYMBOL, RODZAJ=:RODZAJ, OPIS=:OPIS, MINOSOB=:MINOSOB, "
        "MAXOSOB=:MAXOSOB, RWAZNOSC=:RWAZNOSC, CZASTRWANIA=:CZASTRWANIA, CENA=:CENA, ORGANIZATOR=:ORGANIZATOR, "
        "TRENER=:TRENER, RILEZOBOW=:RILEZOBOW, KWOTAZOBOW=:KWOTAZOBOW, OCENA=:OCENA, INNE=:INNE, STATUS=:STATUS "
        "WHERE IDSZKOLENIA=:KEYIDSZKOLENIA",
        "DELETE FROM SZKOLENIA WHERE IDSZKOLENIA=:KEYIDSZKOLENIA"};
    DBFUWymagania = {
        "DBFUWymagania",
        "INSERT INTO WYMAGANIA( IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE ) "
        "VALUES( :IDWYMAGANIA, :IDSZKOLENIA, :CK, :STANOWISKO, :KATEGORIA, :INNE )",
        "UPDATE WYMAGANIA SET IDSZKOLENIA=:IDSZKOLENIA, CK=:CK, STANOWISKO=:STANOWISKO, KATEGORIA=:KATEGORIA, "
        "INNE=:INNE WHERE IDWYMAGANIA=:KEYIDWYMAGANIA",
        "DELETE FROM WYMAGANIA WHERE IDWYMAGANIA=:KEYIDWYMAGANIA"};
    // After insert only KWOTA and INNE can change; CK and ROK stay as inserted.
    DBFUPodzialBudzetu = {
        "DBFUPodzialBudzetu",
        "INSERT INTO BUDZET( IDBUDZET, CK, ROK, KWOTA, INNE ) VALUES( :IDBUDZET, :CK, :ROK, :KWOTA, :INNE )",
        "UPDATE BUDZET SET KWOTA=:KWOTA, INNE=:INNE WHERE IDBUDZET=:KEYIDBUDZET",
        "DELETE FROM BUDZET WHERE IDBUDZET=:KEYIDBUDZET"};
    DBFUPlanSzkolen = {
        "DBFUPlanSzkolen",
        "INSERT INTO PLANSZKOLEN( IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE ) "
        "VALUES( :IDPLANSZKOLEN, :CK, :ROK, :MIESIAC, :IDSZKOLENIA, :CENA, :INNE )",
        "UPDATE PLANSZKOLEN SET CK=:CK, ROK=:ROK, MIESIAC=:MIESIAC, IDSZKOLENIA=:IDSZKOLENIA, CENA=:CENA, "
        "INNE=:INNE WHERE IDPLANSZKOLEN=:KEYIDPLANSZKOLEN",
        "DELETE FROM PLANSZKOLEN WHERE IDPLANSZKOLEN=:KEYIDPLANSZKOLEN"};
    // The update can move a run to another training through IDSZKOLENIA.
    DBFUHarmonogram = {
        "DBFUHarmonogram",
        "INSERT INTO HARMONOGRAM( IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, "
        "LOKALIZACJA, OCENA, INNE, STATUS ) VALUES( :IDHARMONOGRAM, :IDSZKOLENIA, :DATAOD, :DATADO, :CENA, "
        ":ORGANIZATOR, :TRENER, :LOKALIZACJA, :OCENA, :INNE, :STATUS )",
        "UPDATE HARMONOGRAM SET IDSZKOLENIA=:IDSZKOLENIA, DATAOD=:DATAOD, DATADO=:DATADO, CENA=:CENA, "
        "ORGANIZATOR=:ORGANIZATOR, TRENER=:TRENER, LOKALIZACJA=:LOKALIZACJA, OCENA=:OCENA, INNE=:INNE, "
        "STATUS=:STATUS WHERE IDHARMONOGRAM=:KEYIDHARMONOGRAM",
        "DELETE FROM HARMONOGRAM WHERE IDHARMONOGRAM=:KEYIDHARMONOGRAM"};
    // The update never changes IDHARMONOGRAM, so a participation stays in its run, though its
    // employee number can change.
    DBFUUczestnicy = {
        "DBFUUczestnicy",
        "INSERT INTO UCZESTNICY( IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, "
        "KWOTAZOBOWIAZANIA, INNE, OBECNY ) VALUES( :IDUCZESTNICY, :NREW, :IDHARMONOGRAM, :KOSZT, :CK, :WAZNEDO, "
        ":ZOBOWIAZANIEDO, :KWOTAZOBOWIAZANIA, :INNE, :OBECNY )",
        "UPDATE UCZESTNICY SET NREW=:NREW, KOSZT=:KOSZT, CK=:CK, WAZNEDO=:WAZNEDO, ZOBOWIAZANIEDO=:ZOBOWIAZANIEDO, "
        "KWOTAZOBOWIAZANIA=:KWOTAZOBOWIAZANIA, INNE=:INNE, OBECNY=:OBECNY WHERE IDUCZESTNICY=:KEYIDUCZESTNICY",
        "DELETE FROM UCZESTNICY WHERE IDUCZESTNICY=:KEYIDUCZESTNICY"};
    // New users are always inserted with SUPERVISOR 'N', and no statement here changes it. The
    // update matches on NAZWA itself, so a user's name cannot change.
    DBFUUsers = {"DBFUUsers",
                 "INSERT INTO USERZY ( NAZWA, HASLO, OPIS, SUPERVISOR ) VALUES ( :NAZWA, :HASLO, :OPIS, 'N' )",
                 "UPDATE USERZY SET HASLO=:HASLO, OPIS=:OPIS WHERE NAZWA=:NAZWA",
                 "DELETE FROM USERZY WHERE NAZWA = :NAZWA"};
    // There is no update statement: a right is only added or removed.
    DBFURights = {"DBFURights", "INSERT INTO UPRAWNIENIA ( NAZWA, UPR ) VALUES ( :NAZWA, :UPR )", QString(),
                  "DELETE FROM UPRAWNIENIA WHERE NAZWA=:NAZWA AND UPR=:UPR"};
    // Only a delete, which removes every right of one user.
    DBFUAllRights = {"DBFUAllRights", QString(), QString(), "DELETE FROM UPRAWNIENIA WHERE NAZWA=:NAZWA"};
    // Runs last, once every dataset and holder above exists.
    PlanningSql::install(*this);
}
