/*
 * Converts the seat letters, contracts and dates of live records. The contract reader first
 * requires its three keys, then lets the numeric type decide whether the text is parsed and
 * whether its doubling is overridden.
 */
#include "records/LiveReading.h"

#include "model/BridgeHelper.h"
#include "platform/JsonReader.h"

namespace qv {

qint64 liveSeatForLetter(const QString& letter) {
    return letter.size() == 1 ? BridgeHelper::playerForLetter(letter.at(0)) : -1;
}

std::optional<Contract> liveContractFromDictionary(const QJsonObject& dictionary) {
    const std::optional<qint64> type = live::integer(dictionary, "contractType");
    const std::optional<QString> declarer = live::text(dictionary, "declarer");
    const std::optional<QString> text = live::text(dictionary, "contract");
    if (!type || !declarer || !text)
        return std::nullopt;
    // An unknown letter gives seat -1 and does not reject the contract.
    const qint64 seat = liveSeatForLetter(*declarer);
    if (text->isEmpty())
        return std::nullopt;
    // Returns before the text is parsed, so its content does not matter here, though it must not
    // be empty.
    if (*type == 0)
        return Contract(7, 5, 0, seat);
    Contract contract = Contract::fromContract(*text, seat);
    // Any other type, such as 1, keeps the doubling that was parsed from the text.
    if (*type == 3)
        contract.setContreSurcontre(2);
    else if (*type == 2)
        contract.setContreSurcontre(1);
    return contract;
}

namespace live {

std::optional<QDateTime> date(const QJsonObject& d, const char* key) {
    const std::optional<double> ms = number(d, key);
    return ms ? JsonReader::dateFromMSecs(*ms) : std::nullopt;
}

} // namespace live

} // namespace qv
