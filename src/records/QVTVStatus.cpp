/*
 * Maps wire texts to enumeration values. Each public function owns a constant table of pairs and
 * passes it to fromTexts, so a new value needs an enumerator, a pair and a larger array size.
 * Callers such as QVTVTable choose their own fallback for an unknown text.
 */
#include "records/QVTVStatus.h"

#include <array>
#include <utility>

namespace qv {

namespace {

// The enumeration and the size are deduced from the table. The whole text must match, case
// included: ONGOING hits the second status pair, while ongoing or an empty text gives nothing.
template <typename E, std::size_t N>
std::optional<E> fromTexts(const QString& text, const std::array<std::pair<const char*, E>, N>& table) {
    for (const auto& [wire, value] : table)
        if (text == QLatin1String(wire))
            return value;
    return std::nullopt;
}

} // namespace

std::optional<QVTVStatus> qvtvStatusFromRawValue(const QString& text) {
    static constexpr std::array<std::pair<const char*, QVTVStatus>, 3> kTexts{
        {{"WAITING", QVTVStatus::waiting},
         {"ONGOING", QVTVStatus::ongoing},
         {"FINISHED", QVTVStatus::finished}}};
    return fromTexts(text, kTexts);
}

std::optional<QVTVRoomType> qvtvRoomTypeFromRawValue(const QString& text) {
    static constexpr std::array<std::pair<const char*, QVTVRoomType>, 3> kTexts{
        {{"NONE", QVTVRoomType::none}, {"OPEN", QVTVRoomType::open}, {"CLOSED", QVTVRoomType::closed}}};
    return fromTexts(text, kTexts);
}

std::optional<QVTVLiveEventType> qvtvLiveEventTypeFromRawValue(const QString& text) {
    static constexpr std::array<std::pair<const char*, QVTVLiveEventType>, 3> kTexts{
        {{"TEAMS", QVTVLiveEventType::teams},
         {"PAIRS", QVTVLiveEventType::pairs},
         {"PATTON", QVTVLiveEventType::patton}}};
    return fromTexts(text, kTexts);
}

} // namespace qv
