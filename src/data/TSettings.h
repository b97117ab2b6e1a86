#pragma once

#include <QString>
#include <array>

// One entry of the "Dodatki" menu (section TOOLS, keys dirN, nameN, rezN, verN).
struct TToolEntry {
    QString dir;   // command line started by the menu item
    QString name;  // menu caption; empty hides the item
    QString rez;   // the add-on's own value, kept and not interpreted
    QString ver;   // version of the installed add-on

    bool operator==(const TToolEntry &) const = default;
};

// The workstation settings of "Trenova.ini" in the data directory: sections
// VERSION, OPTIONS and TOOLS. The values live here for the whole run; the
// file is read once at start and written back at the moments the main window
// and the options dialog choose. A missing file or key gives the defaults; a
// file that cannot be read safely gives them too, with a line in the error
// log. The writes say whether the file was written (false also while
// closing); settings must never stop the program, so callers may go on.
class TSettings {
public:
    static constexpr int ToolCount = 16;
    static constexpr int ArchiveToolIndex = 15;
    static inline const QString CurrentVersion = QStringLiteral("2.3");

    static QString fileName();

    // The settings of this run, read at start-up by the main window and
    // shared by every window that shows or changes an option.
    static TSettings &current();

    // VERSION
    QString version = CurrentVersion;

    // OPTIONS: addresses of the maker, never written by the program
    QString newsFileName;
    QString newsURL = QStringLiteral("https://www.veltrano.pl/trenova/news/");
    QString urlRaporty = QStringLiteral("https://www.veltrano.pl/trenova/raporty/");
    QString urlMain = QStringLiteral("https://www.veltrano.pl/");
    QString email = QStringLiteral("trenova@veltrano.pl");

    // OPTIONS: workstation options
    bool pokazujPoradeDnia = true;
    bool pytajPrzedZamknieciem = true;
    bool pytajPrzedKasowaniem = true;
    int dataWsteczna = 7;
    int dataWstecznaMin = 0;  // 0: past notes shown without limit
    bool sprawdzajNotatki = true;
    // Validities and commitments ending within this many days are warned
    // about at login and counted on the start page; 0 switches it off.
    int ostrzegajDni = 30;
    // The day of the last login on this workstation (a date number, 0 when
    // never): what ended since then is warned about too.
    int ostatnieLogowanie = 0;
    bool cbFirstLog = true;
    int mainWinWidth = -1;  // -1: the designed size
    int mainWinHeight = -1;

    std::array<TToolEntry, ToolCount> tools;

    // Reads TOOLS, VERSION and OPTIONS; brings an older VERSION/main up to
    // the current version in the file.
    void readAll();
    // The settings as the file holds them now (this run's are untouched).
    static TSettings fromFile();
    // Takes every value that differs between two readings of the file, taken
    // before and after someone else wrote it (the update check's
    // configuration change): the run goes on with what was written there,
    // and a later writeFull() does not put the old values back. Values the
    // file did not change keep what this run holds.
    void takeFileChanges(const TSettings &before, const TSettings &after);
    // The options the user can change, then the window size.
    bool writeFull() const;
    bool writeSizeOnly() const;

    // Once the main window is being destroyed its last resize events must
    // not write a size that is no longer the user's.
    void setClosing(bool closing);
    bool isClosing() const;

    // Stores all four keys of the entry in the file and keeps it in memory.
    bool writeTool(int index, const TToolEntry &entry);
    // The entry as stored in the file, not as replaced in memory.
    static TToolEntry storedTool(int index);

    // The archiving tool that always takes the last menu entry.
    static TToolEntry archiveTool();

private:
    bool m_closing = false;
};

// The import window's choices, kept in "Trenova.ini" beside the program,
// section "IMPORTS" + kind (kind 1: the employee import).
struct ImportSettings {
    static constexpr int ColumnCount = 8;

    std::array<int, ColumnCount> cb{};  // selected item of the lists cb1..cb8
    bool pominPierwszy = false;         // skip the first line of the sheet
    QString symbolZW = QStringLiteral("T");  // marks an employee who has left

    static QString fileName();
    // The stored choices; defaults for what is not stored. A file that cannot
    // be read, or a stored value that is no number (or for the box no 0/1),
    // gives the defaults and the reason, naming the file, in *damage.
    static ImportSettings read(int kind, QString *damage = nullptr);
    bool write(int kind) const;
};
