#pragma once

#include "community/CommunityMenu.h"
#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QPointer>

class QLabel;
class QScrollArea;

namespace qv {

class QVXCommunityMenuCell;

// The community page: a menu of the live counters on the left, the list chosen in it on the right.
class QVXCommunityViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXCommunityViewController");
    static constexpr int kMenuWidth = 260;

    explicit QVXCommunityViewController(QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }

    QVXViewController* currentViewController() const { return m_currentViewController; }
    int selectedRowIndex() const { return m_selectedRowIndex; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QScrollArea* menuView() const { return m_menuView; }
    QWidget* contentView() const { return m_contentView; }
    QVXCommunityMenuCell* menuCell(int row) const { return m_cells.value(row); }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // A click on a menu row; rows that open nothing are ignored.
    void selectRow(int row);
    void selectTab(int row);
    void showViewController(QVXViewController* controller);
    void updateContentFrame(bool animate);
    // Makes every menu row again, reading the counters anew.
    void reloadData();

    QSize sizeHint() const override { return {1000, 700}; }

protected:
    void initView() override;

private:
    CommunityMenu::Counters counters() const;

    QPointer<QVXViewController> m_currentViewController;
    int m_selectedRowIndex = 0;
    QLabel* m_titleLabel = nullptr;
    QScrollArea* m_menuView = nullptr;
    QWidget* m_contentView = nullptr;
    QWidget* m_horizontalSeparator = nullptr;
    QWidget* m_verticalSeparator = nullptr;
    QList<QVXCommunityMenuCell*> m_cells;
};

} // namespace qv
