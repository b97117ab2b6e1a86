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
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (1, 5, 2011, 25000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (2, 6, 2011, 12000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (3, 7, 2011, 5000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (4, 8, 2011, 15000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (5, 9, 2011, 10000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (6, 5, 2012, 27000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (7, 6, 2012, 13000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (8, 7, 2012, 7000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (9, 8, 2012, 16000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (10, 9, 2012, 11000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (11, 5, 2013, 30000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (12, 6, 2013, 14000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (13, 7, 2013, 7500.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (14, 8, 2013, 18000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (15, 9, 2013, 12000.00, '');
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
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (1, 1, 20110117, 20110118, 1350.00, 30, 37, '44', 49, 'Grupa produkcyjno-magazynowa', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (2, 2, 20110207, 20110207, 600.00, 30, 37, '43', 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (3, 4, 20110314, 20110325, 4800.00, 31, 39, '45', 48, 'Egzamin UDT 25.03.2011', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (4, 6, 20110411, 20110412, 2400.00, 32, 40, '43', 48, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (5, 7, 20110509, 20110513, 3200.00, 33, 41, '46', 49, 'Koszt dojazdu poza ceną szkolenia', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (6, 5, 20110606, 20110608, 1600.00, 31, 39, '46', 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (7, 11, 20110919, 20110921, 5400.00, 35, 38, '47', 48, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (8, 13, 20111017, 20111017, 900.00, 30, 37, '44', 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (9, 9, 20111003, 20111216, 6000.00, 34, 42, '43', 49, 'Zajęcia we wtorki i czwartki', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (10, 10, 20111121, 20111122, 4500.00, 35, 38, '47', 50, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (11, 1, 20120116, 20120117, 1400.00, 30, 37, '44', 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (12, 16, 20120206, 20120206, 700.00, 36, 0, '44', 49, 'Nowa linia pakująca nr 3', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (13, 14, 20120312, 20120316, 3000.00, 31, 39, '44', 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (14, 12, 20120521, 20120523, 3600.00, 36, 38, '43', 0, '', ' ');
/* ------------------------------------------------------------ */
INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS)
VALUES (15, 11, 20120611, 20120613, 5400.00, 35, 38, '47', 0, 'Termin do potwierdzenia', ' ');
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
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (1, 5, 2011, 1, 1, 1500.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (2, 7, 2011, 2, 2, 600.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (3, 6, 2011, 3, 4, 4800.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (4, 7, 2011, 4, 6, 2400.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (5, 7, 2011, 5, 7, 3200.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (6, 9, 2011, 6, 5, 1600.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (7, 8, 2011, 11, 10, 4500.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (8, 5, 2012, 1, 1, 1400.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (9, 5, 2012, 2, 16, 700.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (10, 9, 2012, 3, 14, 3000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (11, 7, 2012, 4, 6, 2400.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (12, 7, 2012, 5, 12, 3600.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (13, 5, 2012, 6, 11, 5400.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (14, 8, 2012, 9, 9, 6000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (15, 5, 2013, 1, 1, 1500.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (16, 7, 2013, 2, 2, 650.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (17, 6, 2013, 3, 4, 5000.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (18, 8, 2013, 4, 10, 4800.00, '');
/* ------------------------------------------------------------ */
INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) VALUES (19, 6, 2013, 10, 13, 900.00, '');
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
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0001', 'Jan', 'Kowalski', 5, 10, 18, '', '', 'Linia pakująca nr 2', ' ');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0002', 'Anna', 'Wiśniewska', 7, 13, 20, '', '', 'tel. wewn. 214', ' ');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0003', 'Łukasz', 'Żak', 6, 12, 19, '', '', '', ' ');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0004', 'Piotr', 'Nowak', 5, 17, 21, '', '', 'Kierownik zmiany B', ' ');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0005', 'Katarzyna', 'Śliwińska', 8, 14, 20, '', '', 'Region południowy', ' ');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0006', 'Marek', 'Łukaszewicz', 9, 15, 19, '', '', '', ' ');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0007', 'Magdalena', 'Zielińska', 7, 13, 20, '', '', '', ' ');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0008', 'Tomasz', 'Kamiński', 6, 11, 18, '', '', '', ' ');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0009', 'Ewa', 'Dąbrowska', 8, 14, 20, '', '', 'Region północny', ' ');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0010', 'Robert', 'Ślusarczyk', 9, 16, 19, '', '', '', ' ');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0011', 'Adam', 'Kowalski', 5, 10, 18, '', '', 'Umowa rozwiązana 30.11.2011', 'T');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0012', 'Agnieszka', 'Wójcik', 6, 11, 18, '', '', '', ' ');
/* ------------------------------------------------------------ */
INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS)
VALUES ('0013', 'Grzegorz', 'Adamczyk', 5, 10, 19, '', '', 'Przeszedł na emeryturę', 'T');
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
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (5, 'CKNUM', 'Produkcja', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (6, 'CKNUM', 'Logistyka', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (7, 'CKNUM', 'Administracja', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (8, 'CKNUM', 'Sprzedaż', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (9, 'CKNUM', 'Utrzymanie ruchu', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (10, 'STANO', 'Operator maszyn', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (11, 'STANO', 'Magazynier', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (12, 'STANO', 'Kierowca wózka widłowego', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (13, 'STANO', 'Specjalista ds. kadr i płac', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (14, 'STANO', 'Przedstawiciel handlowy', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (15, 'STANO', 'Elektryk', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (16, 'STANO', 'Mechanik', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (17, 'STANO', 'Kierownik zmiany', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (18, 'ZASZE', 'I - pracownicy fizyczni', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (19, 'ZASZE', 'II - pracownicy wykwalifikowani', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (20, 'ZASZE', 'III - specjaliści', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (21, 'ZASZE', 'IV - kadra kierownicza', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (22, 'RDSZK', 'BHP i ochrona ppoż.', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (23, 'RDSZK', 'Uprawnienia zawodowe (UDT, SEP)', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (24, 'RDSZK', 'Pierwsza pomoc', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (25, 'RDSZK', 'Informatyczne', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (26, 'RDSZK', 'Językowe', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (27, 'RDSZK', 'Sprzedaż i obsługa klienta', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (28, 'RDSZK', 'Menedżerskie', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (29, 'RDSZK', 'Jakość i produkcja', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (30, 'ORGAN', 'Ośrodek Szkoleniowy BHP Asekuracja sp. z o.o.', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (31, 'ORGAN', 'Centrum Kształcenia Technicznego Dźwig-Tech', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (32, 'ORGAN', 'Stowarzyszenie Ratowników Medycznych Puls', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (33, 'ORGAN', 'Akademia Komputerowa Bajt', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (34, 'ORGAN', 'Szkoła Języków Obcych Lingwista', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (35, 'ORGAN', 'Instytut Sprzedaży i Negocjacji Argument', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (36, 'ORGAN', 'Dział Kadr i Szkoleń (szkolenie wewnętrzne)', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (37, 'TRENE', 'Nowicki Krzysztof', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (38, 'TRENE', 'Zalewska Małgorzata', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (39, 'TRENE', 'Łącki Tomasz', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (40, 'TRENE', 'Szymańska Ewa', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (41, 'TRENE', 'Dąbrowski Paweł', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (42, 'TRENE', 'Jankowska Beata', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (43, 'LOKAL', 'Sala konferencyjna A (budynek biurowy)', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (44, 'LOKAL', 'Sala szkoleniowa B (hala produkcyjna)', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (45, 'LOKAL', 'Plac manewrowy przy magazynie wysokiego składowania', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (46, 'LOKAL', 'Siedziba organizatora', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (47, 'LOKAL', 'Hotel Pod Żaglami - sala Bałtyk', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (48, 'OCENA', 'Bardzo dobra', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (49, 'OCENA', 'Dobra', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (50, 'OCENA', 'Przeciętna', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (51, 'OCENA', 'Słaba', '');
/* ------------------------------------------------------------ */
INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (52, 'OCENA', 'Zła', '');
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
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (1, 'Szkolenie BHP okresowe dla pracowników na stanowiskach robotniczych', 'BHP-OR', 22, 'Szkolenie okresowe z zakresu bezpieczeństwa i higieny pracy zgodne z rozporządzeniem w sprawie szkolenia w dziedzinie BHP. Kończy się egzaminem i wydaniem zaświadczenia.', 5, 20, 1, '8 godzin', 1500.00, 30, 37, 0, 0.00, 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (2, 'Szkolenie BHP okresowe dla pracowników administracyjno-biurowych', 'BHP-AB', 22, 'Szkolenie okresowe BHP dla pracowników biurowych: ergonomia stanowiska komputerowego, zagrożenia, postępowanie w razie wypadku.', 3, 15, 1, '8 godzin', 600.00, 30, 37, 0, 0.00, 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (3, 'Szkolenie wstępne BHP - instruktaż ogólny', 'BHP-WST', 22, 'Instruktaż ogólny dla nowo przyjętych pracowników, prowadzony przez służbę BHP.', 1, 10, 0, '3 godziny', 0.00, 36, 0, 0, 0.00, 0, 'Szkolenie wewnętrzne, bezpłatne', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (4, 'Obsługa wózków widłowych UDT', 'UDT-WJO', 23, 'Kurs operatora wózków jezdniowych podnośnikowych z napędem silnikowym z wymienną butlą gazową. Egzamin przed komisją Urzędu Dozoru Technicznego.', 4, 10, 1, '67 godzin (2 tygodnie)', 4800.00, 31, 39, 2, 1200.00, 48, 'Cena zawiera opłatę egzaminacyjną UDT', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (5, 'Uprawnienia elektryczne SEP do 1 kV - eksploatacja (E)', 'SEP-E1', 23, 'Przygotowanie do egzaminu kwalifikacyjnego SEP w zakresie eksploatacji urządzeń, instalacji i sieci elektroenergetycznych do 1 kV.', 2, 8, 1, '3 dni', 1600.00, 31, 39, 1, 800.00, 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (6, 'Pierwsza pomoc przedlekarska', 'PP-01', 24, 'Zajęcia praktyczne z resuscytacji krążeniowo-oddechowej, użycia defibrylatora AED i zabezpieczenia poszkodowanego do czasu przybycia pogotowia.', 6, 16, 1, '2 dni po 6 godzin', 2400.00, 32, 40, 0, 0.00, 48, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (7, 'Excel dla zaawansowanych', 'IT-EXC2', 25, 'Tabele przestawne, funkcje wyszukiwania, formuły tablicowe, makra i podstawy VBA.', 4, 10, 0, '5 dni po 6 godzin', 3200.00, 33, 41, 3, 500.00, 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (8, 'Excel - poziom podstawowy', 'IT-EXC1', 25, 'Podstawy pracy z arkuszem kalkulacyjnym: formatowanie, proste formuły, wykresy.', 4, 12, 0, '3 dni po 6 godzin', 2400.00, 33, 41, 0, 0.00, 50, 'Nie zamawiać - zastąpione kursem e-learningowym', ' ');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (9, 'Język angielski w biznesie - poziom B1', 'JEZ-ANG-B1', 26, 'Kurs w małej grupie: korespondencja handlowa, rozmowy telefoniczne, prezentacje.', 2, 4, 0, '60 godzin lekcyjnych', 6000.00, 34, 42, 1, 2000.00, 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (10, 'Techniki sprzedaży i negocjacji handlowych', 'SPR-NEG', 27, 'Etapy procesu sprzedaży, badanie potrzeb klienta, radzenie sobie z obiekcjami, techniki negocjacyjne.', 4, 12, 0, '2 dni', 4500.00, 35, 38, 2, 1000.00, 50, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (11, 'Zarządzanie zespołem dla kierowników zmian', 'MEN-ZZ', 28, 'Role kierownika, delegowanie zadań, motywowanie, udzielanie informacji zwrotnej, rozwiązywanie konfliktów w zespole.', 3, 6, 0, '3 dni', 5400.00, 35, 38, 1, 2500.00, 48, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (12, 'System zarządzania jakością ISO 9001 - audytor wewnętrzny', 'ISO-AW', 29, 'Wymagania normy ISO 9001, planowanie i prowadzenie auditów wewnętrznych, dokumentowanie niezgodności.', 3, 10, 0, '2 dni', 3600.00, 36, 38, 2, 1500.00, 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (13, 'Ochrona przeciwpożarowa - obsługa podręcznego sprzętu gaśniczego', 'PPOZ-01', 22, 'Zasady ewakuacji, rodzaje gaśnic i hydrantów, ćwiczenia praktyczne z gaszenia.', 5, 25, 1, '4 godziny', 900.00, 30, 37, 0, 0.00, 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (14, 'Obsługa suwnic sterowanych z poziomu roboczego UDT', 'UDT-SUW', 23, 'Kurs operatora suwnic, wciągników i wciągarek sterowanych z poziomu roboczego, zakończony egzaminem UDT.', 3, 8, 1, '5 dni', 3000.00, 31, 39, 2, 800.00, 49, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (15, 'Obsługa programu kadrowo-płacowego', 'IT-KP', 25, 'Szkolenie dostawcy oprogramowania z nowej wersji modułu kadrowo-płacowego.', 1, 4, 0, '1 dzień', 1200.00, 33, 41, 0, 0.00, 0, 'Wersja programu wycofana', ' ');
/* ------------------------------------------------------------ */
INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS)
VALUES (16, 'Instruktaż stanowiskowy - operator linii pakującej', 'INS-LP', 29, 'Instruktaż na stanowisku pracy: obsługa, przezbrajanie i czyszczenie linii pakującej, procedury blokady LOTO.', 1, 5, 3, '1 dzień', 700.00, 36, 0, 4, 200.00, 49, '', 'T');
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
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (1, '0001', 1, 150, 5, 20120118, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (2, '0003', 1, 150, 6, 20120118, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (3, '0004', 1, 150, 5, 20120118, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (4, '0006', 1, 150, 9, 20120118, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (5, '0008', 1, 150, 6, 20120118, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (6, '0010', 1, 150, 9, 20120118, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (7, '0011', 1, 150, 5, 20120118, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (8, '0012', 1, 150, 6, 20120118, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (9, '0013', 1, 150, 5, 20120118, 0, 0.00, 'Nieobecny - zwolnienie lekarskie', ' ');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (10, '0002', 2, 150, 7, 20120207, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (11, '0005', 2, 150, 8, 20120207, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (12, '0007', 2, 150, 7, 20120207, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (13, '0009', 2, 150, 8, 20120207, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (14, '0003', 3, 1600, 6, 20120325, 20110925, 1200.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (15, '0008', 3, 1600, 6, 20120325, 20110925, 1200.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (16, '0012', 3, 1600, 6, 20120325, 20110925, 1200.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (17, '0001', 4, 300, 5, 20120412, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (18, '0002', 4, 300, 7, 20120412, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (19, '0003', 4, 300, 6, 20120412, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (20, '0004', 4, 300, 5, 20120412, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (21, '0005', 4, 300, 8, 20120412, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (22, '0006', 4, 300, 9, 20120412, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (23, '0007', 4, 300, 7, 20120412, 0, 0.00, 'Nieobecny - zwolnienie lekarskie', ' ');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (24, '0008', 4, 300, 6, 20120412, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (25, '0002', 5, 750, 7, 0, 20110813, 500.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (26, '0005', 5, 750, 8, 0, 20110813, 500.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (27, '0007', 5, 750, 7, 0, 20110813, 500.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (28, '0009', 5, 750, 8, 0, 20110813, 500.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (29, '0006', 6, 800, 9, 20120608, 20120608, 800.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (30, '0010', 6, 800, 9, 20120608, 20120608, 800.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (31, '0004', 7, 2700, 5, 0, 20120921, 2500.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (32, '0013', 7, 2700, 5, 0, 20120921, 2500.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (33, '0001', 8, 150, 5, 20121017, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (34, '0003', 8, 150, 6, 20121017, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (35, '0008', 8, 150, 6, 20121017, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (36, '0011', 8, 150, 5, 20121017, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (37, '0012', 8, 150, 6, 20121017, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (38, '0013', 8, 150, 5, 20121017, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (39, '0002', 9, 1200, 7, 0, 20121216, 2000.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (40, '0004', 9, 1200, 5, 0, 20121216, 2000.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (41, '0005', 9, 1200, 8, 0, 20121216, 2000.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (42, '0007', 9, 1200, 7, 0, 20121216, 2000.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (43, '0009', 9, 1200, 8, 0, 20121216, 2000.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (44, '0005', 10, 2000, 8, 0, 20120522, 1000.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (45, '0009', 10, 2000, 8, 0, 20120522, 1000.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (46, '0001', 11, 200, 5, 20130117, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (47, '0003', 11, 200, 6, 20130117, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (48, '0004', 11, 200, 5, 20130117, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (49, '0006', 11, 200, 9, 20130117, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (50, '0008', 11, 200, 6, 20130117, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (51, '0010', 11, 200, 9, 20130117, 0, 0.00, 'Nieobecny - zwolnienie lekarskie', ' ');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (52, '0012', 11, 200, 6, 20130117, 0, 0.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (53, '0001', 12, 100, 5, 20120506, 20120306, 200.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (54, '0003', 12, 100, 6, 20120506, 20120306, 200.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (55, '0004', 12, 100, 5, 20120506, 20120306, 200.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (56, '0006', 12, 100, 9, 20120506, 20120306, 200.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (57, '0008', 12, 100, 6, 20120506, 20120306, 200.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (58, '0010', 12, 100, 9, 20120506, 20120306, 200.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (59, '0012', 12, 100, 6, 20120506, 20120306, 200.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (60, '0001', 13, 1000, 5, 20130316, 20120916, 800.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (61, '0004', 13, 1000, 5, 20130316, 20120916, 800.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (62, '0010', 13, 1200, 9, 20130316, 20120916, 800.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (63, '0002', 14, 1300, 7, 0, 20121123, 1500.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (64, '0004', 14, 1300, 5, 0, 20121123, 1500.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (65, '0007', 14, 1300, 7, 0, 20121123, 1500.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (66, '0004', 15, 2700, 5, 0, 20130613, 2500.00, '', 'T');
/* ------------------------------------------------------------ */
INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY)
VALUES (67, '0006', 15, 2700, 9, 0, 20130613, 2500.00, '', 'T');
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
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (1, 1, 5, 0, 0, 'Co najmniej raz na rok');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (2, 1, 6, 0, 0, '');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (3, 1, 9, 0, 0, '');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (4, 2, 7, 0, 0, '');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (5, 2, 8, 0, 0, '');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (6, 4, 0, 12, 0, 'Wymóg Urzędu Dozoru Technicznego');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (7, 4, 0, 11, 0, '');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (8, 5, 0, 15, 0, 'Wymóg dopuszczenia do prac przy urządzeniach elektrycznych');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (9, 5, 0, 16, 0, '');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (10, 14, 0, 10, 0, '');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (11, 10, 0, 14, 0, '');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (12, 6, 0, 0, 21, 'Osoby wyznaczone do udzielania pierwszej pomocy');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (13, 11, 0, 0, 21, '');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (14, 7, 0, 0, 20, '');
/* ------------------------------------------------------------ */
INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) VALUES (15, 13, 0, 0, 0, 'Wszyscy pracownicy');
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
/* Change history: one row per inserted or deleted row and per changed column of an updated row, */
/* written by the triggers below inside the writing transaction, so a write rolled back leaves none. */
/* The login comes from the transaction's context variable TRENOVA_LOGIN, which the program sets in */
/* every write transaction; a write made elsewhere is recorded under the database user. A transaction */
/* that adds many rows at once (the employee import) records its additions itself, a row per many keys */
/* (OPERACJA I, KLUCZ *, the keys in NOWA), and sets TRENOVA_DODANIA_ZBIORCZO so they are not recorded twice. */
/* Passwords (HASLO) are never copied. The notebook (NOTATKI), rewritten whole at each save, is left out. */
/* The program brings older databases up to this section (SchemaUpgrade::ensureChangeHistory). */
CREATE TABLE HISTORIA (
  IDHISTORIA INTEGER NOT NULL,
  DATA INTEGER NOT NULL,
  CZAS INTEGER NOT NULL,
  LOGIN VARCHAR(63) NOT NULL,
  TABELA VARCHAR(31) NOT NULL,
  KLUCZ VARCHAR(60) NOT NULL,
  OPERACJA CHAR(1) NOT NULL,
  KOLUMNA VARCHAR(31),
  STARA VARCHAR(2000),
  NOWA VARCHAR(2000),
  CONSTRAINT PK_HISTORIA PRIMARY KEY (IDHISTORIA)
);
/* ------------------------------------------------------------ */
CREATE GENERATOR G_HISTORIA;
/* ------------------------------------------------------------ */
CREATE INDEX IX_HISTORIA_WIERSZ ON HISTORIA (TABELA, KLUCZ);
/* ------------------------------------------------------------ */
CREATE INDEX IX_HISTORIA_DATA ON HISTORIA (DATA);
/* ------------------------------------------------------------ */
CREATE EXCEPTION HISTORIA_TYLKO_ODCZYT 'Historii zmian nie można zmieniać ani usuwać.';
/* ------------------------------------------------------------ */
/* Who and when are filled here, whoever inserts: a row cannot be backdated or put under another login. */
CREATE TRIGGER HISTORIA_KTO_KIEDY FOR HISTORIA BEFORE INSERT POSITION 0
AS
BEGIN
  NEW.IDHISTORIA = GEN_ID(G_HISTORIA, 1);
  NEW.DATA = EXTRACT(YEAR FROM CURRENT_TIMESTAMP) * 10000 + EXTRACT(MONTH FROM CURRENT_TIMESTAMP) * 100
             + EXTRACT(DAY FROM CURRENT_TIMESTAMP);
  NEW.CZAS = EXTRACT(HOUR FROM CURRENT_TIMESTAMP) * 10000 + EXTRACT(MINUTE FROM CURRENT_TIMESTAMP) * 100
             + FLOOR(EXTRACT(SECOND FROM CURRENT_TIMESTAMP));
  NEW.LOGIN = COALESCE(RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_LOGIN'), CURRENT_USER);
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER HISTORIA_TYLKO_ODCZYT FOR HISTORIA BEFORE UPDATE OR DELETE POSITION 0
AS
BEGIN
  EXCEPTION HISTORIA_TYLKO_ODCZYT;
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER SYSTEM_HISTORIA FOR SYSTEM AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO') IS NULL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('SYSTEM', TRIM(NEW.RODZAJ) || '/' || NEW.KLUCZ, 'D');
  END
  ELSE IF (DELETING) THEN
    INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('SYSTEM', TRIM(OLD.RODZAJ) || '/' || OLD.KLUCZ, 'U');
  ELSE
  BEGIN
    IF (NEW.RODZAJ IS DISTINCT FROM OLD.RODZAJ) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SYSTEM', TRIM(NEW.RODZAJ) || '/' || NEW.KLUCZ, 'Z', 'RODZAJ', OLD.RODZAJ, NEW.RODZAJ);
    IF (NEW.KLUCZ IS DISTINCT FROM OLD.KLUCZ) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SYSTEM', TRIM(NEW.RODZAJ) || '/' || NEW.KLUCZ, 'Z', 'KLUCZ', OLD.KLUCZ, NEW.KLUCZ);
    IF (NEW.WARTOSC IS DISTINCT FROM OLD.WARTOSC) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SYSTEM', TRIM(NEW.RODZAJ) || '/' || NEW.KLUCZ, 'Z', 'WARTOSC', OLD.WARTOSC, NEW.WARTOSC);
  END
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER USERZY_HISTORIA FOR USERZY AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO') IS NULL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('USERZY', NEW.NAZWA, 'D');
  END
  ELSE IF (DELETING) THEN
    INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('USERZY', OLD.NAZWA, 'U');
  ELSE
  BEGIN
    IF (NEW.NAZWA IS DISTINCT FROM OLD.NAZWA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('USERZY', NEW.NAZWA, 'Z', 'NAZWA', OLD.NAZWA, NEW.NAZWA);
    IF (NEW.HASLO IS DISTINCT FROM OLD.HASLO) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('USERZY', NEW.NAZWA, 'Z', 'HASLO', '*****', '*****');
    IF (NEW.OPIS IS DISTINCT FROM OLD.OPIS) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('USERZY', NEW.NAZWA, 'Z', 'OPIS', OLD.OPIS, NEW.OPIS);
    IF (NEW.SUPERVISOR IS DISTINCT FROM OLD.SUPERVISOR) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('USERZY', NEW.NAZWA, 'Z', 'SUPERVISOR', OLD.SUPERVISOR, NEW.SUPERVISOR);
  END
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER UPRAWNIENIA_HISTORIA FOR UPRAWNIENIA AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO') IS NULL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('UPRAWNIENIA', NEW.NAZWA || '/' || NEW.UPR, 'D');
  END
  ELSE IF (DELETING) THEN
    INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('UPRAWNIENIA', OLD.NAZWA || '/' || OLD.UPR, 'U');
  ELSE
  BEGIN
    IF (NEW.NAZWA IS DISTINCT FROM OLD.NAZWA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UPRAWNIENIA', NEW.NAZWA || '/' || NEW.UPR, 'Z', 'NAZWA', OLD.NAZWA, NEW.NAZWA);
    IF (NEW.UPR IS DISTINCT FROM OLD.UPR) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UPRAWNIENIA', NEW.NAZWA || '/' || NEW.UPR, 'Z', 'UPR', OLD.UPR, NEW.UPR);
  END
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER BUDZET_HISTORIA FOR BUDZET AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO') IS NULL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('BUDZET', NEW.IDBUDZET, 'D');
  END
  ELSE IF (DELETING) THEN
    INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('BUDZET', OLD.IDBUDZET, 'U');
  ELSE
  BEGIN
    IF (NEW.IDBUDZET IS DISTINCT FROM OLD.IDBUDZET) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('BUDZET', NEW.IDBUDZET, 'Z', 'IDBUDZET', OLD.IDBUDZET, NEW.IDBUDZET);
    IF (NEW.CK IS DISTINCT FROM OLD.CK) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('BUDZET', NEW.IDBUDZET, 'Z', 'CK', OLD.CK, NEW.CK);
    IF (NEW.ROK IS DISTINCT FROM OLD.ROK) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('BUDZET', NEW.IDBUDZET, 'Z', 'ROK', OLD.ROK, NEW.ROK);
    IF (NEW.KWOTA IS DISTINCT FROM OLD.KWOTA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('BUDZET', NEW.IDBUDZET, 'Z', 'KWOTA', OLD.KWOTA, NEW.KWOTA);
    IF (NEW.INNE IS DISTINCT FROM OLD.INNE) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('BUDZET', NEW.IDBUDZET, 'Z', 'INNE', OLD.INNE, NEW.INNE);
  END
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER HARMONOGRAM_HISTORIA FOR HARMONOGRAM AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO') IS NULL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'D');
  END
  ELSE IF (DELETING) THEN
    INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('HARMONOGRAM', OLD.IDHARMONOGRAM, 'U');
  ELSE
  BEGIN
    IF (NEW.IDHARMONOGRAM IS DISTINCT FROM OLD.IDHARMONOGRAM) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'Z', 'IDHARMONOGRAM', OLD.IDHARMONOGRAM, NEW.IDHARMONOGRAM);
    IF (NEW.IDSZKOLENIA IS DISTINCT FROM OLD.IDSZKOLENIA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'Z', 'IDSZKOLENIA', OLD.IDSZKOLENIA, NEW.IDSZKOLENIA);
    IF (NEW.DATAOD IS DISTINCT FROM OLD.DATAOD) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'Z', 'DATAOD', OLD.DATAOD, NEW.DATAOD);
    IF (NEW.DATADO IS DISTINCT FROM OLD.DATADO) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'Z', 'DATADO', OLD.DATADO, NEW.DATADO);
    IF (NEW.CENA IS DISTINCT FROM OLD.CENA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'Z', 'CENA', OLD.CENA, NEW.CENA);
    IF (NEW.ORGANIZATOR IS DISTINCT FROM OLD.ORGANIZATOR) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'Z', 'ORGANIZATOR', OLD.ORGANIZATOR, NEW.ORGANIZATOR);
    IF (NEW.TRENER IS DISTINCT FROM OLD.TRENER) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'Z', 'TRENER', OLD.TRENER, NEW.TRENER);
    IF (NEW.LOKALIZACJA IS DISTINCT FROM OLD.LOKALIZACJA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'Z', 'LOKALIZACJA', OLD.LOKALIZACJA, NEW.LOKALIZACJA);
    IF (NEW.OCENA IS DISTINCT FROM OLD.OCENA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'Z', 'OCENA', OLD.OCENA, NEW.OCENA);
    IF (NEW.INNE IS DISTINCT FROM OLD.INNE) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'Z', 'INNE', OLD.INNE, NEW.INNE);
    IF (NEW.STATUS IS DISTINCT FROM OLD.STATUS) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('HARMONOGRAM', NEW.IDHARMONOGRAM, 'Z', 'STATUS', OLD.STATUS, NEW.STATUS);
  END
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER PLANSZKOLEN_HISTORIA FOR PLANSZKOLEN AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO') IS NULL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('PLANSZKOLEN', NEW.IDPLANSZKOLEN, 'D');
  END
  ELSE IF (DELETING) THEN
    INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('PLANSZKOLEN', OLD.IDPLANSZKOLEN, 'U');
  ELSE
  BEGIN
    IF (NEW.IDPLANSZKOLEN IS DISTINCT FROM OLD.IDPLANSZKOLEN) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PLANSZKOLEN', NEW.IDPLANSZKOLEN, 'Z', 'IDPLANSZKOLEN', OLD.IDPLANSZKOLEN, NEW.IDPLANSZKOLEN);
    IF (NEW.CK IS DISTINCT FROM OLD.CK) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PLANSZKOLEN', NEW.IDPLANSZKOLEN, 'Z', 'CK', OLD.CK, NEW.CK);
    IF (NEW.ROK IS DISTINCT FROM OLD.ROK) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PLANSZKOLEN', NEW.IDPLANSZKOLEN, 'Z', 'ROK', OLD.ROK, NEW.ROK);
    IF (NEW.MIESIAC IS DISTINCT FROM OLD.MIESIAC) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PLANSZKOLEN', NEW.IDPLANSZKOLEN, 'Z', 'MIESIAC', OLD.MIESIAC, NEW.MIESIAC);
    IF (NEW.IDSZKOLENIA IS DISTINCT FROM OLD.IDSZKOLENIA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PLANSZKOLEN', NEW.IDPLANSZKOLEN, 'Z', 'IDSZKOLENIA', OLD.IDSZKOLENIA, NEW.IDSZKOLENIA);
    IF (NEW.CENA IS DISTINCT FROM OLD.CENA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PLANSZKOLEN', NEW.IDPLANSZKOLEN, 'Z', 'CENA', OLD.CENA, NEW.CENA);
    IF (NEW.INNE IS DISTINCT FROM OLD.INNE) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PLANSZKOLEN', NEW.IDPLANSZKOLEN, 'Z', 'INNE', OLD.INNE, NEW.INNE);
  END
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER PRACOWNICY_HISTORIA FOR PRACOWNICY AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO') IS NULL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('PRACOWNICY', NEW.NREW, 'D');
  END
  ELSE IF (DELETING) THEN
    INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('PRACOWNICY', OLD.NREW, 'U');
  ELSE
  BEGIN
    IF (NEW.NREW IS DISTINCT FROM OLD.NREW) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PRACOWNICY', NEW.NREW, 'Z', 'NREW', OLD.NREW, NEW.NREW);
    IF (NEW.IMIE IS DISTINCT FROM OLD.IMIE) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PRACOWNICY', NEW.NREW, 'Z', 'IMIE', OLD.IMIE, NEW.IMIE);
    IF (NEW.NAZWISKO IS DISTINCT FROM OLD.NAZWISKO) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PRACOWNICY', NEW.NREW, 'Z', 'NAZWISKO', OLD.NAZWISKO, NEW.NAZWISKO);
    IF (NEW.CK IS DISTINCT FROM OLD.CK) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PRACOWNICY', NEW.NREW, 'Z', 'CK', OLD.CK, NEW.CK);
    IF (NEW.STANOWISKO IS DISTINCT FROM OLD.STANOWISKO) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PRACOWNICY', NEW.NREW, 'Z', 'STANOWISKO', OLD.STANOWISKO, NEW.STANOWISKO);
    IF (NEW.KATEGORIA IS DISTINCT FROM OLD.KATEGORIA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PRACOWNICY', NEW.NREW, 'Z', 'KATEGORIA', OLD.KATEGORIA, NEW.KATEGORIA);
    IF (NEW.LOGIN IS DISTINCT FROM OLD.LOGIN) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PRACOWNICY', NEW.NREW, 'Z', 'LOGIN', OLD.LOGIN, NEW.LOGIN);
    IF (NEW.HASLO IS DISTINCT FROM OLD.HASLO) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PRACOWNICY', NEW.NREW, 'Z', 'HASLO', '*****', '*****');
    IF (NEW.INNE IS DISTINCT FROM OLD.INNE) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PRACOWNICY', NEW.NREW, 'Z', 'INNE', OLD.INNE, NEW.INNE);
    IF (NEW.STATUS IS DISTINCT FROM OLD.STATUS) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('PRACOWNICY', NEW.NREW, 'Z', 'STATUS', OLD.STATUS, NEW.STATUS);
  END
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER SLOWNIKI_HISTORIA FOR SLOWNIKI AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO') IS NULL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('SLOWNIKI', NEW.IDSLOWNIKI, 'D');
  END
  ELSE IF (DELETING) THEN
    INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('SLOWNIKI', OLD.IDSLOWNIKI, 'U');
  ELSE
  BEGIN
    IF (NEW.IDSLOWNIKI IS DISTINCT FROM OLD.IDSLOWNIKI) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SLOWNIKI', NEW.IDSLOWNIKI, 'Z', 'IDSLOWNIKI', OLD.IDSLOWNIKI, NEW.IDSLOWNIKI);
    IF (NEW.TYP IS DISTINCT FROM OLD.TYP) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SLOWNIKI', NEW.IDSLOWNIKI, 'Z', 'TYP', OLD.TYP, NEW.TYP);
    IF (NEW.OPIS IS DISTINCT FROM OLD.OPIS) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SLOWNIKI', NEW.IDSLOWNIKI, 'Z', 'OPIS', OLD.OPIS, NEW.OPIS);
    IF (NEW.DODATKOWE IS DISTINCT FROM OLD.DODATKOWE) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SLOWNIKI', NEW.IDSLOWNIKI, 'Z', 'DODATKOWE', OLD.DODATKOWE, NEW.DODATKOWE);
  END
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER SZKOLENIA_HISTORIA FOR SZKOLENIA AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO') IS NULL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'D');
  END
  ELSE IF (DELETING) THEN
    INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('SZKOLENIA', OLD.IDSZKOLENIA, 'U');
  ELSE
  BEGIN
    IF (NEW.IDSZKOLENIA IS DISTINCT FROM OLD.IDSZKOLENIA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'IDSZKOLENIA', OLD.IDSZKOLENIA, NEW.IDSZKOLENIA);
    IF (NEW.NAZWA IS DISTINCT FROM OLD.NAZWA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'NAZWA', OLD.NAZWA, NEW.NAZWA);
    IF (NEW.SYMBOL IS DISTINCT FROM OLD.SYMBOL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'SYMBOL', OLD.SYMBOL, NEW.SYMBOL);
    IF (NEW.RODZAJ IS DISTINCT FROM OLD.RODZAJ) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'RODZAJ', OLD.RODZAJ, NEW.RODZAJ);
    IF (NEW.OPIS IS DISTINCT FROM OLD.OPIS) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'OPIS', OLD.OPIS, NEW.OPIS);
    IF (NEW.MINOSOB IS DISTINCT FROM OLD.MINOSOB) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'MINOSOB', OLD.MINOSOB, NEW.MINOSOB);
    IF (NEW.MAXOSOB IS DISTINCT FROM OLD.MAXOSOB) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'MAXOSOB', OLD.MAXOSOB, NEW.MAXOSOB);
    IF (NEW.RWAZNOSC IS DISTINCT FROM OLD.RWAZNOSC) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'RWAZNOSC', OLD.RWAZNOSC, NEW.RWAZNOSC);
    IF (NEW.CZASTRWANIA IS DISTINCT FROM OLD.CZASTRWANIA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'CZASTRWANIA', OLD.CZASTRWANIA, NEW.CZASTRWANIA);
    IF (NEW.CENA IS DISTINCT FROM OLD.CENA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'CENA', OLD.CENA, NEW.CENA);
    IF (NEW.ORGANIZATOR IS DISTINCT FROM OLD.ORGANIZATOR) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'ORGANIZATOR', OLD.ORGANIZATOR, NEW.ORGANIZATOR);
    IF (NEW.TRENER IS DISTINCT FROM OLD.TRENER) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'TRENER', OLD.TRENER, NEW.TRENER);
    IF (NEW.RILEZOBOW IS DISTINCT FROM OLD.RILEZOBOW) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'RILEZOBOW', OLD.RILEZOBOW, NEW.RILEZOBOW);
    IF (NEW.KWOTAZOBOW IS DISTINCT FROM OLD.KWOTAZOBOW) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'KWOTAZOBOW', OLD.KWOTAZOBOW, NEW.KWOTAZOBOW);
    IF (NEW.OCENA IS DISTINCT FROM OLD.OCENA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'OCENA', OLD.OCENA, NEW.OCENA);
    IF (NEW.INNE IS DISTINCT FROM OLD.INNE) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'INNE', OLD.INNE, NEW.INNE);
    IF (NEW.STATUS IS DISTINCT FROM OLD.STATUS) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('SZKOLENIA', NEW.IDSZKOLENIA, 'Z', 'STATUS', OLD.STATUS, NEW.STATUS);
  END
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER UCZESTNICY_HISTORIA FOR UCZESTNICY AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO') IS NULL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('UCZESTNICY', NEW.IDUCZESTNICY, 'D');
  END
  ELSE IF (DELETING) THEN
    INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('UCZESTNICY', OLD.IDUCZESTNICY, 'U');
  ELSE
  BEGIN
    IF (NEW.IDUCZESTNICY IS DISTINCT FROM OLD.IDUCZESTNICY) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UCZESTNICY', NEW.IDUCZESTNICY, 'Z', 'IDUCZESTNICY', OLD.IDUCZESTNICY, NEW.IDUCZESTNICY);
    IF (NEW.NREW IS DISTINCT FROM OLD.NREW) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UCZESTNICY', NEW.IDUCZESTNICY, 'Z', 'NREW', OLD.NREW, NEW.NREW);
    IF (NEW.IDHARMONOGRAM IS DISTINCT FROM OLD.IDHARMONOGRAM) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UCZESTNICY', NEW.IDUCZESTNICY, 'Z', 'IDHARMONOGRAM', OLD.IDHARMONOGRAM, NEW.IDHARMONOGRAM);
    IF (NEW.KOSZT IS DISTINCT FROM OLD.KOSZT) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UCZESTNICY', NEW.IDUCZESTNICY, 'Z', 'KOSZT', OLD.KOSZT, NEW.KOSZT);
    IF (NEW.CK IS DISTINCT FROM OLD.CK) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UCZESTNICY', NEW.IDUCZESTNICY, 'Z', 'CK', OLD.CK, NEW.CK);
    IF (NEW.WAZNEDO IS DISTINCT FROM OLD.WAZNEDO) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UCZESTNICY', NEW.IDUCZESTNICY, 'Z', 'WAZNEDO', OLD.WAZNEDO, NEW.WAZNEDO);
    IF (NEW.ZOBOWIAZANIEDO IS DISTINCT FROM OLD.ZOBOWIAZANIEDO) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UCZESTNICY', NEW.IDUCZESTNICY, 'Z', 'ZOBOWIAZANIEDO', OLD.ZOBOWIAZANIEDO, NEW.ZOBOWIAZANIEDO);
    IF (NEW.KWOTAZOBOWIAZANIA IS DISTINCT FROM OLD.KWOTAZOBOWIAZANIA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UCZESTNICY', NEW.IDUCZESTNICY, 'Z', 'KWOTAZOBOWIAZANIA', OLD.KWOTAZOBOWIAZANIA, NEW.KWOTAZOBOWIAZANIA);
    IF (NEW.INNE IS DISTINCT FROM OLD.INNE) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UCZESTNICY', NEW.IDUCZESTNICY, 'Z', 'INNE', OLD.INNE, NEW.INNE);
    IF (NEW.OBECNY IS DISTINCT FROM OLD.OBECNY) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('UCZESTNICY', NEW.IDUCZESTNICY, 'Z', 'OBECNY', OLD.OBECNY, NEW.OBECNY);
  END
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER WYMAGANIA_HISTORIA FOR WYMAGANIA AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO') IS NULL) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('WYMAGANIA', NEW.IDWYMAGANIA, 'D');
  END
  ELSE IF (DELETING) THEN
    INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA) VALUES ('WYMAGANIA', OLD.IDWYMAGANIA, 'U');
  ELSE
  BEGIN
    IF (NEW.IDWYMAGANIA IS DISTINCT FROM OLD.IDWYMAGANIA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('WYMAGANIA', NEW.IDWYMAGANIA, 'Z', 'IDWYMAGANIA', OLD.IDWYMAGANIA, NEW.IDWYMAGANIA);
    IF (NEW.IDSZKOLENIA IS DISTINCT FROM OLD.IDSZKOLENIA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('WYMAGANIA', NEW.IDWYMAGANIA, 'Z', 'IDSZKOLENIA', OLD.IDSZKOLENIA, NEW.IDSZKOLENIA);
    IF (NEW.CK IS DISTINCT FROM OLD.CK) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('WYMAGANIA', NEW.IDWYMAGANIA, 'Z', 'CK', OLD.CK, NEW.CK);
    IF (NEW.STANOWISKO IS DISTINCT FROM OLD.STANOWISKO) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('WYMAGANIA', NEW.IDWYMAGANIA, 'Z', 'STANOWISKO', OLD.STANOWISKO, NEW.STANOWISKO);
    IF (NEW.KATEGORIA IS DISTINCT FROM OLD.KATEGORIA) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('WYMAGANIA', NEW.IDWYMAGANIA, 'Z', 'KATEGORIA', OLD.KATEGORIA, NEW.KATEGORIA);
    IF (NEW.INNE IS DISTINCT FROM OLD.INNE) THEN
      INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA) VALUES ('WYMAGANIA', NEW.IDWYMAGANIA, 'Z', 'INNE', OLD.INNE, NEW.INNE);
  END
END;
/* ------------------------------------------------------------ */
CREATE INDEX IX_HARMONOGRAM_SZKOLENIA ON HARMONOGRAM (IDSZKOLENIA);
/* ------------------------------------------------------------ */
CREATE TABLE STANSZKOLEN (
  NREW VARCHAR(20) NOT NULL,
  IDSZKOLENIA INTEGER NOT NULL,
  WAZNEDO INTEGER,
  PLANOD INTEGER,
  PLANDO INTEGER,
  CONSTRAINT PK_STANSZKOLEN PRIMARY KEY (NREW, IDSZKOLENIA)
);
/* ------------------------------------------------------------ */
CREATE TABLE STANPRACOWNIKA (
  NREW VARCHAR(20) NOT NULL,
  CZESC INTEGER NOT NULL,
  SZKOLENIA VARCHAR(8000) NOT NULL,
  CONSTRAINT PK_STANPRACOWNIKA PRIMARY KEY (NREW, CZESC)
);
/* ------------------------------------------------------------ */
CREATE PROCEDURE STANPRACOWNIKA_LICZ (PNREW VARCHAR(20))
AS
DECLARE VARIABLE VCZESC INTEGER;
DECLARE VARIABLE VTEKST VARCHAR(8000);
DECLARE VARIABLE VPARA VARCHAR(60);
BEGIN
  -- The employee's rows of STANSZKOLEN in a few texts, "training,valid
  -- until,planned from,planned to;" each (empty: none): the matrix reads a
  -- row or two per employee instead of one per training. Deleted first, so
  -- two transactions rebuilding the same employee cannot both succeed.
  -- Variables in statements are written ": NAME" (see STANSZKOLEN_LICZ).
  DELETE FROM STANPRACOWNIKA WHERE NREW = : PNREW;
  VCZESC = 0;
  VTEKST = '';
  FOR SELECT IDSZKOLENIA || ',' || COALESCE(CAST(WAZNEDO AS VARCHAR(11)), '') || ','
             || COALESCE(CAST(PLANOD AS VARCHAR(11)), '') || ',' || COALESCE(CAST(PLANDO AS VARCHAR(11)), '') || ';'
      FROM STANSZKOLEN WHERE NREW = : PNREW
      INTO VPARA DO
  BEGIN
    IF (CHAR_LENGTH(VTEKST) + CHAR_LENGTH(VPARA) > 8000) THEN
    BEGIN
      VCZESC = VCZESC + 1;
      INSERT INTO STANPRACOWNIKA (NREW, CZESC, SZKOLENIA) VALUES (: PNREW, : VCZESC, : VTEKST);
      VTEKST = '';
    END
    VTEKST = VTEKST || VPARA;
  END
  IF (VTEKST <> '') THEN
  BEGIN
    VCZESC = VCZESC + 1;
    INSERT INTO STANPRACOWNIKA (NREW, CZESC, SZKOLENIA) VALUES (: PNREW, : VCZESC, : VTEKST);
  END
END;
/* ------------------------------------------------------------ */
CREATE PROCEDURE STANSZKOLEN_LICZ (PNREW VARCHAR(20), PIDSZKOLENIA INTEGER)
AS
DECLARE VARIABLE VWAZNEDO INTEGER;
DECLARE VARIABLE VBEZKONCA INTEGER;
DECLARE VARIABLE VPLANOD INTEGER;
DECLARE VARIABLE VPLANDO INTEGER;
BEGIN
  -- Variables in statements are written ": NAME": the program's own
  -- statement preparation turns ":NAME" into a parameter.
  -- The pair's row is locked before its participations are read, so that
  -- two transactions changing the same pair cannot both write what each
  -- saw alone: the second waits and fails.
  UPDATE STANSZKOLEN SET WAZNEDO = WAZNEDO WHERE NREW = : PNREW AND IDSZKOLENIA = : PIDSZKOLENIA;
  SELECT MAX(IIF(H.STATUS = 'T' AND U.OBECNY = 'T', U.WAZNEDO, NULL)),
         MAX(IIF(H.STATUS = 'T' AND U.OBECNY = 'T' AND U.WAZNEDO = 0, 1, NULL)),
         MIN(IIF(H.STATUS <> 'T', H.DATAOD, NULL))
  FROM HARMONOGRAM H
  JOIN UCZESTNICY U ON U.IDHARMONOGRAM = H.IDHARMONOGRAM AND U.NREW = : PNREW
  WHERE H.IDSZKOLENIA = : PIDSZKOLENIA
  INTO VWAZNEDO, VBEZKONCA, VPLANOD;
  IF (VBEZKONCA = 1) THEN
    VWAZNEDO = 0;
  VPLANDO = NULL;
  IF (VPLANOD IS NOT NULL) THEN
    SELECT MIN(H.DATADO)
    FROM HARMONOGRAM H
    JOIN UCZESTNICY U ON U.IDHARMONOGRAM = H.IDHARMONOGRAM AND U.NREW = : PNREW
    WHERE H.IDSZKOLENIA = : PIDSZKOLENIA AND H.STATUS <> 'T' AND H.DATAOD = : VPLANOD
    INTO VPLANDO;
  IF (VWAZNEDO IS NULL AND VPLANOD IS NULL) THEN
    DELETE FROM STANSZKOLEN WHERE NREW = : PNREW AND IDSZKOLENIA = : PIDSZKOLENIA;
  ELSE
    UPDATE OR INSERT INTO STANSZKOLEN (NREW, IDSZKOLENIA, WAZNEDO, PLANOD, PLANDO)
    VALUES (: PNREW, : PIDSZKOLENIA, : VWAZNEDO, : VPLANOD, : VPLANDO)
    MATCHING (NREW, IDSZKOLENIA);
  EXECUTE PROCEDURE STANPRACOWNIKA_LICZ (PNREW);
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER UCZESTNICY_STANSZKOLEN FOR UCZESTNICY AFTER INSERT OR UPDATE OR DELETE POSITION 50
AS
DECLARE VARIABLE VSZKOLENIE INTEGER;
BEGIN
  IF (UPDATING) THEN
    IF (NEW.NREW = OLD.NREW AND NEW.IDHARMONOGRAM = OLD.IDHARMONOGRAM AND NEW.WAZNEDO = OLD.WAZNEDO
        AND NEW.OBECNY = OLD.OBECNY) THEN
      EXIT;
  -- The run is locked as well: a change of its state or dates in another
  -- transaction recomputes only the participants that transaction sees.
  IF (NOT INSERTING) THEN
  BEGIN
    VSZKOLENIE = NULL;
    SELECT IDSZKOLENIA FROM HARMONOGRAM WHERE IDHARMONOGRAM = OLD.IDHARMONOGRAM WITH LOCK INTO VSZKOLENIE;
    IF (VSZKOLENIE IS NOT NULL) THEN
      EXECUTE PROCEDURE STANSZKOLEN_LICZ (OLD.NREW, VSZKOLENIE);
  END
  IF (NOT DELETING) THEN
  BEGIN
    VSZKOLENIE = NULL;
    SELECT IDSZKOLENIA FROM HARMONOGRAM WHERE IDHARMONOGRAM = NEW.IDHARMONOGRAM WITH LOCK INTO VSZKOLENIE;
    IF (VSZKOLENIE IS NOT NULL) THEN
      EXECUTE PROCEDURE STANSZKOLEN_LICZ (NEW.NREW, VSZKOLENIE);
  END
END;
/* ------------------------------------------------------------ */
CREATE TRIGGER HARMONOGRAM_STANSZKOLEN FOR HARMONOGRAM AFTER INSERT OR UPDATE OR DELETE POSITION 50
AS
DECLARE VARIABLE VNREW VARCHAR(20);
BEGIN
  IF (UPDATING) THEN
    IF (NEW.IDHARMONOGRAM = OLD.IDHARMONOGRAM AND NEW.IDSZKOLENIA = OLD.IDSZKOLENIA AND NEW.STATUS = OLD.STATUS
        AND NEW.DATAOD = OLD.DATAOD AND NEW.DATADO = OLD.DATADO) THEN
      EXIT;
  IF (NOT INSERTING) THEN
    FOR SELECT NREW FROM UCZESTNICY WHERE IDHARMONOGRAM = OLD.IDHARMONOGRAM INTO VNREW DO
    BEGIN
      EXECUTE PROCEDURE STANSZKOLEN_LICZ (VNREW, OLD.IDSZKOLENIA);
      IF (UPDATING) THEN
        IF (NEW.IDSZKOLENIA <> OLD.IDSZKOLENIA) THEN
          EXECUTE PROCEDURE STANSZKOLEN_LICZ (VNREW, NEW.IDSZKOLENIA);
    END
  -- Participants left under a number no run had count again once a run
  -- takes it.
  IF (INSERTING OR (UPDATING AND NEW.IDHARMONOGRAM <> OLD.IDHARMONOGRAM)) THEN
    FOR SELECT NREW FROM UCZESTNICY WHERE IDHARMONOGRAM = NEW.IDHARMONOGRAM INTO VNREW DO
      EXECUTE PROCEDURE STANSZKOLEN_LICZ (VNREW, NEW.IDSZKOLENIA);
END;
/* ------------------------------------------------------------ */
INSERT INTO STANSZKOLEN (NREW, IDSZKOLENIA, WAZNEDO, PLANOD, PLANDO)
SELECT A.NREW, A.IDSZKOLENIA, IIF(A.BEZKONCA = 1, 0, A.WAZNEDO), A.PLANOD,
  (SELECT MIN(H.DATADO) FROM HARMONOGRAM H
   JOIN UCZESTNICY U ON U.IDHARMONOGRAM = H.IDHARMONOGRAM AND U.NREW = A.NREW
   WHERE H.IDSZKOLENIA = A.IDSZKOLENIA AND H.STATUS <> 'T' AND H.DATAOD = A.PLANOD)
FROM (SELECT U.NREW, H.IDSZKOLENIA,
        MAX(IIF(H.STATUS = 'T' AND U.OBECNY = 'T', U.WAZNEDO, NULL)) AS WAZNEDO,
        MAX(IIF(H.STATUS = 'T' AND U.OBECNY = 'T' AND U.WAZNEDO = 0, 1, NULL)) AS BEZKONCA,
        MIN(IIF(H.STATUS <> 'T', H.DATAOD, NULL)) AS PLANOD
      FROM UCZESTNICY U JOIN HARMONOGRAM H ON H.IDHARMONOGRAM = U.IDHARMONOGRAM
      GROUP BY U.NREW, H.IDSZKOLENIA) A
WHERE (A.WAZNEDO IS NOT NULL OR A.PLANOD IS NOT NULL)
AND NOT EXISTS (SELECT 1 FROM STANSZKOLEN T WHERE T.NREW = A.NREW AND T.IDSZKOLENIA = A.IDSZKOLENIA);
/* ------------------------------------------------------------ */
EXECUTE BLOCK
AS
DECLARE VARIABLE VNREW VARCHAR(20);
BEGIN
  FOR SELECT DISTINCT NREW FROM STANSZKOLEN INTO VNREW DO
    EXECUTE PROCEDURE STANPRACOWNIKA_LICZ (VNREW);
END;
/* ------------------------------------------------------------ */
COMMENT ON TABLE STANSZKOLEN IS 'Stan szkoleń pracowników, prowadzony przez wyzwalacze: najpóźniejsza ważność ukończonego szkolenia z obecnością (0: bezterminowo) i najbliższy nieukończony termin. Opis oznacza, że tabela została wypełniona.';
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
