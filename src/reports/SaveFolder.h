#pragma once

#include <QString>

// Where a save dialog proposes its file: in the folder the user saved to
// last in this run of the program, else in the documents folder (the home
// folder where there is none), under a name made from what is saved.
namespace SaveFolder {

// The full path proposed for `name` ("Katalog szkoleń.pdf"); characters a
// file name cannot hold become "-".
QString proposal(const QString &name);
// Remembers the folder of a file the user chose to save.
void remember(const QString &chosenPath);

}  // namespace SaveFolder
