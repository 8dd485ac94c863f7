/*
 * Declares a screen that is at the same time the data source and the delegate of its carousel and
 * the delegate of a segmented control, so those widgets ask it for content and report changes back
 * to one object. The zone settings, the loaded archives and the live-resize flag are state held
 * between those callbacks, and outside code can read them through const accessors. Building the
 * view is a separate override, initView, and the widget pointers start out null. The appearance
 * hooks and the public update methods let the screen be refreshed in parts rather than rebuilt.
 */
#pragma once

#include "records/Archives.h"
#include "records/QVTimeZoneSettings.h"
#include "records/TableTournament.h"
#include "records/Tournament.h"
#include "server/Error.h"
#include "ui/kit/CarouselDataSource.h"
#include "ui/kit/CarouselDelegate.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

#include <optional>

class QLabel;
class QHBoxLayout;
class QPropertyAnimation;

namespace qv {

// Only pointers to these classes appear below, so declaring their names is enough here; code that
// calls into them needs their headers.
class ArchiveListView;
class CarouselView;
class QVXRoundedButton;
class ZoneBackgroundView;

// The day tournaments: the four time zones on a carousel with their IMP and match-point
// tournaments, a play button per ranking type for the selected zone, and the player's last day
// tournaments with the way to the full archives.
class QVXTimezoneViewController : public QVXViewController,
                                  public CarouselDataSource,
                                  public CarouselDelegate,
                                  public QVXTintedSegmentedControlDelegate {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXTimezoneViewController");
    // In milliseconds, and only the starting value of m_fadeDuration: setFadeDuration changes one
    // instance and leaves this constant alone.
    static constexpr int kFadeDuration = 300;
    // The same numbers as the ranking types in QVXTrainingViewController, where 2 goes with the
    // IMP widgets and 1 with the pair ones.
    static constexpr int kIMPTag = 2;
    static constexpr int kPairTag = 1;

    explicit QVXTimezoneViewController(QWidget* parent = nullptr);
    ~QVXTimezoneViewController() override;

    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }
    QSize sizeHint() const override { return {1024, 720}; }
    QSize minimumSizeHint() const override { return {600, 480}; }

    void viewWillAppear() override;
    void viewDidAppear() override;

    void updateTopZone();
    void updateTournaments();
    void refresh();
    void updateArchives();
    void updatePlayedTournaments();
    void updatePlayButtons();
    void updateBgImage();
    void updateArchivesFrame();
    void playTournament(const TournamentPtr& tournament);
    void onBack();
    void onNext();
    void onPlay(int tag);
    void onArchives();
    void windowResized();
    void windowWillLiveResized();
    void windowDidLiveResized();

    const QVTimeZoneSettingsPtr& timezoneSettings() const { return m_timezoneSettings; }
    // Empty means that no archives are stored, which is not the same as stored archives without
    // tournaments, so test it before dereferencing. The reference is to the member itself and ends
    // with the screen.
    const std::optional<Archives>& archives() const { return m_archives; }
    bool inLiveResize() const { return m_inLiveResize; }
    CarouselView* carousel() const { return m_carousel; }
    // Tests shorten the fade of the zone's picture.
    int fadeDuration() const { return m_fadeDuration; }
    void setFadeDuration(int ms) { m_fadeDuration = ms; }
    bool isFading() const;

    // ---- QVXTintedSegmentedControlDelegate ----
    void segmentedValueChanged(QVXTintedSegmentedControl* control) override;
    // ---- Carousel ----
    qint64 numberOfItemsInCarousel(CarouselView* carousel) override;
    QWidget* viewForItemAtIndex(CarouselView* carousel, qint64 index, QWidget* reusingView) override;
    double carouselItemWidth(CarouselView* carousel) override;
    double carouselValueForOption(CarouselView* carousel, Option option, double defaultValue) override;
    void carouselWillBeginScrollingAnimation(CarouselView* carousel) override;
    void carouselDidEndScrollingAnimation(CarouselView* carousel) override;

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepTitleOnBackLine();
    void reloadTable();
    void followSelection();
    void fitPlayButtons();
    void rowSelected(int row);
    void fadeBackground(qreal alpha);
    void openTable(const TournamentPtr& played, const std::optional<TableTournament>& answer,
                   const ErrorPtr& error);
    void observeNotifications();

    QVTimeZoneSettingsPtr m_timezoneSettings;
    std::optional<Archives> m_archives;
    qint64 m_nbArchivesToLoad = 10;
    bool m_inLiveResize = false;
    qint64 m_zoneAtScrollStart = 0;
    bool m_observing = false;
    int m_fadeDuration = kFadeDuration;

    // Raw pointers that own nothing by themselves. The null initialisers let a method that can run
    // before the view is built see that there is nothing to update yet.
    QLabel* m_titleLabel = nullptr;
    QLabel* m_playedLabel = nullptr;
    QWidget* m_topBg = nullptr;
    ZoneBackgroundView* m_bgImage = nullptr;
    CarouselView* m_carousel = nullptr;
    QVXTintedSegmentedControl* m_segmentedControl = nullptr;
    QVXRoundedButton* m_backBtn = nullptr;
    QVXRoundedButton* m_forwardBtn = nullptr;
    QWidget* m_bottomBg = nullptr;
    ArchiveListView* m_archivesTableView = nullptr;
    QHBoxLayout* m_legendsView = nullptr;
    QVXRoundedButton* m_playIMPButton = nullptr;
    QVXRoundedButton* m_playPairButton = nullptr;
    QPropertyAnimation* m_fade = nullptr;
};

} // namespace qv
