#pragma once

#include "ui/shell/AccountPopup.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

namespace qv {

// A new account refused because its e-mail address is taken: offers to sign in with it instead.
class QVXAccountAlreadyExistViewController : public AccountPopup {
    Q_OBJECT
    // The opener sets the refused address; it travels on to the sign-in popup and is never shown here.
    Q_PROPERTY(QString email READ emailValue WRITE setEmailValue)
public:
    explicit QVXAccountAlreadyExistViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXAccountAlreadyExistViewController"); }

    const std::optional<QString>& email() const { return m_email; }
    void setEmail(const std::optional<QString>& email) { m_email = email; }
    // Run after No has closed the popup: the opener gives back what was typed with the address.
    void setNegativeHandler(std::function<void()> handler) { m_negativeHandler = std::move(handler); }

    void onBtnNegative();
    void onBtnPositive();

    QLabel* label1() const { return m_label1; }
    QLabel* label2() const { return m_label2; }
    QVXRoundedButton* btnNegative() const { return m_btnNegative; }
    QVXRoundedButton* btnPositive() const { return m_btnPositive; }

protected:
    void initView() override;

private:
    QString emailValue() const { return m_email.value_or(QString()); }
    void setEmailValue(const QString& email) { m_email = email; }

    std::optional<QString> m_email;
    std::function<void()> m_negativeHandler;
    QPointer<QLabel> m_label1;
    QPointer<QLabel> m_label2;
    QPointer<QVXRoundedButton> m_btnNegative;
    QPointer<QVXRoundedButton> m_btnPositive;
};

} // namespace qv
