#pragma once

#include <QColor>
#include <QWidget>

namespace qv {

class QVXActivityIndicator;

// A busy cover over any widget: an optional grey veil with the spinner in its centre. It takes
// every click over the covered widget and follows the widget's size. At most one per host, found
// again by its object name, so showing twice adds nothing and hiding needs no reference.
class ActivityOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTag = 8456465;

    // Covers control. color is accepted for the callers' sake and not used.
    static void showActivityIndicator(QWidget* control, const QColor& color, bool showBackground, int size);
    // Covers view instead; nothing without a view.
    static void showActivityIndicator(QWidget* control, const QColor& color, bool showBackground, int size,
                                      QWidget* view);
    static void hideActivityIndicator(QWidget* view);
    static bool hasActivityIndicator(QWidget* view);
    // The overlay of view or of one of its descendants, or null.
    static ActivityOverlay* find(QWidget* view);

    // 70 for 1, 90 for 2, 50 for anything else.
    static int spinnerSize(int size);
    static QColor veilColor();

    bool showsBackground() const { return m_showBackground; }
    QVXActivityIndicator* spinner() const { return m_spinner; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ActivityOverlay(QWidget* host, bool showBackground, int side);

    bool m_showBackground = false;
    int m_side = 50;
    QVXActivityIndicator* m_spinner = nullptr;
};

} // namespace qv
