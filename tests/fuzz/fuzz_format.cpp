#include "FuzzInput.h"
#include "platform/Localization.h"

#include <QVariantList>

// A translated format comes from a text table anyone can edit; the arguments are what the code
// passes, of every kind it passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    static const QVariantList args{QStringLiteral("North"),
                                   qint64(-42),
                                   3.25,
                                   QStringLiteral("%@ %d"),
                                   int(7),
                                   QVariant(),
                                   qulonglong(99),
                                   QStringLiteral("\u00e9")};
    (void)qv::Localization::format(qv::fuzz::text(data, size), args);
    (void)qv::Localization::format(qv::fuzz::text(data, size), {});
    return 0;
}
