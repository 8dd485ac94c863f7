#include "FuzzDeal.h"
#include "FuzzInput.h"
#include "model/Deal.h"

#include <QFile>
#include <QTemporaryDir>

// The reader takes a path only, so every input goes through one scratch file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.pbn"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(qv::fuzz::bytes(data, size));
    }
    if (const qv::DealPtr deal = qv::Deal::fromPBNAtPath(path))
        qv::fuzz::exerciseDeal(*deal);
    return 0;
}
