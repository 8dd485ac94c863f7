/*
 * Declares a navigation panel that takes over the screens handed to it. A shown screen becomes a
 * child of the content area and is deleted once it is neither current nor stacked, so callers
 * should not hold on to bare pointers.
 */
#pragma once

#include "ui/shell/QVXViewController.h"

#include <QLabel>
#include <QList>
#include <QPointer>

class QLabel;

namespace qv {

class QVXRoundedButton;

// A stack of screens inside one panel: a title line, a back button and the content area.
class QVXNavigationViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXNavigationViewController(QWidget* parent = nullptr);
    ~QVXNavigationViewController() override;

    void showViewController(QVXViewController* screen, bool addToStack = true, bool widthFixed = false);
    void showControllerWithCurrentRemove(QVXViewController* screen);
    void addCurrentViewControllerToStack();
    void showPrevious();
    void clearStack();
    void clean();
    QVXViewController* getCurrentViewController() const { return m_current; }
    QVXViewController* getPreviousViewController() const;
    bool screenIsDuels() const;
    void setTitle(const QString& title);
    QList<QVXViewController*> stack() const;

    QWidget* contentView() const { return m_contentView; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QVXRoundedButton* backButton() const { return m_backButton; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    QSize sizeHint() const override { return {700, 500}; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void postNavState();
    void updateNavButtons(bool previous);
    void place(QVXViewController* screen, bool widthFixed);
    void detachCurrent();
    void retire(QVXViewController* screen);

    // Screens to return to, the last entry being the next one shown by showPrevious.
    QList<QPointer<QVXViewController>> m_stack;
    QPointer<QVXViewController> m_current;
    // Width mode given to place() for the current screen, kept so that a resize applies the same
    // one.
    bool m_currentFixed = false;
    QPointer<QWidget> m_contentView;
    QPointer<QLabel> m_titleLabel;
    QPointer<QVXRoundedButton> m_backButton;
    // Hidden parent for screens that are off display, whether stacked or about to be deleted.
    QPointer<QWidget> m_shelf;
};

} // namespace qv
