#pragma once

#include "records/QVMessage.h"
#include "ui/kit/AttributedText.h"
#include "ui/shell/QVXViewController.h"

#include <QDateTime>
#include <QList>
#include <QUrl>

#include <optional>

class QListWidget;

namespace qv {

class NoResultViewX;

// The service's messages to the player, newest first; showing them marks them read, and a click
// on a row performs the message's action.
class QVXNotificationsViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXNotificationsViewController(QWidget* parent = nullptr);
    ~QVXNotificationsViewController() override;

    bool displayFullMessage = true;
    bool shouldSetMessageRead = true;

    static QFont messageTitleFont();
    static QFont messageFont();
    static AttributedText textForMessage(const QVMessage& message);
    // Today's dates as the time, others as the day ("dd MMM" in France, else "MMM dd").
    static QString dateString(const QDateTime& date, const QDateTime& now, bool french);

    void update();
    void setMessageRead();
    void reloadData();
    const std::optional<QList<QVMessagePtr>>& messages() const { return m_messages; }
    QListWidget* tableView() const { return m_table; }
    NoResultViewX* placeholder() const { return m_placeholder; }
    bool isLoading() const { return m_loading; }
    // Clicks on a row as the user would.
    void clickRow(int row);

    void viewWillAppear() override;
    QSize sizeHint() const override { return {700, 500}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

    // The page a message shows in its row: its short address, when it is http or https.
    static std::optional<QUrl> webPageOf(const QVMessage& message);

private:
    void fitRows();
    void replaceMessages(const std::optional<QList<QVMessagePtr>>& messages);

    std::optional<QList<QVMessagePtr>> m_messages;
    QListWidget* m_table = nullptr;
    NoResultViewX* m_placeholder = nullptr;
    bool m_loading = true;
};

} // namespace qv
