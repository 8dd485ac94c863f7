#pragma once

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

namespace qv {

// A row of pictures of a lesson page sharing the width in equal parts, 20 points apart. A name
// without a picture keeps its empty share.
class LessonPictureRow : public QWidget {
    Q_OBJECT
public:
    explicit LessonPictureRow(const QStringList& names, QWidget* parent = nullptr);

    const QList<QPixmap>& pictures() const { return m_pictures; }
    // The slot of each picture for the current width.
    QList<QRectF> placements() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPixmap> m_pictures;
};

} // namespace qv
