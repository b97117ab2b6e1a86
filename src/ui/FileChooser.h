#pragma once

class QFileDialog;

// Runs a file dialog modally and returns its result. The list of name
// suggestions that typing in its name field opens is a window of its own,
// which Qt leaves on screen when the dialog closes while it shows (a click
// on "Zapisz" or "Otwórz" with the list open); it closes with the dialog,
// before whatever the caller then does with the file.
int execFileChooser(QFileDialog &chooser);
