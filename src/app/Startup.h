#pragma once

class QApplication;

// Brings the program up in its window and runs it; returns the exit code.
int runTrenova(QApplication &app);
