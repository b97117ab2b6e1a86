// The add-on package reader ("*.ppi"): whatever it accepts names nothing
// outside the add-on's folder and the package's folder.

#include "FuzzSupport.h"
#include "data/TSettings.h"
#include "extras/AddonPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::inputFile(Fuzz::bytes(data, size), QStringLiteral("instaluj.ppi"));
    AddonPackage package;
    QString why;
    if (!AddonPackage::read(path, TSettings::ToolCount, &package, &why)) {
        Fuzz::check(!why.isEmpty(), "a refusal without a reason");
        return 0;
    }
    Fuzz::check(package.slot >= 0 && package.slot < TSettings::ToolCount, "slot out of range");
    for (const QString &name : package.makeDirs + package.files + package.specialFiles
                                   + QStringList{package.dir, package.mainFile})
        Fuzz::check(AddonPackage::staysInside(name), "a name leading out", name);
    return 0;
}
