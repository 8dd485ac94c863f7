#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace qv {

class GameSideBarViewController;
class GameTableLink;
class QVXRoundedButton;

// The side bar on the right of the card table: the content area above a strip of tab buttons
// (Game, Settings, Chat) or, for a watched or trial table without a partner, one Quit/Close button.
// Tabs keep their state: switching only moves their views in and out of the content area.
class GameSideBarContainerViewController : public QWidget {
    Q_OBJECT
public:
    enum class Layout { Full, Reduced, QuitOnly };
    static constexpr int kRobotID = -2;
    static constexpr int kStripHeight = 56;
    static constexpr int kQuitStripHeight = 45;

    static Layout layoutFor(bool isViewer, bool isTrial, bool hasPartner);
    // The Chat tab's conversation with the partner, installed by the chat screens.
    using ChatFactory = std::function<QWidget*(qint64 partnerID, const QString& partnerPseudo)>;
    static void setChatFactory(ChatFactory factory);

    explicit GameSideBarContainerViewController(QWidget* parent = nullptr);

    void setParentController(GameTableLink* link) { m_link = link; }
    GameTableLink* parentController() const { return m_link; }
    void setup();
    void selectTab(int tab);
    void gameSelected() { selectTab(0); }
    void settingsSelected() { selectTab(1); }
    void chatSelected() { selectTab(2); }
    void showViewController(QWidget* content);
    void updateFrame();

    Layout layout() const { return m_layout; }
    GameSideBarViewController* gameSideBar() const { return m_gameSideBar; }
    QWidget* chat() const { return m_chat; }
    QWidget* getMenuView() const { return m_menuView; }
    QWidget* getContentView() const { return m_contentView; }
    QWidget* separator() const { return m_separator; }
    QList<QVXRoundedButton*> tabButtons() const;
    QVXRoundedButton* closeButton() const { return m_closeButton; }

    QSize sizeHint() const override { return {340, 720}; }
    QSize minimumSizeHint() const override { return {240, 400}; }

private:
    QVXRoundedButton* addTab(int tag, const QString& image, const QString& titleKey, bool tinted);

    GameTableLink* m_link = nullptr;
    Layout m_layout = Layout::Full;
    GameSideBarViewController* m_gameSideBar = nullptr;
    QPointer<QWidget> m_chat;
    QWidget* m_menuView = nullptr;
    QWidget* m_contentView = nullptr;
    QWidget* m_separator = nullptr;
    QVXRoundedButton* m_closeButton = nullptr;
};

} // namespace qv
