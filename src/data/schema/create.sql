CREATE TABLE SYSTEM (
  RODZAJ CHAR(5) NOT NULL,
  KLUCZ VARCHAR(20) NOT NULL,
  WARTOSC VARCHAR(200),
  CONSTRAINT PK_SYSTEM PRIMARY KEY (RODZAJ, KLUCZ)
);
/* ------------------------------------------------------------ */
CREATE TABLE USERZY (
  NAZWA VARCHAR(20) NOT NULL,
  HASLO VARCHAR(20) NOT NULL,
  OPIS VARCHAR(100),
  SUPERVISOR CHAR(1) NOT NULL,
  CONSTRAINT PK_USERZY PRIMARY KEY (NAZWA)
);
/* ------------------------------------------------------------ */
INSERT INTO USERZY (NAZWA, HASLO, OPIS, SUPERVISOR) VALUES ('admin', 'mrowa', 'Administrator', 'T');
/* ------------------------------------------------------------ */
CREATE TABLE UPRAWNIENIA (
  NAZWA VARCHAR(20) NOT NULL,
  UPR VARCHAR(3) NOT NULL,
  CONSTRAINT PK_UPRAWNIENIA PRIMARY KEY (NAZWA, UPR)
);
/* ------------------------------------------------------------ */
CREATE TABLE NOTATKI (
  IDNOTATKI INTEGER NOT NULL,
  DATA VARCHAR(10),
  OPIS VARCHAR(254),
  RESERVED VARCHAR(10),
  CONSTRAINT PK_NOTATKI PRIMARY KEY (IDNOTATKI)
);
/* ------------------------------------------------------------ */
CREATE TABLE BUDZET (
  IDBUDZET INTEGER NOT NULL,
  CK INTEGER NOT NULL,
  ROK INTEGER NOT NULL,
  KWOTA DOUBLE PRECISION NOT NULL,
  INNE VARCHAR(255),
  CONSTRAINT PK_BUDZET PRIMARY KEY (IDBUDZET)
);
/* ------------------------------------------------------------ */
CREATE UNIQUE INDEX UQ_BUDZET_ROK_CK ON BUDZET (ROK, CK);
/* ------------------------------------------------------------ */
CREATE GENERATOR G_BUDZET;
/* ------------------------------------------------------------ */
SET GENERATOR G_BUDZET TO 100;
/* ------------------------------------------------------------ */
CREATE TABLE HARMONOGRAM (
  IDHARMONOGRAM INTEGER NOT NULL,
  IDSZKOLENIA INTEGER NOT NULL,
  DATAOD INTEGER NOT NULL,
  DATADO INTEGER NOT NULL,
  CENA DOUBLE PRECISION NOT NULL,
  ORGANIZATOR INTEGER NOT NULL,
  TRENER INTEGER NOT NULL,
  LOKALIZACJA VARCHAR(255),
  OCENA INTEGER NOT NULL,
  INNE VARCHAR(255),
  STATUS CHAR(1) NOT NULL,
  CONSTRAINT PK_HARMONOGRAM PRIMARY KEY (IDHARMONOGRAM)
);
/* ------------------------------------------------------------ */
CREATE GENERATOR G_HARMONOGRAM;
/* ------------------------------------------------------------ */
SET GENERATOR G_HARMONOGRAM TO 100;
/* ------------------------------------------------------------ */
CREATE TABLE PLANSZKOLEN (
  IDPLANSZKOLEN INTEGER NOT NULL,
  CK INTEGER NOT NULL,
  ROK INTEGER NOT NULL,
  MIESIAC INTEGER NOT NULL,
  IDSZKOLENIA INTEGER NOT NULL,
  CENA DOUBLE PRECISION NOT NULL,
  INNE VARCHAR(255),
  CONSTRAINT PK_PLANSZKOLEN PRIMARY KEY (IDPLANSZKOLEN)
);
/* ------------------------------------------------------------ */
CREATE GENERATOR G_PLANSZKOLEN;
/* ------------------------------------------------------------ */
SET GENERATOR G_PLANSZKOLEN TO 100;
/* ------------------------------------------------------------ */
CREATE TABLE PRACOWNICY (
  NREW VARCHAR(20) NOT NULL,
  IMIE VARCHAR(30) NOT NULL,
  NAZWISKO VARCHAR(120) NOT NULL,
  CK INTEGER NOT NULL,
  STANOWISKO INTEGER NOT NULL,
  KATEGORIA INTEGER NOT NULL,
  LOGIN VARCHAR(20),
  HASLO VARCHAR(20),
  INNE VARCHAR(255),
  STATUS CHAR(1) NOT NULL,
  CONSTRAINT PK_PRACOWNICY PRIMARY KEY (NREW)
);
/* ------------------------------------------------------------ */
CREATE TABLE SLOWNIKI (
  IDSLOWNIKI INTEGER NOT NULL,
  TYP CHAR(5) NOT NULL,
  OPIS VARCHAR(255) NOT NULL,
  DODATKOWE VARCHAR(255),
  CONSTRAINT PK_SLOWNIKI PRIMARY KEY (IDSLOWNIKI)
);
/* ------------------------------------------------------------ */
CREATE GENERATOR G_SLOWNIKI;
/* ------------------------------------------------------------ */
SET GENERATOR G_SLOWNIKI TO 100;
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (1, 'OKRES', 'Rok', '12');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (2, 'OKRES', 'Pół roku', '6');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (3, 'OKRES', 'Kwartał', '3');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (4, 'OKRES', 'Miesiąc', '1');
/* ------------------------------------------------------------ */
CREATE TABLE SZKOLENIA (
  IDSZKOLENIA INTEGER NOT NULL,
  NAZWA VARCHAR(200) NOT NULL,
  SYMBOL VARCHAR(50),
  RODZAJ INTEGER NOT NULL,
  OPIS VARCHAR(2000),
  MINOSOB INTEGER NOT NULL,
  MAXOSOB INTEGER NOT NULL,
  RWAZNOSC INTEGER NOT NULL,
  CZASTRWANIA VARCHAR(255),
  CENA DOUBLE PRECISION NOT NULL,
  ORGANIZATOR INTEGER NOT NULL,
  TRENER INTEGER NOT NULL,
  RILEZOBOW INTEGER NOT NULL,
  KWOTAZOBOW DOUBLE PRECISION NOT NULL,
  OCENA INTEGER NOT NULL,
  INNE VARCHAR(255),
  STATUS CHAR(1) NOT NULL,
  CONSTRAINT PK_SZKOLENIA PRIMARY KEY (IDSZKOLENIA)
);
/* ------------------------------------------------------------ */
CREATE GENERATOR G_SZKOLENIA;
/* ------------------------------------------------------------ */
SET GENERATOR G_SZKOLENIA TO 100;
/* ------------------------------------------------------------ */
CREATE TABLE UCZESTNICY (
  IDUCZESTNICY INTEGER NOT NULL,
  NREW VARCHAR(20) NOT NULL,
  IDHARMONOGRAM INTEGER NOT NULL,
  KOSZT INTEGER NOT NULL,
  CK INTEGER NOT NULL,
  WAZNEDO INTEGER NOT NULL,
  ZOBOWIAZANIEDO INTEGER NOT NULL,
  KWOTAZOBOWIAZANIA DOUBLE PRECISION NOT NULL,
  INNE VARCHAR(255),
  OBECNY CHAR(1) NOT NULL,
  CONSTRAINT PK_UCZESTNICY PRIMARY KEY (IDUCZESTNICY)
);
/* ------------------------------------------------------------ */
CREATE GENERATOR G_UCZESTNICY;
/* ------------------------------------------------------------ */
CREATE UNIQUE INDEX UQ_UCZESTNICY_NREW ON UCZESTNICY (IDHARMONOGRAM, NREW);
/* ------------------------------------------------------------ */
SET GENERATOR G_UCZESTNICY TO 100;
/* ------------------------------------------------------------ */
CREATE TABLE ZALACZNIKI (
  IDZALACZNIKI INTEGER NOT NULL,
  IDUCZESTNICY INTEGER NOT NULL,
  NAZWA VARCHAR(255) NOT NULL,
  TYP VARCHAR(100) NOT NULL,
  ROZMIAR INTEGER NOT NULL,
  DODANO INTEGER NOT NULL,
  LOGIN VARCHAR(20),
  DANE BLOB SUB_TYPE 0 SEGMENT SIZE 32768,
  CONSTRAINT PK_ZALACZNIKI PRIMARY KEY (IDZALACZNIKI),
  CONSTRAINT FK_ZALACZNIKI_UCZESTNICY FOREIGN KEY (IDUCZESTNICY) REFERENCES UCZESTNICY (IDUCZESTNICY)
    ON DELETE CASCADE
);
/* ------------------------------------------------------------ */
CREATE GENERATOR G_ZALACZNIKI;
/* ------------------------------------------------------------ */
CREATE TRIGGER ZALACZNIKI_HARMONOGRAM_AD FOR HARMONOGRAM AFTER DELETE AS
BEGIN
  DELETE FROM ZALACZNIKI WHERE IDUCZESTNICY IN
    (SELECT IDUCZESTNICY FROM UCZESTNICY WHERE IDHARMONOGRAM=OLD.IDHARMONOGRAM);
