#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace qv {

class QVXTintedSegmentButton;
class QVXTintedSegmentedControl;

class QVXTintedSegmentedControlDelegate {
public:
    virtual ~QVXTintedSegmentedControlDelegate() = default;
    virtual void segmentedValueChanged(QVXTintedSegmentedControl* control) = 0;
};

// A row of equally wide tinted segments, one selected at a time; tells its delegate when the user
// picks one, also when it was already selected. When equal shares would cut a title, each segment
// gets its title's room and the rest is shared.
class QVXTintedSegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit QVXTintedSegmentedControl(QWidget* parent = nullptr);

    // Style properties reach the segments added after they are set.
    std::optional<QColor> color() const { return m_color; }
    void setColor(std::optional<QColor> color) { m_color = color; }
    QFont segmentFont() const { return m_font; }
    void setSegmentFont(const QFont& font) { m_font = font; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    int cornerRadius() const { return m_cornerRadius; }
    // 0 draws with 4.
    void setCornerRadius(int radius) { m_cornerRadius = radius == 0 ? 4 : radius; }
    bool greenParenthesis() const { return m_greenParenthesis; }
    void setGreenParenthesis(bool on) { m_greenParenthesis = on; }
    bool userInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool on) { m_userInteractionEnabled = on; }
    // Not owned; a delegate that is a QObject is forgotten when it goes.
    QVXTintedSegmentedControlDelegate* delegate() const;
    void setDelegate(QVXTintedSegmentedControlDelegate* delegate);

    void addButtonWithTitle(const QString& title);
    // Nothing for an index without a segment.
    void updateTitleButton(const QString& title, qint64 index);
    // Marks the segment; tells nobody. An index without a segment leaves none selected.
    void setSelectedIndex(qint64 index);
    qint64 selectedIndex() const { return m_selectedIndex; }
    qint64 numberOfSegments() const { return m_buttons.size(); }
    QVXTintedSegmentButton* buttonWithIndex(qint64 index) const;
    // Removes every segment; the selected index stays.
    void reset();
    void btnSelected(QVXTintedSegmentButton* button);

    void updateButtonPositions();
    void layoutSegments();

    QSize sizeHint() const override;
    // Room for every title whole.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<QColor> m_color;
    QFont m_font;
    QColor m_textColor = Qt::white;
    int m_cornerRadius = 4;
    bool m_greenParenthesis = false;
    bool m_userInteractionEnabled = true;
    QVXTintedSegmentedControlDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    qint64 m_selectedIndex = 0;
    QList<QVXTintedSegmentButton*> m_buttons;
};

} // namespace qv
