#pragma once

#include "settings/ConventionScreenStack.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

#include <functional>

class QVBoxLayout;

namespace qv {

class QVXAccountConventionGroups;
class QVXAccountConventionMenuViewController;
class QVXAccountConventionSelectorViewController;

// The conventions page of the settings window, in bidding or card-play mode: one child at a time
// (menu, groups, selector, editor) over a back stack whose bottom is the menu. Children popped off
// the stack are released, except the menu, the selector and the groups list of the current profile.
class QVXAccountConventionsViewController : public QVXViewController {
    Q_OBJECT
public:
    using SpecsOpener = std::function<void(const QString& anchor)>;

    explicit QVXAccountConventionsViewController(QWidget* parent = nullptr);
    ~QVXAccountConventionsViewController() override;

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXAccountConventionsViewController"); }

    bool cardsMode() const { return m_cardsMode; }
    void setCardsMode(bool cards) { m_cardsMode = cards; }
    // The main screen's conventions page unless replaced.
    void setSpecsOpener(SpecsOpener opener) { m_specsOpener = std::move(opener); }

    void selectTab(int tab);
    void showViewController(QVXViewController* screen, bool addToStack);
    void showPrevious();

    QVXViewController* currentViewController() const { return m_stack.current(); }
    QList<QVXViewController*> stack() const { return m_stack.entries(); }
    QVXAccountConventionMenuViewController* menu() const { return m_menu; }
    QVXAccountConventionGroups* groupsMenu() const { return m_groupsMenu; }
    QVXAccountConventionSelectorViewController* selector() const { return m_selector; }

    QSize sizeHint() const override { return {560, 600}; }

protected:
    void initView() override;

private:
    void present(QVXViewController* screen, QVXViewController* previous);
    void setUpGroups(QVXAccountConventionGroups* groups);
    void openEditor(QVXAccountConventionGroups* groups);
    void openNewGroups();
    bool isKept(const QVXViewController* screen) const;

    bool m_cardsMode = false;
    SpecsOpener m_specsOpener;
    ConventionScreenStack<QVXViewController> m_stack;
    QVXAccountConventionMenuViewController* m_menu = nullptr;
    QVXAccountConventionGroups* m_groupsMenu = nullptr;
    QVXAccountConventionSelectorViewController* m_selector = nullptr;
    QVBoxLayout* m_content = nullptr;
};

} // namespace qv
