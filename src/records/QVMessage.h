#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace qv {

class Navigator;
class QVMessage;
using QVMessagePtr = std::shared_ptr<QVMessage>;

// The picture of a message: an application image, or a series badge drawn by the table kit.
struct MessageIcon {
    QString imageName;
    QString serie;
    int size = 0;

    bool isSerieBadge() const { return imageName.isEmpty(); }
    friend bool operator==(const MessageIcon&, const MessageIcon&) = default;
};

// One message of the service to the player. The message manager and the screens share the same
// objects, so a change of `read` is seen by all. Dates are UTC on whole seconds.
class QVMessage {
public:
    // The zero record: no id, category 0, sender 0.
    QVMessage() = default;
    QVMessage(const QVMessage&) = delete;
    QVMessage& operator=(const QVMessage&) = delete;

    // Never fails; numbers also accepted as numeric texts.
    static QVMessagePtr initFromDictionary(const QJsonObject& dictionary);
    static QVMessagePtr fromDictionary(const QJsonObject& dictionary) {
        return initFromDictionary(dictionary);
    }

    QString description() const { return m_body.value_or(QString()); }
    // Newest first: negative when this message is the more recent.
    int sortAntiClockwise(const QVMessage& other) const;
    static bool newerThan(const QVMessagePtr& a, const QVMessagePtr& b) {
        return a->sortAntiClockwise(*b) < 0;
    }

    // The band colour of a category; red outside the known ones.
    static QColor colorForCategory(qint64 category);
    // None when the message has no picture at all (a team message of an unknown type). The
    // navigator names the notification-key pictures; ownSerie is the signed-in player's series,
    // the badge of a series message that names none.
    std::optional<MessageIcon> icon(const Navigator* navigator, const std::optional<QString>& ownSerie) const;
    // Opens what the "ACTION" extra field names. Addresses are opened only for http and https.
    void performAction(Navigator& navigator) const;

    // Extra fields.
    bool hasAction() const { return extraText(QStringLiteral("ACTION")).has_value(); }
    std::optional<QString> action() const { return extraText(QStringLiteral("ACTION")); }
    qint64 getplayerID() const { return extraInteger(QStringLiteral("PLAYER_ID")); }
    QString getPseudo() const {
        return extraText(QStringLiteral("PSEUDO")).value_or(QStringLiteral("Player"));
    }
    bool hasAvatar() const { return extraFlag(QStringLiteral("AVATAR")); }
    std::optional<QString> getTournamentID() const { return extraText(QStringLiteral("TOURNAMENT_ID")); }
    qint64 getTournamentCategoryID() const { return extraInteger(QStringLiteral("TOURNAMENT_CATEGORY_ID")); }
    qint64 getCategoryPage() const { return extraInteger(QStringLiteral("CATEGORY_ID")); }
    std::optional<QUrl> getShortURL() const { return extraURL(QStringLiteral("URL_SHORT")); }
    std::optional<QUrl> getFullURL() const { return extraURL(QStringLiteral("URL_FULL")); }
    bool shouldLeaveAppOnURLLoad() const { return extraFlag(QStringLiteral("LEAVE_APP")); }
    std::optional<QString> getPreviousSerie() const { return extraText(QStringLiteral("PREVIOUS_SERIE")); }
    std::optional<QString> getTeamDivision() const { return extraText(QStringLiteral("DIVISION")); }
    std::optional<QString> getTeamPeriodID() const { return extraText(QStringLiteral("PERIODID")); }
    std::optional<QString> getSerie() const { return extraText(QStringLiteral("SERIE")); }
    std::optional<QString> getPage() const { return extraText(QStringLiteral("PAGE")); }
    std::optional<QString> getTeamType() const { return extraText(QStringLiteral("TEAM_TYPE")); }
    std::optional<QString> getRankingType() const { return extraText(QStringLiteral("RANKING_TYPE")); }
    std::optional<QString> getRankingOptions() const { return extraText(QStringLiteral("RANKING_OPTIONS")); }
    bool isMatchMaking() const { return extraText(QStringLiteral("MATCH_MAKING")) == QLatin1String("NEW"); }

