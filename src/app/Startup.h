#pragma once

class QApplication;
class QWidget;
class TfMain;

// The splash window (borderless, always on top, centred), shown and painted.
QWidget *showSplash();
// After `holdMs` the splash goes away and only then the main window comes
// up, centred, with its start-up sequence and login. The database is
// connected while the splash is held.
void showMainAfterSplash(QWidget *splash, TfMain &main, int holdMs);

// The windowed program: splash, every window, the main window's start-up,
// the message loop. Returns the process exit code.
int runTrenova(QApplication &app);
