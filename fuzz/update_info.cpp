// The update information of the maker's server (upgradeinfo.ini).

#include "FuzzSupport.h"
#include "data/TSettings.h"
#include "extras/UpdateInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::inputFile(Fuzz::bytes(data, size), QStringLiteral("upgradeinfo.ini"));
    UpdateInfo::Information info;
    QString why;
    // Every input, however malformed, must read and yield exactly ToolCount tools; the text of why
    // goes with the failure message.
    const bool read = UpdateInfo::read(path, TSettings::ToolCount, &info, &why);
    Fuzz::check(read && info.tools.size() == TSettings::ToolCount, "update information not read", why);
    return 0;
}
