#pragma once

#include "community/ProfileRules.h"
#include "records/QVQuaPlayer.h"
#include "ui/community/ProfileBlockViewController.h"
#include "ui/shell/PlayerProfileSetup.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace qv {

class ProfileHeaderView;
struct Notification;

// A player's page: the title band, the header and, in a scrolling area, the blocks the variant
// shows (the robot: duels and conventions in a centred column; the own page: six blocks; another
// player: seven). It loads the record at every appearance and keeps it current from the session's
// notifications while it is shown.
class QVXPlayerProfileViewController : public QVXViewController {
    Q_OBJECT
    Q_PROPERTY(qint64 playerID READ playerID WRITE setPlayerID)
public:
    static inline const QString kScreenClass = QStringLiteral("QVXPlayerProfileViewController");

    enum Block {
        ranking,
        series,
        challenges,
        federation,
        conventions,
        informations,
        pairTraining,
        blockCount
    };
    // The class name a block is made under ("ProfileRankingViewController"...).
    static QString blockClassName(Block block);

    explicit QVXPlayerProfileViewController(const PlayerProfileSetup& setup = {}, QWidget* parent = nullptr);
    ~QVXPlayerProfileViewController() override;

    QString screenClass() const override { return kScreenClass; }
    qint64 playerID() const { return m_playerID; }
    // Read when the views are built; later changes do not change the variant.
    void setPlayerID(qint64 playerID) { m_playerID = playerID; }
    const QVQuaPlayerPtr& player() const { return m_player; }
    bool isMe() const { return m_isMe; }
    bool isUlvane() const { return m_isUlvane; }
    bool initialLoadDone() const { return m_initialLoadDone; }

    ProfileHeaderView* profileHeader() const { return m_profileHeader; }
    // Null for a block the variant does not show or that has no maker.
    ProfileBlockViewController* block(Block block) const { return m_blocks[block]; }
    // Null for a container the variant took away.
    QWidget* container(Block block) const { return m_containers[block]; }
    QWidget* titleBackground() const { return m_titleBackground; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* playerContainerView() const { return m_playerContainerView; }
    QScrollArea* scrollview() const { return m_scrollview; }
    QWidget* contentView() const { return m_contentView; }
    // How the content fits the window now.
    ProfileRules::ContentFit contentFit() const { return m_fit; }

    void updateContentPriorities();
    void updateTrainingPartners();
    void updateDisplay();
    // Sends the whole mask for the shown player, then reloads the record; failures go to the
    // window's error handler. `done` learns whether the server took it, unless the page is gone.
    void requestRelation(qint64 mask, const std::optional<QString>& message = std::nullopt,
                         std::function<void(bool sent)> done = {});
    // "3rd / 1254" in the user's locale; "not ranked / 1254)" for −1.
    static QString rankText(qint64 rank, qint64 playerCount);

    void viewWillAppear() override;
    void viewWillDisappear() override;
    QSize sizeHint() const override { return {1100, 760}; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBlock(Block block);
    void buildRobotColumn();
    void layoutContent();
    void store(const QVQuaPlayerPtr& player);
    void linkChanged(const Notification& notification);
    void chatMessageReceived(const Notification& notification);
    void playerChanged(const Notification& notification);
    void messagesRead(const Notification& notification);
    void duelHistoryUpdated(const Notification& notification);

    qint64 m_playerID = -1;
    QVQuaPlayerPtr m_player;
    bool m_isMe = false;
    bool m_isUlvane = false;
    bool m_initialLoadDone = false;
    ProfileRules::ContentFit m_fit;
    QWidget* m_titleBackground = nullptr;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_playerContainerView = nullptr;
    QScrollArea* m_scrollview = nullptr;
    QWidget* m_contentView = nullptr;
    ProfileHeaderView* m_profileHeader = nullptr;
    std::array<QPointer<ProfileBlockViewController>, blockCount> m_blocks{};
    std::array<QPointer<QWidget>, blockCount> m_containers{};
};

} // namespace qv
