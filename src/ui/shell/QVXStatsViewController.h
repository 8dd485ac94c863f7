#pragma once

#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/QVXViewController.h"

#include <QTimer>

class QLabel;
class QPlainTextEdit;

namespace qv {

class QVXRoundedButton;

// The developer report of the request statistics, or the tail of the log, refreshed while shown.
class QVXStatsViewController : public QVXViewController, public QVXTintedSegmentedControlDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kLogBytes = 100000;

    explicit QVXStatsViewController(QWidget* parent = nullptr);
    ~QVXStatsViewController() override;

    void update();
    void timerTick();
    void didLog();
    void onMail();
    // The report mail's address: recipient, subject and body percent-encoded.
    static QUrl mailAddress(const QString& recipient, const QString& subject, const QString& body);
    void segmentedValueChanged(QVXTintedSegmentedControl* control) override;

    QPlainTextEdit* textView() const { return m_textView; }
    QVXTintedSegmentedControl* segmentedControl() const { return m_segmentedControl; }
    QTimer& timer() { return m_timer; }

    void viewWillAppear() override;
    void viewWillDisappear() override;
    QSize sizeHint() const override { return {700, 500}; }

protected:
    void initView() override;

private:
    QLabel* m_titleLabel = nullptr;
    QPlainTextEdit* m_textView = nullptr;
    QVXTintedSegmentedControl* m_segmentedControl = nullptr;
    QVXRoundedButton* m_mailButton = nullptr;
    QTimer m_timer;
};

} // namespace qv
