#pragma once

#include "ui/shell/AccountPopup.h"

#include <QPointer>
#include <QVariant>

#include <functional>

namespace qv {

// Asks, once an e-mail address has been given, which e-mails the player wants: the newsletter
// (with the end-of-period report) and commercial e-mails. Both start unticked.
class QVXOptinViewController : public AccountPopup {
    Q_OBJECT
    // Callers that create the popup by name hand their continuation through this.
    Q_PROPERTY(QVariant dismissHandler READ dismissHandlerValue WRITE setDismissHandlerValue)
public:
    explicit QVXOptinViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXOptinViewController"); }

    void setDismissHandler(std::function<void()> handler) { m_dismissHandler = std::move(handler); }

    void onValidate();
    // The radio images follow the choices.
    void updateToggles();
    QString radioImageName(int toggle) const { return toggle == 1 ? m_radio1 : m_radio2; }

    QVXRoundedButton* toggle1() const { return m_toggle1; }
    QVXRoundedButton* toggle2() const { return m_toggle2; }
    QVXRoundedButton* btn() const { return m_btn; }

    QVariant dismissHandlerValue() const { return QVariant::fromValue(m_dismissHandler); }
    void setDismissHandlerValue(const QVariant& value) {
        m_dismissHandler = value.value<std::function<void()>>();
    }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVXRoundedButton* makeToggle(const QString& name, const QString& title);
    // As tall as the wrapped title, never lower than the image.
    void layoutToggles();

    std::function<void()> m_dismissHandler;
    QString m_radio1;
    QString m_radio2;
    QPointer<QVXRoundedButton> m_toggle1;
    QPointer<QVXRoundedButton> m_toggle2;
    QPointer<QVXRoundedButton> m_btn;
};

} // namespace qv
