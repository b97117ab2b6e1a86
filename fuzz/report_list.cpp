// raporty.cfg: the list of additional report programs.

#include "FuzzSupport.h"
#include "reports/AdditionalReports.h"

// Writes the input as raporty.cfg and reads it back as the list. Whatever the input holds, the
// list must stay within kMaxEntries, and every entry must name a program.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::inputFile(Fuzz::bytes(data, size), QStringLiteral("raporty.cfg"));
    QString refusal;
    const QList<AdditionalReports::Entry> entries = AdditionalReports::readList(path, &refusal);
    Fuzz::check(entries.size() <= AdditionalReports::kMaxEntries, "more entries than allowed");
    for (const AdditionalReports::Entry &e : entries)
        Fuzz::check(!e.fileName.isEmpty(), "an entry without a program");
    return 0;
}
