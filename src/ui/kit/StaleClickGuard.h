#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class QMouseEvent;
class QWidget;

namespace qv {

// A screen that comes up under the pointer while the user is still clicking on the one before
// takes none of that click: neither the release of a press made before it nor the second press
// of a double click whose first press was made before it (by the toolkit's own interval and
// distance). The first press of its own ends the watch, so a real click acts at once.
class StaleClickGuard : public QObject {
    Q_OBJECT
public:
    // Lives as a child of the screen.
    explicit StaleClickGuard(QWidget* screen);
    ~StaleClickGuard() override;

    struct Press {
        quint64 timestamp = 0;
        QPointF global;
        int button = 0;
    };

    // The pointer's presses are noted from then on, so that a screen knows the press made before
    // it came up; called before the first such screen is made.
    static void notePresses();
    static std::optional<Press>& lastPress();

    // The screen has just come up.
    void arm();
    void disarm();
    bool isArmed() const { return m_armed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ownsWidget(QObject* watched) const;
    bool endsDoubleClick(const QMouseEvent& press) const;

    QPointer<QWidget> m_screen;
    std::optional<Press> m_before;
    bool m_armed = false;
};

} // namespace qv
