#pragma once

#include "game/RobotAdvice.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

class QLabel;

namespace qv {

class QVXActivityIndicator;
class QVXRoundedButton;

// What the advice popup asks of the table side that opened it.
class AdviceOwner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // How the advice is asked of the server.
    virtual RobotAdvice::Request adviceRequest() const = 0;
    virtual void adviceFailed(const QString& message) = 0;
    virtual void dismissAdvice(const std::function<void()>& completion) = 0;
    virtual void playBidAdvice(const QVBid& bid) = 0;
    virtual void playCardAdvice(const Card& card) = 0;
};

// The robot's advice popup: asks the server, waits with a spinner and a watchdog, shows the advised
// bid or card and lets the user play it or refuse it. It holds the table's side weakly.
class QVXUlvaneAdviceViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXUlvaneAdviceViewController");

    QVXUlvaneAdviceViewController(bool isBids, qint64 currentPlayer, DealPtr deal, AdviceOwner* parentVC,
                                  QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }
    QSize sizeHint() const override;

    void viewWillAppear() override;
    void viewWillDisappear() override;

    void receivedAdviceWithAdvice(const QString& advice);
    void onRefuse();
    void onPlay();

    RobotAdvice& request() { return m_request; }
    bool isBids() const { return m_request.isBids(); }
    qint64 currentPlayer() const { return m_request.currentPlayer(); }
    QVXRoundedButton* btn1() const { return m_btn1; }
    QVXRoundedButton* btn2() const { return m_btn2; }
    QLabel* label2() const { return m_label2; }
    QWidget* adviceView() const { return m_adviceView; }

protected:
    void initView() override;

private:
    void showAdvice();
    void reportAdviceUnavailable();
    void dismissWithCompletion(std::function<void()> completion);
    void playAdvice();

    RobotAdvice m_request;
    QPointer<AdviceOwner> m_parentVC;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QWidget* m_adviceView = nullptr;
    QVXActivityIndicator* m_indicator = nullptr;
    QVXRoundedButton* m_btn1 = nullptr;
    QVXRoundedButton* m_btn2 = nullptr;
};

} // namespace qv
