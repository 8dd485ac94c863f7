#include "services/LocalImageHost.h"

#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

namespace qv::local {

namespace {

ScriptedAnswer serviceError(int status, const QString& message) {
    ScriptedAnswer answer = ScriptedAnswer::json(QJsonObject{{"error", QJsonObject{{"message", message}}}});
    answer.status = status;
    return answer;
}

} // namespace

LocalImageHost::LocalImageHost(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state) {
    server.setPostPathHandler(uploadPath(), [this](const RecordedRequest& r) { return upload(r.body); });
    server.setGetPrefixHandler(QLatin1Char('/') + kAccount + QStringLiteral("/image/upload/"),
                               [this](const RecordedRequest& r) { return deliver(r.path); });
}

void LocalImageHost::scriptUpload(std::optional<ScriptedAnswer> answer) {
    m_scripted = answer ? std::make_shared<ScriptedAnswer>(*answer) : nullptr;
}

ScriptedAnswer LocalImageHost::upload(const QByteArray& body) {
    if (m_scripted)
        return *m_scripted;
    if (body.size() > kMaxBytes * 2)
        return serviceError(413, QStringLiteral("File size too large"));
    const QJsonObject request = QJsonDocument::fromJson(body).object();
    const QJsonValue preset = request.value(QLatin1String("upload_preset"));
    if (!m_preset || !preset.isString() || preset.toString() != *m_preset)
        return serviceError(400, QStringLiteral("Upload preset not found"));
    static const QString prefix = QStringLiteral("data:image/jpg;base64,");
    const QString file = request.value(QLatin1String("file")).toString();
    if (!file.startsWith(prefix))
        return serviceError(400, QStringLiteral("Invalid file"));
    const auto decoded = QByteArray::fromBase64Encoding(file.mid(prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    QImage image;
    if (!decoded || decoded.decoded.size() > kMaxBytes || !decoded.decoded.startsWith("\xFF\xD8\xFF") ||
        !image.loadFromData(*decoded, "JPEG"))
        return serviceError(400, QStringLiteral("Invalid image file"));
    const QString id = QStringLiteral("chat/") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    m_state.chat().pictures().insert(id, *decoded);
    m_state.save();
    return ScriptedAnswer::json(QJsonObject{
        {"public_id", id}, {"width", image.width()}, {"height", image.height()}, {"format", "jpg"}});
}

ScriptedAnswer LocalImageHost::deliver(const QString& path) const {
    static const QRegularExpression form(QStringLiteral("^/%1/image/upload/(?:w_(\\d{1,5})/)?v1/(.+)$")
                                             .arg(QRegularExpression::escape(kAccount)));
    const QRegularExpressionMatch match = form.match(path);
    const auto notFound = [] { return ScriptedAnswer::raw(404, "Resource not found"); };
    if (!match.hasMatch())
        return notFound();
    const QString id = QUrl::fromPercentEncoding(match.captured(2).toLatin1());
    const QByteArray picture = m_state.chat().pictures().value(id);
    if (picture.isEmpty())
        return notFound();
    const int width = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
    QImage image;
    if (width <= 0 || !image.loadFromData(picture, "JPEG") || image.width() == width)
        return ScriptedAnswer::raw(200, picture, "image/jpeg");
    QByteArray scaled;
    QBuffer buffer(&scaled);
    buffer.open(QIODevice::WriteOnly);
    image.scaledToWidth(width, Qt::SmoothTransformation).save(&buffer, "JPEG", 90);
    return ScriptedAnswer::raw(200, scaled, "image/jpeg");
}

} // namespace qv::local
