/*
 * Declares a screen controller that is both the data source and the delegate of its own table, and
 * the delegate of its segmented controls. Callers can store a federation flag, an initial type and
 * options before the screen is shown; selectRanking and reloadAroundPlayer act on a screen that
 * already exists. Pages are asked for through loadRankingPage and come back to pageLoaded with a
 * generation number, which ties each reply to the reload it belongs to. The table reports back
 * through the delegate overrides, which is how the floating buttons are refreshed once cells are
 * loaded. QVXViewController must stay first among the bases, because moc expects the
 * QObject-derived class there.
 */
#pragma once

#include "records/MainRankingData.h"
#include "records/QVRankings.h"
#include "server/Error.h"
#include "shell/PagedWindow.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/RankingsScreen.h"

#include <QPointer>

#include <optional>

class QLabel;
class QPushButton;

namespace qv {

class QVXClickView;
class QVXPopupBasic;
class QVXTableView;
class QVXURLAvatarView;

// The main rankings: one ranking type at a time in a paged table opened around the player, with
// the type selector, period and filter segments, a legend and the buttons back to the top and to
// the player's own row.
class QVXRankingsViewController : public QVXViewController,
                                  public QVXTableViewDataSource,
                                  public QVXTableViewDelegate,
                                  public QVXTintedSegmentedControlDelegate {
    Q_OBJECT
public:
    // A control placed with this height and the top below ends at 5 + 30 = 35 pixels.
    static constexpr int kSegmentedControlHeight = 30;
    static constexpr int kSegmentedControlTop = 5;
    static constexpr int kColumnWidth = 900;
    static constexpr int kPlayerButtonSide = 50;

    // How the screen places its column and the player button in a parent W wide.
    struct Layout {
        // The order of these two fields matters: m_layout is brace-initialised by position, so
        // swapping them would exchange the values without a compile error.
        int selectorWidth;
        int avatarTrailing;
        // Compares both fields, and would take in a field added later, so a layout can be checked
        // against the current one as a whole.
        bool operator==(const Layout&) const = default;
    };
    // Static, so a layout can be worked out from two numbers without building the controller or
    // its widgets.
    static Layout layoutFor(int parentWidth, int avatarHeight);

    explicit QVXRankingsViewController(QWidget* parent = nullptr);
    ~QVXRankingsViewController() override;

    static void registerScreen();
    static QString getRankingTypeStrWithType(int type);
    static inline const QString kScreenClass = RankingsScreen::kScreenClass;
    QString screenClass() const override { return kScreenClass; }
    bool readsAgainWhenServerBack() const override { return true; }

    // Stores the flag and nothing more: no reload starts here, so rows already loaded are not
    // changed by the call.
    void setFederalTournamentsRanking(bool federation) { m_federal = federation; }
    void setInitialTypeWithType(const QString& type);
    void setInitialOptionsWithOptions(const QString& options) { m_options = options; }

    // Tests pick the machine's country; otherwise the locale's.
    void setMachineCountry(const QString& code) { m_machineCountry = code; }

    bool federalTournamentsRanking() const { return m_federal; }
    QVRankings currentRanking() const { return m_currentRanking; }
    QString options() const { return m_options; }
    MainRankingDataPtr data() const { return m_data; }
    qint64 currentOffset() const { return m_currentOffset; }
    qint64 myPlayerRowIndex() const { return m_myPlayerRowIndex; }

    void selectRanking(QVRankings type, bool reload);
    QString buildOptions() const;
    void updatePointsMessage();
    void showRankingTypeMenu();
    void reloadAroundPlayer();
    void toTop();
    void scrollToPlayerRow();
    void updateFloatingButtons();
    void windowDidResize();
    // Room for the widest country name of the rows loaded, with its flag.
    int countryNamesWidth() const;
    void updateColumnWidths();

    QVXTableView* tableView() const { return m_tableView; }
    QVXTintedSegmentedControl* periodSegmentedControl() const { return m_period; }
    QVXTintedSegmentedControl* filterSegmentedControl() const { return m_filter; }
    QLabel* selectorLabel() const { return m_selectorLabel; }
    QLabel* selectorImageView() const { return m_selectorImage; }
    QVXClickView* selectorView() const { return m_selectorView; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QWidget* messageBgView() const { return m_messageBg; }
    QLabel* legendLabel() const { return m_legendLabel; }
    QVXURLAvatarView* avatarBtn() const { return m_avatarBtn; }
    QPushButton* toTopBtn() const { return m_toTopBtn; }
    bool playerButtonEnabled() const { return m_playerButtonEnabled; }
    Layout currentLayout() const { return m_layout; }
    // Null when no menu exists, including after the popup has been destroyed, so test the result
    // before using it.
    QVXPopupBasic* typeMenu() const { return m_menu; }

    void viewWillAppear() override;
    void viewDidAppear() override;

    // Table data source and delegate.
    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override { updateFloatingButtons(); }
    bool shouldSelectRow(QVXTableView*, qint64) override;
    void tableViewSelectionDidChange(QVXTableView* tableView) override;
    void segmentedValueChanged(QVXTintedSegmentedControl* control) override;

    // Only a hint, 100 pixels wider than kColumnWidth; a parent layout may still give the screen
    // another width.
    QSize sizeHint() const override { return {1000, 700}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;
    // Qt calls this only for objects on which this controller was installed as a filter; returning
    // true stops the event from reaching the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerRankingKeys();
    void loadRankingPage(qint64 offset, qint64 count, PagedWindow::Completion completion);
    // The generation is the one passed along with the request, not the current one. For example, a
    // page asked at 4 that arrives after a reload has moved m_generation to 5 is out of date.
    void pageLoaded(const MainRankingDataPtr& page, const ErrorPtr& error, quint64 generation,
                    const PagedWindow::Completion& completion);
    void updateLegend(qint64 players);
    void showMessage(bool shown);
    void showPlayerButton(bool shown);
    void enablePlayerButton(bool enabled);
    void updatePlayerButtonImage();
    void placeFloatingButtons();
    int gutterWidth() const;
    QString machineCountry() const;
    QString myCountryCode() const;
    QString typeLabel(QVRankings type) const;
    QPixmap typeImage(QVRankings type) const;
    qint64 ownRowIndexIn(const MainRankingDataPtr& page) const;

    bool m_federal = false;
    QVRankings m_currentRanking = QVRankings::PTS_QV;
    QString m_options;
    MainRankingDataPtr m_data;
    // Unset means that no player is known, so no id value, not even 0, has to be reserved for that
    // case.
    std::optional<qint64> m_myPlayerID;
    // Starts at -1, as does the row index below, so that "not known yet" cannot be confused with
    // the first row, 0.
    qint64 m_currentOffset = -1;
    qint64 m_myPlayerRowIndex = -1;
    std::optional<QString> m_machineCountry;
    // Bumped by every reload, so that a page asked before it changes nothing on the screen.
    quint64 m_generation = 0;
    // Shown and enabled are kept apart: the button starts as not shown but enabled, and changing
    // one flag does not imply the other.
    bool m_playerButtonShown = false;
    bool m_playerButtonEnabled = true;
    // Starting values until a layout is computed: selectorWidth 780 and avatarTrailing 10.
    Layout m_layout{780, 10};

    // This pointer and the widget pointers below start null, and the public accessors return them
    // unchecked.
    QWidget* m_column = nullptr;
    QLabel* m_titleLabel = nullptr;
    QVXClickView* m_selectorView = nullptr;
    QLabel* m_selectorLabel = nullptr;
    QLabel* m_selectorImage = nullptr;
    QLabel* m_selectorArrow = nullptr;
    QVXTintedSegmentedControl* m_period = nullptr;
    QVXTintedSegmentedControl* m_filter = nullptr;
    QWidget* m_messageBg = nullptr;
    QLabel* m_messageLabel = nullptr;
    QLabel* m_legendLabel = nullptr;
    QVXTableView* m_tableView = nullptr;
    QVXURLAvatarView* m_avatarBtn = nullptr;
    QPushButton* m_toTopBtn = nullptr;
    // A QPointer, unlike the raw pointers above, resets itself to null when the popup is deleted,
    // so a closed menu leaves no dangling pointer.
    QPointer<QVXPopupBasic> m_menu;
};

} // namespace qv