    const std::optional<QString>& IDStr() const { return m_IDStr; }
    void setIDStr(std::optional<QString> v) { m_IDStr = std::move(v); }
    bool read() const { return m_read; }
    void setRead(bool v) { m_read = v; }
    bool senderHasAvatar() const { return m_senderHasAvatar; }
    void setSenderHasAvatar(bool v) { m_senderHasAvatar = v; }
    qint32 category() const { return m_category; }
    void setCategory(qint32 v) { m_category = v; }
    // -1 for the service's own messages.
    qint64 senderID() const { return m_senderID; }
    void setSenderID(qint64 v) { m_senderID = v; }
    const std::optional<QString>& senderPseudo() const { return m_senderPseudo; }
    void setSenderPseudo(std::optional<QString> v) { m_senderPseudo = std::move(v); }
    const std::optional<QDateTime>& receptionDate() const { return m_receptionDate; }
    void setReceptionDate(std::optional<QDateTime> v) { m_receptionDate = std::move(v); }
    const std::optional<QDateTime>& expirationDate() const { return m_expirationDate; }
    void setExpirationDate(std::optional<QDateTime> v) { m_expirationDate = std::move(v); }
    const std::optional<QString>& body() const { return m_body; }
    void setBody(std::optional<QString> v) { m_body = std::move(v); }
    // Absent when the server sent no "extraFields".
    const std::optional<QJsonObject>& optionalFields() const { return m_optionalFields; }
    void setOptionalFields(std::optional<QJsonObject> v) { m_optionalFields = std::move(v); }
    // 1 top-bar notice, 2 popup, anything else list only.
    qint32 displayMask() const { return m_displayMask; }
    void setDisplayMask(qint32 v) { m_displayMask = v; }
    const std::optional<QString>& richBody() const { return m_richBody; }
    void setRichBody(std::optional<QString> v) { m_richBody = std::move(v); }
    const std::optional<QString>& title() const { return m_title; }
    void setTitle(std::optional<QString> v) { m_title = std::move(v); }
    const std::optional<QString>& titleIcon() const { return m_titleIcon; }
    void setTitleIcon(std::optional<QString> v) { m_titleIcon = std::move(v); }
    const std::optional<QString>& titleBackgroundColor() const { return m_titleBackgroundColor; }
    void setTitleBackgroundColor(std::optional<QString> v) { m_titleBackgroundColor = std::move(v); }
    const std::optional<QString>& titleColor() const { return m_titleColor; }
    void setTitleColor(std::optional<QString> v) { m_titleColor = std::move(v); }
    const std::optional<QString>& actionButtonText() const { return m_actionButtonText; }
    void setActionButtonText(std::optional<QString> v) { m_actionButtonText = std::move(v); }
    const std::optional<QString>& actionText() const { return m_actionText; }
    void setActionText(std::optional<QString> v) { m_actionText = std::move(v); }

private:
    std::optional<QString> extraText(const QString& name) const;
    qint64 extraInteger(const QString& name) const;
    bool extraFlag(const QString& name) const;
    std::optional<QUrl> extraURL(const QString& name) const;
    void openCategoryPage(Navigator& navigator, qint64 page) const;

    std::optional<QString> m_IDStr;
    bool m_read = false;
    bool m_senderHasAvatar = false;
    qint32 m_category = 0;
    qint64 m_senderID = 0;
    std::optional<QString> m_senderPseudo;
    std::optional<QDateTime> m_receptionDate;
    std::optional<QDateTime> m_expirationDate;
    std::optional<QString> m_body;
    std::optional<QJsonObject> m_optionalFields;
    qint32 m_displayMask = 0;
    std::optional<QString> m_richBody;
    std::optional<QString> m_title;
    std::optional<QString> m_titleIcon;
    std::optional<QString> m_titleBackgroundColor;
    std::optional<QString> m_titleColor;
    std::optional<QString> m_actionButtonText;
    std::optional<QString> m_actionText;
};

} // namespace qv
