#pragma once

class AppWindows;

// Creates the report data module and the "Raporty" tab, and hands the
// windows that print or choose for the reports what they need: the training
// summary of the organised-training form, the catalogue's picker and
// read-only view for the fourth page, the plan's balance text.
void installReports(AppWindows &windows);
