// The connection store: its settings file read as the program reads it at
// start, and the unscrambler (scrambling what it gives back must give the
// stored bytes again).

#include "FuzzSupport.h"
#include "data/ConnectionStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool configured = [] {
        qputenv("TRENOVA_CONFIG_FILE", (Fuzz::workFolder() + QStringLiteral("/database.conf")).toLocal8Bit());
        return true;
    }();
    Q_UNUSED(configured);
    const QByteArray bytes = Fuzz::bytes(data, size);
    Fuzz::inputFile(bytes, QStringLiteral("database.conf"));
    ConnectionStore::Parameters params;
    QString error;
    const bool read = ConnectionStore::read(params, &error);
    Fuzz::check(read == error.isEmpty(), "a result and an error at once", error);
    Fuzz::check(ConnectionStore::scramble(ConnectionStore::unscramble(bytes)) == bytes, "unscramble not undone");
    Fuzz::check(ConnectionStore::unscramble(ConnectionStore::scramble(bytes)) == bytes, "scramble not undone");
    return 0;
}
