// The tips file porady.dat.

#include "FuzzSupport.h"
#include "extras/TipsFile.h"

// Reads the input as porady.dat and checks three rules on the result: at most MaxTips tips, no
// tips at all once damage is reported, and no tip holding a CR or LF.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::inputFile(Fuzz::bytes(data, size), QStringLiteral("porady.dat"));
    QString damage;
    const QStringList tips = TipsFile::read(path, &damage);
    Fuzz::check(tips.size() <= TipsFile::MaxTips, "more tips than allowed");
    Fuzz::check(tips.isEmpty() || damage.isEmpty(), "tips from a damaged file");
    for (const QString &tip : tips)
        Fuzz::check(!tip.contains(QLatin1Char('\n')) && !tip.contains(QLatin1Char('\r')), "a line end in a tip", tip);
    return 0;
}
