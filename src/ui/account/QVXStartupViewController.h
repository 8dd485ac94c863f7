#pragma once

#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>
#include <QTimer>

#include <QLabel>

namespace qv {

// The first screen of every launch: the logo and a spinner while it signs in with the first stored
// account of the targeted server, once the keyring has answered. Every way out goes through the
// window controller: the main screen, the intro screen or the sign-in screen.
class QVXStartupViewController : public QVXViewController {
    Q_OBJECT
public:
    static constexpr int kFacebookFallbackMs = 10000;
    static constexpr int kDelayMs = 100;

    explicit QVXStartupViewController(QWidget* parent = nullptr);
    ~QVXStartupViewController() override;

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXStartupViewController"); }

    void viewDidAppear() override;
    void viewWillDisappear() override;
    // The sign-in screen, forced, without a message.
    void openLogin();

    QVXActivityIndicator* activityIndicator() const { return m_activityIndicator; }
    bool startedFacebookLogin() const { return m_startedFacebookLogin; }
    // Tests shorten them.
    void setFacebookFallback(int ms) { m_timer.setInterval(ms); }
    void setDelay(int ms) { m_delayTimer.setInterval(ms); }
    const QTimer& timer() const { return m_timer; }

protected:
    void initView() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void autoSignIn();
    void signInWithPassword(const std::optional<QString>& login, const std::optional<QString>& password);
    void signInWithFacebook();
    void signInWithApple(const std::optional<QString>& appleUserID);
    // Runs fn after the delay, unless the screen leaves first.
    void afterDelay(std::function<void()> fn);
    void signedIn(bool success, const std::optional<QString>& login, const std::optional<QString>& password);

    QPointer<QLabel> m_logo;
    QPointer<QVXActivityIndicator> m_activityIndicator;
    bool m_startedFacebookLogin = false;
    bool m_shown = false;
    QTimer m_timer;
    QTimer m_delayTimer;
    std::function<void()> m_delayed;
};

} // namespace qv
