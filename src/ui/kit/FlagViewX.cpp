#include "ui/kit/FlagViewX.h"

#include "ui/kit/ImageRegistry.h"

#include <QHash>

namespace qv {

FlagViewX::FlagViewX(QWidget* parent)
    : ScaledImageView(parent) {
    setScaling(Scaling::UpOrDownProportionally);
    setCornerRadius(2);
}

QString FlagViewX::imageNameForCountry(const QString& code) {
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("AC"), QStringLiteral("SH")}, {QStringLiteral("TA"), QStringLiteral("SH")},
        {QStringLiteral("IC"), QStringLiteral("ES")}, {QStringLiteral("EA"), QStringLiteral("ES")},
        {QStringLiteral("CP"), QStringLiteral("FR")}, {QStringLiteral("FX"), QStringLiteral("FR")},
        {QStringLiteral("DG"), QStringLiteral("IO")}, {QStringLiteral("UK"), QStringLiteral("GB")},
        {QStringLiteral("EU"), QStringLiteral("00")}, {QStringLiteral("SU"), QStringLiteral("RU")}};
    const QString name = aliases.value(code, code);
    return ImageRegistry::contains(name) ? name : QStringLiteral("00");
}

QPixmap FlagViewX::imageForCountry(const QString& code) {
    return ImageRegistry::named(imageNameForCountry(code));
}

void FlagViewX::setFlag(const QString& code) {
    m_shownName = imageNameForCountry(code);
    setPixmap(ImageRegistry::named(m_shownName));
}

} // namespace qv