END;
/* ------------------------------------------------------------ */
CREATE TABLE WYMAGANIA (
  IDWYMAGANIA INTEGER NOT NULL,
  IDSZKOLENIA INTEGER NOT NULL,
  CK INTEGER NOT NULL,
  STANOWISKO INTEGER NOT NULL,
  KATEGORIA INTEGER NOT NULL,
  INNE VARCHAR(255),
  CONSTRAINT PK_WYMAGANIA PRIMARY KEY (IDWYMAGANIA)
);
/* ------------------------------------------------------------ */
CREATE GENERATOR G_WYMAGANIA;
/* ------------------------------------------------------------ */
SET GENERATOR G_WYMAGANIA TO 100;
/* ------------------------------------------------------------ */
CREATE GENERATOR G_POZYCJE;
/* ------------------------------------------------------------ */
SET GENERATOR G_POZYCJE TO 100;
/* ------------------------------------------------------------ */
CREATE GENERATOR G_OCENA;
/* ------------------------------------------------------------ */
SET GENERATOR G_OCENA TO 100;
/* ------------------------------------------------------------ */
CREATE GENERATOR G_ANKIETY;
/* ------------------------------------------------------------ */
SET GENERATOR G_ANKIETY TO 100;
/* ------------------------------------------------------------ */
CREATE PROCEDURE GET_KEY (GENTYPE INTEGER)
RETURNS (NEWKEY INTEGER)
AS
BEGIN
  NEWKEY = -1;
  IF (GENTYPE = 1) THEN
  BEGIN
    NEWKEY = GEN_ID(G_WYMAGANIA, 1);
    SUSPEND;
  END
  ELSE IF (GENTYPE = 2) THEN
  BEGIN
    NEWKEY = GEN_ID(G_UCZESTNICY, 1);
    SUSPEND;
  END
  ELSE IF (GENTYPE = 3) THEN
  BEGIN
    NEWKEY = GEN_ID(G_SZKOLENIA, 1);
    SUSPEND;
  END
  ELSE IF (GENTYPE = 4) THEN
  BEGIN
    NEWKEY = GEN_ID(G_SLOWNIKI, 1);
    SUSPEND;
  END
  ELSE IF (GENTYPE = 5) THEN
  BEGIN
    NEWKEY = GEN_ID(G_POZYCJE, 1);
    SUSPEND;
  END
  ELSE IF (GENTYPE = 6) THEN
  BEGIN
    NEWKEY = GEN_ID(G_PLANSZKOLEN, 1);
    SUSPEND;
  END
  ELSE IF (GENTYPE = 7) THEN
  BEGIN
    NEWKEY = GEN_ID(G_OCENA, 1);
    SUSPEND;
  END
  ELSE IF (GENTYPE = 8) THEN
  BEGIN
    NEWKEY = GEN_ID(G_HARMONOGRAM, 1);
    SUSPEND;
  END
  ELSE IF (GENTYPE = 9) THEN
  BEGIN
    NEWKEY = GEN_ID(G_BUDZET, 1);
    SUSPEND;
  END
  ELSE IF (GENTYPE = 10) THEN
  BEGIN
    NEWKEY = GEN_ID(G_ANKIETY, 1);
    SUSPEND;
  END
END;
/* ------------------------------------------------------------ */
