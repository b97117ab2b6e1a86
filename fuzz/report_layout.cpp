// The report layout reader: the XML files in raporty/.

#include "FuzzSupport.h"
#include "reports/engine/ReportLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const auto layout = ReportEngine::Layout::parse(Fuzz::bytes(data, size), QStringLiteral("fuzz.frf"), &error);
    Fuzz::check(layout.has_value() == error.isEmpty(), "a result and an error at once", error);
    return 0;
}
