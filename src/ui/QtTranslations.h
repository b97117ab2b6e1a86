#pragma once

class QCoreApplication;

// Qt's own Polish texts (qtbase_pl from Qt's translations folder) for the
// dialogs and controls Qt draws itself: file, print and colour dialogs, the
// standard buttons, the context menus of text fields. Loaded whatever the
// system's locale, since the rest of the program speaks Polish too. False
// when the translations are not installed (the program goes on in
// English there). The file dialogs' size and date columns are written in
// the program's own way too, not in the system's locale.
bool installQtTranslations(QCoreApplication &app);
