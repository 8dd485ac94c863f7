#pragma once

#include "platform/ActivityToken.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

#include <QLabel>

namespace qv {

// The welcome screen of a machine with no account to sign in with: "do you have an account?",
// then the two offers of a newcomer, each signing in with the trial account it was given or with a
// new one the server makes, which the other offer then uses as well.
class QVXIntroViewController : public QVXViewController {
    Q_OBJECT
    // Set by the window controller before the screen shows; an invalid value is absent.
    Q_PROPERTY(QVariant pseudo READ pseudoValue WRITE setPseudoValue)
    Q_PROPERTY(QVariant password READ passwordValue WRITE setPasswordValue)
public:
    enum class IntroType { question = 0, noAccount = 1 };

    explicit QVXIntroViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXIntroViewController"); }

    const std::optional<QString>& pseudo() const { return m_pseudo; }
    void setPseudo(const std::optional<QString>& v) { m_pseudo = v; }
    const std::optional<QString>& password() const { return m_password; }
    void setPassword(const std::optional<QString>& v) { m_password = v; }

    void showIntroType(IntroType type);
    void onLogin();
    void onNoAccount();
    void onCancel();
    void onPlay();
    void onLearn();

    QLabel* messageLabel() const { return m_messageLabel; }
    QVXRoundedButton* btn1() const { return m_btn1; }
    QVXRoundedButton* btn2() const { return m_btn2; }
    QVXRoundedButton* cancelBtn() const { return m_cancelBtn; }

protected:
    void initView() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVariant pseudoValue() const { return m_pseudo ? QVariant(*m_pseudo) : QVariant(); }
    void setPseudoValue(const QVariant& v);
    QVariant passwordValue() const { return m_password ? QVariant(*m_password) : QVariant(); }
    void setPasswordValue(const QVariant& v);
    // Signs in for an offer, then runs next with the overlay still shown.
    // The next step takes over the overlay's hold once signed in.
    using Signed = std::function<void(ActivityToken)>;
    void signInForOffer(Signed next);
    void connectWith(const QString& pseudo, const QString& password, ActivityToken busy, Signed next);
    void startFirstDeal(ActivityToken busy);

    std::optional<QString> m_pseudo;
    std::optional<QString> m_password;
    QPointer<QLabel> m_logo;
    QPointer<QLabel> m_messageLabel;
    QPointer<QVXRoundedButton> m_btn1;
    QPointer<QVXRoundedButton> m_btn2;
    QPointer<QWidget> m_buttonsBgView;
    QPointer<QVXRoundedButton> m_cancelBtn;
};

} // namespace qv
