/*
 * Turns bridge codes (seats, leads, vulnerability, series, scores, contracts) into text to show or
 * speak. The functions keep no state beyond fixed lookup tables; localised words come through L
 * and display habits through NotationSettings, so one input can give different texts under
 * different settings. Lead texts join rankTextForEntame and suitSymbol in the order
 * suitFirstInEntame picks. The series functions share one ordered table and address it by index,
 * and both spoken forms of a contract are built on announcementBody.
 */
#include "model/BridgeHelper.h"

#include "model/Contract.h"
#include "model/NotationSettings.h"
#include "model/NumberFormat.h"
#include "model/SpeechSink.h"
#include "platform/Localization.h"

#include <QHash>

#include <limits>

namespace qv {

namespace {

struct Serie {
    const char* code;
    const char* text;
};

// Row order carries meaning: compareSerie ranks by position, lowest series first, and
// stringForSerie uses an index found in serieNames to read this table. A new series must go in at
// its rank, not at the end.
constexpr Serie kSeries[] = {
    {"SNO", "NEW"},  {"SNC", "NEW"},  {"S11R", "11 R"}, {"S11", "11"},   {"S10R", "10 R"},
    {"S10", "10"},   {"S09R", "9 R"}, {"S09", "9"},     {"S08R", "8 R"}, {"S08", "8"},
    {"S07R", "7 R"}, {"S07", "7"},    {"S06R", "6 R"},  {"S06", "6"},    {"S05R", "5 R"},
    {"S05", "5"},    {"S04R", "4 R"}, {"S04", "4"},     {"S03R", "3 R"}, {"S03", "3"},
    {"S02R", "2 R"}, {"S02", "2"},    {"S01R", "1 R"},  {"S01", "1"},    {"TOP", "Elite"},
};

// Type 1 scales a fraction, so 0.5 gives "50.00", or "50.00 %" with the space. Other types round
// to a whole signed number, so 12 gives "+12 IMP".
QString plainOrSignedDouble(double result, qint64 type, bool spaceBeforePercent) {
    if (type == 1) {
        // The top reads as every other row of its column does: 100.00 beside 0.00.
        const QString number = QString::asprintf("%1.2f", result * 100);
        return spaceBeforePercent ? number + QStringLiteral(" %") : number;
    }
    // An exact zero takes the format without a plus sign; the width of 2 then pads it to " 0 IMP".
    const char* format = result == 0 ? "%2.0f " : "%+2.0f ";
    return QString::asprintf(format, result) + L(QStringLiteral("IMP"));
}

// Contract values start at 0, so value 3 is level four, "quatre". The French word is itself the
// key handed to L.
QString levelWord(qint64 value) {
    static const char* const words[] = {"un", "deux", "trois", "quatre", "cinq", "six", "sept"};
    return value >= 0 && value <= 6 ? L(QString::fromUtf8(words[value])) : QString();
}

// Level, strain, doubling and declarer words, each followed by a space where it has one.
QString announcementBody(const Contract& c) {
    static const char* const strains[] = {"trefle", "carreau", "coeur", "pique", "sans atout"};
    QString level;
    QString strain;
    // For a real strain the level is set only along with the strain, so a level outside 0..6
    // leaves both words empty.
    if (c.color() >= 0 && c.color() <= 4) {
        if (c.value() >= 0 && c.value() <= 6) {
            level = levelWord(c.value());
            strain = L(QString::fromUtf8(strains[c.color()]));
        }
    } else if (c.color() == 5) {
        // Colour 5 holds the calls that have no level: 7 pass, 8 double, 9 redouble.
        if (c.value() == 7)
            strain = L(QStringLiteral("passe"));
        else if (c.value() == 8)
            strain = L(QStringLiteral("contre"));
        else if (c.value() == 9)
            strain = L(QStringLiteral("surcontre"));
    } else {
        level = levelWord(c.value());
    }
    // Both spaces are added even when a word is empty, so a pass starts with a space: " passe ".
    QString out = level + QLatin1Char(' ') + strain + QLatin1Char(' ');
    if (c.contreSurcontre() == 1)
        out += L(QStringLiteral("contré")) + QLatin1Char(' ');
    else if (c.contreSurcontre() == 2)
        out += L(QStringLiteral("surcontré")) + QLatin1Char(' ');
    // Fixed French seat names: "est" would be read as a verb, hence "este".
    static const char* const seats[] = {"nord", "este", "sud", "ouest"};
    // The table is indexed by seat code; an unset declarer (-1) drops the whole "Jouepar" phrase.
    if (c.declarant() >= 0 && c.declarant() <= 3)
        out += L(QStringLiteral("Jouepar")) + QLatin1Char(' ') + QString::fromUtf8(seats[c.declarant()]) +
               QLatin1Char('.');
    return out;
}

} // namespace

// Uses the numbering of BridgeUtils::playerForLetter, but on a single character, as
// Card::fromServerString needs for the third letter of its token.
qint64 BridgeHelper::playerForLetter(QChar letter) {
    switch (letter.unicode()) {
    case u'N':
        return 0;
    case u'E':
        return 1;
    case u'S':
        return 2;
    case u'W':
        return 3;
    default:
        return -1;
    }
}

// The format "cards" leaves the choice to the card set; any other format is a template whose
// placeholder order decides. "{suit}{number}" has positions 0 and 6, so the suit comes first.
bool BridgeHelper::suitFirstInEntame(const QString& leadFormat, const QString& cardGame) {
    if (leadFormat == QLatin1String("cards"))
        return cardGame == QLatin1String("us") || cardGame == QLatin1String("us-4c");
    const auto position = [&](QLatin1String marker) {
        const qsizetype i = leadFormat.indexOf(marker);
        // A missing placeholder counts as last. If both are missing the positions are equal, the
        // comparison is false and the rank comes first.
        return i < 0 ? std::numeric_limits<qsizetype>::max() : i;
    };
    return position(QLatin1String("{suit}")) < position(QLatin1String("{number}"));
}

bool BridgeHelper::suitFirstInEntame() {
    return suitFirstInEntame(L(QStringLiteral("leadFormat")), NotationSettings::currentCardGame());
}

QString BridgeHelper::rankTextForEntame(QChar rank) {
    const char16_t r = rank.unicode();
    if (r >= u'2' && r <= u'9')
        return QString(rank);
    switch (r) {
    case u'T':
        return QStringLiteral("10");
    case u'J':
        return L(QStringLiteral("cardJ"));
    case u'Q':
        return L(QStringLiteral("cardQ"));
    case u'K':
        return L(QStringLiteral("cardK"));
    case u'A':
    case u'1':
        return L(QStringLiteral("cardA"));
    default:
        return {};
    }
}

QString BridgeHelper::suitSymbol(QChar suit) {
    switch (suit.unicode()) {
    case u'S':
        return QStringLiteral(u"\u2660\uFE0F");
    case u'H':
        return QStringLiteral(u"\u2665\uFE0F");
    case u'D':
        return QStringLiteral(u"\u2666\uFE0F");
    case u'C':
        return QStringLiteral(u"\u2663\uFE0F");
    default:
        return {};
    }
}

std::optional<QString> BridgeHelper::unicodeStringForEntame(const std::optional<QString>& entame) {
    if (!entame)
        return std::nullopt;
    if (entame->size() < 2)
        return QString();
    // Only the first two characters are read. A letter that is no rank or no suit turns into empty
    // text, so the other half still shows: "TH" gives 10 and a heart, "?H" just the heart.
    const QString rank = rankTextForEntame(entame->at(0));
    const QString suit = suitSymbol(entame->at(1));
    return suitFirstInEntame() ? suit + rank : rank + suit;
}

QString BridgeHelper::stringForVulnerability(QChar vulnerability) {
    switch (vulnerability.unicode()) {
    case u'A':
        return L(QStringLiteral("All"));
    case u'L':
        return L(QStringLiteral("None"));
    case u'N':
        return L(QStringLiteral("N")) + QLatin1Char('/') + L(QStringLiteral("S"));
    case u'E':
        return L(QStringLiteral("E")) + QLatin1Char('/') + L(QStringLiteral("W"));
    default:
        return QStringLiteral("?");
    }
}

// Empty input stays empty, whereas an unknown letter becomes "?"; only the first character counts.
QString BridgeHelper::stringForVulnerabilityString(const QString& vulnerability) {
    return vulnerability.isEmpty() ? QString() : stringForVulnerability(vulnerability.at(0));
}

bool BridgeHelper::isvulnerable(qint64 seat, QChar vulnerability) {
    if (seat < 0 || seat > 3)
        return true;
    const char16_t v = vulnerability.unicode();
    if (v == u'A')
        return true;
    // Partners share parity: seats 0 and 2 answer to 'N', 1 and 3 to 'E'. Seat 3 with 'E' is
    // vulnerable, with 'N' it is not, and 'L' matches neither side.
    return seat % 2 == 0 ? v == u'N' : v == u'E';
}

const QStringList& BridgeHelper::serieNames() {
    // Built once, on the first call, in the order of kSeries; the shared indices rely on the two
    // staying parallel.
    static const QStringList names = [] {
        QStringList list;
        for (const Serie& s : kSeries)
            list << QString::fromLatin1(s.code);
        return list;
    }();
    return names;
}

qint64 BridgeHelper::indexOfSerie(const QString& serie) {
    return serieNames().indexOf(serie);
}

// Three characters are compared, so the trailing R is cut off and "S05R" ties with "S05". "S05"
// sits at index 15 and "TOP" at 24, so comparing them in that order gives 1. An unknown code has
// index -1 and counts as lower than any listed one.
int BridgeHelper::compareSerie(const QString& a, const QString& b) {
    if (a.size() < 3 || b.size() < 3)
        return 0;
    const qint64 ia = indexOfSerie(a.left(3));
    const qint64 ib = indexOfSerie(b.left(3));
    if (ia == ib)
        return 0;
    return ia < ib ? 1 : -1;
}

std::optional<QString> BridgeHelper::smallImageNameForSerie(const QString& serie) {
    if (indexOfSerie(serie) < 0)
        return std::nullopt;
    // The added letter is a suffix to the full code: "S05R" gives "S05RS".
    return serie + QLatin1Char('S');
}

std::optional<QString> BridgeHelper::stringForSerie(const QString& serie) {
    const qint64 i = indexOfSerie(serie);
    if (i < 0)
        return std::nullopt;
    return QString::fromLatin1(kSeries[i].text);
}

QString BridgeHelper::federationString(qint64 categoryID) {
    static const QHash<qint64, QString> names = {
        {11, QStringLiteral("FFB")},  {13, QStringLiteral("FSB")},  {14, QStringLiteral("NBF")},
        {17, QStringLiteral("WBF")},  {18, QStringLiteral("EBU")},  {19, QStringLiteral("TBF")},
        {20, QStringLiteral("PQ")},   {21, QStringLiteral("EBL")},  {23, QStringLiteral("FPB")},
        {24, QStringLiteral("RBBF")}, {25, QStringLiteral("AEB")},  {26, QStringLiteral("CBS")},
        {27, QStringLiteral("PBU")},  {28, QStringLiteral("ACBL")}, {30, QStringLiteral("SBF")},
        {31, QStringLiteral("DBF")},
    };
    // An id that is not in the table gives an empty string.
    return names.value(categoryID);
}

// Categories 19, 25, 27 and 28, the ones federationString calls TBF, AEB, PBU and ACBL, go through
// format2DigitsDouble; other ids, unknown ones included, go through formatInt.
QString BridgeHelper::stringForMasterPoints(double points, qint64 categoryID) {
    switch (categoryID) {
    case 19:
    case 25:
    case 27:
    case 28:
        return format2DigitsDouble(points);
    default:
        return formatInt(points);
    }
}

QString BridgeHelper::stringForResult(double result, qint64 type) {
    if (type == 1) {
        // Only a fraction of exactly 1.0 takes this short form; the two variants below write
        // 100.00 for it instead.
        if (result == 1.0)
            return QStringLiteral("100%");
        return format2DigitsDouble(result * 100) + QLatin1Char('%');
    }
    return formatIntWithSign(result) + QLatin1Char(' ') + L(QStringLiteral("IMP"));
}

QString BridgeHelper::stringForResultNoPercent(double result, qint64 type) {
    return plainOrSignedDouble(result, type, false);
}

QString BridgeHelper::stringForResultWithSpace(double result, qint64 type) {
    return plainOrSignedDouble(result, type, true);
}

QString BridgeHelper::GetStringForNbLev(qint64 tricks, const Contract& contract) {
    return GetStringForNbLev(tricks, contract, NotationSettings::currentLevFrenchDisplay());
}

QString BridgeHelper::GetStringForNbLev(qint64 tricks, const Contract& contract, bool frenchDisplay) {
    return frenchDisplay ? GetFrenchStringForNbLev(tricks, contract) : QString::number(tricks);
}

// Counts tricks against the contract: 4 spades needs 10, so 11 tricks give "+1", 10 give "=" and 8
// give "-2". A passed-out deal needs 0, so 0 tricks give "=".
QString BridgeHelper::GetFrenchStringForNbLev(qint64 tricks, const Contract& contract) {
    const qint64 diff = tricks - contract.requiredTrickNumber();
    return diff == 0 ? QStringLiteral("=") : QString::asprintf("%+lld", static_cast<long long>(diff));
}

QString BridgeHelper::GetVoiceStringForNbLev(qint32 tricks, const Contract& contract) {
    if (!NotationSettings::currentLevFrenchDisplay())
        return QString::number(tricks);
    const qint64 diff = tricks - contract.requiredTrickNumber();
    if (diff == 0)
        return QStringLiteral("égal");
    // The sign is spoken as a word, so a negative difference is negated first: 8 tricks where 10
    // are needed give "moins 2".
    return diff > 0 ? QStringLiteral("plus %1").arg(diff) : QStringLiteral("moins %1").arg(-diff);
}

QString BridgeHelper::textForBalise(const QString& balise) {
    QString text = balise;
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    // The steps run in turn over the whole text, each on the result of the one before, so their
    // order matters. "PA" comes last because the two S of "PASS" would otherwise be turned into
    // spade symbols. "{4SX1}" loses its braces, gets the spade symbol, then has X1 cut to X.
    const std::pair<QString, QString> steps[] = {
        {QStringLiteral("S"), suitSymbol(u'S')},        {QStringLiteral("D"), suitSymbol(u'D')},
        {QStringLiteral("C"), suitSymbol(u'C')},        {QStringLiteral("H"), suitSymbol(u'H')},
        {QStringLiteral("X1"), QStringLiteral("X")},    {QStringLiteral("X2"), QStringLiteral("XX")},
        {QStringLiteral("N"), L(QStringLiteral("SA"))}, {QStringLiteral("PA"), QStringLiteral("PASS")},
    };
    for (const auto& [from, to] : steps)
        text.replace(from, to, Qt::CaseInsensitive);
    return text;
}

QString BridgeHelper::playContractVoice(const Contract& contract) {
    return L(QStringLiteral("Contract")) + announcementBody(contract);
}

// Joins the optional opening, the contract and the optional ending into one text, so the sink gets
// a single speak call.
void BridgeHelper::playContractVoice(const Contract& contract, SpeechSink& synthesizer,
                                     const std::optional<QString>& txtBegin,
                                     const std::optional<QString>& txtEnd) {
    QString text;
    if (txtBegin)
        text += *txtBegin + QStringLiteral(": ");
    text += L(QStringLiteral("Contract")) + QLatin1Char(' ') + announcementBody(contract);
    if (txtEnd)
        text += *txtEnd + QLatin1Char(' ');
    synthesizer.speak(text);
}

} // namespace qv
