#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace qv {

class Contract;
class SpeechSink;

// Bridge facts as texts: leads, vulnerability, series, federations, results, trick counts,
// markup tags and the spoken contract. Pictures and colours live in BridgeDisplay.
class BridgeHelper {
public:
    BridgeHelper() = delete;

    // Seat letter of a server token as one character: upper-case N, E, S, W give 0..3, anything else -1.
    static qint64 playerForLetter(QChar letter);

    // Lead "AS" as rank and suit symbol; absent stays absent, a text under two characters gives "".
    static std::optional<QString> unicodeStringForEntame(const std::optional<QString>& entame);
    // Whether a lead shows its suit before its rank, for a lead format and a card-face set.
    static bool suitFirstInEntame(const QString& leadFormat, const QString& cardGame);
    static bool suitFirstInEntame();
    // "10" for T, the localised face letters, "" for anything that is no rank.
    static QString rankTextForEntame(QChar rank);
    // Suit symbol with emoji presentation; "" for anything that is no suit letter.
    static QString suitSymbol(QChar suit);

    static QString stringForVulnerability(QChar vulnerability);
    static QString stringForVulnerabilityString(const QString& vulnerability);
    // A seat outside 0..3 is always vulnerable.
    static bool isvulnerable(qint64 seat, QChar vulnerability);

    static const QStringList& serieNames();
    static qint64 indexOfSerie(const QString& serie);
    // +1 when a is the lower series, -1 when it is the higher, 0 when equal or too short to tell.
    static int compareSerie(const QString& a, const QString& b);
    static std::optional<QString> smallImageNameForSerie(const QString& serie);
    static std::optional<QString> stringForSerie(const QString& serie);

    static QString federationString(qint64 categoryID);
    static QString stringForMasterPoints(double points, qint64 categoryID);

    // Type 1 is a fraction shown as a percentage, any other type a signed IMP score.
    static QString stringForResult(double result, qint64 type);
    static QString stringForResultNoPercent(double result, qint64 type);
    static QString stringForResultWithSpace(double result, qint64 type);

    static QString GetStringForNbLev(qint64 tricks, const Contract& contract);
    static QString GetStringForNbLev(qint64 tricks, const Contract& contract, bool frenchDisplay);
    static QString GetFrenchStringForNbLev(qint64 tricks, const Contract& contract);
    static QString GetVoiceStringForNbLev(qint32 tricks, const Contract& contract);

    // Text form of a markup tag such as "{S}" or "{4SX1}".
    static QString textForBalise(const QString& balise);

    static QString playContractVoice(const Contract& contract);
    static void playContractVoice(const Contract& contract, SpeechSink& synthesizer,
                                  const std::optional<QString>& txtBegin,
                                  const std::optional<QString>& txtEnd);
};

} // namespace qv
