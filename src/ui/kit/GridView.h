#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSize>

namespace qv {

class GridView;

// What a grid shows: the number of items, a new card, and a card filled for an index. A card is
// taken back and filled again for another index as the grid scrolls.
class GridDataSource {
public:
    virtual ~GridDataSource() = default;
    virtual int numberOfItems(const GridView& grid) const = 0;
    virtual QWidget* makeItem(GridView& grid, QWidget* parent) = 0;
    virtual void fillItem(GridView& grid, QWidget* item, int index) = 0;
};

// Items of one fixed size in rows, as many to a row as the width takes, scrolled vertically. Only
// the items in view have cards; cards that leave the view wait to be filled for others.
class GridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    QSize itemSize() const { return m_itemSize; }
    void setItemSize(const QSize& size);
    // Not owned; the owner clears it before it goes.
    void setDataSource(GridDataSource* source);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

    // Asks the data source again and fills every card in view.
    void reloadData();
    int numberOfItems() const { return m_count; }
    int columns() const;
    // The card showing the item, or null when the item is out of view.
    QWidget* itemAt(int index) const { return m_shown.value(index); }
    // Cards made so far, in view or waiting.
    int cardCount() const { return int(m_shown.size() + m_idle.size()); }
    // Scrolls so that the item is in view.
    void scrollToItem(int index);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutItems(bool refill);

    GridDataSource* m_source = nullptr;
    QSize m_itemSize{110, 130};
    QColor m_background = Qt::white;
    int m_count = 0;
    QHash<int, QWidget*> m_shown;
    QList<QWidget*> m_idle;
};

} // namespace qv
