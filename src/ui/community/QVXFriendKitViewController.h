#pragma once

#include "records/QVPlayerLight.h"
#include "ui/kit/GridView.h"
#include "ui/kit/QVXActivityIndicator.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace qv {

class NoResultViewX;

// A grid of player cards embedded in a page: friends, followed players, suggestions, or, in request
// mode, the friendship requests received with their accept and refuse buttons. Its list is
// replaced as a whole by every load.
class QVXFriendKitViewController : public QWidget, private GridDataSource {
    Q_OBJECT
public:
    // Read when the view is built: set them first.
    struct Options {
        bool isRequest = false;
        QColor noResultColor = Qt::white;
        QString noResultMessage;
        std::optional<QColor> scrollerColor;
    };

    explicit QVXFriendKitViewController(const Options& options, QWidget* parent = nullptr);
    ~QVXFriendKitViewController() override;

    bool isRequest() const { return m_options.isRequest; }
    bool displayFlag() const { return m_displayFlag; }
    void setDisplayFlag(bool on) { m_displayFlag = on; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    void setGridBackground(const QColor& color);

    void load(const QList<QVPlayerLightPtr>& players);
    const QList<QVPlayerLightPtr>& items() const { return m_items; }

    // Whether the session is loading its players; the session's own unless replaced.
    void setLoadingProbe(std::function<bool()> probe) { m_loadingProbe = std::move(probe); }

    GridView* gridView() const { return m_gridView; }
    NoResultViewX* noResult() const { return m_noResult; }
    QVXActivityIndicator* activity() const { return m_activity; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int numberOfItems(const GridView& grid) const override;
    QWidget* makeItem(GridView& grid, QWidget* parent) override;
    void fillItem(GridView& grid, QWidget* item, int index) override;
    void answerRequest(const QVPlayerLightPtr& player, qint64 mask);

    Options m_options;
    bool m_displayFlag = false;
    QColor m_textColor;
    QList<QVPlayerLightPtr> m_items;
    GridView* m_gridView = nullptr;
    NoResultViewX* m_noResult = nullptr;
    QPointer<QVXActivityIndicator> m_activity;
    std::function<bool()> m_loadingProbe;
};

} // namespace qv
