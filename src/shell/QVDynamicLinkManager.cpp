/*
 * Compares link data with the channel and campaign kept in the user defaults, and saves and
 * forwards it only when either differs. A check starts only if the link file exists; it then
 * passes fetchLinkData a callback that leads to the comparison and, for new data, to saving. The
 * fetch here drops that callback, so the later steps run only where a subclass overrides it and
 * calls back.
 */
#include "shell/QVDynamicLinkManager.h"

#include "platform/InstallAttribution.h"
#include "platform/UserDefaults.h"
#include "session/QVCore.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVariantMap>

namespace qv {

namespace {

const QString kInfosKey = QStringLiteral("DeepLinkInfos");

// A missing entry and one that is not a string both give none, so they compare as equal.
std::optional<QString> textEntry(const QJsonObject& data, const QString& key) {
    const QJsonValue v = data.value(key);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// One value that is not a string discards the whole map, and the next link data is then treated as
// new. An empty map still counts as stored.
std::optional<QVariantMap> storedInfos(const UserDefaults& d) {
    const QVariant v = d.objectForKey(kInfosKey);
    if (v.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = v.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value().typeId() != QMetaType::QString)
            return std::nullopt;
    return map;
}

std::optional<QString> mapEntry(const QVariantMap& map, const QString& key) {
    return map.contains(key) ? std::optional<QString>(map.value(key).toString()) : std::nullopt;
}

} // namespace

// Built on the first call without a hand-over function, so its payloads go to the shared core.
QVDynamicLinkManager& QVDynamicLinkManager::manager() {
    static QVDynamicLinkManager instance(UserDefaults::standard());
    return instance;
}

QVDynamicLinkManager::QVDynamicLinkManager(UserDefaults& defaults, HandOver handOver)
    : m_defaults(defaults)
    , m_handOver(std::move(handOver)) {}

std::optional<QString> QVDynamicLinkManager::linkFileURL() const {
    return InstallAttribution::linkFilePath();
}

bool QVDynamicLinkManager::checkIfExist() const {
    const auto path = linkFileURL();
    return path && QFileInfo::exists(*path);
}

std::optional<QString> QVDynamicLinkManager::readLink() const {
    const auto path = linkFileURL();
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    // The decoder knows of invalid UTF-8 only once the conversion to QString has run, so this
    // check has to follow it.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void QVDynamicLinkManager::fetchLinkData(std::function<void(const LinkData&)> completion) {
    // No attribution service is contacted from this build: the completion is never called.
    Q_UNUSED(completion);
}

void QVDynamicLinkManager::checkDeepLinking() {
    if (!checkIfExist())
        return;
    // The callback holds a bare pointer to this manager, so an override that answers later must
    // not outlive it.
    fetchLinkData([this](const LinkData& data) { onLinkData(data); });
}

void QVDynamicLinkManager::onLinkData(const LinkData& linkData) {
    const auto stored = storedInfos(m_defaults);
    if (!stored) {
        saveAndSendLinkData(linkData);
        return;
    }
    // Absence counts as a value: no channel on both sides is a match, but a channel on one side
    // only is a change.
    const bool sameChannel =
        textEntry(linkData, QStringLiteral("~channel")) == mapEntry(*stored, QStringLiteral("channel"));
    const bool sameCampaign =
        textEntry(linkData, QStringLiteral("~campaign")) == mapEntry(*stored, QStringLiteral("campaign"));
    if (sameChannel && sameCampaign)
        return;
    saveAndSendLinkData(linkData);
}

void QVDynamicLinkManager::saveAndSendLinkData(const LinkData& linkData) {
    // Starting from an empty map keeps an old campaign from surviving when the new data has none.
    QVariantMap infos;
    if (const auto channel = textEntry(linkData, QStringLiteral("~channel")))
        infos.insert(QStringLiteral("channel"), *channel);
    if (const auto campaign = textEntry(linkData, QStringLiteral("~campaign")))
        infos.insert(QStringLiteral("campaign"), *campaign);
    m_defaults.setObject(kInfosKey, infos);
    m_defaults.synchronize();

    // The marker goes into a copy, so neither the caller's data nor the saved infos contain it.
    QJsonObject payload = linkData;
    payload.insert(QStringLiteral("+clicked_branch_link"), 1);
    if (m_handOver)
        m_handOver(payload);
    else
        QVCore::sharedCore().setDeviceDeeplinkData(payload);
}

void QVDynamicLinkManager::resetDeepLinkInfos() {
    m_defaults.removeObjectForKey(kInfosKey);
    m_defaults.synchronize();
}

} // namespace qv
