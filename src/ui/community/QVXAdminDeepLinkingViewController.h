#pragma once

#include "ui/shell/QVXViewController.h"

#include <QJsonObject>

class QLabel;
class QTextEdit;

namespace qv {

class QVDynamicLinkManager;
class QVXRoundedButton;

// Developer tool for the install-attribution link: shows the link file's link and what the
// attribution service answers for it, sends that answer to the game server again, or forgets that
// it was sent.
class QVXAdminDeepLinkingViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXAdminDeepLinkingViewController");

    explicit QVXAdminDeepLinkingViewController(QVDynamicLinkManager& manager, QWidget* parent = nullptr);

    // Registers the screen and shows the developer popup's way to it while a link file exists.
    static void registerScreen();

    QString screenClass() const override { return kScreenClass; }
    QSize sizeHint() const override { return {560, 460}; }

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* linkLabel() const { return m_linkLabel; }
    QLabel* dataLabel() const { return m_dataLabel; }
    QTextEdit* dataTextView() const { return m_dataTextView; }
    QVXRoundedButton* btnClose() const { return m_btnClose; }
    QVXRoundedButton* btnSend() const { return m_btnSend; }
    QVXRoundedButton* btnReset() const { return m_btnReset; }

    void onClose();
    void onSend();
    void onReset();

protected:
    void initView() override;

private:
    void showAnswer(const QJsonObject& data);

    QVDynamicLinkManager& m_manager;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_linkLabel = nullptr;
    QLabel* m_dataLabel = nullptr;
    QTextEdit* m_dataTextView = nullptr;
    QVXRoundedButton* m_btnClose = nullptr;
    QVXRoundedButton* m_btnSend = nullptr;
    QVXRoundedButton* m_btnReset = nullptr;
};

} // namespace qv
