/*
 * Builds the answers the team routes share: a refusal with its code and reason, the refusal given
 * while the period changes, and the plain success.
 */
#pragma once

#include "core/GameServer.h"

#include <QJsonObject>
#include <QString>

namespace qv::local::teamAnswers {

inline ScriptedAnswer refusal(const char* code, const char* why) {
    return ScriptedAnswer::exception(QString::fromLatin1(code), QString::fromLatin1(why));
}

inline ScriptedAnswer changing() {
    return refusal("TOURNAMENT_TEAM_CHANGE_PROCESSING", "the period is changing");
}

inline ScriptedAnswer done() {
    return ScriptedAnswer::data(QJsonObject{{"result", true}});
}

} // namespace qv::local::teamAnswers
