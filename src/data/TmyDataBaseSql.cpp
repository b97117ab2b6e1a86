// Statement texts of the data module: browse templates, lookup lists,
// access queries and the statement holders of every table.

#include "TmyDataBase.h"

const QString TmyDataBase::kGetKeySql = QStringLiteral("SELECT NEWKEY FROM GET_KEY(:GENTYPE);");
const QString TmyDataBase::kRowExistsSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = :KEY");
const QString TmyDataBase::kRenumberParticipantsSql =
    QStringLiteral("UPDATE UCZESTNICY SET NREW=:NREW WHERE NREW=:KEYNREW");
const QString TmyDataBase::kRowExistsExceptSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = :KEY AND %2 <> :EXCEPT");
const QString TmyDataBase::kCountExceptSql =
    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :KEY AND %2 <> :EXCEPT");
const QString TmyDataBase::kProgramTablesSql =
    QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'USERZY'");
const QString TmyDataBase::kDictionaryUpkeepSql = QStringLiteral("UPDATE SLOWNIKI SET DODATKOWE=3 WHERE IDSLOWNIKI=3");

namespace {

QString lookupSql(const char *type, const char *order = "OPIS")
{
    return QStringLiteral("SELECT IDSLOWNIKI,OPIS FROM SLOWNIKI WHERE TYP='%1' ORDER BY %2")
        .arg(QLatin1String(type), QLatin1String(order));
}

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

}  // namespace

