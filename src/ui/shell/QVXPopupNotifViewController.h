#pragma once

#include "records/QVMessage.h"
#include "ui/kit/AttributedText.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

class QLabel;

namespace qv {

class QVXMultilineTextField;
class QVXRoundedButton;

// A message of the service shown as a popup: a coloured header with its icon and title, the
// formatted body, a close button and an action button. Loading marks the message read at once,
// on the server and locally. The message is read once, when the view loads.
class QVXPopupNotifViewController : public QVXViewController {
    Q_OBJECT
    Q_PROPERTY(QVMessagePtr message READ message WRITE setMessage)
public:
    explicit QVXPopupNotifViewController(QWidget* parent = nullptr);

    static void registerScreens();
    QString screenClass() const override { return QStringLiteral("QVXPopupNotifViewController"); }

    QVMessagePtr message() const { return m_message; }
    void setMessage(const QVMessagePtr& message) { m_message = message; }

    // The body's marked-up text at size 13, centred as a whole; empty when there is none.
    static AttributedText bodyText(const std::optional<QString>& richBody);

    QWidget* topBg() const { return m_topBg; }
    QLabel* headerIcon() const { return m_headerIcon; }
    QVXMultilineTextField* headerTitle() const { return m_headerTitle; }
    QVXMultilineTextField* bodyLabel() const { return m_bodyLabel; }
    QVXRoundedButton* closeBtn() const { return m_closeBtn; }
    QVXRoundedButton* actionBtn() const { return m_actionBtn; }
    QColor headerColor() const { return m_headerColor; }
    // The header's colour before the message sets it.
    static QColor layoutHeaderColor();

    void onClose();
    void onAction();

    QSize sizeHint() const override;

protected:
    void initView() override;

private:
    QVMessagePtr m_message;
    QColor m_headerColor;
    QWidget* m_topBg = nullptr;
    QLabel* m_headerIcon = nullptr;
    QVXMultilineTextField* m_headerTitle = nullptr;
    QVXMultilineTextField* m_bodyLabel = nullptr;
    QVXRoundedButton* m_closeBtn = nullptr;
    QVXRoundedButton* m_actionBtn = nullptr;
};

} // namespace qv
