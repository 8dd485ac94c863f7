#pragma once

#include "live/LiveBarRules.h"
#include "ui/live/QVXTVViewController.h"
#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QPointer>

#include <array>
#include <functional>

class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

namespace qv {

class LiveBarButton;
class LiveBarHost;

// The live viewer's side bar: the tab buttons and the container that shows the tabs' panels, the
// comments on top of at most one other panel. The viewer sets its host before the view loads,
// forwards its own appearance calls, and calls tableLoaded after each load of a table.
class QVXTVBarViewController : public QVXViewController {
    Q_OBJECT
public:
    // Makes the panels of the comments, settings and debug tabs.
    using PanelFactory = std::function<QVXTVViewController*(int tag)>;

    static constexpr int kOptionalGap = 1;
    static constexpr int kIconButtonWidth = 44;
    // The icon tabs' width where the titles need the room.
    static constexpr int kCompactIconButtonWidth = 32;

    explicit QVXTVBarViewController(QWidget* parent = nullptr);
    ~QVXTVBarViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTVBarViewController"); }

    LiveBarHost* coreVC() const { return m_coreVC; }
    void setCoreVC(LiveBarHost* host) { m_coreVC = host; }
    // Without one, those tabs show a placeholder panel.
    void setPanelFactory(PanelFactory factory) { m_panelFactory = std::move(factory); }

    // ---- Called by the viewer ----

    // After every load of a table's events: the first picks the opening tab, later ones tell the
    // open panels to reload (kNotifQVTVReload, then kNotifQVTVVideoIDChanged).
    void tableLoaded();
    void refreshPanel();
    void refreshDebugPanel();

    // ---- Called by the panels ----

    // The tab buttons stay disabled while a panel loads; the dimming follows at the next updateButtons.
    void setButtonsEnabled(bool enabled);

    // ---- Tabs ----

    void updateButtons();
    void updateOptionalButtons();
    // A tag outside 0 to 7 changes nothing but the buttons' look.
    void selectTab(int tag);

    LiveBarButton* button(QVXTVBarBtnTags tag) const { return m_buttons[size_t(tag)]; }
    // The seven buttons styled together (not the other-table one).
    const QList<LiveBarButton*>& buttons() const { return m_styled; }
    // The gap in front of an optional button (ranking, other table, debug).
    int gapBefore(QVXTVBarBtnTags tag) const;
    QWidget* containerView() const { return m_containerView; }
    QVXTVViewController* currentViewController() const { return m_current; }
    QVXTVViewController* commentsViewController() const { return m_comments; }
    int currentTabIndex() const { return m_state.currentTabIndex; }
    bool isInitialized() const { return m_initialized; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void viewDidDisappear() override;

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVXTVViewController* makePanel(int tag);
    void attach(QVXTVViewController* panel);
    void release(QPointer<QVXTVViewController>& panel);
    void layoutContainer();
    void setOptional(QVXTVBarBtnTags tag, QSpacerItem* gap, QHBoxLayout* row, bool shown);
    void fitTitles();
    void onButton();

    LiveBarHost* m_coreVC = nullptr;
    PanelFactory m_panelFactory;
    std::array<LiveBarButton*, 8> m_buttons{};
    QList<LiveBarButton*> m_styled;
    QSpacerItem* m_rankingGap = nullptr;
    QSpacerItem* m_otherTableGap = nullptr;
    QSpacerItem* m_debugGap = nullptr;
    QHBoxLayout* m_tabsRow = nullptr;
    QHBoxLayout* m_toolsRow = nullptr;
    QWidget* m_containerView = nullptr;
    QVBoxLayout* m_containerLayout = nullptr;
    QPointer<QVXTVViewController> m_current;
    QPointer<QVXTVViewController> m_comments;
    LiveBarState m_state;
    bool m_initialized = false;
    bool m_debug = false;
};

} // namespace qv
