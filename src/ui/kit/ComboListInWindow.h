#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QComboBox;
class QWidget;

namespace qv {

// Keeps a combo box's list inside its window, under the field it belongs to (above it when the
// window has more room there). The style opens a long list over the whole screen otherwise. A list
// opened by a press stays open at its release beside the list, however late that comes.
class ComboListInWindow : public QObject {
    Q_OBJECT
public:
    // Lives as long as the combo box; `field` is what the list drops from (the combo box itself
    // when null).
    static ComboListInWindow* install(QComboBox* combo, QWidget* field = nullptr);

    // Where a list of that size goes, within `window` (global coordinates): under `field` when the
    // whole list or `enough` of it fits there or there is more room than above, else over it.
    static QRect place(const QSize& list, const QRect& field, const QRect& window, int enough = 200);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ComboListInWindow(QComboBox* combo, QWidget* field);
    void placeList();

    QPointer<QComboBox> m_combo;
    QPointer<QWidget> m_field;
    QPointer<QWidget> m_list;
    bool m_pressOpened = false;
};

} // namespace qv
