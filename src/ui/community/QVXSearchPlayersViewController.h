/*
 * Declares a page that stacks a title label over an embedded search kit. Both pointers stay null
 * until initView has run, so the accessors give null before the view is loaded.
 */
#pragma once

#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

class QVXSearchKitViewController;

// The "Search user" page: a title over the player search, without its source buttons.
class QVXSearchPlayersViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXSearchPlayersViewController");

    explicit QVXSearchPlayersViewController(QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }
    void viewDidAppear() override;

    QLabel* titleLabel() const { return m_titleLabel; }
    QVXSearchKitViewController* kitSearch() const { return m_kitSearch; }

    QSize sizeHint() const override { return {800, 600}; }

protected:
    void initView() override;

private:
    // Both widgets are Qt children of the page, which deletes them.
    QLabel* m_titleLabel = nullptr;
    QVXSearchKitViewController* m_kitSearch = nullptr;
};

} // namespace qv
