/*
 * Takes JPEG pictures that signed-in players upload as base64 inside JSON, and serves them back by
 * path, scaled down when the path asks for a width. The constructor hooks both directions into the
 * game server, and the pictures themselves live in the chat state's picture store. A player needs
 * a preset from presetFor before uploading, because upload finds out who is sending only through
 * that preset. Scaled copies are made on first delivery and handed to the store for later
 * requests.
 */
#include "services/LocalImageHost.h"

#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QRandomGenerator>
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

// The handlers capture this, so the object must exist for as long as the server can call them.
LocalImageHost::LocalImageHost(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state) {
    server.setPostPathHandler(uploadPath(), [this](const RecordedRequest& r) { return upload(r.body); });
    server.setGetPrefixHandler(QLatin1Char('/') + kAccount + QStringLiteral("/image/upload/"),
                               [this](const RecordedRequest& r) { return deliver(r.path); });
}

// A player keeps the same preset on later calls. The two maps mirror each other and must change
// together: m_presets finds a player's preset, m_players finds the player again in upload.
QString LocalImageHost::presetFor(qint64 playerID) {
    const auto known = m_presets.constFind(playerID);
    if (known != m_presets.constEnd())
        return *known;
    // Unguessable: it is what lets an upload in.
    quint64 random[2];
    QRandomGenerator::system()->fillRange(random);
    const QString preset =
        kPreset + QLatin1Char('_') +
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
    m_presets.insert(playerID, preset);
    m_players.insert(preset, playerID);
    return preset;
}

// While an answer is set, every upload gets it before any check runs and nothing is stored;
// nullopt brings back normal handling.
void LocalImageHost::scriptUpload(std::optional<ScriptedAnswer> answer) {
    m_scripted = answer ? std::make_shared<ScriptedAnswer>(*answer) : nullptr;
}

ScriptedAnswer LocalImageHost::upload(const QByteArray& body) {
    if (m_scripted)
        return *m_scripted;
    // A cheap bound before parsing. Base64 turns 3 bytes into 4 characters, so a picture of 3000
    // bytes arrives as 4000; twice the limit leaves room for that and the JSON around it. The
    // exact limit is applied after decoding.
    if (body.size() > kMaxBytes * 2)
        return serviceError(413, QStringLiteral("File size too large"));
    const QJsonObject request = QJsonDocument::fromJson(body).object();
    const QJsonValue preset = request.value(QLatin1String("upload_preset"));
    const auto player = m_players.constFind(preset.toString());
    if (!preset.isString() || player == m_players.constEnd())
        return serviceError(400, QStringLiteral("Upload preset not found"));
    // The preset stays in the maps after a sign-out, so a live session is required at each upload.
    if (m_state.sessionsOf(*player).isEmpty())
        return serviceError(401, QStringLiteral("Not signed in"));
    static const QString prefix = QStringLiteral("data:image/jpg;base64,");
    const QString file = request.value(QLatin1String("file")).toString();
    if (!file.startsWith(prefix))
        return serviceError(400, QStringLiteral("Invalid file"));
    const auto decoded = QByteArray::fromBase64Encoding(file.mid(prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() > kMaxBytes)
        return serviceError(413, QStringLiteral("File size too large"));
    // The size from the header first: a small file may claim a huge picture.
    QBuffer header;
    if (decoded)
        header.setData(*decoded);
    // An unreadable header gives an invalid size of -1 by -1, which passes the maximum below and
    // is refused by the isValid check after it.
    const QSize size = decoded ? QImageReader(&header, "JPEG").size() : QSize();
    if (size.width() > kMaxSide || size.height() > kMaxSide)
        return serviceError(400, QStringLiteral("Image dimensions too large"));
    QImage image;
    // Bad base64 also ends here. The full decode comes last, so it runs only on data whose claimed
    // dimensions were accepted.
    if (!decoded || !decoded.decoded.startsWith("\xFF\xD8\xFF") || !size.isValid() ||
        !image.loadFromData(*decoded, "JPEG"))
        return serviceError(400, QStringLiteral("Invalid image file"));
    const QString id = QStringLiteral("chat/") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    switch (m_state.chat().pictures().add(id, *decoded, *player)) {
    case LocalPictureStore::Added::ok:
        break;
    case LocalPictureStore::Added::tooLarge:
        return serviceError(413, QStringLiteral("File size too large"));
    case LocalPictureStore::Added::overQuota:
        return serviceError(403, QStringLiteral("Storage quota exceeded"));
    case LocalPictureStore::Added::failed:
        return serviceError(500, QStringLiteral("Cannot store the picture"));
    }
    m_state.save();
    return ScriptedAnswer::json(QJsonObject{
        {"public_id", id}, {"width", image.width()}, {"height", image.height()}, {"format", "jpg"}});
}

ScriptedAnswer LocalImageHost::deliver(const QString& path) {
    // Captures an optional width and the id: w_300/v1/chat/ab gives 300 and chat/ab. Five digits
    // at most keep toInt from overflowing; w_0 matches but is refused below.
    static const QRegularExpression form(QStringLiteral("^/%1/image/upload/(?:w_(\\d{1,5})/)?v1/(.+)$")
                                             .arg(QRegularExpression::escape(kAccount)));
    const QRegularExpressionMatch match = form.match(path);
    const auto notFound = [] { return ScriptedAnswer::raw(404, "Resource not found"); };
    if (!match.hasMatch())
        return notFound();
    const int width = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
    if (!match.captured(1).isEmpty() && (width <= 0 || width > kMaxWidth))
        return ScriptedAnswer::raw(400, "Invalid width");
    const QString id = QUrl::fromPercentEncoding(match.captured(2).toLatin1());
    LocalPictureStore& pictures = m_state.chat().pictures();
    if (!pictures.contains(id))
        return notFound();
    if (width > 0)
        if (const std::optional<QByteArray> kept = pictures.scaled(id, width))
            return ScriptedAnswer::raw(200, *kept, "image/jpeg");
    const QByteArray picture = pictures.bytes(id);
    if (picture.isEmpty())
        return notFound();
    // Without a width the stored bytes go out undecoded. An 800 pixel wide picture asked for at
    // 1000 is also sent as stored, and no copy is kept for that width.
    QImage image;
    // Never wider than the picture itself.
    if (width <= 0 || !image.loadFromData(picture, "JPEG") || image.width() <= width)
        return ScriptedAnswer::raw(200, picture, "image/jpeg");
    QByteArray scaled;
    QBuffer buffer(&scaled);
    buffer.open(QIODevice::WriteOnly);
    image.scaledToWidth(width, Qt::SmoothTransformation).save(&buffer, "JPEG", 90);
    pictures.keepScaled(id, width, scaled);
    return ScriptedAnswer::raw(200, scaled, "image/jpeg");
}

} // namespace qv::local
