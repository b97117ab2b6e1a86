#pragma once

#include "ui/BrowseModule.h"
#include "data/TmyDataBase.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <QList>
#include <QString>
#include <array>
#include <tuple>

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QTableView;
class QToolButton;
class BrowseModules;
class Dataset;
class TfEditBibliotekaAll;
class ModuleHost;
class TmyDataBase;

// One dictionary of the dictionary window: its TYP code and its names.
struct DictionaryKind {
    QString typ;          // "CKNUM", ...
    QString plural;       // selector item and entry dialog caption
    QString singular;     // entry dialog field label
    QString gridTitle;
    QString warning;      // asked before deleting; empty for none
    QString pageName, gridName;
};

// The dictionary window: the eight editable dictionaries of SLOWNIKI, one
// at a time, over the data module's DBFDictionary. Edit forms open it
// through their "[...]" buttons at the dictionary of the field.
class TfBiblioteka : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCount = 8;

    TfBiblioteka(TmyDataBase &db, TfEditBibliotekaAll &editor, QWidget *parent = nullptr);

    // The dictionaries in selector order; the position of a type lets a
    // form open the window without knowing that order (-1: not editable
    // here, like the fixed periods).
    static const std::array<DictionaryKind, kCount> &kinds();
    static int positionOf(const QString &typ);

    // Shows the window modally at the dictionary of the position.
    void openAt(int position);
    // The "[...]" pattern of an edit form: the window at the field's
    // dictionary, then the form's lookup list re-read and its combo box
    // refilled, keeping its key, so new entries can be chosen at once.
    void openDictionaryAt(const QString &typ, Dataset *lookupToReread, QComboBox *combo);
    // Wires a form's "[...]" button to the pattern above.
    void bindDictionaryButton(QAbstractButton *button, const QString &typ, Dataset *lookupToReread, QComboBox *combo);
    // The "[...]" buttons (OpenSlowniki1 to 3) and then the "X" buttons
    // (SpeedButton2, 3, 7) of a form's cost group, position and grade lists,
    // bound to their dictionaries and lists.
    std::tuple<QToolButton *, QToolButton *, QToolButton *, QToolButton *, QToolButton *, QToolButton *>
    staffListButtons(QWidget *form, QComboBox *costGroup, QComboBox *position, QComboBox *grade);
    // The note under those lists (Label1): a missing entry is added in the
    // dictionary.
    static QLabel *staffListNote(QWidget *form);

    // The dictionary the window shows.
    int position() const { return m_position; }
    QTableView *grid(int position) const { return m_grids[size_t(position)]; }

    QLabel *tytul;
    QComboBox *CBSlownik;
    QStackedWidget *BlZakladki;
    QWidget *apCKNUM, *apRDSZK, *apSTANO, *apZASZE, *apORGAN, *apTRENE, *apLOKAL, *apOCENA;
    QTableView *GridCKNUM, *GridRDSZK, *GridSTANO, *GridZASZE, *GridORGAN, *GridTRENE, *GridLOKAL, *gridOCENA;
    QToolButton *DodajButton, *EdytujButton, *UsunButton, *KopiujButton, *ZamknijButton;
    QMenu *PopupMenu1;
    QAction *Dodajpozycje1, *EdytujPozycje1, *UsunPozycje1, *KopiujPozycje1;

    void DodajButtonClick();
    void EdytujButtonClick();
    void UsunButtonClick();
    void KopiujButtonClick();

signals:
    // The window closed after at least one entry was written or deleted.
    void closedAfterChange();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void switchDictionary(int position);
    void refreshDictionary();
    // The entries of the dictionary on screen as the shared write flow sees
    // them: the entry dialog as their form.
    void describeEntries();

    TmyDataBase &m_db;
    TfEditBibliotekaAll &m_editor;
    BrowseModule m_entries;
    // The entry dialog's values, kept between its showings so a refused
    // write shows them again as typed.
    QString m_opis, m_dodatkowe;
    std::array<QWidget *, kCount> m_pages{};
    std::array<QTableView *, kCount> m_grids{};
    int m_position = 0;
    bool m_shown = false;
    bool m_changed = false;
};

// The main window's way in: SBBiblioteka and menuDictionary open the window
// at the cost groups. Whenever the window closes after a change, the grid of
// the module on screen is read again, so it shows the new texts at once.
void installDictionaries(ModuleHost &host, TfBiblioteka &biblioteka, BrowseModules &browse);
