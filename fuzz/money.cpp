// Amounts as typed into amount fields: read, shown and read again give the
// same grosze; parsed, shown and parsed again the same value.

#include "FuzzSupport.h"
#include "data/Money.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    const Money::Typed typed = Money::read(text);
    // Only text that reads as an amount is checked; any other status goes straight to the parse
    // step.
    if (typed.status == Money::Typed::Amount) {
        Fuzz::check(qAbs(typed.grosze) <= Money::kLargestGrosze, "an amount beyond the largest", text);
        const QString shown = Money::formatGrosze(typed.grosze);
        const Money::Typed again = Money::read(shown);
        // Showing the amount and reading it back must give the same grosze.
        Fuzz::check(again.status == Money::Typed::Amount && again.grosze == typed.grosze,
                    "the shown amount reads as another", shown);
        // The grosze must also survive a trip through a double.
        Fuzz::check(Money::toGrosze(Money::fromGrosze(typed.grosze)) == typed.grosze, "grosze changed by a double",
                    shown);
    }
    // This path is independent of read, and the two values are compared with Money::equal, not ==.
    if (const std::optional<double> value = Money::parse(text)) {
        const QString shown = Money::format(*value);
        const std::optional<double> again = Money::parse(shown);
        Fuzz::check(again.has_value() && Money::equal(*again, *value), "the shown value parses as another", shown);
    }
    // Only run to see that it ends; the result is ignored.
    Money::parseNumber(text);
    return 0;
}
