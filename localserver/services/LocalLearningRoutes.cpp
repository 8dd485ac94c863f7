#include "services/LocalLearningRoutes.h"

#include "core/GameServer.h"
#include "state/LocalServerState.h"

namespace qv::local {

namespace {

const QString kLearning = QStringLiteral("learning");

bool isBook(const QString& book) {
    static const QStringList books{"KB1", "KB2", "KB3", "KB4"};
    return books.contains(book);
}

} // namespace

std::optional<qint64> LocalLearningRoutes::status(const LocalAccount& account, const QString& book,
                                                  qint64 chapter, qint64 deal) {
    const QJsonValue value = account.services.value(kLearning)
                                 .toObject()
                                 .value(book)
                                 .toObject()
                                 .value(QString::number(chapter))
                                 .toObject()
                                 .value(QString::number(deal));
    if (!value.isDouble())
        return std::nullopt;
    return value.toInteger();
}

void LocalLearningRoutes::install(GameServer& server, LocalServerState& state) {
    using Type = Router::Param::Type;
    server.router().add(
        {QStringLiteral("tournament"),
         QStringLiteral("setLearningProgression"),
         Router::Guard::session,
         {{"status", Type::integer}, {"kb"}, {"chapter", Type::integer}, {"deal", Type::integer}},
         [&state](const RecordedRequest& r) {
             const QJsonObject body = r.json();
             const qint64 status = body.value(QLatin1String("status")).toInteger();
             const QString book = body.value(QLatin1String("kb")).toString();
             const qint64 chapter = body.value(QLatin1String("chapter")).toInteger();
             const qint64 deal = body.value(QLatin1String("deal")).toInteger();
             if (status < 0 || status > 2 || !isBook(book) || chapter < 1 || deal < 0)
                 return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                                  QStringLiteral("status, kb, chapter or deal"));
             const auto account = state.accountFor(r);
             if (!account)
                 return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                                  QStringLiteral("unknown session"));
             QJsonObject learning = account->services.value(kLearning).toObject();
             QJsonObject chapters = learning.value(book).toObject();
             QJsonObject deals = chapters.value(QString::number(chapter)).toObject();
             deals.insert(QString::number(deal), status);
             chapters.insert(QString::number(chapter), deals);
             learning.insert(book, chapters);
             account->services.insert(kLearning, learning);
             state.save();
             return ScriptedAnswer::data(QJsonObject{{"result", true}});
         }});
}

} // namespace qv::local
