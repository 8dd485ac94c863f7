#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

namespace qv {

// Qt clips children to their parent, so a decoration that must reach beyond a control (a badge on
// its corner, a tag on its edge) lives in the control's parent instead, raised above it. This
// keeps it placed from the control's geometry and follows the control's moves, resizes, showing,
// hiding and reparenting. A control without a parent keeps the decoration as its own child.
class Overhang : public QObject {
    Q_OBJECT
public:
    // place gives the decoration's rectangle in the control's own coordinates.
    using Placement = std::function<QRect(const QWidget* control)>;

    Overhang(QWidget* control, QWidget* decoration, Placement place);
    ~Overhang() override;

    QWidget* decoration() const { return m_decoration; }
    // Whether the owner wants the decoration seen; it shows only while the control does.
    bool isWanted() const { return m_wanted; }
    void setWanted(bool wanted);
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt();

    QWidget* m_control;
    QPointer<QWidget> m_decoration;
    Placement m_place;
    bool m_wanted = true;
};

} // namespace qv
