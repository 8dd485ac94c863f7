#pragma once

#include "ui/duels/QVXWaitingForPlayerViewController.h"
#include "ui/shell/PerPairSettingSetup.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

class QBoxLayout;
class QLabel;
class QListWidget;
class QStackedLayout;

namespace qv {

class QVXAvatarView;
class QVXRoundedButton;

// Invites the partner to partner training: the deal criteria to choose, the conventions that go
// with the invitation and a chat with the partner. Once the server has the invitation the left
// panel waits for the answer; an acceptance opens the table, a refusal goes back.
class QVXPerPairSettingViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXPerPairSettingViewController(const PerPairSettingSetup& setup, QWidget* parent = nullptr);
    ~QVXPerPairSettingViewController() override;

    QString screenClass() const override { return QStringLiteral("QVXPerPairSettingViewController"); }

    void play();
    void showWaiting(const CreateChallengeResult& challenge);
    void updateFromSettings();
    // A row chosen in the criteria table (-1 for none).
    void selectRow(int row);
    // The partner's answer, as the message manager posts it.
    void challengeAccepted(const QVariantMap& userInfo);
    void challengeDeclined(const QVariantMap& userInfo);

    void viewDidAppear() override;

    const DealSettingsPtr& settings() const { return m_settings; }
    int selectedIndex() const { return m_selectedIndex; }
    bool isWaiting() const { return m_createChallengeResult.has_value(); }
    // The challenge being waited for, once waiting.
    const std::optional<CreateChallengeResult>& createChallengeResult() const {
        return m_createChallengeResult;
    }
    QVXWaitingForPlayerViewController* waitingViewController() const { return m_waiting; }
    QLabel* screenTitle() const { return m_screenTitle; }
    QLabel* profileLabel() const { return m_profileLabel; }
    QLabel* profileDescrLabel() const { return m_profileDescrLabel; }
    QListWidget* tableView() const { return m_tableView; }
    QVXRoundedButton* inviteButton() const { return m_inviteButton; }
    QVXAvatarView* avatar() const { return m_avatar; }
    QWidget* chatView() const { return m_chatView; }

    // Narrower than this, the chat goes under the criteria: three columns would not fit.
    static constexpr int kThreeColumnsWidth = 760;

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeColumns();
    // Whether an answer is about this invitation: this partner and, while waiting, the challenge.
    bool concernsThisInvitation(const QVariantMap& userInfo) const;
    void reloadRows();
    void fitRows();

    PerPairSettingSetup m_setup;
    DealSettingsPtr m_settings;
    std::optional<CreateChallengeResult> m_createChallengeResult;
    QPointer<QVXWaitingForPlayerViewController> m_waiting;
    int m_selectedIndex = -1;
    QLabel* m_screenTitle = nullptr;
    QLabel* m_profileLabel = nullptr;
    QLabel* m_profileDescrLabel = nullptr;
    QLabel* m_tableViewTitle = nullptr;
    QVXAvatarView* m_avatar = nullptr;
    QVXRoundedButton* m_inviteButton = nullptr;
    QWidget* m_leftView = nullptr;
    QStackedLayout* m_leftStack = nullptr;
    QWidget* m_chatView = nullptr;
    QBoxLayout* m_rightColumns = nullptr;
    QWidget* m_columnsSeparator = nullptr;
    QWidget* m_rowsSeparator = nullptr;
    QListWidget* m_tableView = nullptr;
};

} // namespace qv
