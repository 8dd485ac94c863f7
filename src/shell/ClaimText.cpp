/*
 * Builds the title of a claim and converts button tags to trick counts. The overload taking a deal
 * only unpacks its figures for the other one, which does the formatting.
 */
#include "shell/ClaimText.h"

#include "platform/Localization.h"

namespace qv {

QString ClaimText::stringForClaimTrick(qint64 tricks, const DealPtr& deal, bool isDeclarant) {
    if (!deal)
        return {};
    return stringForClaimTrick(tricks, deal->contract(), deal->numberOfRemainingTrick(),
                               deal->numberOfWonTrickBydeclaringTeam(), isDeclarant);
}

QString ClaimText::stringForClaimTrick(qint64 tricks, const std::optional<Contract>& maybeContract,
                                       qint64 remaining, qint64 wonByDeclarer, bool isDeclarant) {
    if (!maybeContract)
        return {};
    const Contract& contract = *maybeContract;
    QString text = Localization::format(
        QStringLiteral("%li %@:  "),
        {tricks, Localization::shared().noun(tricks, QStringLiteral("trick"), QStringLiteral("tricksmin"))});
    // The contract's value counts from zero: 3 is written as 4.
    text += QString::number(contract.value() + 1);
    static const QString suits[] = {QStringLiteral("\u2663\uFE0F"), QStringLiteral("\u2666\uFE0F"),
                                    QStringLiteral("\u2665\uFE0F"), QStringLiteral("\u2660\uFE0F")};
    if (contract.color() >= 0 && contract.color() < 4)
        text += suits[contract.color()];
    else if (contract.color() == 4)
        text += L(QStringLiteral("SA"));
    for (qint64 i = 0; i < contract.contreSurcontre(); ++i)
        text += QLatin1Char('X');
    // A defender's claim leaves the declarer the rest: 3 claimed of 5 gives 2, and with 7 won and
    // 10 required d is 2 + 7 - 10 = -1. The minus sign comes with the number, the plus is added by
    // hand.
    const qint64 declarerTricks = isDeclarant ? tricks : remaining - tricks;
    const qint64 d = declarerTricks + wonByDeclarer - contract.requiredTrickNumber();
    text += d == 0 ? QStringLiteral("=") : (d > 0 ? QStringLiteral("+%1").arg(d) : QString::number(d));
    return text;
}

// With 5 tricks remaining, tag 0 means 5 for the declarer's side and 0 for the defenders.
qint64 ClaimText::tricksForTag(qint64 tag, qint64 remaining, bool declarerSide) {
    return declarerSide ? remaining - tag : tag;
}

} // namespace qv
