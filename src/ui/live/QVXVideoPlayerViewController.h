#pragma once

#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

class QWebEngineView;

namespace qv {

class WebView;

// The video of a broadcast table: the embedded player page for one video id in a web view, on
// black. The viewer decides when it shows and what it plays; the player only loads and stops.
class QVXVideoPlayerViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXVideoPlayerViewController");

    explicit QVXVideoPlayerViewController(QWidget* parent = nullptr);
    ~QVXVideoPlayerViewController() override;
    QString screenClass() const override { return kScreenClass; }

    const std::optional<QString>& videoID() const { return m_videoID; }
    // Does not reload.
    void setVideoID(const std::optional<QString>& id) { m_videoID = id; }

    // Stops, then loads the current id, or hides the web view without one.
    void reload();
    void play() { reload(); }
    void load(const QString& videoID, const QList<std::pair<QString, QString>>& parameters);
    // An empty page ends the playback.
    void stop();

    // Null without the engine.
    QWebEngineView* playerView() const;
    // The page last asked of the web view; empty after a stop.
    const QUrl& address() const { return m_address; }
    // Page loads asked so far, stops included.
    int loads() const { return m_loads; }

    QSize sizeHint() const override { return {320, 180}; }

protected:
    void initView() override;

private:
    void setAddress(const QUrl& address);

    QPointer<QWidget> m_playerView;
    WebView* m_web = nullptr;
    std::optional<QString> m_videoID;
    QUrl m_address;
    int m_loads = 0;
};

} // namespace qv
