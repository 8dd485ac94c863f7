#pragma once

#include <QString>

#include <optional>

namespace qv {

// The three enumerations of the live broadcast, read from their exact wire texts.

enum class QVTVStatus : quint8 { waiting = 0, ongoing = 1, finished = 2 };
enum class QVTVRoomType : quint8 { none = 0, open = 1, closed = 2 };
enum class QVTVLiveEventType : quint8 { teams = 0, pairs = 1, patton = 2 };

// "WAITING", "ONGOING", "FINISHED", case-sensitive; any other text gives nothing.
std::optional<QVTVStatus> qvtvStatusFromRawValue(const QString& text);
// "NONE", "OPEN", "CLOSED".
std::optional<QVTVRoomType> qvtvRoomTypeFromRawValue(const QString& text);
// "TEAMS", "PAIRS", "PATTON".
std::optional<QVTVLiveEventType> qvtvLiveEventTypeFromRawValue(const QString& text);

} // namespace qv
