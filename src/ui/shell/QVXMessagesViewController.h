#pragma once

#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

class QVXNotificationsViewController;

// The notifications screen of the main screen: its title and the list.
class QVXMessagesViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXMessagesViewController(QWidget* parent = nullptr);

    QVXNotificationsViewController* tvc() const { return m_tvc; }
    QLabel* titleLabel() const { return m_titleLabel; }

    void viewWillAppear() override;
    QSize sizeHint() const override { return {700, 500}; }

protected:
    void initView() override;

private:
    QLabel* m_titleLabel = nullptr;
    QVXNotificationsViewController* m_tvc = nullptr;
};

} // namespace qv