void TmyDataBase::defineStatements()
{
    // Browse datasets with their reset sort columns. The modules of the
    // catalogue, plan, budget, requirements, organised trainings,
    // participants and the training picker bring their templates with them.
    DBFEmployees = makeBrowse("DBFEmployees", kEmployeesTemplate, "NAZWISKO");
    DBFPlanSzkolen = makeBrowse("DBFPlanSzkolen", BrowseTemplate{{}, 5}, "ROK");
    DBFKatalogSzkolen = makeBrowse("DBFKatalogSzkolen", BrowseTemplate{{}, 5}, "SNAZWA");
    DBFSzkoleniaPrompt = makeBrowse("DBFSzkoleniaPrompt", BrowseTemplate{{}, 5}, "NAZWA");
    DBFWymagania = makeBrowse("DBFWymagania", BrowseTemplate{{}, 5}, "O_IDSZKOLENIA");
    DBFPodzialBudzetu = makeBrowse("DBFPodzialBudzetu", BrowseTemplate{{}, 5}, "ROK");
    DBFHarmonogram = makeBrowse("DBFHarmonogram", BrowseTemplate{{}, 6}, "DATAOD");
    DBFUczestnicy = makeBrowse("DBFUczestnicy", BrowseTemplate{{}, 5}, "PRACOWNIK");

    DBFDictionary = makeDataset("DBFDictionary",
                                "SELECT IDSLOWNIKI, OPIS, DODATKOWE FROM SLOWNIKI WHERE TYP= :TYP ORDER BY OPIS");
    DBFUsers = makeDataset("DBFUsers", "SELECT NAZWA, HASLO, OPIS, SUPERVISOR FROM USERZY ORDER BY NAZWA");
    DBFPracownicyPrompt = makeDataset(
        "DBFPracownicyPrompt",
        "SELECT NREW,(NAZWISKO || ' ' || IMIE || ' (' || NREW || ')') AS PRACOWNIK,STATUS,CK FROM PRACOWNICY "
        "WHERE 1=1 ORDER BY PRACOWNIK");
    DBFPracownicyPrompt->setMarksDismissed(true);

    DBFRodzajSzkolenia = makeDataset("DBFRodzajSzkolenia", lookupSql("RDSZK"));
    DBFCK = makeDataset("DBFCK", lookupSql("CKNUM"));
    DBFStanowiska = makeDataset("DBFStanowiska", lookupSql("STANO"));
    DBFKatZaszereg = makeDataset("DBFKatZaszereg", lookupSql("ZASZE"));
    DBFOrganizatorzy = makeDataset("DBFOrganizatorzy", lookupSql("ORGAN"));
    DBFTrenerzy = makeDataset("DBFTrenerzy", lookupSql("TRENE"));
    DBFLokalizacje = makeDataset("DBFLokalizacje", lookupSql("LOKAL"));
    DBFOcenaPrompt = makeDataset("DBFOcenaPrompt", lookupSql("OCENA"));
    DBFOkres = makeDataset("DBFOkres", lookupSql("OKRES", "IDSLOWNIKI"));

    DBFLogin = makeDataset("DBFLogin", "SELECT OPIS FROM USERZY WHERE NAZWA=:NAZWA AND HASLO=:HASLO");
    DBFUser = makeDataset("DBFUser", "SELECT OPIS, SUPERVISOR FROM USERZY WHERE NAZWA=:NAZWA");
    DBFRights = makeDataset("DBFRights", "SELECT UPR FROM UPRAWNIENIA WHERE NAZWA=:NAZWA");
    DBFFindRights = makeDataset("DBFFindRights", "SELECT * FROM UPRAWNIENIA WHERE NAZWA=:NAZWA AND UPR=:UPR");

    DBFUDictionary = {
        "DBFUDictionary",
        "INSERT INTO SLOWNIKI( IDSLOWNIKI, TYP, OPIS, DODATKOWE ) VALUES( :IDSLOWNIKI, :TYP, :OPIS, :DODATKOWE )",
        "UPDATE SLOWNIKI SET TYP=:TYP, OPIS=:OPIS, DODATKOWE=:DODATKOWE WHERE IDSLOWNIKI=:KEYIDSLOWNIKI",
        "DELETE FROM SLOWNIKI WHERE IDSLOWNIKI=:KEYIDSLOWNIKI"};
    DBFUEmployees = {
        "DBFUEmployees",
        "INSERT INTO PRACOWNICY( NREW, NAZWISKO, IMIE, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS ) "
        "VALUES( :NREW, :NAZWISKO, :IMIE, :CK, :STANOWISKO, :KATEGORIA, :LOGIN, :HASLO, :INNE, :STATUS )",
        "UPDATE PRACOWNICY SET NREW=:NREW, NAZWISKO=:NAZWISKO, IMIE=:IMIE, CK=:CK, STANOWISKO=:STANOWISKO, "
        "KATEGORIA=:KATEGORIA, LOGIN=:LOGIN, HASLO=:HASLO, INNE=:INNE, STATUS=:STATUS WHERE NREW=:KEYNREW",
        "DELETE FROM PRACOWNICY WHERE NREW=:KEYNREW"};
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
    DBFUHarmonogram = {
        "DBFUHarmonogram",
        "INSERT INTO HARMONOGRAM( IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, "
        "LOKALIZACJA, OCENA, INNE, STATUS ) VALUES( :IDHARMONOGRAM, :IDSZKOLENIA, :DATAOD, :DATADO, :CENA, "
        ":ORGANIZATOR, :TRENER, :LOKALIZACJA, :OCENA, :INNE, :STATUS )",
        "UPDATE HARMONOGRAM SET IDSZKOLENIA=:IDSZKOLENIA, DATAOD=:DATAOD, DATADO=:DATADO, CENA=:CENA, "
        "ORGANIZATOR=:ORGANIZATOR, TRENER=:TRENER, LOKALIZACJA=:LOKALIZACJA, OCENA=:OCENA, INNE=:INNE, "
        "STATUS=:STATUS WHERE IDHARMONOGRAM=:KEYIDHARMONOGRAM",
        "DELETE FROM HARMONOGRAM WHERE IDHARMONOGRAM=:KEYIDHARMONOGRAM"};
    DBFUUczestnicy = {
        "DBFUUczestnicy",
        "INSERT INTO UCZESTNICY( IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, "
        "KWOTAZOBOWIAZANIA, INNE, OBECNY ) VALUES( :IDUCZESTNICY, :NREW, :IDHARMONOGRAM, :KOSZT, :CK, :WAZNEDO, "
        ":ZOBOWIAZANIEDO, :KWOTAZOBOWIAZANIA, :INNE, :OBECNY )",
        "UPDATE UCZESTNICY SET NREW=:NREW, KOSZT=:KOSZT, CK=:CK, WAZNEDO=:WAZNEDO, ZOBOWIAZANIEDO=:ZOBOWIAZANIEDO, "
        "KWOTAZOBOWIAZANIA=:KWOTAZOBOWIAZANIA, INNE=:INNE, OBECNY=:OBECNY WHERE IDUCZESTNICY=:KEYIDUCZESTNICY",
        "DELETE FROM UCZESTNICY WHERE IDUCZESTNICY=:KEYIDUCZESTNICY"};
    DBFUUsers = {"DBFUUsers",
                 "INSERT INTO USERZY ( NAZWA, HASLO, OPIS, SUPERVISOR ) VALUES ( :NAZWA, :HASLO, :OPIS, 'N' )",
                 "UPDATE USERZY SET HASLO=:HASLO, OPIS=:OPIS WHERE NAZWA=:NAZWA",
                 "DELETE FROM USERZY WHERE NAZWA = :NAZWA"};
    DBFURights = {"DBFURights", "INSERT INTO UPRAWNIENIA ( NAZWA, UPR ) VALUES ( :NAZWA, :UPR )", QString(),
                  "DELETE FROM UPRAWNIENIA WHERE NAZWA=:NAZWA AND UPR=:UPR"};
    DBFUAllRights = {"DBFUAllRights", QString(), QString(), "DELETE FROM UPRAWNIENIA WHERE NAZWA=:NAZWA"};
}
