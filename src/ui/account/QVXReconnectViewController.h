#pragma once

#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

#include <optional>

class QLabel;
class QSpacerItem;

namespace qv {

// Shown instead of the sign-in screen when the session ended with a message and the stored account
// has no password of its own: the message, a button that signs in again with the stored account,
// and the contact link.
class QVXReconnectViewController : public QVXViewController {
    Q_OBJECT
    // The sign-in road hands the message over by name.
    Q_PROPERTY(QString message READ messageValue WRITE setMessageValue)
public:
    explicit QVXReconnectViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXReconnectViewController"); }

    const std::optional<QString>& message() const { return m_message; }
    void setMessage(const std::optional<QString>& message) { m_message = message; }
    QString messageValue() const { return m_message.value_or(QString()); }
    void setMessageValue(const QString& message) {
        m_message = message.isEmpty() ? std::nullopt : std::optional<QString>(message);
    }

    void onConnect();
    void onContactUs();

    QLabel* label() const { return m_label; }
    QVXRoundedButton* btn() const { return m_btn; }
    QVXRoundedButton* contactUsBtn() const { return m_contactUsBtn; }
    // The button's offset from the centre: 0 without a message.
    int btnCenterY() const { return m_btnCenterY; }

protected:
    void initView() override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_message;
    int m_btnCenterY = 0;
    QPointer<QLabel> m_label;
    QPointer<QVXRoundedButton> m_btn;
    QPointer<QVXRoundedButton> m_contactUsBtn;
};

} // namespace qv
